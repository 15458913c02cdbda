// The login and IM peer's answers to the message catalogue beyond connect
// and chat: online friends and searches, friend requests and edits, notices,
// rooms and user information. Every body is read and written field by field
// from the protocol tables with the peers' own reader and writer.
#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDebug>
#include <QTcpSocket>

namespace {

constexpr int kIdSize = 12;
// A common notice (21): ids, time, child id and a 1023-byte payload.
constexpr int kCommonNoticeSize = 1075;

QByteArray IdField(const QByteArray &body, int offset)
{
    return LeReader(body, offset).bytes(kIdSize);
}

QByteArray NormalAnswer(const QByteArray &id, quint16 result = 0)
{
    return LeWriter().bytes(id).u16(result).data(); // id, u16 result: 14 bytes
}

QByteArray Entry52(int i)
{
    return LeWriter()
        .u32(quint32(i))
        .u32(quint32(100 + i))
        .text(QStringLiteral("u%1").arg(i), 12)
        .text(QStringLiteral("entry %1").arg(i), 32)
        .data();
}

} // namespace

QByteArray ImLoginPeer::OnlineFriendEntry(int i)
{
    return LeWriter()
        .text(QStringLiteral("f%1").arg(i), 12)       // 0 account id
        .text(QStringLiteral("friend %1").arg(i), 32) // 12 nick name
        .u32(quint32(i % 100))                        // 44 head picture
        .u32(0)                                       // 48
        .u32(quint32(1 + i % 3))                      // 52 online status
        .u32(0)                                       // 56
        .data();
}

QByteArray ImLoginPeer::RoomEntry(int i)
{
    QByteArray entry = LeWriter().u32(quint32(20000 + i)).text(QStringLiteral("room %1").arg(i), 32).data();
    entry.append(QByteArray(384 - entry.size(), char('a' + i % 26)));
    return entry;
}

int ImLoginPeer::ClientLoggedInAs(const QByteArray &idField) const
{
    const int zero = idField.indexOf('\0');
    const QByteArray id = zero < 0 ? idField : idField.left(zero);
    for (int i = 0; i < m_clients.size(); ++i) {
        const Client &c = m_clients.at(i);
        if (c.socket && !c.loggedInId.isEmpty() && c.loggedInId == id)
            return i;
    }
    return -1;
}

void ImLoginPeer::SendAnswer(int client, quint32 command, const QByteArray &body, quint32 sequence)
{
    const int index = Resolve(client);
    if (index < 0)
        return;
    if (m_encryptAnswers && !body.isEmpty()) {
        const QByteArray wire = Encrypt(m_clients.at(index).key, body);
        SendPayload(index, Head(command, 1, quint32(wire.size()), sequence) + wire);
        return;
    }
    SendPayload(index, Head(command, 0, quint32(body.size()), sequence) + body);
}

void ImLoginPeer::PushRelogin(int client, const QByteArray &id, quint32 kind)
{
    SendAnswer(client, 13, LeWriter().bytes(id.left(kIdSize).leftJustified(kIdSize, '\0')).u32(kind).data());
}

void ImLoginPeer::PushBrimleNotice(int client, quint32 kind, quint32 roomId)
{
    SendAnswer(client, 176,
               LeWriter()
                   .u32(kind)                                    // 0 notice kind
                   .u32(roomId)                                  // 4 room id
                   .text(QStringLiteral("brimle"), 12)           // 8
                   .text(QStringLiteral("room"), 12)             // 20
                   .text(QStringLiteral("a Brimle notice"), 128) // 32
                   .data());
}

void ImLoginPeer::PushFriendCheck(int client, const QByteArray &from, const QByteArray &to)
{
    SendAnswer(client, 16,
               LeWriter()
                   .bytes(from.left(kIdSize).leftJustified(kIdSize, '\0')) // 0 requester
                   .bytes(to.left(kIdSize).leftJustified(kIdSize, '\0'))   // 12 asked
                   .text(QStringLiteral("name"), 32)                       // 24
                   .u32(1)
                   .u32(2)
                   .u32(3)
                   .u32(4)                              // 56..68
                   .text(QStringLiteral("verify"), 128) // 72
                   .data());
}

