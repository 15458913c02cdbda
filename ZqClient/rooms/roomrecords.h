#pragma once

#include "roomuser.h"

#include "core/_stroominfoofuser_resp_.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * @brief Bounded readers of the room bodies that more than one room window
 * reads: the member list (4177), the room chat push (122) and the offline
 * summary (4200), and the room-server clock. Every reader checks the body's
 * length first and logs and refuses a body too short for its fixed part.
 */
namespace RoomRecords {

constexpr int kMessageHeadBytes = 28;
constexpr int kUserListFixedBytes = 24;
constexpr int kRoomChatFixedBytes = 44;
constexpr int kOfflineSummaryBytes = 60;
constexpr int kFileAnswerTypeOffset = 313;
constexpr int kFileAnswerBytes = kFileAnswerTypeOffset + 4;
/** @brief An offline page this full means that another page may follow. */
constexpr int kOfflinePageSize = 30;

/** @brief Member-list reply 4177: result, then the records present. */
struct RoomUserList
{
    bool ok = false; ///< the body held the fixed part
    qint32 result = 0;
    QList<_st_RoomUser> users; ///< empty unless result is 0
};

/** @brief Reads a 4177 body; the count is clamped to the whole records present, a negative count reads none.
 */
RoomUserList ReadRoomUserList(const QByteArray &body);

/** @brief Room chat push 122 (and the layout of request 98). */
struct RoomChatPush
{
    bool ok = false;
    qint32 roomId = 0;
    QString sender;
    QString time;
    QByteArray text; ///< the L bytes of the text, cut to what the body holds
};

RoomChatPush ReadRoomChatPush(const QByteArray &body);

/**
 * @brief Offline summary 4200 as the chat-room link delivers it: text A at 0,
 * the value at 20, text B at 24, the count at 56.
 */
struct OfflineSummary
{
    bool ok = false;
    QString textA;
    quint32 value = 0;
    QString textB;
    qint32 count = 0;
};

OfflineSummary ReadOfflineSummary(const QByteArray &body);

/**
 * @brief The room server's time now in seconds: the stored time plus the
 * whole seconds since its tick, the difference taken in unsigned 32-bit
 * arithmetic so that a tick wrap costs nothing.
 */
qint64 RoomServerNow(const _STROOMINFOOFUSER_RESP_ &room, quint32 tickNow);

/** @brief The name of room type 0 to 3 ("彩票", "同事朋友", "游戏", "兴趣爱好"); empty for any other. */
QString RoomTypeName(int roomType);

} // namespace RoomRecords
