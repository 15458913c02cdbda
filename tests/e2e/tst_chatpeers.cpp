// The servers two chatting clients meet: the authentication peer serves
// several accounts over connections of their own at the same time, and the
// IM peer lists logged-in friends and relays chat only to logged-in accounts.
// The client side here is bare sockets with frames written field by field.
#include "authpeer.h"
#include "capturedlog.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "lewriter.h"
#include "peercipher.h"

#include "ciphrel.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Both sides must hold the same phrase: the tests hand it to AuthPeer, and AuthConnect mixes it
// into its hashes. Joined to a QByteArray it counts as a C string, so its closing zero is not
// hashed.
constexpr char kPhrase[] = "2718281828459045";

// A client connection speaking length-prefixed frames.
class RawClient
{
public:
    // Returns true without the event loop having run: the kernel completes the handshake for a
    // listening socket, so the peer in this process may not have noticed the connection yet. It
    // does so later, while a Next() call waits.
    bool Connect(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return m_socket.waitForConnected(5000);
    }
    // Writes one frame and does not wait for it to be handled. A test that needs the effect must
    // read an answer or poll the peer's state afterwards.
    void Send(const QByteArray &payload)
    {
        // The length prefix counts its own four bytes: a payload of 32 bytes is sent with the
        // prefix 36. Next() relies on the same rule for what the peer sends.
        m_socket.write(LeWriter().u32(quint32(payload.size() + 4)).bytes(payload).data());
        m_socket.flush();
    }
    // The next whole frame's payload, or empty after @p ms.
    QByteArray Next(int ms = 5000)
    {
        (void)QTest::qWaitFor(
            [this] {
                // qWaitFor runs the event loop between calls of this check, which lets a peer
                // living in the same thread read, answer and push while the client waits. A
                // blocking waitForReadyRead here would starve it.
                m_buffer.append(m_socket.readAll());
                // The size test has to come first, because the prefix can be read only once its
                // four bytes are in.
                return m_buffer.size() >= 4 && m_buffer.size() >= int(LeReader(m_buffer).u32());
            },
            ms);
        // The result of the wait is dropped, so the same condition is tested again here. After a
        // timeout a partly received frame stays in the buffer and a later call can complete it.
        if (m_buffer.size() < 4 || m_buffer.size() < int(LeReader(m_buffer).u32()))
            return QByteArray();
        // One read can bring several frames. With a prefix of 60 the payload is the 56 bytes from
        // offset 4, and exactly 60 bytes are removed, so a second frame already in the buffer is
        // there for the next call.
        const int total = int(LeReader(m_buffer).u32());
        const QByteArray payload = m_buffer.mid(4, total - 4);
        m_buffer.remove(0, total);
        return payload;
    }
    // The session key of the authentication protocol, set by AuthConnect and used by AuthRequest
    // and ReadAuth. IM logins leave it empty.
    QByteArray key;

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

// ---- Authentication: 20-byte head, body; answers are command + 4096.
QByteArray AuthHead(quint32 command, quint8 flag, int bodySize)
{
    // The fields add up to 20 bytes, with the flag at offset 1 and the command at offset 3, where
    // ReadAuth looks for them in answers. The length field counts the head too: a 12-byte body
    // gives 32.
    return LeWriter()
        .u8(0xAA)
        .u8(flag)
        .u8(1)
        .u32(command)
        .u32(1)
        .u8(0)
        .u32(0)
        .u32(quint32(20 + bodySize))
        .data();
}

// The connect body: random text, number, SHA-256 check of phrase and text,
// then SHA-1 of the key the server is to make.
QByteArray AuthConnect(RawClient &client, const QByteArray &rand, quint16 number)
{
    // The number enters the key hash and the body as the same two little-endian bytes, so they are
    // built once.
    const QByteArray numberBytes = LeWriter().u16(number).data();
    // The key is stored in the client as a side effect, so this must run before any AuthRequest or
    // ReadAuth on that client. The hash takes phrase, number, text in this order, although the
    // body sends the text before the number. Only the first 16 of the 32 hash bytes are kept.
    client.key = QCryptographicHash::hash(kPhrase + numberBytes + rand, QCryptographicHash::Sha256).left(16);
    // The key itself never goes over the wire, only its SHA-1, against which the server can
    // compare the key it derives. With a 7-byte text the body is 7 + 2 + 21 + 20 = 50 bytes.
    const QByteArray body = rand + numberBytes +
                            QCryptographicHash::hash(kPhrase + rand, QCryptographicHash::Sha256).left(21) +
                            QCryptographicHash::hash(client.key, QCryptographicHash::Sha1);
    // Flag 0 marks the body as plain, since the two sides have not yet agreed on a key.
    return AuthHead(1, 0, body.size()) + body;
}

// Builds a request whose body is encrypted with the connection's key, marked by flag 1. Needs the
// key AuthConnect left in the client. The head is given the size of the encrypted bytes, which
// need not equal that of the plain ones.
QByteArray AuthRequest(const RawClient &client, quint32 command, const QByteArray &plain)
{
    const QByteArray wire = PeerCipher::Encrypt(client.key, plain);
    return AuthHead(command, 1, wire.size()) + wire;
}

// The id field is 128 bytes wide here, not 12 as in the other requests. The digest is padded with
// zeros to 33 bytes; leftJustified does not cut a longer one.
QByteArray LoginBody(const QString &id, const QByteArray &digest)
{
    return LeWriter().u32(0).u32(1).text(id, 128).bytes(digest.leftJustified(33, '\0')).data();
}

// One answer of the authentication peer, with its body already decrypted where the head's flag
// asked for it.
struct AuthAnswer
{
    quint32 command = 0;
    QByteArray body;
};

// Takes the next frame from this connection and opens it with this connection's key, so an answer
// made with another connection's key would not decrypt to the expected fields. Answers must be
// read in the order they arrive, one call for each.
AuthAnswer ReadAuth(RawClient &client)
{
    const QByteArray payload = client.Next();
    // Reading starts at offset 1, past the leading marker byte: flag at 1, one byte skipped,
    // command at 3. The body follows the 20-byte head.
    LeReader head(payload, 1);
    const quint8 flag = head.u8();
    head.skip(1);
    AuthAnswer answer;
    answer.command = head.u32();
    const QByteArray wire = payload.mid(20);
    // The flag of the answer decides, not the state of the client: a plain answer is taken as it
    // is even when a key is already set.
    answer.body = flag == 1 ? PeerCipher::Decrypt(client.key, wire) : wire;
    return answer;
}

// Builds an account with one group, one friend in it and the given number of rooms. The friend's
// groupId must match the id of the group, 7. Nick and signature are derived from the arguments, so
// a test can tell from an answer whose account it came from.
AuthPeer::Account MakeAccount(const QString &id, const QString &password, const QString &nick,
                              const QString &friendId, int rooms)
{
    AuthPeer::Account account;
    account.id = id;
    account.digest = AuthPeer::PasswordDigest(password);
    account.nick = nick;
    account.signature = nick + QStringLiteral("的签名");
    account.groups = {{7, QStringLiteral("好朋友")}};
    AuthPeer::FriendRecord mate;
    mate.id = friendId;
    mate.groupId = 7;
    mate.nick = QStringLiteral("友") + friendId;
    account.friends = {mate};
    for (int i = 0; i < rooms; ++i) {
        AuthPeer::RoomEntry room;
        // Room ids count up from 3001, so two rooms are 3001 and 3002, and 0 leaves the list
        // empty.
        room.id = quint32(3001 + i);
        room.name = QStringLiteral("room%1").arg(i);
        account.rooms << room;
    }
    return account;
}

// ---- IM: 31-byte head, body.
QByteArray ImHead(quint32 command, int bodySize)
{
    // The fields add up to 31 bytes, with the command at offset 2 and the length, which includes
    // the head, at offset 19. Answers are read on the same plan: command at 2, body from 31.
    return LeWriter()
        .u8(0xAA)
        .u8(1)
        .u32(command)
        .u8(0)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(quint32(31 + bodySize))
        .u32(1)
        .u32(0)
        .data();
}

// Connects and logs in, returning true only when the peer accepts. The connection has to stay open
// afterwards, as the peer treats the account as logged in only while it lasts. The status is the
// state that friends later see in their online lists.
bool ImLogIn(RawClient &client, quint16 port, const QString &id, quint32 status)
{
    if (!client.Connect(port))
        return false;
    // The peers are built without a phrase of their own in these tests, so the default one
    // applies.
    QByteArray phrase(ImLoginPeer::kDefaultPassPhrase);
    phrase.append('\0');
    // Mak_DesKey gets bare pointers and cannot grow the buffers, so they are sized beforehand. The
    // auth and check bytes it fills in go into the login body; the key is not kept, and a test
    // that has to decrypt asks the peer with KeyOf().
    QByteArray rand("abcdefg"), auth(30, '\0'), key(16, '\0'), check(20, '\0');
    Mak_DesKey(phrase.data(), 4321, rand.data(), auth.data(), key.data(), check.data());
    const QByteArray body = LeWriter().text(id, 12).bytes(auth).bytes(check).u32(status).data();
    client.Send(ImHead(2, body.size()) + body);
    const QByteArray answer = client.Next();
    // Success needs both the login answer, 4098 (2 + 4096), and a zero result, which is the 16-bit
    // value 16 bytes into the body.
    return LeReader(answer, 2).u32() == 4098 && LeReader(answer, 31 + 16).u16() == 0;
}

// The fixed part is 12 + 12 + 20 + 4 = 48 bytes and the text follows without padding. The length
// field counts bytes, not characters: seven Chinese characters in UTF-8 give 21.
QByteArray ChatBody(const QString &from, const QString &to, const QByteArray &text)
{
    return LeWriter()
        .text(from, 12)
        .text(to, 12)
        .text(QStringLiteral("2026-12-14 10:00:00"), 20)
        .u32(quint32(text.size()))
        .bytes(text)
        .data();
}

// Ids of the online-friends answer (4101): id, result, total, first, count, 60-byte entries.
QStringList OnlineIds(const QByteArray &payload, QList<quint32> *states = nullptr)
{
    QStringList ids;
    // A marker is returned instead of an empty list, because some tests expect an empty list and a
    // wrong command must not pass as one.
    if (LeReader(payload, 2).u32() != 4101)
        return {QStringLiteral("<not 4101>")};
    // The count is 24 bytes into the body, after the id (12), result, total and first (4 each).
    LeReader r(payload, 31 + 12 + 12);
    const quint32 count = r.u32();
    // Each entry takes 12 + 40 + 4 + 4 = 60 bytes: id, skipped fields, state, skipped tail. States
    // are appended to the caller's list without clearing it, so it should start empty.
    for (quint32 i = 0; i < count && r.ok(); ++i) {
        ids << QString::fromUtf8(r.text(12));
        r.skip(40);
        const quint32 state = r.u32();
        r.skip(4);
        if (states)
            *states << state;
    }
    return ids;
}

} // namespace

