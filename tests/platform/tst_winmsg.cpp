#include "brimlewinmsgpeer.h"
#include "lewriter.h"
#include "winmsgendpoint.h"
#include "winmsgframe.h"
#include "winmsgruntime.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;

QByteArray Framed(const QByteArray &payload)
{
    LeWriter w;
    w.u32(quint32(payload.size())).bytes(payload);
    return w.data();
}

int ModeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

class TestWinMsg : public QObject
{
    Q_OBJECT

private slots:
    void frameDecoding_data();
    void frameDecoding();
    void frameEncoding();
    void folderModeIsEnforced();
    void addressesStayInsideTheFolder();
    void receivesMessagesFromPeer();
    void refusesPeerOfAnotherUser_data();
    void refusesPeerOfAnotherUser();
    void realPeerCredentialIsOwnUser();
    void oversizeLengthDropsConnection();
    void connectionsBeyondTheCapAreRefused();
    void sendsToEndpointAndSeesItGo();
    void lastMessageGoesOutWhenTheEndpointEnds();
    void endpointEndsAfterItsPeerWent();
    void sendToMissingEndpointFailsAtOnce();
    void sendGivesUpWhenPeerStopsReading();
    void sendRefusesEndpointOfAnotherUser();
    void oneEndpointPerAccount();
};

void TestWinMsg::frameDecoding_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<bool>("broken");

    const QByteArray a("head-and-body");
    const QByteArray b(40, 'x');
    const QByteArray both = Framed(a) + Framed(b);
    QList<QByteArray> bytewise;
    for (char c : both)
        bytewise.append(QByteArray(1, c));

    QTest::newRow("one frame") << QList<QByteArray>{Framed(a)} << QList<QByteArray>{a} << false;
    QTest::newRow("two frames in one read") << QList<QByteArray>{both} << QList<QByteArray>{a, b} << false;
    QTest::newRow("byte by byte") << bytewise << QList<QByteArray>{a, b} << false;
    QTest::newRow("empty payload") << QList<QByteArray>{Framed(QByteArray()), Framed(a)}
                                   << QList<QByteArray>{QByteArray(), a} << false;
    QTest::newRow("incomplete") << QList<QByteArray>{Framed(a).left(10)} << QList<QByteArray>{} << false;
    LeWriter huge;
    huge.u32(WinMsgFrame::kMaxPayload + 1).bytes(a);
    QTest::newRow("length over the cap")
        << QList<QByteArray>{huge.data() + Framed(a)} << QList<QByteArray>{} << true;
    LeWriter maxLen;
    maxLen.u32(0xFFFFFFFFu);
    QTest::newRow("all-ones length after a frame")
        << QList<QByteArray>{Framed(a), maxLen.data(), Framed(b)} << QList<QByteArray>{a} << true;
}

void TestWinMsg::frameDecoding()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(bool, broken);

    WinMsgFrame frame;
    QList<QByteArray> got;
    QByteArray payload;
    for (const QByteArray &c : chunks) {
        frame.Append(c);
        while (frame.Next(&payload))
            got.append(payload);
    }
    QCOMPARE(got, expected);
    QCOMPARE(frame.IsBroken(), broken);
}

void TestWinMsg::frameEncoding()
{
    const QByteArray payload(300, 'p');
    LeWriter w;
    w.u8(0x2C).u8(0x01).u8(0).u8(0).bytes(payload); // 300 = 0x012C
    QCOMPARE(WinMsgFrame::Encode(payload), w.data());
    QCOMPARE(WinMsgFrame::Encode(QByteArray()), QByteArray(4, '\0'));
    QVERIFY(WinMsgFrame::Encode(QByteArray(int(WinMsgFrame::kMaxPayload) + 1, 'x')).isEmpty());
}

void TestWinMsg::folderModeIsEnforced()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString folder = runtime.path() + "/zqclient";

    // Created with 0700.
    QCOMPARE(WinMsgRuntime::Folder(), folder);
    QCOMPARE(ModeOf(folder), 0700);

    // A folder opened up to others is closed again.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    QCOMPARE(WinMsgRuntime::Folder(), folder);
    QCOMPARE(ModeOf(folder), 0700);

    // A symbolic link in its place is not followed.
    QTemporaryDir elsewhere;
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(elsewhere.path(), folder));
    QVERIFY(WinMsgRuntime::Folder().isEmpty());
    QVERIFY(WinMsgRuntime::AccountAddress("10001").isEmpty());

    // A plain file in its place is refused too.
    QVERIFY(QFile::remove(folder));
    QFile plain(folder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(WinMsgRuntime::Folder().isEmpty());

    qputenv("XDG_RUNTIME_DIR", saved);
}

