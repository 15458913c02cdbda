/*
 * Turns each incoming frame into a recorded request and, for the commands it knows, an answer
 * built from fixed-width fields. OnFrame parses the head, decrypts the body, stores and announces
 * the request, then hands it to Answer, which switches on the command. A connect request has to
 * come first on a connection: MakeKey derives the key there and opens the entry in m_connections
 * that later encryption and account lookups use. A login checked against the accounts adds the
 * account id to that entry, and the list answers then come from that account instead of the
 * peer-wide settings.
 */
#include "authpeer.h"

#include "lereader.h"
#include "lewriter.h"
#include "peercipher.h"

#include "ciphrel.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QTextCodec>

namespace {
// Three single bytes, two u32, one byte and two more u32 make 20. Head, the reads in OnFrame and
// this size must change together, because the body is cut off at this offset.
constexpr int kHeadSize = 20;
// The answer to request 7 is 4103, for example. GroupAnswer writes its 4102 outright, because a
// flood also sends it while another command is being answered.
constexpr quint32 kReplyOffset = 4096;

QByteArray HashOf(QCryptographicHash::Algorithm algorithm, const QByteArray &data)
{
    return QCryptographicHash::hash(data, algorithm);
}
} // namespace

AuthPeer::AuthPeer(const QByteArray &passPhrase, QObject *parent) : QObject(parent), m_passPhrase(passPhrase)
{
    // The handler gets no use out of its peer argument: the methods below ask
    // m_link.CurrentConnection() whose frame is being handled.
    m_link.SetFrameHandler([this](LoopbackPeer &, const QByteArray &payload) { OnFrame(payload); });
}

// The trailing numbers are byte offsets. The total length is taken as given, so the caller has to
// count the head in, as Reply does.
QByteArray AuthPeer::Head(quint8 enterpriseId, quint8 encryptFlag, quint8 businessId, quint32 command,
                          quint32 version, quint8 clientType, quint32 sequence, quint32 totalLength)
{
    return LeWriter()
        .u8(enterpriseId) // 0
        .u8(encryptFlag)  // 1
        .u8(businessId)   // 2
        .u32(command)     // 3
        .u32(version)     // 7
        .u8(clientType)   // 11
        .u32(sequence)    // 12
        .u32(totalLength) // 16
        .data();
}

// A connection without an entry falls back to m_key, the key of the latest connect request on
// whichever connection, which is empty before the first one.
QByteArray AuthPeer::CurrentKey() const
{
    const auto it = m_connections.constFind(m_link.CurrentConnection());
    return it == m_connections.cend() ? m_key : it->key;
}

QByteArray AuthPeer::Encrypt(const QByteArray &plain) const
{
    return PeerCipher::Encrypt(CurrentKey(), plain);
}

QByteArray AuthPeer::Decrypt(const QByteArray &cipher) const
{
    return PeerCipher::Decrypt(CurrentKey(), cipher);
}

QByteArray AuthPeer::PasswordDigest(const QString &password)
{
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // Without the GBK codec the UTF-8 bytes are hashed instead. ASCII passwords give the same
    // digest either way, but Chinese ones do not.
    const QByteArray bytes = gbk ? gbk->fromUnicode(password) : password.toUtf8();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}

const AuthPeer::Account *AuthPeer::CurrentAccount() const
{
    const auto it = m_connections.constFind(m_link.CurrentConnection());
    if (it == m_connections.cend() || it->account.isEmpty())
        return nullptr;
    // The result points into m_accounts, so it must not be kept across an AddAccount, which may
    // move the elements.
    for (const Account &account : m_accounts)
        if (account.id == it->account)
            return &account;
    return nullptr;
}

QByteArray AuthPeer::Reply(quint32 command, const QByteArray &body, bool encrypt, quint8 businessId) const
{
    // The length in the head is that of the body as sent, so encryption has to come before Head is
    // called. A plain 8-byte body gives a total length of 28. Replies carry sequence 0, not the
    // number of the request they answer.
    const QByteArray wireBody = encrypt ? Encrypt(body) : body;
    return Head(0xAA, encrypt ? 1 : 0, businessId, command, 1, 0, 0, quint32(kHeadSize + wireBody.size())) +
           wireBody;
}

QByteArray AuthPeer::FriendEntry(int index)
{
    return FriendEntry(index, quint32(index % 3), QStringLiteral("nick%1").arg(index),
                       QStringLiteral("remark%1").arg(index));
}

