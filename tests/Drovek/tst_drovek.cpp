// The authentication link against the loopback authentication server, and its
// request path at message level. Client requests and expected bytes are
// written here field by field; nothing reads the link's own records.

#include "drovek.h"

#include "authpeer.h"
#include "clientrequest.h"
#include "lereader.h"
#include "lewriter.h"
#include "loopbackpeer.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// One call of the link's callback, with the message already cut into the head fields the tests
// look at.
struct Delivery
{
    unsigned windowCode;
    QString key;
    quint32 msgId;
    quint32 bodyLength;
    QByteArray body;
};

// Global because the callback is a plain function without a test object. No lock guards it, so the
// callback has to run on the thread that reads it.
std::vector<Delivery> g_deliveries;

// In the 28-byte head the message id is at offset 7 and the body length at 7 + 4 + 13 = 24. The
// length is stored as the head states it, so a test can compare it with the real body size.
void RecordDelivery(IMChatSch *, unsigned windowCode, QString key, QByteArray message)
{
    LeReader head(message);
    head.skip(7);
    const quint32 msgId = head.u32();
    head.skip(13);
    const quint32 bodyLength = head.u32();
    g_deliveries.push_back({windowCode, key, msgId, bodyLength, message.mid(28)});
}

int g_contextTag = 0;
// Only an address to hand to the link; no IMChatSch exists behind it, so it must not be
// dereferenced.
IMChatSch *Context()
{
    return reinterpret_cast<IMChatSch *>(&g_contextTag);
}

// Has to equal the phrase built into the link, since most tests write no PASSPHRASE setting and
// the peer checks the key blocks with this one.
const QByteArray kPhrase = "2718281828459045";
const QString kId = QStringLiteral("100200300");

// A client request: the 28-byte head, the body and the framer's trailing zero.
QByteArray Request(quint32 msgId, quint8 encrypt, const QByteArray &body, quint8 business = 1,
                   quint8 enterprise = 0xAA, quint32 result = 0)
{
    // The defaults give a head that passes the link's check; the refusal rows change one of them
    // at a time.
    return ClientRequest(msgId, body, encrypt, business, 0, enterprise, result) + QByteArray(1, '\0');
}

QByteArray IdBody(const QString &id)
{
    return LeWriter().text(id, 12).data();
}

// 4 + 4 + 128 + 33 = 169 bytes, which encryption pads to 176.
QByteArray LoginBody()
{
    return LeWriter()
        .u32(0)
        .u32(1)
        .text(kId, 128)
        .text(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), 33)
        .data();
}

QString WriteIni(const QTemporaryDir &dir, const QStringList &names, quint16 port, int resolve,
                 const QString &passPhrase = QString())
{
    const QString path = dir.filePath(QStringLiteral("loginMsg.ini"));
    // QSettings keeps the keys it finds in a file, so without this a pass phrase written by an
    // earlier test would stay in force for the next link.
    QFile::remove(path);
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("AUTHTCPSEVER"));
    ini.setValue(QStringLiteral("REGION"), names.value(0));
    // Written even when empty, because a missing key takes a default address and the link would
    // then try a second server.
    ini.setValue(QStringLiteral("REGION1"), names.value(1));
    ini.setValue(QStringLiteral("PORT"), port);
    // 1 has the link look the names up, 0 has it use them as they stand.
    ini.setValue(QStringLiteral("IP"), resolve);
    // Left out when empty, so that the link falls back to its built-in phrase.
    if (!passPhrase.isEmpty())
        ini.setValue(QStringLiteral("PASSPHRASE"), passPhrase);
    ini.endGroup();
    // Writes the file out now, so it is complete when a link opens the path.
    ini.sync();
    return path;
}

// Reads at a fixed byte offset, so the expected layout is spelled out in the tests and not taken
// from the link's structs.
quint32 U32At(const QByteArray &b, int offset)
{
    return LeReader(b, offset).u32();
}

QByteArray TextAt(const QByteArray &b, int offset, int width)
{
    return LeReader(b, offset).text(width);
}

} // namespace