bool ImLoginPeer::HandleCatalog(int client, const Message &m)
{
    if (HandleSettings(client, m))
        return true;
    if (m_searchData && HandleSearch(client, m))
        return true;
    if (HandleRoomsAndOnline(client, m))
        return true;
    if (HandleBlockList(client, m))
        return true;
    if (HandleProfile(client, m))
        return true;
    const QByteArray &b = m.plainBody;
    const QByteArray own = IdField(b, 0);
    auto answer = [&](quint32 command, const QByteArray &body) {
        SendAnswer(client, command, body, m.sequence);
    };
    auto relay = [&](int to, quint32 command, const QByteArray &body) {
        if (to >= 0)
            SendAnswer(to, command, body);
    };
    auto need = [&](int size) {
        if (b.size() >= size)
            return true;
        qWarning() << "ImLoginPeer: command" << m.command << "body of" << b.size() << "bytes, expected"
                   << size;
        return false;
    };

    switch (m.command) {
    case 5: { // online friends, in packets
        if (!need(12))
            return true;
        int first = 0;
        do {
            const int count = qMin(m_onlinePerPacket, m_onlineTotal - first);
            LeWriter w;
            w.bytes(own).u32(0).u32(quint32(m_onlineTotal)).u32(quint32(first)).u32(quint32(count));
            for (int i = first; i < first + count; ++i)
                w.bytes(OnlineFriendEntry(i));
            answer(4101, w.data());
            first += count;
        } while (first < m_onlineTotal);
        return true;
    }
    case 8: { // exact search
        if (!need(24))
            return true;
        const QByteArray found = IdField(b, 12);
        answer(4104,
               LeWriter()
                   .bytes(own)   // 0 requester
                   .bytes(found) // 12 found
                   .u16(0)       // 24 result
                   .u16(0)       // 26 not read
                   .u8(1)        // 28
                   .u32(4242)    // 29 user number
                   .u32(0)       // 33
                   .u16(7)       // 37 head picture
                   .u16(0)       // 39
                   .u8(0)
                   .zeros(3) // 41
                   .u8(0)
                   .zeros(3)                                                                           // 45
                   .text(QStringLiteral("nick of ") + QString::fromUtf8(LeReader(found).text(12)), 32) // 49
                   .text(QStringLiteral("signature"), 128)                                             // 81
                   .data());
        return true;
    }
    case 12:   // search by conditions
    case 38: { // recommended persons
        if (!need(m.command == 12 ? 64 : 12))
            return true;
        const int count = m.command == 12 ? 2 : 1;
        LeWriter w;
        w.bytes(own).u32(0).u32(quint32(count)).u32(0);
        for (int i = 0; i < count; ++i)
            w.text(QStringLiteral("p%1").arg(i), 12).zeros(204 - 12);
        answer(m.command == 12 ? 4108 : 4134, w.data());
        return true;
    }
    case 9: { // add friend: answer the requester (24 state, 26 result), ask the other user
        if (!need(61))
            return true;
        const QByteArray asked = IdField(b, 12);
        const QString ownId = QString::fromUtf8(LeReader(own).text(kIdSize));
        const QString askedId = QString::fromUtf8(LeReader(asked).text(kIdSize));
        quint16 result = m_addFriendResult;
        if (IsFriendOf(ownId, askedId)) {
            result = 280; // already in the list
        } else if (result == 0) {
            m_accounts[ownId].friends.append(askedId);
            if (!IsFriendOf(askedId, ownId))
                m_accounts[askedId].friends.append(ownId);
        }
        answer(4105, LeWriter().bytes(own).bytes(asked).u8(0).u8(0).u16(result).u8(1).zeros(3).u8(2).data());
        relay(ClientLoggedInAs(asked), 16, b.left(200));
        return true;
    }
    case 4112: // friend-check answer: to the requester, whose id leads
        if (need(60))
            relay(ClientLoggedInAs(IdField(b, 0)), 4112, b.left(60));
        return true;
    case 17: { // delete a friend: 12 the friend, 24 also from the friend's list when 1; no answer
        if (!need(25))
            return true;
        const QString ownId = QString::fromUtf8(LeReader(own).text(kIdSize));
        const QString other = QString::fromUtf8(LeReader(b, 12).text(kIdSize));
        if (m_accounts.contains(ownId))
            m_accounts[ownId].friends.removeAll(other);
        if (quint8(b.at(24)) == 1 && m_accounts.contains(other))
            m_accounts[other].friends.removeAll(ownId);
        return true;
    }
    case 37:
        return true; // no answer
    case 19:
    case 20:
        if (need(m.command == 19 ? 56 : 32))
            answer(m.command + 4096, NormalAnswer(own));
        return true;
    case 24:
    case 25:
    case 26:
        if (!need(14))
            return true;
        if (m.command == 24) { // a new group: the sender's next id
            const QString ownId = QString::fromUtf8(LeReader(own).text(kIdSize));
            const quint16 id = quint16(m_lastGroupIds.value(ownId, 10) + 1);
            m_lastGroupIds.insert(ownId, id);
            answer(4122, LeWriter().bytes(own).u16(0).u16(0).u16(id).data());
        } else {
            const quint16 sent = LeReader(b, 12).u16();
            answer(4122, LeWriter().bytes(own).u16(m_groupEditResult).u16(0).u16(sent).data());
        }
        return true;
    case 48: // shake: to the receiver
        if (need(44))
            relay(ClientLoggedInAs(IdField(b, 12)), 48, b.left(44));
        return true;
    case 21: // common notice: to the receiver, without the cipher's padding
        if (need(52))
            relay(ClientLoggedInAs(IdField(b, 12)), 21, b.left(kCommonNoticeSize));
        return true;
    case 129: { // room common notice: one 200-byte notice to each member
        if (!need(188))
            return true;
        LeReader r(b);
        const QByteArray sender = r.bytes(12);
        const QByteArray name = r.bytes(32);
        const quint32 room = r.u32();
        const quint32 type = r.u32();
        const quint32 value = r.u32();
        const QByteArray text = r.bytes(128);
        const quint32 members = r.u32();
        for (quint32 i = 0; i < members && r.remaining() >= kIdSize; ++i) {
            const QByteArray member = r.bytes(kIdSize);
            relay(ClientLoggedInAs(member), 129,
                  LeWriter()
                      .bytes(member)
                      .bytes(sender)
                      .bytes(name)
                      .u32(room)
                      .u32(0)
                      .u32(type)
                      .u32(value)
                      .bytes(text)
                      .data());
        }
        return true;
    }
    case 7:
        if (need(16))
            answer(4103, NormalAnswer(own));
        return true;
    case 82:
        if (!need(316))
            return true;
        if (m_createdRoom.size() == 3) {
            // own id, result at 12, the new room at 16, its server's address (16) at 20 and port at 36
            answer(4178, LeWriter()
                             .bytes(own)
                             .u32(m_createdRoom[0])
                             .u32(m_createdRoom[1])
                             .text(m_createdRoomAddress, 16)
                             .u32(m_createdRoom[2])
                             .data());
            return true;
        }
        answer(4178, LeWriter().bytes(own).u32(0).u32(9001).u32(0).u32(0).u32(0).u32(0).u32(0).data());
        return true;
    case 89: {
        if (!need(20))
            return true;
        LeReader r(b, 12);
        const quint32 operation = r.u32();
        const quint32 room = r.u32();
        answer(4185, LeWriter()
                         .bytes(own)
                         .u32(0)
                         .u32(room)
                         .u32(0)
                         .u32(operation)                                // 0..24
                         .text(QStringLiteral("room %1").arg(room), 32) // 28
                         .text(QStringLiteral("welcome"), 256)          // 60
                         .zeros(9 * 4)                                  // 316..348
                         .data());
        return true;
    }
    case 88: { // find rooms, in packets; a stale answer stops one packet short
        if (!need(144))
            return true;
        int sent = 0;
        int end = m_roomsTotal;
        if (m_roomsStale && m_roomsTotal > m_roomsPerPacket)
            end = m_roomsTotal - qMin(m_roomsPerPacket, m_roomsTotal - m_roomsPerPacket);
        m_roomsStale = false;
        do {
            const int count = qMin(m_roomsPerPacket, end - sent);
            LeWriter w;
            w.bytes(own).u32(0).u32(quint32(m_roomsTotal)).u32(quint32(count)).u32(0);
            for (int i = sent; i < sent + count; ++i)
                w.bytes(RoomEntry(i));
            answer(4184, w.data());
            sent += count;
        } while (sent < end);
        return true;
    }
    case 97: {
        if (!need(12))
            return true;
        if (!m_recommendedRooms.isEmpty()) {
            // own id, u32 result, u32 count, then one 384-byte room record each
            LeWriter w;
            w.bytes(own).u32(0).u32(quint32(m_recommendedRooms.size()));
            for (const SearchRoom &room : m_recommendedRooms)
                w.bytes(SearchRoomEntry(room));
            answer(4193, w.data());
            return true;
        }
        answer(4193, LeWriter().bytes(own).u32(0).u32(2).bytes(RoomEntry(0)).bytes(RoomEntry(1)).data());
        return true;
    }
    case 134: {
        if (!need(16))
            return true;
        const quint32 room = LeReader(b, 12).u32();
        if (m_roomManagers.contains(room)) {
            // own id, result, room, count, then per manager id (12), name (32), role and picture
            const QList<RoomManager> managers = m_roomManagers.value(room);
            LeWriter w;
            w.bytes(own).u32(0).u32(room).u32(quint32(managers.size()));
            for (const RoomManager &manager : managers)
                w.text(manager.id, 12).text(manager.name, 32).u32(manager.role).u32(manager.picture);
            answer(4230, w.data());
            return true;
        }
        answer(4230,
               LeWriter().bytes(own).u32(0).u32(room).u32(2).bytes(Entry52(0)).bytes(Entry52(1)).data());
        return true;
    }
    case 131: {
        if (!need(28))
            return true;
        const QByteArray member = IdField(b, 12);
        const quint32 room = LeReader(b, 24).u32();
        answer(4227, LeWriter()
                         .bytes(own)
                         .bytes(member)
                         .u32(0)
                         .u32(room)
                         .u32(0)                           // 0..32
                         .text(QStringLiteral("card"), 32) // 36
                         .u32(0)
                         .u32(0)
                         .u32(0) // 68..76
                         .text(QStringLiteral("a"), 128)
                         .text(QStringLiteral("b"), 128) // 80, 208
                         .data());
        return true;
    }
    case 160: {
        if (!need(12))
            return true;
        LeWriter w;
        // Five room levels: number, name (32), upgrade money, member limit, tips, private messages.
        w.u32(0).bytes(own).u32(0).u32(5);
        const char *const names[] = {"青铜群", "白银群", "黄金群", "白金群", "钻石群"};
        const quint32 members[] = {200, 500, 1000, 2000, 5000};
        for (int i = 0; i < 5; ++i)
            w.u32(quint32(i + 1))
                .text(QString::fromUtf8(names[i]), 32)
                .u32(100u * quint32(i))
                .u32(members[i])
                .u32(5u * quint32(i + 1))
                .u32(10u * quint32(i + 1));
        answer(4256, w.data());
        return true;
    }
    case 11: {
        if (!need(24))
            return true;
        answer(4107, LeWriter()
                         .bytes(own)
                         .bytes(IdField(b, 12))
                         .u32(0) // 0..24
                         .text(QStringLiteral("T1"), 32)
                         .text(QStringLiteral("T2"), 32)  // 28, 60
                         .text(QStringLiteral("T7"), 128) // 92
                         .u32(3)
                         .u32(2)
                         .u32(1) // 220 U3, U2, U1
                         .text(QStringLiteral("T3"), 20)
                         .text(QStringLiteral("T6"), 128) // 232, 252
                         .text(QStringLiteral("T4"), 12)
                         .text(QStringLiteral("T5"), 22) // 380
                         .u32(4)
                         .u32(5) // 414 U4, U5
                         .data());
        return true;
    }
    case 18:
    case 10:
    case 49:
    case 40:
        answer(m.command + 4096, NormalAnswer(own)); // 4114, 4106, 4145, 4136
        return true;
    case 43:
        if (need(12)) {
            // own id, u32 result, u32 count, then per address u32 id and 256 bytes of text
            LeWriter w;
            w.bytes(own).u32(0).u32(quint32(m_webAddresses.size()));
            for (const auto &address : m_webAddresses)
                w.u32(address.first).text(address.second, 256);
            answer(4139, w.data());
        }
        return true;
    default:
        return false;
    }
}