// Everything not passed in follows from the index: friend 3 gets head picture 4, status 1, id "F3"
// and signature "sig3". Tests can therefore work out the expected values without asking the peer.
QByteArray AuthPeer::FriendEntry(int index, quint32 groupId, const QString &nick, const QString &remark)
{
    return LeWriter()
        .u32(groupId)                               // 0 group id
        .u32(quint32(index + 1))                    // 4 head picture
        .zeros(12)                                  // 8
        .u32(quint32(index % 2))                    // 20 status
        .zeros(4)                                   // 24
        .text(QStringLiteral("F%1").arg(index), 12) // 28 account id
        .text(nick, 32)                             // 40 nick name
        .text(remark, 32)                           // 72 remark
        .text(QStringLiteral("sig%1").arg(index), 128)
        .data();
}

// The layout has to stay the same as in the overload above, since both kinds of entry go out in
// answer 4103 and a client reads them by the same offsets.
QByteArray AuthPeer::FriendEntry(const FriendRecord &record)
{
    return LeWriter()
        .u32(record.groupId)         // 0 group id
        .u32(record.headPicture)     // 4 head picture
        .zeros(12)                   // 8
        .u32(record.status)          // 20 status
        .zeros(4)                    // 24
        .text(record.id, 12)         // 28 account id
        .text(record.nick, 32)       // 40 nick name
        .text(record.remark, 32)     // 72 remark
        .text(record.signature, 128) // 104 signature
        .data();
}

QByteArray AuthPeer::RoomRecord(int index)
{
    LeWriter w;
    w.u32(quint32(5000 + index)); // room id
    // Fills the nine numbers after the id so that the u32 at offset 4 * i holds i, for example 4
    // at offset 16. A field read from the wrong place then shows up as a wrong value. The record
    // is 40 + 32 + 16 + 256 = 344 bytes.
    for (int i = 1; i < 10; ++i)
        w.u32(quint32(i));
    return w.text(QStringLiteral("room%1").arg(index), 32)
        .text(QString::number(5000 + index), 16)
        .text(QStringLiteral("intro"), 256)
        .data();
}

// The picture is written at both 28 and 36, so the record needs no branch on the room's level.
QByteArray AuthPeer::RoomRecord(const RoomEntry &room)
{
    return LeWriter()
        .u32(room.id)        // 0 room id
        .u32(0)              // 4 shown number
        .u32(1)              // 8 state
        .u32(room.role)      // 12 own role
        .u32(room.port)      // 16 chat-room server port
        .u32(room.level)     // 20 level
        .u32(room.recvMode)  // 24 receive mode
        .u32(room.picture)   // 28 room type: the ordinary rooms' picture
        .u32(0)              // 32 flag
        .u32(room.picture)   // 36 the Brimle rooms' picture
        .text(room.name, 32) // 40 name
        .text(room.address, 16)
        .text(QStringLiteral("欢迎"), 256) // 88 introduction
        .data();
}

QByteArray AuthPeer::BlockedEntry(int index)
{
    return LeWriter()
        .u32(quint32(index))
        .u32(1)
        .text(QStringLiteral("B%1").arg(index), 12)
        .text(QStringLiteral("blocked%1").arg(index), 32)
        .data();
}

// A body that is too short does no harm to the slicing, as left and mid return what there is. The
// key is stored whether or not the check blocks hold; m_keyValid only reports the outcome to the
// test.
void AuthPeer::MakeKey(const QByteArray &body)
{
    // body: 30-byte auth block = rand(7) number(2) SHA-256(phrase||rand)[0..21),
    // then the 20-byte check block SHA-1(key).
    m_authBlock = body.left(30);
    const QByteArray rand = body.mid(0, 7);
    const QByteArray number = body.mid(7, 2);
    // The phrase counts for at most 16 bytes and ends at its first zero byte, like a C string in a
    // fixed buffer: "ab", a zero and "cd" is hashed as "ab".
    QByteArray phrase = m_passPhrase.left(16);
    const int zero = phrase.indexOf('\0');
    if (zero >= 0)
        phrase.truncate(zero);
    // The two hashes differ in their input: the check leaves the number out, while the key has it
    // between phrase and rand. The order of the parts matters, as the client must arrive at the
    // same bytes.
    const QByteArray check = HashOf(QCryptographicHash::Sha256, phrase + rand).left(21);
    m_key = HashOf(QCryptographicHash::Sha256, phrase + number + rand).left(16);
    // A new connect starts the connection afresh: its own key, no account yet.
    m_connections.insert(m_link.CurrentConnection(), Connection{m_key, QString()});
    // 50 is the 30-byte auth block plus the 20-byte SHA-1. The first comparison shows that both
    // sides have the same phrase, the second that they derived the same key.
    m_keyValid = body.size() >= 50 && body.mid(9, 21) == check &&
                 body.mid(30, 20) == HashOf(QCryptographicHash::Sha1, m_key);
}