// The link gets client requests through IEntryObjMsgHandler and answers through the recording
// callback; between the two it is either left unconnected, so its queue can be inspected, or
// joined to a loopback peer. The directory lasts for the whole run, and each ini written replaces
// the one before.
class TestDrovek : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Cuts the waits to milliseconds, so that retries and reconnects fit into the test timeouts.
    // Call it before ConnectTcp, so that the first pass already uses these values.
    void FastTiming(Drovek &link)
    {
        Drovek::Timing fast;
        fast.connectTimerMs = 10;
        fast.reconnectTimerMs = 50;
        fast.attemptTimeoutMs = 500;
        fast.retryPauseMs = 20;
        link.SetTiming(fast);
    }

    // The settings of a link to one loopback server.
    QString LoopbackIni(quint16 port)
    {
        return WriteIni(m_dir, {QStringLiteral("127.0.0.1"), QString()}, port, 0);
    }

    // Fast timings, deliveries recorded, first connect pass started.
    void StartLink(Drovek &link)
    {
        // Timing and callback come first: the connect pass starts with ConnectTcp, and what it
        // reports must find both in place.
        FastTiming(link);
        link.SetCallBack(Context(), RecordDelivery);
        link.ConnectTcp();
    }

    // Waits for at least n deliveries, not exactly n; a test that allows no more has to check the
    // size itself.
    void WaitDeliveries(size_t n) { QTRY_VERIFY_WITH_TIMEOUT(g_deliveries.size() >= n, 5000); }

