// The IM peer's chosen online list, its chosen answers to joining a room and
// its room common notices (129), written field by field from the protocol
// tables.
#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"

namespace {

constexpr int kIdSize = 12;

// LeWriter::bytes() adds no padding, so the id has to be exactly 12 bytes here or each later
// offset would shift. "880000" becomes six digits and six zero bytes.
QByteArray IdBytes(const QByteArray &id)
{
    return id.left(kIdSize).leftJustified(kIdSize, '\0');
}

} // namespace

// Once this is called, command 5 is answered even for an asker without an account. A negative
// lyingCount means the true count is sent; 0 is already a chosen count and announces an empty
// list.
void ImLoginPeer::SetOnlineList(const QList<OnlineEntry> &entries, int lyingCount)
{
    m_onlineChosen = true;
    m_onlineEntries = entries;
    m_onlineLyingCount = lyingCount;
}

// The body is 200 bytes. No sequence is passed to SendAnswer, as no request came before the
// notice. A client that Resolve does not find gets nothing.
void ImLoginPeer::PushRoomNotice(int client, const QByteArray &sender, quint32 roomId,
                                 const QString &roomName, quint32 kind, quint32 value, const QString &text)
{
    const int index = Resolve(client);
    if (index < 0)
        return;
    SendAnswer(index, 129,
               LeWriter()
                   .bytes(IdBytes(m_clients.at(index).loggedInId)) // 0 the receiver
                   .bytes(IdBytes(sender))                         // 12 the sender
                   .text(roomName, 32)                             // 24 room name
                   .u32(roomId)                                    // 56 room number
                   .u32(0)                                         // 60
                   .u32(kind)                                      // 64 notice type
                   .u32(value)                                     // 68 value
                   .text(text, 128)                                // 72
                   .data());
}

// The result follows the order of the account's friend list and leaves out friends who are not
// logged in. Nick and picture come from the friend's account, the status from the friend's
// connection. An unknown id gives an empty list.
QList<ImLoginPeer::OnlineEntry> ImLoginPeer::OnlineFriendsOf(const QString &id) const
{
    QList<OnlineEntry> entries;
    const auto own = m_accounts.constFind(id);
    if (own == m_accounts.cend())
        return entries;
    for (const QString &friendId : own->friends) {
        const int index = ClientLoggedInAs(friendId.toUtf8());
        if (index < 0)
            continue;
        const KnownAccount known = m_accounts.value(friendId);
        entries.append({friendId, known.nick, known.picture, m_clients.at(index).status});
    }
    return entries;
}

// The head takes 28 bytes and each entry 60. Two friends online and one chosen entry give a count
// of 3 and 28 + 3 * 60 = 208 bytes. With a lying count of 10 both count fields say 10 and the body
// is still 208 bytes.
QByteArray ImLoginPeer::OnlineListBody(int client, const QByteArray &idField) const
{
    const QString asker = QString::fromUtf8(m_clients.at(client).loggedInId);
    QList<OnlineEntry> entries = OnlineFriendsOf(asker);
    // Chosen entries follow the real friends and are not compared with them, so an id in both
    // appears twice.
    if (m_onlineChosen)
        entries += m_onlineEntries;
    const quint32 count = m_onlineLyingCount >= 0 ? quint32(m_onlineLyingCount) : quint32(entries.size());
    LeWriter w;
    w.bytes(IdBytes(idField)).u32(0).u32(count).u32(0).u32(count); // id, result, total, first, in packet
    for (const OnlineEntry &e : qAsConst(entries))
        w.text(e.id, 12)      // 0 account id
            .text(e.nick, 32) // 12 nick name
            .u32(e.picture)   // 44 head picture
            .u32(0)           // 48
            .u32(e.status)    // 52 online status
            .u32(0);          // 56
    return w.data();
}

// Each friend who is logged in receives a whole new list, built from that friend's own account.
// The id therefore shows up in it if that friend lists it too and it is logged in.
void ImLoginPeer::PushOnlineListsAbout(const QString &id)
{
    if (!m_pushOnlineLists || !m_accounts.contains(id))
        return;
    for (const QString &friendId : m_accounts.value(id).friends) {
        const int index = ClientLoggedInAs(friendId.toUtf8());
        if (index < 0 || m_clients.at(index).socket.isNull())
            continue;
        SendAnswer(index, 4101, OnlineListBody(index, m_clients.at(index).loggedInId));
    }
}

bool ImLoginPeer::HandleRoomsAndOnline(int client, const Message &m)
{
    const QByteArray &b = m.plainBody;
    const QString asker = QString::fromUtf8(m_clients.at(client).loggedInId);
    const bool knownAsker = !asker.isEmpty() && m_accounts.contains(asker);
    // Without a chosen list or a known account the command falls through and is reported as not
    // handled.
    if (m.command == 5 && (m_onlineChosen || knownAsker)) {
        if (b.size() < kIdSize)
            return true;
        // The id field repeats the request's bytes, while the list itself is made for the id the
        // client logged in with.
        SendAnswer(client, 4101, OnlineListBody(client, b.left(kIdSize)), m.sequence);
        return true;
    }
    // 20 bytes are the id (12), the operation (4) and the room number (4).
    if (m.command == 89 && b.size() >= 20) {
        LeReader r(b, kIdSize);
        r.u32(); // operation
        const quint32 roomId = r.u32();
        // The stored answer is not removed, so joining the same room again gets the same 352
        // bytes. A room without one is left to the caller.
        const auto it = m_joinAnswers.constFind(roomId);
        if (it == m_joinAnswers.cend())
            return false;
        const JoinAnswer &a = it.value();
        SendAnswer(client, 4185,
                   LeWriter()
                       .bytes(b.left(kIdSize)) // 0 id
                       .u32(a.error)           // 12 result
                       .u32(roomId)            // 16 room number
                       .u32(a.brimleNumber)    // 20
                       .u32(0)                 // 24
                       .text(a.name, 32)       // 28
                       .text(a.notice, 256)    // 60
                       .u32(a.picture)         // 316
                       .text(a.address, 16)    // 320..336 the server's address
                       .u32(a.port)            // 336
                       .u32(0)                 // 340
                       .u32(a.secondPicture)   // 344
                       .u32(a.level)           // 348
                       .data(),
                   m.sequence);
        return true;
    }
    return false;
}