void TestWinMsg::addressesStayInsideTheFolder()
{
    const QString folder = WinMsgRuntime::Folder();
    QVERIFY(!folder.isEmpty());
    const QString odd = WinMsgRuntime::AccountAddress("../x/y");
    QCOMPARE(QFileInfo(odd).absolutePath(), folder);
    QVERIFY(!QFileInfo(odd).fileName().contains('/'));
    QVERIFY(WinMsgRuntime::AccountAddress(QString()).isEmpty());
    QVERIFY(WinMsgRuntime::EndpointAddress(0).isEmpty());
    QVERIFY(WinMsgRuntime::AccountAddress(QString(200, 'a')).isEmpty()); // over the socket path limit
    // The peer derives the same names on its own.
    QCOMPARE(WinMsgRuntime::AccountAddress("10001"), BrimleWinMsgPeer::AccountPath("10001"));
    QCOMPARE(WinMsgRuntime::EndpointAddress(77), BrimleWinMsgPeer::EndpointPath(77));
}

void TestWinMsg::receivesMessagesFromPeer()
{
    WinMsgEndpoint endpoint;
    QVERIFY(endpoint.ListenAsAccount("10001"));
    QCOMPARE(ModeOf(endpoint.Address()) & 077, 0); // the socket itself is the user's only
    QSignalSpy received(&endpoint, &IWinMsgEndpoint::MessageReceived);

    BrimleWinMsgPeer peer;
    QVERIFY(peer.Connect("10001"));
    const QByteArray first = BrimleWinMsgPeer::Message(5, 0x100001, QByteArray(28, 'a'));
    const QByteArray second = BrimleWinMsgPeer::Message(6, 0x100002, QByteArray(28, 'b'));
    peer.SendRaw(Framed(first) + Framed(QByteArray()) + Framed(second).left(9));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, kWaitMs);
    peer.SendRaw(Framed(second).mid(9));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 3, kWaitMs);

    QCOMPARE(received.at(0).at(0).toByteArray(), first);
    QCOMPARE(received.at(1).at(0).toByteArray(), QByteArray());
    QCOMPARE(received.at(2).at(0).toByteArray(), second);
}

void TestWinMsg::refusesPeerOfAnotherUser_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<quint32>("uid");
    QTest::newRow("other uid") << true << WinMsgRuntime::OwnUid() + 1;
    QTest::newRow("credential unreadable") << false << WinMsgRuntime::OwnUid();
}

void TestWinMsg::refusesPeerOfAnotherUser()
{
    QFETCH(bool, readable);
    QFETCH(quint32, uid);

    WinMsgEndpoint endpoint;
    endpoint.SetPeerUidReader([readable, uid](qintptr, quint32 *out) {
        *out = uid;
        return readable;
    });
    QVERIFY(endpoint.ListenAsAccount("10002"));
    QSignalSpy refused(&endpoint, &IWinMsgEndpoint::PeerRefused);
    QSignalSpy received(&endpoint, &IWinMsgEndpoint::MessageReceived);

    BrimleWinMsgPeer peer;
    peer.Connect("10002"); // the connect itself may complete before the check
    peer.Send(BrimleWinMsgPeer::Message(1, 0x100001, QByteArray(28, 'a')));
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!peer.IsConnected(), kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(received.count(), 0);
}

void TestWinMsg::realPeerCredentialIsOwnUser()
{
    QLocalServer server;
    const QString path = WinMsgRuntime::Folder() + "/credential-check";
    QVERIFY(server.listen(path));
    QLocalSocket client;
    client.connectToServer(path);
    QVERIFY(client.waitForConnected(kWaitMs));
    QVERIFY(server.waitForNewConnection(kWaitMs));
    QLocalSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);
    quint32 uid = 0xFFFFFFFFu;
    QVERIFY(WinMsgRuntime::ReadPeerUid(accepted->socketDescriptor(), &uid));
    QCOMPARE(uid, quint32(::getuid()));
    QVERIFY(!WinMsgRuntime::ReadPeerUid(-1, &uid));
}

void TestWinMsg::oversizeLengthDropsConnection()
{
    WinMsgEndpoint endpoint;
    QVERIFY(endpoint.ListenAsAccount("10003"));
    QSignalSpy received(&endpoint, &IWinMsgEndpoint::MessageReceived);

    BrimleWinMsgPeer bad;
    QVERIFY(bad.Connect("10003"));
    LeWriter w;
    w.u32(WinMsgFrame::kMaxPayload + 1).zeros(64);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bad message length"));
    bad.SendRaw(w.data());
    QTRY_VERIFY_WITH_TIMEOUT(!bad.IsConnected(), kWaitMs);
    QCOMPARE(received.count(), 0);

    // The endpoint itself goes on serving.
    BrimleWinMsgPeer good;
    QVERIFY(good.Connect("10003"));
    good.Send(BrimleWinMsgPeer::Message(1, 0x100001, QByteArray(28, 'a')));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kWaitMs);
}