// Counts over the whole history, including requests that a silent mode left unanswered. Frames
// with a short head never get into it.
int AuthPeer::CountOf(quint32 command) const
{
    int n = 0;
    for (const Request &r : m_requests)
        n += r.command == command ? 1 : 0;
    return n;
}

void AuthPeer::OnFrame(const QByteArray &payload)
{
    LeReader in(payload);
    Request r;
    r.enterpriseId = in.u8();
    r.encryptFlag = in.u8();
    r.businessId = in.u8();
    r.command = in.u32();
    r.version = in.u32();
    r.clientType = in.u8();
    r.sequence = in.u32();
    r.totalLength = in.u32();
    // One check after all the reads covers whichever field ran out. Such a frame is neither
    // recorded nor answered.
    if (!in.ok()) {
        qWarning() << "AuthPeer: short head";
        return;
    }
    const QByteArray wireBody = payload.mid(kHeadSize);
    r.wireBodySize = wireBody.size();
    // The connect body is taken as plain whatever its flag says, because the key is only made from
    // it.
    if (r.command == 1) {
        r.body = wireBody;
        MakeKey(wireBody);
    } else {
        r.body = r.encryptFlag == 1 ? Decrypt(wireBody) : wireBody;
    }
    // Recording and signalling come before answering, so a directly connected slot already finds
    // the request in Requests() and can still switch the mode that this very request is answered
    // with.
    m_requests.append(r);
    emit requestReceived(r);
    Answer(r);
}

