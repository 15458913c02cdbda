#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstddef>

#pragma pack(push, 1)
/** @brief One blocked contact as reply 4137 lists it (52 bytes, little-endian). */
struct _st_ScreenUser
{
    quint32 HeadPic = 0;
    quint32 Sex = 0;    ///< 0 "男", 1 "女", any other "保密"
    char ZqId[12] = {}; ///< UTF-8, NUL-padded, no terminator when full
    char Nick[32] = {}; ///< UTF-8, NUL-padded

    QString Id() const;
    QString NickName() const;
};
#pragma pack(pop)

static_assert(sizeof(_st_ScreenUser) == 52, "blocked-contact record is 52 bytes");
static_assert(offsetof(_st_ScreenUser, ZqId) == 8, "blocked-contact record layout");
static_assert(offsetof(_st_ScreenUser, Nick) == 20, "blocked-contact record layout");

namespace ScreenUserList {

/** @brief Bytes of the 4137 body before the records: 12 unread, result, count. */
constexpr int kFixedBytes = 20;

/**
 * @brief Reads a 4137 body: its result and the whole records present. A
 * count beyond the records is clamped to them, a negative count to none
 * (each logged); a body under the fixed part gives false.
 */
bool Parse(const QByteArray &body, quint32 &result, QList<_st_ScreenUser> &users);

/**
 * @brief The @p count records from offset @p first of @p body: a count
 * beyond the whole records present is clamped to them, a negative count to
 * none (each logged). Shared by every reply that lists blocked contacts.
 */
QList<_st_ScreenUser> ReadRecords(const QByteArray &body, int first, qint32 count);

} // namespace ScreenUserList