// Each test builds its own peer and declares it before its clients, so the clients are destroyed
// first and no state passes from one test to the next.
class TestChatPeers : public QObject
{
    Q_OBJECT

private slots:
    // Two clients connect before either logs in, so each connection must keep
    // its own key and account: every answer decrypts with that connection's key
    // and carries that connection's account.
    void twoAccountsAuthenticateAtOnce()
    {
        AuthPeer auth(kPhrase);
        QVERIFY(auth.Listen());
        auth.AddAccount(MakeAccount(QStringLiteral("100200300"), QStringLiteral("demo123"),
                                    QStringLiteral("小明"), QStringLiteral("100200301"), 2));
        auth.AddAccount(MakeAccount(QStringLiteral("100200301"), QStringLiteral("密码456"),
                                    QStringLiteral("小红"), QStringLiteral("100200300"), 0));
        RawClient a, b;
        QVERIFY(a.Connect(auth.Port()));
        QVERIFY(b.Connect(auth.Port()));
        // AuthConnect also stores the key in the client, so the client passed to it must be the
        // one that sends the frame. Different texts and numbers give the two connections different
        // keys.
        a.Send(AuthConnect(a, "AAAAAAA", 11));
        b.Send(AuthConnect(b, "BBBBBBB", 22));
        QCOMPARE(ReadAuth(a).command, 4097u);
        QCOMPARE(ReadAuth(b).command, 4097u);
        QVERIFY(a.key != b.key);

        // B logs in first although A connected first. A peer that kept one current account or key,
        // or went by connection order, would mix up the answers below.
        b.Send(
            AuthRequest(b, 2, LoginBody(QStringLiteral("100200301"), AuthPeer::PasswordDigest("密码456"))));
        a.Send(
            AuthRequest(a, 2, LoginBody(QStringLiteral("100200300"), AuthPeer::PasswordDigest("demo123"))));
        const AuthAnswer loginB = ReadAuth(b);
        const AuthAnswer loginA = ReadAuth(a);
        QCOMPARE(loginA.command, 4098u);
        QCOMPARE(LeReader(loginA.body).u32(), 0u);
        QCOMPARE(LeReader(loginB.body).u32(), 0u);
        QCOMPARE(LeReader(loginA.body, 4).text(12), QByteArray("100200300"));
        // The nick field is 32 bytes wide at offset 156, so the signature starts at 188.
        QCOMPARE(QString::fromUtf8(LeReader(loginB.body, 156).text(32)), QStringLiteral("小红"));
        QCOMPARE(QString::fromUtf8(LeReader(loginB.body, 188).text(128)), QStringLiteral("小红的签名"));

        // Friends and rooms, asked in the other order.
        const QByteArray ask = LeWriter().text(QStringLiteral("x"), 12).data();
        // Both clients send the same body, whose id belongs to neither account. The difference
        // between the answers can therefore come only from the connection they were asked on.
        a.Send(AuthRequest(a, 7, ask));
        b.Send(AuthRequest(b, 7, ask));
        for (RawClient *client : {&a, &b}) {
            const AuthAnswer friends = ReadAuth(*client);
            QCOMPARE(friends.command, 4103u);
            QCOMPARE(LeReader(friends.body, 16).u32(), 1u); // total
            const QString expected = client == &a ? QStringLiteral("100200301") : QStringLiteral("100200300");
            // Entries start at offset 28. Within an entry the id is at 28 and, being 12 bytes
            // wide, is followed by the nick at 40, which makes 56 and 68 in the body.
            QCOMPARE(QString::fromUtf8(LeReader(friends.body, 28 + 28).text(12)), expected);
            QCOMPARE(QString::fromUtf8(LeReader(friends.body, 28 + 40).text(32)),
                     QStringLiteral("友") + expected);
        }
        b.Send(AuthRequest(b, 8, ask));
        a.Send(AuthRequest(a, 8, ask));
        const AuthAnswer roomsB = ReadAuth(b);
        const AuthAnswer roomsA = ReadAuth(a);
        QCOMPARE(roomsB.command, 4104u);
        QCOMPARE(LeReader(roomsB.body, 20).u32(), 0u); // no rooms
        // Without rooms only the fixed part of 24 bytes is left. That is also why the first room
        // id of the other answer is read at offset 24.
        QCOMPARE(roomsB.body.size(), 24);
        QCOMPARE(LeReader(roomsA.body, 20).u32(), 2u);
        QCOMPARE(LeReader(roomsA.body, 24).u32(), 3001u);
        b.Send(AuthRequest(b, 6, ask));
        const AuthAnswer groups = ReadAuth(b);
        QCOMPARE(LeReader(groups.body, 16).u32(), 1u);
        QCOMPARE(QString::fromUtf8(LeReader(groups.body, 24).text(20)), QStringLiteral("好朋友"));
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("wrong password") << QStringLiteral("100200300") << AuthPeer::PasswordDigest("demo124");
        // This digest is valid, but for the other account: the check must use the digest of the id
        // that was sent, not accept one that fits some account.
        QTest::newRow("other account's password")
            << QStringLiteral("100200300") << AuthPeer::PasswordDigest("密码456");
        QTest::newRow("unknown account")
            << QStringLiteral("100200399") << AuthPeer::PasswordDigest("demo123");
        // The password is right and only the letter case differs, so digests are compared exactly.
        QTest::newRow("lower-case digest")
            << QStringLiteral("100200300") << AuthPeer::PasswordDigest("demo123").toLower();
    }
    // A refused login leaves the connection without an account: its friend
    // list is not the account's.
    void refusedLogins()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, digest);
        AuthPeer auth(kPhrase);
        QVERIFY(auth.Listen());
        auth.AddAccount(MakeAccount(QStringLiteral("100200300"), QStringLiteral("demo123"),
                                    QStringLiteral("小明"), QStringLiteral("100200301"), 0));
        auth.AddAccount(MakeAccount(QStringLiteral("100200301"), QStringLiteral("密码456"),
                                    QStringLiteral("小红"), QStringLiteral("100200300"), 0));
        RawClient client;
        QVERIFY(client.Connect(auth.Port()));
        client.Send(AuthConnect(client, "CCCCCCC", 5));
        QCOMPARE(ReadAuth(client).command, 4097u);
        client.Send(AuthRequest(client, 2, LoginBody(id, digest)));
        const AuthAnswer login = ReadAuth(client);
        QCOMPARE(login.command, 4098u);
        // The result is 3 in every row, so the answer does not tell an unknown account from a
        // wrong password.
        QCOMPARE(LeReader(login.body).u32(), 3u);
        client.Send(AuthRequest(client, 7, QByteArray(12, '\0')));
        const AuthAnswer friends = ReadAuth(client);
        // This is the id of the account's only friend and also part of that friend's nick, so a
        // leaked list would contain it.
        QVERIFY(!friends.body.contains("100200301"));
    }

    // The online-friends answer of a known account lists its logged-in
    // friends with their login state, then the chosen list; strangers and
    // friends not logged in are left out.
    void onlineFriendsAreTheLoggedInFriends()
    {
        ImLoginPeer im;
        QVERIFY(im.Listen());
        // C1 is named as a friend but never becomes an account. D1 is an account that nobody names
        // as a friend.
        im.AddAccount(QStringLiteral("A1"), QStringLiteral("甲"), 1,
                      {QStringLiteral("B1"), QStringLiteral("C1")});
        im.AddAccount(QStringLiteral("B1"), QStringLiteral("乙"), 2, {QStringLiteral("A1")});
        im.AddAccount(QStringLiteral("D1"), QStringLiteral("丁"), 4, {});
        RawClient a, b, d;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        QVERIFY(ImLogIn(d, im.Port(), QStringLiteral("D1"), 0));
        const QByteArray ask = LeWriter().text(QStringLiteral("A1"), 12).data();
        a.Send(ImHead(5, ask.size()) + ask);
        // The list is empty although D1 is logged in: being online is not enough without the
        // friendship.
        QCOMPARE(OnlineIds(a.Next()), QStringList{}); // B1 not in yet, C1 never, D1 no friend

        // Pushes are off by default, so this login sends nothing to A1 and the next frame A1 reads
        // is the answer to its own request.
        QVERIFY(ImLogIn(b, im.Port(), QStringLiteral("B1"), 3));
        a.Send(ImHead(5, ask.size()) + ask);
        QList<quint32> states;
        QCOMPARE(OnlineIds(a.Next(), &states), QStringList{QStringLiteral("B1")});
        QCOMPARE(states, QList<quint32>{3u});

        im.SetOnlineList({{QStringLiteral("F0"), QStringLiteral("张伟"), 1, 0}});
        // The body still names A1, but it is sent on B1's connection and the answer lists B1's
        // friends. The logged-in account decides, not the id in the request. The chosen entry F0
        // comes after the real friends.
        b.Send(ImHead(5, ask.size()) + ask);
        QCOMPARE(OnlineIds(b.Next()), (QStringList{QStringLiteral("A1"), QStringLiteral("F0")}));
    }

    // With pushes on, a login of a known account sends its logged-in friends
    // their online list at once (4101 unasked, the new friend with its login
    // state), and so does its leaving; accounts that are not its friends hear
    // nothing. With pushes off (the default) nobody is told.
    void friendsHearOfLoginsAndLeavings_data()
    {
        QTest::addColumn<bool>("push");
        QTest::newRow("pushes on") << true;
        QTest::newRow("pushes off") << false;
    }
    void friendsHearOfLoginsAndLeavings()
    {
        QFETCH(bool, push);
        ImLoginPeer im;
        QVERIFY(im.Listen());
        im.SetPushOnlineLists(push);
        // With F0 always in the list, the push after B1 leaves is not empty and can be compared by
        // content.
        im.SetOnlineList({{QStringLiteral("F0"), QStringLiteral("张伟"), 1, 0}});
        im.AddAccount(QStringLiteral("A1"), QStringLiteral("甲"), 1, {QStringLiteral("B1")});
        im.AddAccount(QStringLiteral("B1"), QStringLiteral("乙"), 2, {QStringLiteral("A1")});
        im.AddAccount(QStringLiteral("D1"), QStringLiteral("丁"), 4, {});
        RawClient a, d;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        QVERIFY(ImLogIn(d, im.Port(), QStringLiteral("D1"), 0));
        // Held by pointer so that the connection can be ended in the middle of the test.
        auto b = std::make_unique<RawClient>();
        QVERIFY(ImLogIn(*b, im.Port(), QStringLiteral("B1"), 3));
        // Expecting silence costs the whole wait, but the event loop runs meanwhile. A push sent
        // to A1 during these waits is kept by its socket until A1 reads.
        QVERIFY(b->Next(300).isEmpty()); // its own login is no news to itself
        QVERIFY(d.Next(300).isEmpty());  // not a friend
        if (!push) {
            QVERIFY(a.Next(500).isEmpty());
            return;
        }
        QList<quint32> states;
        QCOMPARE(OnlineIds(a.Next(), &states), (QStringList{QStringLiteral("B1"), QStringLiteral("F0")}));
        QCOMPARE(states, (QList<quint32>{3u, 0u}));

        // Destroying the client destroys its socket, which closes the connection. The peer sees
        // this once the following Next() runs the event loop.
        b.reset(); // B1's connection ends
        QCOMPARE(OnlineIds(a.Next()), QStringList{QStringLiteral("F0")});
        QVERIFY(d.Next(300).isEmpty());
    }

    // A chat message goes to the logged-in receiver only; one for an account
    // not logged in leaves a log line and reaches nobody.
    void chatRelayedOnlyToLoggedInAccounts()
    {
        ImLoginPeer im;
        QVERIFY(im.Listen());
        RawClient a, b;
        // No accounts or friendships are registered in this test: relaying needs only that both
        // ids are logged in.
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        QVERIFY(ImLogIn(b, im.Port(), QStringLiteral("B1"), 0));
        const QByteArray text = QStringLiteral("你好，明天见！").toUtf8();
        {
            // The capture has to be open before the first message goes out, or its log line would
            // be missed.
            CapturedLog::Scope log;
            const QByteArray lost = ChatBody(QStringLiteral("A1"), QStringLiteral("Z9"), "x");
            // The undeliverable message goes first on the same connection. TCP keeps the order, so
            // once B1 has the second message the first has been dealt with and its log line can be
            // checked without waiting.
            a.Send(ImHead(22, lost.size()) + lost);
            const QByteArray body = ChatBody(QStringLiteral("A1"), QStringLiteral("B1"), text);
            a.Send(ImHead(22, body.size()) + body);
            const QByteArray got = b.Next();
            QCOMPARE(LeReader(got, 2).u32(), 22u); // the client files it as 4118
            // The message was sent plain but arrives encrypted with the receiver's key. Index 1 is
            // B1's, the second login counting from 0.
            const QByteArray plain = PeerCipher::Decrypt(im.KeyOf(1), got.mid(31));
            // Only the first 48 + 21 = 69 bytes are compared, since the decrypted body may carry
            // padding after the text.
            QCOMPARE(plain.left(48 + text.size()), body);
            QVERIFY(log.Contains(QStringLiteral("chat message to Z9 dropped")));

            // A connection that never logged in relays nothing.
            RawClient stranger;
            QVERIFY(stranger.Connect(im.Port()));
            const QByteArray forged = ChatBody(QStringLiteral("A1"), QStringLiteral("B1"), "forged");
            stranger.Send(ImHead(22, forged.size()) + forged);
            // This wait also gives the peer time to read the stranger's frame, so it must come
            // before the log check.
            QVERIFY(b.Next(300).isEmpty());
            QVERIFY(log.Contains(QStringLiteral("dropped: not logged in")));
        }
        QVERIFY(a.Next(200).isEmpty());
        // The peer records what it receives, not only what it relays: the message to Z9, the one
        // to B1 and the forged one make three.
        QCOMPARE(im.MessagesWithCommand(22).size(), 3);
    }

    // Friendships at the IM peer: an add (9) makes the pair friends both
    // ways and a second one is answered 280; a chosen error changes nothing;
    // a delete (17) ends one side, or both with its last byte 1; new groups
    // (24) get ids of the sender's own, edits (25, 26) the id sent or the
    // chosen result.
    void friendshipsAndGroupsAreKept()
    {
        ImLoginPeer im;
        QVERIFY(im.Listen());
        RawClient a;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        // Sends a request and returns the answer's body, or nothing if the command is not the
        // expected one. Adds are answered with 4105, while the three group requests 24, 25 and 26
        // share 4122.
        const auto send = [&](quint32 command, const QByteArray &body) {
            a.Send(ImHead(command, body.size()) + body);
            const QByteArray payload = a.Next();
            return LeReader(payload, 2).u32() == (command == 9 ? 4105u : 4122u) ? payload.mid(31)
                                                                                : QByteArray();
        };
        const auto add = [&](const QString &other) {
            const QByteArray answer = send(9, LeWriter()
                                                  .text(QStringLiteral("A1"), 12)
                                                  .text(other, 12)
                                                  .text(QStringLiteral("Zq"), 32)
                                                  .u8(0)
                                                  .u8(0)
                                                  .u16(1)
                                                  .u8(5)
                                                  .text(QStringLiteral("你好"), 128)
                                                  .data());
            // The answer must name the same person at offset 12. Otherwise -1 is returned, which
            // is none of the results expected below.
            if (LeReader(answer, 12).text(12) != other.toUtf8())
                return -1;
            return int(LeReader(answer, 26).u16());
        };
        // Does not wait for an answer, so the caller has to poll the peer until the deletion
        // shows.
        const auto remove = [&](const QString &other, quint8 both) {
            const QByteArray body = LeWriter().text(QStringLiteral("A1"), 12).text(other, 12).u8(both).data();
            a.Send(ImHead(17, body.size()) + body);
        };
        // Returns the result (offset 12) and the group id (offset 16) as a pair.
        const auto group = [&](quint32 command, quint16 id) {
            const QByteArray answer = send(
                command,
                LeWriter().text(QStringLiteral("A1"), 12).u16(id).text(QStringLiteral("同事"), 20).data());
            return qMakePair(int(LeReader(answer, 12).u16()), int(LeReader(answer, 16).u16()));
        };

        QCOMPARE(add(QStringLiteral("B1")), 0);
        QVERIFY(im.IsFriendOf(QStringLiteral("A1"), QStringLiteral("B1")));
        QVERIFY(im.IsFriendOf(QStringLiteral("B1"), QStringLiteral("A1")));
        QCOMPARE(add(QStringLiteral("B1")), 280);
        // The chosen result holds until it is set again, which is why it goes back to 0 before the
        // later add.
        im.SetAddFriendResult(7);
        QCOMPARE(add(QStringLiteral("C1")), 7);
        QVERIFY(!im.IsFriendOf(QStringLiteral("A1"), QStringLiteral("C1")));
        QVERIFY(!im.IsFriendOf(QStringLiteral("C1"), QStringLiteral("A1")));
        // An existing friendship is found before the chosen error applies: the answer is 280, not
        // 7.
        QCOMPARE(add(QStringLiteral("B1")), 280);

        remove(QStringLiteral("B1"), 0);
        // Polls with the event loop running until the delete has been handled. After that the
        // other direction can be checked at once.
        QTRY_VERIFY(!im.IsFriendOf(QStringLiteral("A1"), QStringLiteral("B1")));
        QVERIFY(im.IsFriendOf(QStringLiteral("B1"), QStringLiteral("A1")));
        im.SetAddFriendResult(0);
        // B1 still has A1 as a friend here, yet the add succeeds: only the sender's own side
        // counts as a duplicate.
        QCOMPARE(add(QStringLiteral("B1")), 0);
        remove(QStringLiteral("B1"), 1);
        QTRY_VERIFY(!im.IsFriendOf(QStringLiteral("A1"), QStringLiteral("B1")));
        QVERIFY(!im.IsFriendOf(QStringLiteral("B1"), QStringLiteral("A1")));

        // Both requests send id 0, so the two different positive ids must have been given out by
        // the peer.
        const QPair<int, int> first = group(24, 0);
        const QPair<int, int> second = group(24, 0);
        QCOMPARE(first.first, 0);
        QVERIFY(first.second > 0);
        QVERIFY(second.second != first.second && second.second > 0);
        // An edit is answered with the id it sent; 9 was not created by this test.
        QCOMPARE(group(25, 9), qMakePair(0, 9));
        im.SetGroupEditResult(5);
        QCOMPARE(group(26, 9).first, 5);
    }

    // The two search people who are accounts are found with their friend-check rules at offset 4.
    void rulePeopleAreFoundWithTheirRules()
    {
        ImLoginPeer im;
        im.SetSearchData(true);
        QVERIFY(im.Listen());
        RawClient a;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        for (const ImLoginPeer::SearchPerson &person :
             {ImLoginPeer::RuleZeroPerson(), ImLoginPeer::RuleThreePerson()}) {
            const QByteArray body = LeWriter()
                                        .text(QStringLiteral("A1"), 12)
                                        .text(person.nick, 32)
                                        .i32(2)
                                        .i32(0)
                                        .i32(0)
                                        .i32(0)
                                        .i32(9)
                                        .data();
            a.Send(ImHead(12, body.size()) + body);
            const QByteArray answer = a.Next().mid(31);
            // Exactly one person must match the nick. The entry begins at offset 24, with the rule
            // 4 bytes in and the id 32 bytes in.
            QCOMPARE(LeReader(answer, 16).i32(), 1);
            QCOMPARE(LeReader(answer, 24 + 32).text(12), person.id.toUtf8());
            QCOMPARE(LeReader(answer, 24 + 4).i32(), person.friendCheck);
        }
        // These two checks make the loop meaningful: the rules differ, so a field that was always
        // zero would have failed for the second person.
        QVERIFY(ImLoginPeer::RuleThreePerson().friendCheck > 0);
        QCOMPARE(ImLoginPeer::RuleZeroPerson().friendCheck, 0);
    }

    // The profile server: 11 reads a profile in the answer's field order, 18
    // (the server's own order, unlike the answer's) replaces the sender's, so
    // that the next 11 returns it, and 10 sets its picture.
    void profilesAreAnsweredAndReplaced()
    {
        ImLoginPeer im;
        QVERIFY(im.Listen());
        ImLoginPeer::Profile friendProfile;
        friendProfile.nick = QStringLiteral("小红");
        friendProfile.name = QStringLiteral("李红");
        friendProfile.sex = 1;
        friendProfile.birthday = QStringLiteral("1992-05-17");
        friendProfile.phone = QStringLiteral("13800138000");
        friendProfile.tel = QStringLiteral("029-8888888812345678901"); // 23 bytes: cut to the 22 of its field
        friendProfile.email = QStringLiteral("hong@example.com");
        friendProfile.signature = QStringLiteral("明天见");
        friendProfile.areaId = 610113;
        im.SetProfile(QStringLiteral("B1"), friendProfile);
        // A1 starts with an empty profile, so the values read back at the end must come from its
        // own save.
        im.SetProfile(QStringLiteral("A1"), ImLoginPeer::Profile{});
        RawClient a;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        const auto ask = [&a](const QString &id) {
            const QByteArray body = LeWriter().text(QStringLiteral("A1"), 12).text(id, 12).data();
            a.Send(ImHead(11, body.size()) + body);
            const QByteArray payload = a.Next();
            return LeReader(payload, 2).u32() == 4107 ? payload.mid(31) : QByteArray();
        };

        const QByteArray answer = ask(QStringLiteral("B1"));
        // The last text field, 22 bytes at 392, ends at 414, and two 32-bit values make it 422.
        QCOMPARE(answer.size(), 422);
        QCOMPARE(LeReader(answer).text(12), QByteArray("A1"));
        QCOMPARE(LeReader(answer, 12).text(12), QByteArray("B1"));
        QCOMPARE(LeReader(answer, 24).u32(), 0u);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 28).text(32)), friendProfile.nick);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 60).text(32)), friendProfile.name);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 92).text(128)), friendProfile.signature);
        QCOMPARE(LeReader(answer, 220).u32(), 1u);
        QCOMPARE(LeReader(answer, 224).u32(), 610113u);
        // The test does not set this value in the friend's profile, so the peer's side supplies
        // it.
        QCOMPARE(LeReader(answer, 228).u32(), 86u);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 232).text(20)), friendProfile.birthday);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 252).text(128)), friendProfile.email);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 380).text(12)), friendProfile.phone);
        // Read as raw bytes because the cut number fills its field completely and leaves no room
        // for a closing zero.
        QCOMPARE(LeReader(answer, 392).bytes(22), friendProfile.tel.toUtf8().left(22));

        // A1 saves its own profile in the server's order of request 18.
        const QByteArray change = LeWriter()
                                      .text(QStringLiteral("A1"), 12)
                                      .text(QStringLiteral("新昵称"), 32)
                                      .text(QStringLiteral("王明"), 32)
                                      .u32(0)
                                      .text(QStringLiteral("新签名"), 128)
                                      .text(QStringLiteral("1990-08-30"), 20)
                                      .u32(610113)
                                      .u32(86)
                                      .text(QStringLiteral("ming@example.com"), 128)
                                      .text(QStringLiteral("13900139000"), 12)
                                      .text(QStringLiteral("0298765"), 22)
                                      .u32(1)
                                      .u32(0)
                                      .data();
        // Checks the test's own layout before sending. The request is 16 bytes shorter than the
        // answer's 422, as it has no second id (12) and no result (4). Sex comes before the
        // signature here and after it in the answer, so a server copying the bytes straight across
        // would fail below.
        QCOMPARE(change.size(), 406);
        a.Send(ImHead(18, change.size()) + change);
        // Waiting for the answer makes sure the profile has been replaced before the picture is
        // set and the profile is read again.
        QCOMPARE(LeReader(a.Next(), 2).u32(), 4114u);
        const QByteArray picture = LeWriter().text(QStringLiteral("A1"), 12).u32(17).data();
        a.Send(ImHead(10, picture.size()) + picture);
        QCOMPARE(LeReader(a.Next(), 2).u32(), 4106u);
        QCOMPARE(im.ProfileOf(QStringLiteral("A1")).picture, 17u);

        const QByteArray own = ask(QStringLiteral("A1"));
        QCOMPARE(QString::fromUtf8(LeReader(own, 28).text(32)), QStringLiteral("新昵称"));
        QCOMPARE(QString::fromUtf8(LeReader(own, 60).text(32)), QStringLiteral("王明"));
        QCOMPARE(QString::fromUtf8(LeReader(own, 92).text(128)), QStringLiteral("新签名"));
        QCOMPARE(LeReader(own, 220).u32(), 0u);
        QCOMPARE(LeReader(own, 224).u32(), 610113u);
        QCOMPARE(QString::fromUtf8(LeReader(own, 232).text(20)), QStringLiteral("1990-08-30"));
        QCOMPARE(QString::fromUtf8(LeReader(own, 252).text(128)), QStringLiteral("ming@example.com"));
        QCOMPARE(QString::fromUtf8(LeReader(own, 380).text(12)), QStringLiteral("13900139000"));
        QCOMPARE(QString::fromUtf8(LeReader(own, 392).text(22)), QStringLiteral("0298765"));
        // This is the last but one value of the save request, which the answer carries right after
        // the telephone field.
        QCOMPARE(LeReader(own, 414).u32(), 1u);
        // The other profile is untouched.
        QCOMPARE(QString::fromUtf8(LeReader(ask(QStringLiteral("B1")), 28).text(32)), friendProfile.nick);
    }

    void profileFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<quint32>("result");
        QTest::addColumn<int>("size");
        // The enum is passed as an int so that the data table can hold it without a registered
        // metatype; the test casts it back.
        QTest::newRow("failure result") << int(ImLoginPeer::ProfileFault::NonZeroResult) << 7u << 422;
        // One byte is missing from the end of the 422, so the result at offset 24 is still there
        // and reads 0.
        QTest::newRow("short body") << int(ImLoginPeer::ProfileFault::ShortBody) << 0u << 421;
    }
    // A fault spoils the next answer only.
    void profileFaults()
    {
        QFETCH(int, fault);
        QFETCH(quint32, result);
        QFETCH(int, size);
        ImLoginPeer im;
        QVERIFY(im.Listen());
        im.SetProfile(QStringLiteral("B1"), ImLoginPeer::Profile{});
        // Set before the login, whose answer does not use it up: the fault waits for the first
        // profile answer.
        im.SetNextProfileFault(ImLoginPeer::ProfileFault(fault));
        RawClient a;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        const QByteArray body =
            LeWriter().text(QStringLiteral("A1"), 12).text(QStringLiteral("B1"), 12).data();
        // The same request is sent twice: the first answer carries the fault, the second must be
        // whole again with result 0.
        for (const bool spoilt : {true, false}) {
            a.Send(ImHead(11, body.size()) + body);
            const QByteArray answer = a.Next().mid(31);
            QCOMPARE(answer.size(), spoilt ? size : 422);
            QCOMPARE(LeReader(answer, 24).u32(), spoilt ? result : 0u);
        }
    }

    // Member cards: 131 answers the room's card of the member; a card saved
    // in the chat room changes its name and remark and keeps the rest.
    void memberCardsAreAnsweredFromTheTable()
    {
        ImLoginPeer im;
        QVERIFY(im.Listen());
        ImLoginPeer::MemberCard card;
        card.name = QStringLiteral("彩票达人");
        card.phone = QStringLiteral("13700137000");
        card.email = QStringLiteral("wei@example.com");
        card.remark = QStringLiteral("每晚必到");
        card.sex = 0;
        // A card is stored under room and member together, so B1 can have a different one in each
        // room.
        im.SetMemberCard(3001, QStringLiteral("B1"), card);
        RawClient a;
        QVERIFY(ImLogIn(a, im.Port(), QStringLiteral("A1"), 0));
        const auto ask = [&a](quint32 room) {
            const QByteArray body =
                LeWriter().text(QStringLiteral("A1"), 12).text(QStringLiteral("B1"), 12).u32(room).data();
            a.Send(ImHead(131, body.size()) + body);
            const QByteArray payload = a.Next();
            return LeReader(payload, 2).u32() == 4227 ? payload.mid(31) : QByteArray();
        };
        QByteArray answer = ask(3001);
        // The remark is the last field: 208 + 128 = 336.
        QCOMPARE(answer.size(), 336);
        QCOMPARE(LeReader(answer, 12).text(12), QByteArray("B1"));
        QCOMPARE(LeReader(answer, 28).u32(), 3001u);
        QCOMPARE(LeReader(answer, 32).u32(), 0u);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 36).text(32)), card.name);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 68).text(12)), card.phone);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 80).text(128)), card.email);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 208).text(128)), card.remark);

        // Changes the table directly, without a request, so no answer has to be read before asking
        // again. It takes only name and remark, and the phone checked below must still be the old
        // one.
        im.UpdateMemberCard(3001, QStringLiteral("B1"), QStringLiteral("新名片"), QStringLiteral("新备注"));
        answer = ask(3001);
        QCOMPARE(QString::fromUtf8(LeReader(answer, 36).text(32)), QStringLiteral("新名片"));
        QCOMPARE(QString::fromUtf8(LeReader(answer, 208).text(128)), QStringLiteral("新备注"));
        QCOMPARE(QString::fromUtf8(LeReader(answer, 68).text(12)), card.phone);
        // Another room has no card of B1: the catalogue's plain card.
        QVERIFY(!QString::fromUtf8(LeReader(ask(3002), 36).text(32)).contains(card.name));
    }
};

// Runs the tests under a QCoreApplication: the sockets need an event loop but no display. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestChatPeers)

#include "tst_chatpeers.moc"
