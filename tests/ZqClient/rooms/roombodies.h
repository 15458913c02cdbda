#pragma once

// Room bodies as the chat-room link delivers them, built field by field:
// one 160-byte member record and the member-list reply 4177.

#include "lewriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace RoomBodies {

/** @brief A member record; the room card is "名片" + id unless given. */
inline QByteArray Member(const QString &id, qint32 role, qint32 status, const QString &card = QString())
{
    return LeWriter()
        .text(id, 12)                                                 // 0 id
        .text(QStringLiteral("昵称") + id, 32)                        // 12 nick name
        .text(card.isNull() ? QStringLiteral("名片") + id : card, 32) // 44 room card
        .zeros(32)                                                    // 76
        .text(QStringLiteral("三级"), 20)                             // 108 level text
        .i32(role)                                                    // 128
        .i32(5)                                                       // 132 head picture
        .zeros(8)                                                     // 136, 140
        .i32(77)                                                      // 144 user number
        .i32(1)                                                       // 148 state
        .i32(status)                                                  // 152 online status
        .i32(1)                                                       // 156 card permission
        .data();
}

/** @brief Reply 4177: result, id text, a word, the count and @p records. */
inline QByteArray UserList(qint32 result, qint32 count, const QList<QByteArray> &records)
{
    LeWriter w;
    w.i32(result).text(QStringLiteral("10001"), 12).zeros(4).i32(count);
    for (const QByteArray &r : records)
        w.bytes(r);
    return w.data();
}

} // namespace RoomBodies