private slots:
    void init() { g_deliveries.clear(); }

    // Message level: the wire head built from the client head, and the
    // encryption rule's sizes.
    void requestToWire_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("wireBody");

        // The client sends 50 zero bytes, but the link puts its key blocks in their place, so only
        // head and size can be compared here.
        QTest::newRow("144 plain, 50 bytes of key blocks")
            << Request(144, 0, QByteArray(50, '\0')) << AuthPeer::Head(0xAA, 0, 1, 1, 1, 0, 0, 70) << 50;
        // The last number of the head is the total: 20 + 176 = 196.
        QTest::newRow("145 encrypted, 169 -> 176")
            << Request(145, 1, LoginBody()) << AuthPeer::Head(0xAA, 1, 1, 2, 1, 0, 0, 196) << 176;
        QTest::newRow("146 encrypted id, 12 -> 16")
            << Request(146, 1, IdBody(kId)) << AuthPeer::Head(0xAA, 1, 1, 6, 1, 0, 0, 36) << 16;
        QTest::newRow("148 business 5")
            << Request(148, 1, IdBody(kId), 5) << AuthPeer::Head(0xAA, 1, 5, 8, 1, 0, 0, 36) << 16;
        // Flag 0 skips the padding: 20 + 12 = 32, where the encrypted id bodies above come to 36.
        QTest::newRow("149 plain id stays 12")
            << Request(149, 0, IdBody(kId)) << AuthPeer::Head(0xAA, 0, 1, 9, 1, 0, 0, 32) << 12;
        QTest::newRow("150 head alone, command 0")
            << Request(150, 0, IdBody(kId)) << AuthPeer::Head(0xAA, 0, 1, 0, 1, 0, 0, 20) << 0;
        QTest::newRow("151") << Request(151, 1, IdBody(kId)) << AuthPeer::Head(0xAA, 1, 1, 20, 1, 0, 0, 36)
                             << 16;
        // 12 + 4 + 2 * 4 = 24 bytes are whole blocks already, so encryption adds nothing.
        QTest::newRow("152 two types, 24 bytes")
            << Request(152, 1, LeWriter().text(kId, 12).u32(2).u32(2).u32(4).data())
            << AuthPeer::Head(0xAA, 1, 1, 25, 1, 0, 0, 44) << 24;
        // A flag that is neither 0 nor 1 is accepted, yet the body is left out and the total says
        // 20.
        QTest::newRow("flag 2: head alone")
            << Request(147, 2, IdBody(kId)) << AuthPeer::Head(0xAA, 2, 1, 7, 1, 0, 0, 20) << 0;
    }
    void requestToWire()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, head);
        QFETCH(int, wireBody);
        // Without a server the request stays queued, where the test can take it out again.
        Drovek link(m_dir.filePath(QStringLiteral("absent.ini")));
        QVERIFY(link.IEntryObjMsgHandler(request));
        QCOMPARE(link.ReqMsgQueueSize(), 1);
        const QByteArray wire = link.GetReqMsgQueueCache();
        // Compared as hex so that a mismatch prints readable bytes.
        QCOMPARE(wire.left(20).toHex(), head.toHex());
        QCOMPARE(wire.size(), 20 + wireBody);
        // Only this row can compare its body directly: the others are encrypted, made by the link
        // or sent without one.
        if (U32At(request, 7) == 149)
            QCOMPARE(wire.mid(20), IdBody(kId)); // plain bodies go out unchanged
    }

    void refusedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("log");
        // Each row spoils one thing in a request that would otherwise be accepted, and names the
        // warning that tells which check refused it.
        QTest::newRow("result not 0") << Request(146, 1, IdBody(kId), 1, 0xAA, 1) << "ReqMsg Head Check Fail";
        QTest::newRow("enterprise not 0xAA")
            << Request(146, 1, IdBody(kId), 1, 0xAB) << "ReqMsg Head Check Fail";
        // 1 and 5 are accepted, as requestToWire shows, so this is a check for listed values and
        // not for a range.
        QTest::newRow("business 2") << Request(146, 1, IdBody(kId), 2) << "ReqMsg Head Check Fail";
        // 143 and 153 are the neighbours of the accepted ids 144 to 152.
        QTest::newRow("id 143") << Request(143, 1, IdBody(kId)) << "ReqMsg's MsgId is Error";
        QTest::newRow("id 153") << Request(153, 1, IdBody(kId)) << "ReqMsg's MsgId is Error";
        // 100 bytes where the login record takes 169.
        QTest::newRow("short login body") << Request(145, 1, QByteArray(100, 'x')) << "login request body";
        QTest::newRow("short id body") << Request(147, 1, QByteArray(5, 'x')) << "id request body";
        // The count says nine server types but only one follows; believing it would read past the
        // body.
        QTest::newRow("chosen servers count lies")
            << Request(152, 1, LeWriter().text(kId, 12).u32(9).u32(2).data())
            << "chosen-servers request counts";
        // The head says 4 bytes although 12 follow: the link believes the head.
        QTest::newRow("body length shorter than the body")
            << Request(146, 1, IdBody(kId)).replace(24, 4, LeWriter().u32(4).data()) << "id request body";
    }
    void refusedRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, log);
        Drovek link(m_dir.filePath(QStringLiteral("absent.ini")));
        // Turns the warning into a condition: the test fails if no message contains this text.
        // Escaping keeps characters such as dots literal.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QVERIFY(!link.IEntryObjMsgHandler(request));
        QCOMPARE(link.ReqMsgQueueSize(), 0);
    }

    // The warning comes while the link is built, the failure reply only once ConnectTcp has
    // started the pass, so the client hears of it through its callback.
    void missingIniFailsAtFirstTick()
    {
        QTest::ignoreMessage(QtWarningMsg, "IPList is Empty");
        Drovek link(m_dir.filePath(QStringLiteral("absent.ini")));
        FastTiming(link);
        link.SetCallBack(Context(), RecordDelivery);
        link.ConnectTcp();
        WaitDeliveries(1);
        QCOMPARE(g_deliveries[0].windowCode, 1u);
        QCOMPARE(g_deliveries[0].key, QString());
        QCOMPARE(g_deliveries[0].msgId, 4240u);
        // The link's own failure reply has a 32-byte body that starts with 255, whereas a server's
        // acceptance is passed on as 4 bytes.
        QCOMPARE(g_deliveries[0].body.size(), 32);
        QCOMPARE(U32At(g_deliveries[0].body, 0), 255u);
    }

    void namesAreResolvedOrUsedAsTheyStand()
    {
        {
            Drovek link(WriteIni(m_dir, {QStringLiteral("localhost"), QStringLiteral("127.0.0.9")}, 9, 1));
            // The lookup runs on after construction, and until it ends the list may be incomplete.
            QTRY_VERIFY_WITH_TIMEOUT(!link.IsResolving(), 10000);
            const QStringList addresses = link.AddressList();
            // Which address localhost gives depends on the host's setup, so either family will do.
            QVERIFY(addresses.contains(QStringLiteral("127.0.0.1")) ||
                    addresses.contains(QStringLiteral("::1")));
            QCOMPARE(addresses.last(), QStringLiteral("127.0.0.9"));
        }
        {
            Drovek link(WriteIni(m_dir, {QStringLiteral("localhost"), QStringLiteral("127.0.0.9")}, 9, 0));
            // No wait here: with the lookup off the list is ready as soon as the link is built.
            QCOMPARE(link.AddressList(),
                     QStringList({QStringLiteral("localhost"), QStringLiteral("127.0.0.9")}));
            QCOMPARE(link.ServerPort(), quint16(9));
        }
        {
            // Keys left out take their defaults, and none is written back.
            const QString path = m_dir.filePath(QStringLiteral("partial.ini"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Written by hand, since WriteIni would put in the keys this case has to leave out.
            const QByteArray content = "[AUTHTCPSEVER]\nREGION=127.0.0.7\nIP=0\n";
            file.write(content);
            file.close();
            Drovek link(path);
            QCOMPARE(link.AddressList(),
                     QStringList({QStringLiteral("127.0.0.7"), QStringLiteral("192.168.1.11")}));
            QCOMPARE(link.ServerPort(), quint16(8051));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Byte for byte the same, so reading a default did not save it to the user's file.
            QCOMPARE(file.readAll(), content);
        }
    }

    // The key-making pass phrase is a setting; the server must use the same.
    void passPhraseFromSettings()
    {
        const QString phrase = QStringLiteral("1111222233334444");
        AuthPeer peer(phrase.toUtf8());
        QVERIFY(peer.Listen());
        Drovek link(WriteIni(m_dir, {QStringLiteral("127.0.0.1"), QString()}, peer.Port(), 0, phrase));
        FastTiming(link);
        link.SetCallBack(Context(), RecordDelivery);
        link.ConnectTcp();
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        QVERIFY(link.IEntryObjMsgHandler(Request(144, 0, QByteArray(50, '\0'))));
        WaitDeliveries(1);
        // Checked after the connect answer has come, so the peer has the blocks by now.
        QVERIFY(peer.KeyBlocksValid());

        // A link on the built-in phrase makes blocks this server cannot check.
        Drovek builtIn(WriteIni(m_dir, {QStringLiteral("127.0.0.1"), QString()}, peer.Port(), 0));
        // No callback is set on this second link; its result is read from the peer alone.
        FastTiming(builtIn);
        builtIn.ConnectTcp();
        QTRY_VERIFY_WITH_TIMEOUT(builtIn.IsLinkUp(), 5000);
        QVERIFY(builtIn.IEntryObjMsgHandler(Request(144, 0, QByteArray(50, '\0'))));
        // The peer counts the requests of both links, one from each.
        QTRY_COMPARE_WITH_TIMEOUT(peer.Requests().size(), 2, 5000);
        QVERIFY(!peer.KeyBlocksValid());
    }

    // Two addresses that refuse: three attempts each, in order, with growing
    // pauses between them, then the failure reply; queued requests are dropped.
    void refusingAddressesEndInTheFailureReply()
    {
        // Listening first finds a free port; refusing on it afterwards makes connects fail at once
        // instead of running into the attempt timeout.
        LoopbackPeer probe;
        QVERIFY(probe.Listen());
        const quint16 port = probe.Port();
        probe.Refuse();

        Drovek link(WriteIni(m_dir, {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}, port, 0));
        FastTiming(link);
        link.SetCallBack(Context(), RecordDelivery);
        // Queued before any connection exists, to show below that a failed pass empties the queue.
        QVERIFY(link.IEntryObjMsgHandler(Request(146, 1, IdBody(kId))));

        QStringList attempts;
        // Taken as each attempt starts, so a gap covers the refusal and the pause after it. The
        // check allows 2 ms less than the 20 ms pause for timer rounding.
        QList<qint64> times;
        QElapsedTimer clock;
        clock.start();
        connect(&link, &Drovek::connectAttempt, this, [&](const QString &address, int attempt) {
            attempts << QStringLiteral("%1#%2").arg(address).arg(attempt);
            times << clock.elapsed();
        });
        link.ConnectTcp();
        WaitDeliveries(1);
        QCOMPARE(attempts, QStringList({"127.0.0.1#1", "127.0.0.1#2", "127.0.0.1#3", "127.0.0.2#1",
                                        "127.0.0.2#2", "127.0.0.2#3"}));
        // A pause of 20 ms after each refusal: no attempt follows at once,
        // and the pass stays short.
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(times[i] - times[i - 1] >= 20 - 2,
                     qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(times[i] - times[i - 1])));
        // Six failed attempts give a single reply, sent when the last address has been used up.
        QCOMPARE(g_deliveries.size(), size_t(1));
        QCOMPARE(g_deliveries[0].msgId, 4240u);
        QCOMPARE(g_deliveries[0].windowCode, 1u);
        QCOMPARE(U32At(g_deliveries[0].body, 0), 255u);
        // A request left here would go out on some later connection, although the client has been
        // told that the login failed.
        QCOMPARE(link.ReqMsgQueueSize(), 0);
        QVERIFY(!link.IsLinkUp());
    }

    void fullExchange()
    {
        AuthPeer peer(kPhrase);
        QVERIFY(peer.Listen());
        // Numbers chosen so that the list does not divide evenly: two full packets and a half one.
        peer.SetFriends(250, 100);
        peer.SetServers({{2, QStringLiteral("127.0.0.1"), 40001},
                         {4, QStringLiteral("127.0.0.1"), 40002},
                         {7, QStringLiteral("127.0.0.1"), 40003}});

        Drovek link(LoopbackIni(peer.Port()));
        StartLink(link);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);

        // Connect: the server makes the same key from the two blocks.
        QVERIFY(link.IEntryObjMsgHandler(Request(144, 0, QByteArray(50, '\0'))));
        // The encrypted login below needs the key agreed here, so the test waits for the connect
        // answer first.
        WaitDeliveries(1);
        QVERIFY(peer.KeyBlocksValid());
        QCOMPARE(g_deliveries[0].msgId, 4240u);
        QCOMPARE(g_deliveries[0].windowCode, 1u);
        QCOMPARE(g_deliveries[0].body, LeWriter().u32(0).data());

        // Login, encrypted both ways.
        QVERIFY(link.IEntryObjMsgHandler(Request(145, 1, LoginBody())));
        WaitDeliveries(2);
        const AuthPeer::Request login = peer.Requests().last();
        QCOMPARE(login.command, 2u);
        QCOMPARE(login.wireBodySize, 176);
        // Only the first 169 of the 176 decrypted bytes are the record; the rest is block padding.
        QCOMPARE(login.body.left(169), LoginBody());
        // A reference into the vector, good only until the next delivery or clear; its last use
        // comes before both.
        const Delivery &answer = g_deliveries[1];
        QCOMPARE(answer.msgId, 4241u);
        QCOMPARE(answer.windowCode, 1u);
        QCOMPARE(answer.body.size(), 333);
        QCOMPARE(answer.bodyLength, 333u);
        // Result 0 comes first, then the 12-byte id, which must be the one that logged in.
        QCOMPARE(U32At(answer.body, 0), 0u);
        QCOMPARE(TextAt(answer.body, 4, 12), kId.toUtf8());
        QCOMPARE(TextAt(answer.body, 156, 32), QStringLiteral("昵称").toUtf8());
        QCOMPARE(U32At(answer.body, 316), 7u);
        QCOMPARE(U32At(answer.body, 320), 11u);
        QCOMPARE(U32At(answer.body, 324), 12u);
        // The link takes the id over from the login, and from here on its answers carry another
        // window code than the login's 1.
        QCOMPARE(link.LoginUserId(), kId);

        // The lists.
        g_deliveries.clear();
        // Five requests sent without waiting in between. Answers are expected in the same order,
        // and the friend list takes three packets, so 4 + 3 = 7 deliveries.
        QVERIFY(link.IEntryObjMsgHandler(Request(149, 1, IdBody(kId))));
        QVERIFY(link.IEntryObjMsgHandler(Request(148, 1, IdBody(kId), 5)));
        QVERIFY(link.IEntryObjMsgHandler(Request(151, 1, IdBody(kId))));
        QVERIFY(link.IEntryObjMsgHandler(Request(146, 1, IdBody(kId))));
        QVERIFY(link.IEntryObjMsgHandler(Request(147, 1, IdBody(kId))));
        WaitDeliveries(7);
        QCOMPARE(g_deliveries.size(), size_t(7));
        for (const Delivery &d : g_deliveries) {
            QCOMPARE(d.windowCode, 9u);
            QCOMPARE(d.key, QString());
            QCOMPARE(d.bodyLength, quint32(d.body.size()));
        }

        const QByteArray servers = g_deliveries[0].body;
        QCOMPARE(g_deliveries[0].msgId, 4245u);
        // The fixed part is result 4, id 12 and count 4; an entry is type 4, address 16 and port
        // 2.
        QCOMPARE(servers.size(), 20 + 3 * 22);
        QCOMPARE(U32At(servers, 16), 3u);
        // The second entry starts at 20 + 22 = 42; its port, read below, is at 42 + 20 = 62.
        QCOMPARE(U32At(servers, 20 + 22), 4u);
        QCOMPARE(TextAt(servers, 20 + 22 + 4, 16), QByteArray("127.0.0.1"));
        QCOMPARE(LeReader(servers, 20 + 22 + 20).u16(), quint16(40002));

        const QByteArray rooms = g_deliveries[1].body;
        QCOMPARE(g_deliveries[1].msgId, 4244u);
        // Room lists have a fixed part of 24 bytes, 4 more than the server list.
        QCOMPARE(rooms.size(), 24 + 2 * 344);
        QCOMPARE(U32At(rooms, 16), 4u);
        QCOMPARE(rooms.mid(24 + 344), AuthPeer::RoomRecord(1));

        QCOMPARE(g_deliveries[2].msgId, 4247u);
        QCOMPARE(g_deliveries[2].body.mid(20), AuthPeer::BlockedEntry(0));

        QCOMPARE(g_deliveries[3].msgId, 4242u);
        // A group entry is 24 bytes, 4 ahead of its name and 20 for the name, hence the text of
        // the first one at 20 + 4.
        QCOMPARE(g_deliveries[3].body.size(), 20 + 2 * 24);
        QCOMPARE(TextAt(g_deliveries[3].body, 24, 20), QStringLiteral("朋友").toUtf8());

        // 250 friends in packets of 100, 100 and 50.
        const quint32 positions[] = {1, 2, 3};
        const int counts[] = {100, 100, 50};
        int first = 0;
        // Position 1 marks the first packet, 2 a middle one and 3 the last, so a client can tell
        // when the list is complete.
        for (int i = 0; i < 3; ++i) {
            const Delivery &d = g_deliveries[size_t(4 + i)];
            QCOMPARE(d.msgId, 4243u);
            QCOMPARE(U32At(d.body, 16), positions[i]);
            QCOMPARE(U32At(d.body, 20), quint32(counts[i]));
            // A full packet has 24 + 100 * 232 = 23224 bytes, the last 24 + 50 * 232 = 11624.
            QCOMPARE(d.body.size(), 24 + counts[i] * 232);
            // The packets must begin with friends 0, 100 and 200; a gap or an overlap between them
            // would show here.
            QCOMPARE(d.body.mid(24, 232), AuthPeer::FriendEntry(first));
            first += counts[i];
        }

        // Chosen servers: only the types asked for come back.
        g_deliveries.clear();
        QVERIFY(
            link.IEntryObjMsgHandler(Request(152, 1, LeWriter().text(kId, 12).u32(2).u32(7).u32(2).data())));
        WaitDeliveries(1);
        QCOMPARE(g_deliveries[0].msgId, 4248u);
        const QByteArray chosen = g_deliveries[0].body;
        QCOMPARE(chosen.size(), 20 + 2 * 22);
        QCOMPARE(U32At(chosen, 16), 2u);
        // Type 7 was asked for before 2, yet 2 comes first: the answer keeps the server's own
        // order.
        QCOMPARE(U32At(chosen, 20), 2u);
        QCOMPARE(U32At(chosen, 20 + 22), 7u);
        QCOMPARE(LeReader(chosen, 20 + 22 + 20).u16(), quint16(40003));

        // A single packet carries position 4; disconnect goes out as a bare head.
        g_deliveries.clear();
        peer.SetFriends(3, 100);
        QVERIFY(link.IEntryObjMsgHandler(Request(147, 1, IdBody(kId))));
        WaitDeliveries(1);
        QCOMPARE(U32At(g_deliveries[0].body, 16), 4u);
        QVERIFY(link.IEntryObjMsgHandler(Request(150, 0, IdBody(kId))));
        // There is no reply to wait for, so the test watches the peer instead.
        QTRY_COMPARE_WITH_TIMEOUT(peer.Requests().last().command, 0u, 5000);
        QCOMPARE(peer.Requests().last().totalLength, 20u);
        QCOMPARE(peer.Requests().last().wireBodySize, 0);
    }

    void refusedConnectAnswerAsksAgainWithANewKey()
    {
        AuthPeer peer(kPhrase);
        QVERIFY(peer.Listen());
        // The peer refuses one connect request with result 3 and accepts the next.
        peer.SetConnectAnswers(1, 3);
        Drovek link(LoopbackIni(peer.Port()));
        StartLink(link);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);

        QVERIFY(link.IEntryObjMsgHandler(Request(144, 0, QByteArray(50, '\0'))));
        WaitDeliveries(1);
        // The client asked once; the second request is the link's own retry after the refusal.
        QCOMPARE(peer.Requests().size(), 2);
        QCOMPARE(peer.Requests()[1].command, 1u);
        // The key blocks differ, so the retry made a new key and did not just send the old bytes
        // again.
        QVERIFY(peer.Requests()[0].body.left(30) != peer.Requests()[1].body.left(30));
        QVERIFY(peer.KeyBlocksValid());
        // The refusal in between is not shown to the client, only the final result.
        QCOMPARE(g_deliveries.size(), size_t(1));
        QCOMPARE(g_deliveries[0].body, LeWriter().u32(0).data());

        // A server that never accepts is not asked forever: after the retries
        // the login window gets the server's result.
        g_deliveries.clear();
        // 100 refusals are meant to outlast the link's retry limit.
        peer.SetConnectAnswers(100, 3);
        QVERIFY(link.IEntryObjMsgHandler(Request(144, 0, QByteArray(50, '\0'))));
        WaitDeliveries(1);
        // The two requests from above, the client's new one and the retries allowed.
        QCOMPARE(peer.Requests().size(), 2 + 1 + Drovek::kMaxConnectAnswerRetries);
        QCOMPARE(g_deliveries[0].msgId, 4240u);
        // The server's own code 3 is passed on, not the 255 the link uses when it can't connect.
        QCOMPARE(U32At(g_deliveries[0].body, 0), 3u);
    }

    // Bad frames from the server are logged and dropped; the stream goes on.
    void badRepliesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("log");
        // A valid body of 42 bytes with one server, so in the rows that use it only the head is
        // wrong.
        const QByteArray servers =
            LeWriter().u32(0).text(kId, 12).u32(1).u32(2).text("127.0.0.1", 16).u16(1).data();
        QTest::newRow("shorter than the head") << QByteArray(12, '\xAA') << "AuthMsg MsgLen is Error";
        QTest::newRow("enterprise") << AuthPeer::Head(0xAB, 0, 1, 4105, 1, 0, 0, 20 + 42) + servers
                                    << "AuthMsg EnterpriseId is Error";
        QTest::newRow("business") << AuthPeer::Head(0xAA, 0, 2, 4105, 1, 0, 0, 20 + 42) + servers
                                  << "AuthMsg BusinessId is Error";
        QTest::newRow("client type") << AuthPeer::Head(0xAA, 0, 1, 4105, 1, 1, 0, 20 + 42) + servers
                                     << "AuthMsg ClientType is Error";
        // The head claims 420 bytes in a payload of 62; following it would read past the frame.
        QTest::newRow("total length beyond the frame")
            << AuthPeer::Head(0xAA, 0, 1, 4105, 1, 0, 0, 20 + 400) + servers << "AuthMsg MsgLen is Error";
        QTest::newRow("unknown command")
            << AuthPeer::Head(0xAA, 0, 1, 4099, 1, 0, 0, 20) << "Auth RespMsg Err";
        QTest::newRow("4096: disconnect has no answer")
            << AuthPeer::Head(0xAA, 0, 1, 4096, 1, 0, 0, 20) << "Auth RespMsg Err";
        QTest::newRow("server list count lies")
            << AuthPeer::Head(0xAA, 0, 1, 4105, 1, 0, 0, 20 + 42) +
                   LeWriter().u32(0).text(kId, 12).u32(5).u32(2).text("127.0.0.1", 16).u16(1).data()
            << "list counts";
        QTest::newRow("server list cut in its fixed part")
            << AuthPeer::Head(0xAA, 0, 1, 4105, 1, 0, 0, 20 + 8) + QByteArray(8, '\0') << "does not fit";
        // The packet is the 28-byte fixed part alone, although its count promises ten friends.
        QTest::newRow("friend packet count lies")
            << AuthPeer::Head(0xAA, 0, 1, 4103, 1, 0, 0, 20 + 28) +
                   LeWriter().u32(0).text(kId, 12).u32(10).u32(0).i32(10).data()
            << "friend-list packet counts";
        // The count is signed, so a check for an upper limit alone would let -1 through.
        QTest::newRow("friend packet negative count")
            << AuthPeer::Head(0xAA, 0, 1, 4103, 1, 0, 0, 20 + 28) +
                   LeWriter().u32(0).text(kId, 12).u32(10).u32(0).i32(-1).data()
            << "FriendList Count is Error";
        QTest::newRow("login answer short")
            << AuthPeer::Head(0xAA, 0, 1, 4098, 1, 0, 0, 20 + 4) + QByteArray(4, '\0')
            << "login answer of 4 bytes";
        QTest::newRow("connect answer without body")
            << AuthPeer::Head(0xAA, 0, 1, 4097, 1, 0, 0, 20) << "connect answer of 0 bytes";
    }
    void badRepliesAreDropped()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, log);
        AuthPeer peer(kPhrase);
        QVERIFY(peer.Listen());
        Drovek link(LoopbackIni(peer.Port()));
        StartLink(link);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        // The link may be up before the peer has taken the connection, and frames sent earlier
        // would reach nobody.
        QTRY_COMPARE_WITH_TIMEOUT(peer.Link().ClientCount(), 1, 5000);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        // An unknown command causes a second warning, from the step that parses the body.
        if (log == QLatin1String("Auth RespMsg Err"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RespMsgBody Parse is Error"));
        const QByteArray good = AuthPeer::Head(0xAA, 0, 1, 4105, 1, 0, 0, 20 + 20) +
                                LeWriter().u32(0).text(kId, 12).u32(0).data();
        // The good frame follows right behind the bad one. Its arrival shows that exactly the bad
        // frame was skipped and the stream did not lose its place.
        peer.Link().SendFrames({payload, good});
        WaitDeliveries(1);
        // Gives a wrongly accepted bad frame time to turn up before the deliveries are counted.
        QTest::qWait(20);
        QCOMPARE(g_deliveries.size(), size_t(1));
        QCOMPARE(g_deliveries[0].msgId, 4245u);
        QCOMPARE(g_deliveries[0].body.size(), 20); // an empty server list
        QVERIFY(link.IsLinkUp());
    }

    // A frame length of 4 or less can never be followed: the stream is given
    // up and the link connects again.
    void impossibleFrameLengthRestartsTheStream()
    {
        AuthPeer peer(kPhrase);
        QVERIFY(peer.Listen());
        Drovek link(LoopbackIni(peer.Port()));
        StartLink(link);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(peer.Link().ClientCount(), 1, 5000);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frame length 3 out of range"));
        peer.Link().SendLength(3, QByteArray(16, '\x55'));
        // Waits for the second connection first; checking IsLinkUp alone could succeed on the old
        // one before the link gives it up.
        QTRY_COMPARE_WITH_TIMEOUT(peer.Link().ConnectionCount(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        // Sent unencrypted, as no key was agreed in this test.
        QVERIFY(link.IEntryObjMsgHandler(Request(149, 0, IdBody(kId))));
        WaitDeliveries(1);
        QCOMPARE(g_deliveries[0].msgId, 4245u);
    }

    // A lost link comes back after the reconnect delay; requests queued
    // meanwhile are sent then.
    void lostLinkReconnectsAndSendsQueued()
    {
        AuthPeer peer(kPhrase);
        QVERIFY(peer.Listen());
        Drovek link(LoopbackIni(peer.Port()));
        StartLink(link);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(peer.Link().ClientCount(), 1, 5000);

        peer.Link().CloseClients();
        // The request below has to be queued while the link knows it is down, otherwise it would
        // be written to the dead connection.
        QTRY_VERIFY_WITH_TIMEOUT(!link.IsLinkUp(), 5000);
        QVERIFY(link.IEntryObjMsgHandler(Request(149, 0, IdBody(kId))));
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        QCOMPARE(peer.Link().ConnectionCount(), 2);
        WaitDeliveries(1);
        QCOMPARE(g_deliveries[0].msgId, 4245u);
        // Exactly one, so the queued request was neither lost nor sent twice.
        QCOMPARE(peer.Requests().size(), 1);
        QCOMPARE(peer.Requests()[0].command, 9u);
    }

    // The line is lost after a list request was written but before its
    // answer: the reconnection sends it again after the login, and the
    // answer arrives once. A request that was answered is not repeated.
    void requestLostWithTheLineIsSentAgain()
    {
        AuthPeer peer(kPhrase);
        QVERIFY(peer.Listen());
        Drovek link(LoopbackIni(peer.Port()));
        StartLink(link);
        QTRY_VERIFY_WITH_TIMEOUT(link.IsLinkUp(), 5000);
        QVERIFY(link.IEntryObjMsgHandler(Request(144, 0, QByteArray(50, '\0'))));
        QVERIFY(link.IEntryObjMsgHandler(Request(145, 1, LoginBody())));
        QVERIFY(link.IEntryObjMsgHandler(Request(146, 1, IdBody(kId))));
        // All three must be answered before the line is cut, so that the friend-group request
        // counts as done and must not be repeated.
        WaitDeliveries(3);
        QCOMPARE(g_deliveries[2].msgId, 4242u);

        // The server closes the line as the server-list request arrives,
        // before it answers.
        bool dropped = false;
        // Ends the connection at the end of the test. It is declared after the flag the lambda
        // refers to, so it is destroyed before it.
        QObject guard;
        connect(&peer, &AuthPeer::requestReceived, &guard, [&](const AuthPeer::Request &r) {
            // Only the first server-list request cuts the line; the repeated one has to get
            // through, or the link would reconnect for ever.
            if (r.command == 9 && !dropped) {
                dropped = true;
                peer.Link().CloseClients();
            }
        });
        QVERIFY(link.IEntryObjMsgHandler(Request(149, 1, IdBody(kId))));
        QTRY_VERIFY_WITH_TIMEOUT(dropped, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(peer.Link().ConnectionCount(), 2, 5000);
        // Connect and login again (the login answer goes to nobody), then the lost request.
        QTRY_COMPARE_WITH_TIMEOUT(peer.CountOf(9), 2, 5000);
        // Counts by message id because the test makes no assumption about what else is delivered
        // after the reconnect.
        const auto answers = [](quint32 msgId) {
            return std::count_if(g_deliveries.begin(), g_deliveries.end(),
                                 [msgId](const Delivery &d) { return d.msgId == msgId; });
        };
        QTRY_COMPARE_WITH_TIMEOUT(answers(4245), 1, 5000);
        // One connect and one login by the client, and one of each that the link made by itself on
        // the new line.
        QCOMPARE(peer.CountOf(1), 2);
        QCOMPARE(peer.CountOf(2), 2);
        const QList<AuthPeer::Request> requests = peer.Requests();
        QCOMPARE(requests.last().command, 9u); // after the new line's connect and login
        // A second copy of the answer would come late, so the test waits before it counts again.
        QTest::qWait(200);
        QCOMPARE(answers(4245), 1);
        QCOMPARE(answers(4242), 1);
        QCOMPARE(peer.CountOf(6), 1); // the answered friend-group request stays answered
    }
};

QTEST_GUILESS_MAIN(TestDrovek)
#include "tst_drovek.moc"