void AuthPeer::Answer(const Request &r)
{
    const bool enc = r.encryptFlag == 1;
    const quint32 reply = r.command + kReplyOffset;
    switch (r.command) {
    case 1: {
        // The key was already made in OnFrame, and a silent connect does not use up one of the
        // rejections.
        if (m_connectSilent)
            break;
        quint32 result = 0;
        // After SetConnectAnswers(2, 3) the first two connects get result 3 and the third gets 0.
        if (m_rejectLeft > 0) {
            --m_rejectLeft;
            result = m_rejectResult;
        }
        m_link.SendFrame(Reply(reply, LeWriter().u32(result).zeros(4).data(), false));
        break;
    }
    case 2: {
        // The mode is copied before the countdown, so the request that uses up the last count is
        // still treated by it. With times 2, the first login leaves 1, the second leaves 0 and
        // resets the mode, and the third is answered normally. A count of -1 never runs down.
        const LoginMode mode = m_loginMode;
        if (mode != LoginMode::Answer && m_loginModeTimes > 0 && --m_loginModeTimes == 0)
            m_loginMode = LoginMode::Answer;
        if (mode == LoginMode::Silent)
            break;
        if (mode == LoginMode::DropBeforeAnswer) {
            m_link.CloseClients();
            break;
        }
        if (mode == LoginMode::EmptyAnswer) {
            m_link.SendFrame(Reply(reply, QByteArray(), enc));
            break;
        }
        if (mode == LoginMode::ShortAnswer) {
            m_link.SendFrame(Reply(reply, LeWriter().u32(0).text(m_accountId, 6).data(), enc));
            break;
        }
        // The modes above act before any account is looked at, so a login they catch is not
        // checked and loginChecked is not emitted.
        if (!m_accounts.isEmpty()) {
            AnswerAccountLogin(r, reply, enc);
            if (mode == LoginMode::DropAfterAnswer)
                m_link.CloseClientsAfterWrites();
            break;
        }
        const QByteArray record = LeWriter()
                                      .u32(m_loginResult)                         // 0
                                      .text(m_accountId, 12)                      // 4
                                      .text(QStringLiteral("a@example.org"), 128) // 16
                                      .text(QStringLiteral("13800000000"), 12)    // 144
                                      .text(QStringLiteral("昵称"), 32)           // 156
                                      .text(QStringLiteral("signature"), 128)     // 188
                                      .u32(7)                                     // 316
                                      .u32(11)                                    // 320
                                      .u32(m_friendListVersion)                   // 324
                                      .u32(0)                                     // 328
                                      .u8(0)                                      // 332
                                      .data();
        m_link.SendFrame(Reply(reply, record, enc));
        if (mode == LoginMode::DropAfterAnswer)
            m_link.CloseClientsAfterWrites();
        break;
    }
    case 6:
        if (m_groupFlood == GroupFlood::AnswerToGroups) {
            SendGroupFlood(enc);
            break;
        }
        // Behind a flood ahead of the server list, this answer is the newest list.
        m_link.SendFrame(GroupAnswer(enc, m_groupFlood == GroupFlood::AheadOfServerList
                                              ? QString::fromLatin1(kNewestGroupName)
                                              : QString()));
        break;
    case 7: {
        // Several packets in one write, as a server streams them.
        QList<QByteArray> packets;
        if (const Account *account = CurrentAccount()) {
            const int total = account->friends.size();
            int first = 0;
            do {
                // 250 friends at 100 a packet go out as first 0, 100, 200 with n 100, 100, 50. The
                // do-while sends one packet with n 0 for an empty list, so the client still gets
                // an answer. m_friendsPerPacket must be at least 1, since n is what moves first
                // on.
                const int n = qMin(m_friendsPerPacket, total - first);
                LeWriter w;
                w.u32(0).text(account->id, 12).u32(quint32(total)).u32(quint32(first)).i32(n);
                for (int i = first; i < first + n; ++i)
                    w.bytes(FriendEntry(account->friends.at(i)));
                packets.append(Reply(reply, w.data(), enc));
                first += n;
            } while (first < total);
            m_link.SendFrames(packets);
            break;
        }
        int first = 0;
        do {
            const int n = qMin(m_friendsPerPacket, m_friendTotal - first);
            LeWriter w;
            w.u32(0).text(m_accountId, 12).u32(quint32(m_friendTotal)).u32(quint32(first)).i32(n);
            for (int i = 0; i < n; ++i) {
                const int index = first + i;
                // With two groups set, friend 3 sits in the second one, as 3 % 2 is 1.
                const quint32 group =
                    m_groups.isEmpty() ? quint32(index % 3) : m_groups.at(index % m_groups.size()).id;
                if (m_friendNicks.isEmpty())
                    w.bytes(FriendEntry(index, group, QStringLiteral("nick%1").arg(index),
                                        QStringLiteral("remark%1").arg(index)));
                else
                    w.bytes(
                        FriendEntry(index, group, m_friendNicks.at(index % m_friendNicks.size()), QString()));
            }
            packets.append(Reply(reply, w.data(), enc));
            // Each packet names the full total even when the limit cuts the list short: with 250
            // friends, 100 a packet and a limit of 2, the client gets 200 entries and can tell
            // that 50 are outstanding.
            first += n;
        } while (first < m_friendTotal && (m_friendPacketLimit < 0 || packets.size() < m_friendPacketLimit));
        m_link.SendFrames(packets);
        break;
    }
    case 8: {
        LeWriter w;
        if (const Account *account = CurrentAccount()) {
            w.u32(0).text(account->id, 12).u32(4).u32(quint32(account->rooms.size()));
            for (const RoomEntry &room : account->rooms)
                w.bytes(RoomRecord(room));
            m_link.SendFrame(Reply(reply, w.data(), enc, 5));
            break;
        }
        // A flag of its own, not a test for an empty list, lets SetRooms with no rooms mean a user
        // without rooms instead of the two stock ones.
        if (m_roomsChosen) {
            // Position 4: the only packet.
            w.u32(0).text(m_accountId, 12).u32(4).u32(quint32(m_rooms.size()));
            for (const RoomEntry &room : qAsConst(m_rooms))
                w.bytes(RoomRecord(room));
            m_link.SendFrame(Reply(reply, w.data(), enc, 5));
            break;
        }
        w.u32(0).text(m_accountId, 12).u32(4).u32(2);
        w.bytes(RoomRecord(0)).bytes(RoomRecord(1));
        m_link.SendFrame(Reply(reply, w.data(), enc, 5));
        break;
    }
    case 9:
    case 25: {
        // 25 names the server types it wants (id, u32 n, n types): only those are sent.
        QList<ServerEntry> servers = m_servers;
        if (r.command == 25) {
            LeReader body(r.body);
            body.skip(12);
            const quint32 n = body.u32();
            QList<quint32> types;
            // The loop also ends when the body runs out, so a count larger than the data cannot
            // keep it going, and a type that was cut off is not added.
            for (quint32 i = 0; i < n && body.ok(); ++i) {
                const quint32 type = body.u32();
                if (body.ok())
                    types << type;
            }
            servers.clear();
            for (const ServerEntry &s : m_servers)
                if (types.contains(s.type))
                    servers << s;
        }
        // The flood leaves before the server list, so a client meets group answers it has not
        // asked for yet.
        if (m_groupFlood == GroupFlood::AheadOfServerList)
            SendGroupFlood(enc);
        const Account *account = CurrentAccount();
        LeWriter w;
        w.u32(0).text(account ? account->id : m_accountId, 12).u32(quint32(servers.size()));
        for (const ServerEntry &s : servers)
            w.u32(s.type).text(s.address, 16).u16(s.port);
        m_link.SendFrame(Reply(reply, w.data(), enc));
        break;
    }
    case 20: {
        LeWriter w;
        const Account *account = CurrentAccount();
        w.u32(0).text(account ? account->id : m_accountId, 12).u32(1).bytes(BlockedEntry(0));
        m_link.SendFrame(Reply(reply, w.data(), enc));
        break;
    }
    default:
        break; // 0 (disconnect) and anything else: no answer
    }
}

