#include "roomrecords.h"

#include "BaseClass/bytereader.h"

#include <QDebug>

namespace RoomRecords {

RoomUserList ReadRoomUserList(const QByteArray &body)
{
    RoomUserList list;
    ByteReader reader(body);
    if (!reader.Has(0, kUserListFixedBytes)) {
        qWarning().noquote() << QStringLiteral("RoomUserList: body of %1 bytes is shorter than %2")
                                    .arg(body.size())
                                    .arg(kUserListFixedBytes);
        return list;
    }
    list.ok = true;
    list.result = reader.I32(0);
    if (list.result != 0)
        return list;
    const qint32 count = reader.I32(20);
    const int present = (body.size() - kUserListFixedBytes) / int(sizeof(_st_RoomUser));
    const int take = count < 0 ? 0 : qMin(count, present);
    if (take != count)
        qWarning().noquote()
            << QStringLiteral("RoomUserList: count %1 but %2 records present").arg(count).arg(present);
    list.users.reserve(take);
    for (int i = 0; i < take; ++i) {
        _st_RoomUser user;
        reader.Record(kUserListFixedBytes + i * int(sizeof(_st_RoomUser)), user);
        list.users.append(user);
    }
    return list;
}

RoomChatPush ReadRoomChatPush(const QByteArray &body)
{
    RoomChatPush push;
    ByteReader reader(body);
    if (!reader.Has(0, kRoomChatFixedBytes)) {
        qWarning().noquote() << QStringLiteral("RoomChatPush: body of %1 bytes is shorter than %2")
                                    .arg(body.size())
                                    .arg(kRoomChatFixedBytes);
        return push;
    }
    push.ok = true;
    push.roomId = reader.I32(0);
    push.sender = reader.Utf8Field(8, 12);
    push.time = reader.Utf8Field(20, 20);
    const quint32 length = reader.U32(40);
    const int present = body.size() - kRoomChatFixedBytes;
    if (length > quint32(present))
        qWarning().noquote()
            << QStringLiteral("RoomChatPush: length %1 but %2 bytes present").arg(length).arg(present);
    push.text = body.mid(kRoomChatFixedBytes, int(qMin<quint32>(length, quint32(present))));
    return push;
}

OfflineSummary ReadOfflineSummary(const QByteArray &body)
{
    OfflineSummary summary;
    ByteReader reader(body);
    if (!reader.Has(0, kOfflineSummaryBytes)) {
        qWarning().noquote() << QStringLiteral("OfflineSummary: body of %1 bytes is shorter than %2")
                                    .arg(body.size())
                                    .arg(kOfflineSummaryBytes);
        return summary;
    }
    summary.ok = true;
    summary.textA = reader.Utf8Field(0, 20);
    summary.value = reader.U32(20);
    summary.textB = reader.Utf8Field(24, 20);
    summary.count = reader.I32(56);
    return summary;
}

qint64 RoomServerNow(const _STROOMINFOOFUSER_RESP_ &room, quint32 tickNow)
{
    const quint32 elapsed = tickNow - room.nSeverTimeTick;
    return room.nSeverTime + qint64(elapsed / 1000u);
}

QString RoomTypeName(int roomType)
{
    switch (roomType) {
    case 0:
        return QStringLiteral("彩票");
    case 1:
        return QStringLiteral("同事朋友");
    case 2:
        return QStringLiteral("游戏");
    case 3:
        return QStringLiteral("兴趣爱好");
    default:
        return QString();
    }
}

} // namespace RoomRecords