void TestWinMsg::connectionsBeyondTheCapAreRefused()
{
    WinMsgEndpoint endpoint;
    endpoint.SetMaxIncoming(3);
    QVERIFY(endpoint.ListenAsAccount("10004"));
    QSignalSpy received(&endpoint, &IWinMsgEndpoint::MessageReceived);

    std::vector<std::unique_ptr<BrimleWinMsgPeer>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(std::make_unique<BrimleWinMsgPeer>());
        QVERIFY(peers.back()->Connect("10004"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(endpoint.IncomingCount(), 3, kWaitMs);
    QTest::ignoreMessage(QtWarningMsg, "WinMsg: 3 connections are open already; refused one more");
    BrimleWinMsgPeer extra;
    extra.Connect("10004"); // the connect itself completes before the endpoint counts
    extra.Send(BrimleWinMsgPeer::Message(9, 0x100001, QByteArray(28, 'x')));
    QTRY_VERIFY_WITH_TIMEOUT(!extra.IsConnected(), kWaitMs);
    QCOMPARE(endpoint.IncomingCount(), 3);

    // The held connections go on serving, and a closed one frees its place.
    peers.front()->Send(BrimleWinMsgPeer::Message(1, 0x100001, QByteArray(28, 'a')));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, kWaitMs);
    peers.front()->Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(endpoint.IncomingCount(), 2, kWaitMs);
    BrimleWinMsgPeer later;
    QVERIFY(later.Connect("10004"));
    later.Send(BrimleWinMsgPeer::Message(2, 0x100001, QByteArray(28, 'b')));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, kWaitMs);
    QCOMPARE(received.at(0).at(0).toByteArray().mid(28), QByteArray(28, 'a'));
    QCOMPARE(received.at(1).at(0).toByteArray().mid(28), QByteArray(28, 'b'));
}

void TestWinMsg::sendsToEndpointAndSeesItGo()
{
    BrimleWinMsgPeer peer;
    QVERIFY(peer.Listen(4242));
    WinMsgEndpoint endpoint;
    QVERIFY(endpoint.IsEndpointAlive(4242));

    const QByteArray one = BrimleWinMsgPeer::Message(3, 0x101006, QByteArray(20, 'r'));
    const QByteArray two = BrimleWinMsgPeer::Message(0, 0x10000B, QByteArray(20, 's'));
    endpoint.SendToEndpoint(4242, one);
    endpoint.SendToEndpoint(4242, two);
    QTRY_COMPARE_WITH_TIMEOUT(peer.Received().size(), 2, kWaitMs);
    QCOMPARE(peer.Received().at(0), one);
    QCOMPARE(peer.Received().at(1), two);

    // Gone at once, even before the cached connection has seen the hang-up.
    peer.StopListening();
    QVERIFY(!endpoint.IsEndpointAlive(4242));
    QCOMPARE(endpoint.OutgoingCount(), 0);

    // ZqBrimle's own side: a fresh endpoint id is announced and reachable.
    WinMsgEndpoint brimle;
    const quint32 id = brimle.ListenAsEndpoint();
    QVERIFY(id != 0);
    QCOMPARE(brimle.EndpointId(), id);
    QVERIFY(endpoint.IsEndpointAlive(id));
    QSignalSpy got(&brimle, &IWinMsgEndpoint::MessageReceived);
    endpoint.SendToEndpoint(id, one);
    QTRY_COMPARE_WITH_TIMEOUT(got.count(), 1, kWaitMs);
    QCOMPARE(got.at(0).at(0).toByteArray(), one);

    // And it finds and reaches the main client by account id.
    QVERIFY(!brimle.IsAccountAlive("10009"));
    QVERIFY(endpoint.ListenAsAccount("10009"));
    QVERIFY(brimle.IsAccountAlive("10009"));
    QSignalSpy atClient(&endpoint, &IWinMsgEndpoint::MessageReceived);
    brimle.SendToAccount("10009", two);
    QTRY_COMPARE_WITH_TIMEOUT(atClient.count(), 1, kWaitMs);
    QCOMPARE(atClient.at(0).at(0).toByteArray(), two);
}