QByteArray AuthPeer::GroupAnswer(bool enc, const QString &lastName) const
{
    const Account *account = CurrentAccount();
    const QString own = account ? account->id : m_accountId;
    // This is a copy, so renaming the last group below leaves the account's and the peer's own
    // lists as they were. An account's list is used even when it is empty; the two stock groups
    // stand in only without an account.
    QList<GroupEntry> groups =
        account              ? account->groups
        : m_groups.isEmpty() ? QList<GroupEntry>{{1, QStringLiteral("朋友")}, {2, QStringLiteral("family")}}
                             : m_groups;
    if (!lastName.isEmpty() && !groups.isEmpty())
        groups.last().name = lastName;
    LeWriter w;
    w.u32(0).text(own, 12).u32(quint32(groups.size()));
    for (const GroupEntry &g : groups)
        w.u32(g.id).text(g.name, 20);
    return Reply(4102, w.data(), enc);
}

void AuthPeer::SendGroupFlood(bool enc)
{
    // One frame repeated: the flood costs the peer one encryption, not one per answer.
    const QByteArray repeated = GroupAnswer(enc);
    QList<QByteArray> answers;
    answers.reserve(m_groupFloodAnswers);
    // Sends one fewer than asked for, leaving room for the renamed answer: a flood of 5 is four
    // repeats and then "newest", a flood of 1 is "newest" alone.
    for (int i = 0; i + 1 < m_groupFloodAnswers; ++i)
        answers.append(repeated);
    if (m_groupFloodAnswers > 0)
        answers.append(GroupAnswer(enc, QString::fromLatin1(kNewestGroupName)));
    m_link.SendFrames(answers);
    qInfo() << "AuthPeer:" << answers.size() << "friend-group answers flooded";
}

void AuthPeer::AnswerAccountLogin(const Request &r, quint32 reply, bool enc)
{
    // Body: 0 u32, 4 u32 account type, 8 char[128] account, 136 char[33] password digest.
    LeReader in(r.body);
    in.skip(8);
    const QString id = QString::fromUtf8(in.text(128));
    const QByteArray digest = in.text(33);
    const Account *found = nullptr;
    for (const Account &account : m_accounts)
        if (account.id == id)
            found = &account;
    // in.ok() turns down bodies shorter than 8 + 128 + 33 = 169 bytes, whose digest would be
    // incomplete.
    const bool accepted = in.ok() && found && digest == found->digest;
    // Updates the entry MakeKey opened and keeps its key, which the answer below is still
    // encrypted with. A refused login leaves the connection's account as it was.
    if (accepted)
        m_connections[m_link.CurrentConnection()].account = id;
    qInfo().noquote() << "AuthPeer: login of" << id << (accepted ? "accepted" : "refused");
    emit loginChecked(id, accepted);
    // Offsets match the record in Answer, 333 bytes in all. A refusal has the same length and
    // differs in its result; the nick name and signature are blank only if the id is unknown.
    const QByteArray record = LeWriter()
                                  .u32(accepted ? 0 : m_refusedResult)             // 0
                                  .text(id, 12)                                    // 4
                                  .text(QStringLiteral("a@example.org"), 128)      // 16
                                  .text(QStringLiteral("13800000000"), 12)         // 144
                                  .text(found ? found->nick : QString(), 32)       // 156
                                  .text(found ? found->signature : QString(), 128) // 188
                                  .u32(7)                                          // 316
                                  .u32(11)                                         // 320
                                  .u32(m_friendListVersion)                        // 324
                                  .u32(0)                                          // 328
                                  .u8(0)                                           // 332
                                  .data();
    m_link.SendFrame(Reply(reply, record, enc));
}
