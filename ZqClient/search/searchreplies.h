#pragma once

#include "BaseClass/bytereader.h"
#include "core/_st_likemeninfo.h"
#include "core/_st_roominfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * @file
 * @brief The five search replies as the search window reads them from its
 * mailbox: bounded reads of the record bodies (the buffer past its 28-byte
 * head). A body shorter than its fixed part is refused with a log line;
 * counts are cut to the whole records present, negative counts to none;
 * texts are read within their fields.
 */
namespace SearchReplies {

/** @brief Fixed parts of the bodies. */
constexpr int kLookupSize = 199;
constexpr int kPersonListHead = 24;
constexpr int kRoomListHead = 20;
constexpr int kPersonSize = 204;
constexpr int kRoomSize = 384;

/** @brief Reply 0x1008 to an account lookup. */
struct Lookup
{
    qint16 result = -1;
    QString account; // at most 12 bytes
    qint32 sex = 0;
    qint32 age = 0;
    qint16 headPic = 0;
    QString name;      // at most 32 bytes
    QString signature; // at most 128 bytes
};

/** @brief Replies 0x100c and 0x1026: n people, by their index in the reply. */
struct PersonList
{
    qint32 result = 0;
    int count = 0; // after clamping
    QList<_st_LikeMenInfo> people;
};

/** @brief Replies 0x1027 and 0x1058. */
struct RoomList
{
    quint32 result = 0;
    int count = 0; // after clamping
    QList<_st_RoomInfo> rooms;
};

bool ReadLookup(const QByteArray &body, Lookup &out);
bool ReadPersonList(const QByteArray &body, PersonList &out);
bool ReadRoomList(const QByteArray &body, RoomList &out);

} // namespace SearchReplies