void TestWinMsg::lastMessageGoesOutWhenTheEndpointEnds()
{
    // ZqBrimle tells the main client it left the room and ends right away.
    BrimleWinMsgPeer peer;
    QVERIFY(peer.Listen(4243));
    auto endpoint = std::make_unique<WinMsgEndpoint>();
    const QByteArray hello = BrimleWinMsgPeer::Message(0, 0x10000C, QByteArray(20, 'h'));
    const QByteArray left = BrimleWinMsgPeer::Message(0, 0x100006, QByteArray(28, 'x'));
    endpoint->SendToEndpoint(4243, hello);
    QTRY_COMPARE_WITH_TIMEOUT(peer.Received().size(), 1, kWaitMs);
    endpoint->SendToEndpoint(4243, left);
    endpoint.reset(); // no event loop in between
    QTRY_COMPARE_WITH_TIMEOUT(peer.Received().size(), 2, kWaitMs);
    QCOMPARE(peer.Received().at(1), left);
}

void TestWinMsg::endpointEndsAfterItsPeerWent()
{
    // The main client's endpoint ends right after the room program it talked to: its connection
    // to the room is still open on its side, so its last write meets a closed socket.
    auto endpoint = std::make_unique<WinMsgEndpoint>();
    auto room = std::make_unique<WinMsgEndpoint>();
    const quint32 id = room->ListenAsEndpoint();
    QVERIFY(id != 0);
    QSignalSpy got(room.get(), &IWinMsgEndpoint::MessageReceived);
    const QByteArray hello = BrimleWinMsgPeer::Message(0, 0x10000C, QByteArray(20, 'h'));
    endpoint->SendToEndpoint(id, hello);
    QTRY_COMPARE_WITH_TIMEOUT(got.count(), 1, kWaitMs);
    QCOMPARE(endpoint->OutgoingCount(), 1);
    room.reset();
    // No event loop in between: the endpoint has not seen the hang-up.
    endpoint->SendToEndpoint(id, QByteArray(int(WinMsgFrame::kMaxPayload), 'x'));
    QCOMPARE(endpoint->OutgoingCount(), 1);
    QSignalSpy failed(endpoint.get(), &WinMsgEndpoint::SendFailed);
    endpoint.reset(); // the failed write must not end the program
    QCOMPARE(failed.count(), 0);
}

void TestWinMsg::sendToMissingEndpointFailsAtOnce()
{
    WinMsgEndpoint endpoint;
    QVERIFY(!endpoint.IsEndpointAlive(999));
    QSignalSpy failed(&endpoint, &WinMsgEndpoint::SendFailed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("gave up sending"));
    endpoint.SendToEndpoint(999, QByteArray(28, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
    QCOMPARE(endpoint.OutgoingCount(), 0);
}

void TestWinMsg::sendGivesUpWhenPeerStopsReading()
{
    // A listener that never accepts: the connection waits in its backlog, the
    // kernel buffer fills and the rest waits in our queue until the time-out.
    const QByteArray path = QFile::encodeName(WinMsgRuntime::EndpointAddress(31337));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    memcpy(sa.sun_path, path.constData(), size_t(path.size()));
    QVERIFY(::bind(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof(sa)) == 0);
    QVERIFY(::listen(fd, 4) == 0);

    WinMsgEndpoint endpoint;
    endpoint.SetSendTimeoutMs(50);
    QSignalSpy failed(&endpoint, &WinMsgEndpoint::SendFailed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("gave up sending.*time-out"));
    for (int i = 0; i < 3; ++i)
        endpoint.SendToEndpoint(31337, QByteArray(int(WinMsgFrame::kMaxPayload), 'z'));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
    QCOMPARE(endpoint.OutgoingCount(), 0);
    ::close(fd);
}

void TestWinMsg::sendRefusesEndpointOfAnotherUser()
{
    BrimleWinMsgPeer peer;
    QVERIFY(peer.Listen(5151));
    WinMsgEndpoint endpoint;
    endpoint.SetPeerUidReader([](qintptr, quint32 *out) {
        *out = WinMsgRuntime::OwnUid() + 1;
        return true;
    });
    QSignalSpy failed(&endpoint, &WinMsgEndpoint::SendFailed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("belongs to another user"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("gave up sending"));
    endpoint.SendToEndpoint(5151, QByteArray(28, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
    QTest::qWait(50);
    QCOMPARE(peer.Received().size(), 0);
}

void TestWinMsg::oneEndpointPerAccount()
{
    WinMsgEndpoint first;
    QVERIFY(first.ListenAsAccount("10004"));
    WinMsgEndpoint second;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already in use"));
    QVERIFY(!second.ListenAsAccount("10004"));
    QVERIFY(second.IsAccountAlive("10004"));

    // A socket file left behind by a crashed client does not block the next one.
    const QString stale = WinMsgRuntime::AccountAddress("10005");
    {
        QFile f(stale);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(!second.IsAccountAlive("10005"));
    QVERIFY(second.ListenAsAccount("10005"));
    QVERIFY(first.IsAccountAlive("10005"));
}

QTEST_GUILESS_MAIN(TestWinMsg)
#include "tst_winmsg.moc"
