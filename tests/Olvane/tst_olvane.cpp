#include "olvane.h"
#include "threadcount.h"
#include "udtroompeer.h"

#include "clientrequest.h"
#include "destroyedwithin.h"
#include "roomcallbackrecorder.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

using W = UdtRoomPeer::Writer; // the peer's own little-endian writer, not the client's

QByteArray Request(quint32 msgId, const QByteArray &body, quint8 mark = 0xAA, quint8 business = 5)
{
    return ClientRequest(msgId, body, 0, business, 0, mark);
}

/** A room list request body (106 or 107): the fixed part, then one record per room. */
QByteArray RoomList(const QList<QPair<quint32, quint16>> &rooms, quint32 status = 0)
{
    W w;
    w.u32(0)
        .text("100001", 12)
        .u32(status)
        .u32(static_cast<quint32>(rooms.size()))
        .text("nick", 32)
        .u32(17)
        .u32(99);
    for (const auto &room : rooms)
        w.u32(room.first).text("127.0.0.1", 16).zeros(4).u16(room.second).zeros(356 - 26); // port at 24
    return w;
}

QByteArray ChatRequest(quint32 room, const QByteArray &text)
{
    return Request(98, W().u32(0)
                           .u32(room)
                           .text("100001", 16)
                           .text("2026-12-13", 16)
                           .u32(static_cast<quint32>(text.size()))
                           .raw(text));
}

using Delivery = RoomCallbackRecorder::Delivery;

RoomCallbackRecorder g_rec;

QList<Delivery> DeliveriesOf(quint32 msgId)
{
    return g_rec.WithMsgId(msgId);
}

OlvaneTimings FastTimings()
{
    OlvaneTimings t;
    t.echoMs = 3600000; // echoes only where a test asks for them
    t.links.idleSleepMs = 10;
    t.links.perLinkSleepMs = 1;
    t.links.connectTimeoutMs = 2000;
    t.links.connectPollMs = 2;
    t.pump.epollWaitMs = 20;
    return t;
}

} // namespace

class TestOlvane : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void refusedHeads_data();
    void refusedHeads();
    void roomListToChatNoticeAndMultiItemAnswer();
    void oneServerThenASecondJoining();
    void unansweredConnectIsResent();
    void droppedServerIsReconnectedAndRoomsConnectedAgain();
    void userValuesTravelInEcho();
    void applyOnlyLinkIsDroppedAfterItsAnswer();
    void userPathGetsDataFolder();
    void destructorReturnsPromptlyWithSocketsOpen();
    void closeAtEveryStageOfTheLinks();
    void lastUserStopsUdtThreads();
};

void TestOlvane::init()
{
    g_rec.Clear();
}

void TestOlvane::refusedHeads_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("log");
    const QByteArray leave = W().u32(0).text("100001", 12).u32(5);
    QTest::newRow("mark") << Request(92, leave, 0x55) << QStringLiteral("EnterpriseId Error, RoomMsgId= 92");
    QTest::newRow("business") << Request(92, leave, 0xAA, 2)
                              << QStringLiteral("BusinessId Error, RoomMsgId= 92");
    QTest::newRow("id 84") << Request(84, leave) << QStringLiteral("the ReqMsg NoExist, MsgId= 84");
    QTest::newRow("id 108") << Request(108, leave) << QStringLiteral("the ReqMsg NoExist, MsgId= 108");
    QTest::newRow("107 with two rooms")
        << Request(107, RoomList({{1, 9000}, {2, 9000}})) << QStringLiteral("New AddRoom Count Is More Big");
    QTest::newRow("106 shorter than its count")
        << Request(106, RoomList({{1, 9000}}).left(64 + 300)) << QStringLiteral("Room connect request");
}

void TestOlvane::refusedHeads()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, log);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
    if (log.contains(QStringLiteral("Error, RoomMsgId")))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("CheckReqMsg Fail! MsgId= 92"));
    Olvane olvane(FastTimings());
    QVERIFY(!olvane.IEntryObjMsgHandler(request));
    QVERIFY(!olvane.IEntryObjMsgHandler(request.left(27)));
}

void TestOlvane::roomListToChatNoticeAndMultiItemAnswer()
{
    UdtRoomPeer a, b;
    QVERIFY(a.Start());
    QVERIFY(b.Start());
    OlvaneTimings timings = FastTimings();
    // Wide enough that a busy machine's delivery cannot close the gap.
    timings.connectSpacingMs = 300;
    Olvane olvane(timings);
    olvane.SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);

    // Three rooms on two servers.
    QVERIFY(
        olvane.IEntryObjMsgHandler(Request(106, RoomList({{11, a.Port()}, {12, a.Port()}, {21, b.Port()}}))));
    QTRY_COMPARE_WITH_TIMEOUT(a.ReceivedOfType(1).size(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(b.ReceivedOfType(1).size(), 1, 5000);
    QCOMPARE(a.AcceptedCount(), 1); // one link per server
    const QList<UdtRoomPeer::Received> connects = a.ReceivedOfType(1);
    QCOMPARE(UdtRoomPeer::ReadU32(connects.at(0).body, 4), 11u);
    QCOMPARE(UdtRoomPeer::ReadU32(connects.at(1).body, 4), 12u);
    QCOMPARE(connects.at(0).body.mid(16, 12), W().text("100001", 12).bytes());
    QCOMPARE(connects.at(0).body.mid(28, 32), W().text("nick", 32).bytes());
    QCOMPARE(connects.at(0).body.size(), 118);
    QVERIFY(connects.at(0).sequence != 0);
    QVERIFY(connects.at(1).sequence != connects.at(0).sequence);
    // Queued a spacing apart; the transport may bunch arrivals a little, never by half the spacing.
    QVERIFY2(connects.at(1).atMs - connects.at(0).atMs >= timings.connectSpacingMs / 2,
             qPrintable(QString::number(connects.at(1).atMs - connects.at(0).atMs)));

    // Every connect is answered with 4097 and reaches the client as 4202 under code 8.
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 3, 5000);
    QCOMPARE(DeliveriesOf(4202).at(0).code, 8u);

    // Connected rooms now carry chat text.
    QVERIFY(olvane.IEntryObjMsgHandler(ChatRequest(12, "hello room")));
    QTRY_COMPARE_WITH_TIMEOUT(a.ReceivedOfType(7).size(), 1, 5000);
    const QByteArray chat = a.ReceivedOfType(7).at(0).body;
    QCOMPARE(chat, W().u32(0).u32(12).text("100001", 12).u32(10).raw("hello room").bytes());

    // A chat notice from the other server arrives as 122 under code 20, keyed by room.
    const QByteArray noticeBody =
        W().u32(21).u32(0).text("300003", 12).text("2026-12-13 09:00:00", 20).u32(5).raw("howdy");
    QVERIFY(b.SendToAll(UdtRoomPeer::Frame(50, 0, noticeBody)));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(122).size(), 1, 5000);
    QCOMPARE(DeliveriesOf(122).at(0).code, 20u);
    QCOMPARE(DeliveriesOf(122).at(0).key, 21);
    QCOMPARE(DeliveriesOf(122).at(0).bytes.mid(28), noticeBody);

    // A multi-item answer larger than one receive arrives whole: summary, then each item.
    const int items = 12; // 60 + 12 * 1101 bytes: several receives
    W offline;
    offline.u32(0).text("a", 20).u32(0).text("b", 20).u32(0).u32(11).u32(items);
    for (int i = 0; i < items; ++i)
        offline.u32(11)
            .u32(0)
            .zeros(4)
            .text("400004", 12)
            .text("2026-12-01", 20)
            .zeros(33)
            .text(QByteArray("line ") + QByteArray::number(i), 1024);
    QVERIFY(a.SendToAll(UdtRoomPeer::Frame(4112, 77, offline)));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(122).size(), 1 + items, 5000);
    QCOMPARE(DeliveriesOf(4200).size(), 1);
    const QList<Delivery> lines = DeliveriesOf(122);
    for (int i = 0; i < items; ++i) {
        QCOMPARE(lines.at(1 + i).key, 11);
        QCOMPARE(UdtRoomPeer::ReadU32(lines.at(1 + i).bytes, 0), 77u);
        QCOMPARE(lines.at(1 + i).bytes.mid(28 + 44, 8),
                 QByteArray("line ") + QByteArray::number(i) +
                     QByteArray(8 - 5 - QByteArray::number(i).size(), '\0'));
    }
}

// With one server the receive thread waits on that link alone; a second
// server coming up meanwhile must still be heard, and an answer longer than
// one receive must arrive whole on either way of waiting.
void TestOlvane::oneServerThenASecondJoining()
{
    UdtRoomPeer a, b;
    QVERIFY(a.Start());
    QVERIFY(b.Start());
    Olvane olvane(FastTimings());
    olvane.SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);

    QVERIFY(olvane.IEntryObjMsgHandler(Request(106, RoomList({{11, a.Port()}}))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 1, 5000);

    const auto offline = [](quint32 room, int items, const QByteArray &tag) {
        W w;
        w.u32(0).text("a", 20).u32(0).text("b", 20).u32(0).u32(room).u32(static_cast<quint32>(items));
        for (int i = 0; i < items; ++i)
            w.u32(room)
                .u32(0)
                .zeros(4)
                .text("400004", 12)
                .text("2026-12-01", 20)
                .zeros(33)
                .text(tag + QByteArray::number(i), 1024);
        return QByteArray(w);
    };
    // 20 items of 1101 bytes: more than two receives of the pump's buffer.
    QVERIFY(a.SendToAll(UdtRoomPeer::Frame(4112, 5, offline(11, 20, "a"))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(122).size(), 20, 5000);
    QCOMPARE(DeliveriesOf(122).last().bytes.mid(28 + 44, 3), QByteArray("a19"));

    // A second server while the first is quiet and the receive thread sleeps:
    // its link coming up and its data wake the thread.
    QTRY_VERIFY_WITH_TIMEOUT(olvane.ArrivalWaiter()->IsAsleep(), 60000);
    QVERIFY(olvane.IEntryObjMsgHandler(Request(107, RoomList({{21, b.Port()}}))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 2, 5000);
    QVERIFY(b.SendToAll(UdtRoomPeer::Frame(4112, 6, offline(21, 20, "b"))));
    QVERIFY(a.SendToAll(UdtRoomPeer::Frame(4112, 7, offline(11, 3, "c"))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(122).size(), 43, 5000);
    int fromB = 0;
    int fromA = 0;
    for (const Delivery &d : DeliveriesOf(122).mid(20)) {
        fromB += d.key == 21 ? 1 : 0;
        fromA += d.key == 11 ? 1 : 0;
    }
    QCOMPARE(fromB, 20);
    QCOMPARE(fromA, 3);
}

void TestOlvane::unansweredConnectIsResent()
{
    UdtRoomPeer silent;
    QVERIFY(silent.Start());
    silent.SetAnswering(false);
    OlvaneTimings t = FastTimings();
    t.pump.resendScanMs = 50;
    t.pump.resendAgeMs = 150;
    Olvane olvane(t);
    olvane.SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);

    QVERIFY(olvane.IEntryObjMsgHandler(Request(107, RoomList({{31, silent.Port()}}))));
    QTRY_COMPARE_WITH_TIMEOUT(silent.ReceivedOfType(1).size(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(silent.ReceivedOfType(1).size() >= 2, 5000);
    const QList<UdtRoomPeer::Received> sent = silent.ReceivedOfType(1);
    QCOMPARE(sent.at(1).sequence, sent.at(0).sequence); // the same message again
    QCOMPARE(sent.at(1).body, sent.at(0).body);

    // Once answered, the resending stops.
    silent.SetAnswering(true);
    const QByteArray answer = UdtRoomPeer::Frame(4097, sent.at(0).sequence,
                                                 W().u32(0).u32(31).text("100001", 12).u32(0).u32(0).u32(0));
    QVERIFY(silent.SendToAll(answer));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 1, 5000);
    QTest::qWait(300);
    const int settled = silent.ReceivedOfType(1).size();
    QTest::qWait(500);
    QCOMPARE(silent.ReceivedOfType(1).size(), settled);

    // A second new room on a server already linked gets its connect at once.
    QVERIFY(olvane.IEntryObjMsgHandler(Request(107, RoomList({{32, silent.Port()}}))));
    QTRY_VERIFY_WITH_TIMEOUT(!silent.ReceivedOfType(1).isEmpty() &&
                                 UdtRoomPeer::ReadU32(silent.ReceivedOfType(1).last().body, 4) == 32u,
                             5000);
}

void TestOlvane::droppedServerIsReconnectedAndRoomsConnectedAgain()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    OlvaneTimings t = FastTimings();
    t.echoMs = 100;
    Olvane olvane(t);
    olvane.SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);
    QVERIFY(olvane.IEntryObjMsgHandler(Request(106, RoomList({{11, a.Port()}, {12, a.Port()}}))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!a.ReceivedOfType(17).isEmpty(), 5000); // echoes flow
    const QByteArray echo = a.ReceivedOfType(17).first().body;
    QCOMPARE(echo, W().text("100001", 12).u32(0).u32(0).u32(17).u32(99).bytes());
    QCOMPARE(a.ReceivedOfType(17).first().sequence, 0u);

    a.DropConnections(); // the server loses its links
    QTRY_COMPARE_WITH_TIMEOUT(a.AcceptedCount(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(a.ReceivedOfType(1).size(), 4, 5000); // both rooms connected again
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 4, 5000);
    // The rooms kept their state: chat goes out on the new link.
    QVERIFY(olvane.IEntryObjMsgHandler(ChatRequest(11, "back")));
    QTRY_COMPARE_WITH_TIMEOUT(a.ReceivedOfType(7).size(), 1, 5000);
}

void TestOlvane::userValuesTravelInEcho()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    OlvaneTimings t = FastTimings();
    t.echoMs = 50;
    Olvane olvane(t);
    QVERIFY(olvane.IEntryObjMsgHandler(Request(106, RoomList({{11, a.Port()}}, 3))));
    // 111: head picture, status, extra 2, extra 1; all-ones words keep their value.
    QVERIFY(olvane.IEntryObjMsgHandler(Request(111, W().u32(0xFFFFFFFFu).u32(1).u32(0xFFFFFFFFu).u32(5))));
    QTRY_VERIFY_WITH_TIMEOUT(!a.ReceivedOfType(17).isEmpty(), 5000);
    QCOMPARE(a.ReceivedOfType(17).last().body, W().text("100001", 12).u32(0).u32(1).u32(17).u32(5).bytes());
}

void TestOlvane::applyOnlyLinkIsDroppedAfterItsAnswer()
{
    UdtRoomPeer server;
    QVERIFY(server.Start());
    server.SetAnswering(false);
    OlvaneTimings t = FastTimings();
    t.applyDelayMs = 600;
    Olvane olvane(t);
    olvane.SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);

    const QByteArray applyWire =
        W().u32(2).text("100001", 12).text("me", 32).u32(0).u32(51).text("let me in", 128);
    const QByteArray apply =
        Request(97, W().raw(applyWire).text("127.0.0.1", 16).u16(server.Port()).zeros(2).u32(0xFFFFFFFEu));
    QVERIFY(olvane.IEntryObjMsgHandler(apply));
    // The caller is not held for the new link: the apply is still waiting
    // for it, on this thread's event loop, when the call returns.
    QCOMPARE(olvane.GetLinkManager()->PendingCount(), 1);
    QCOMPARE(olvane.GetSendSocket(51, 10), -1);
    QVERIFY(server.ReceivedOfType(10).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(server.ReceivedOfType(10).size(), 1, 5000);
    QCOMPARE(server.ReceivedOfType(10).at(0).body, applyWire);
    QVERIFY(server.ReceivedOfType(1).isEmpty()); // an apply record gets no room connect

    // Before the room's connect succeeded only connects and applies find its socket.
    QVERIFY(olvane.GetSendSocket(51, 10) != -1);
    QCOMPARE(olvane.GetSendSocket(51, 7), -1);
    QCOMPARE(olvane.GetSendSocket(0, 10), -1);
    // The apply-only link is left out of the echo.
    QCOMPARE(olvane.GetLinkManager()->ConnectedCount(), 1);
    QVERIFY(olvane.GetLinkManager()->GetLiveSockets().isEmpty());

    // A second apply for the same room keeps the first record.
    const QByteArray again = Request(97, W().raw(applyWire).text("10.9.9.9", 16).u16(7).zeros(2).u32(0));
    QVERIFY(olvane.IEntryObjMsgHandler(again));
    QCOMPARE(QByteArray(olvane.GetLinkRoomInfo(51).ServerIp), QByteArray("127.0.0.1"));

    // The answer drops the record and the link made only for it.
    const quint32 seq = server.ReceivedOfType(10).at(0).sequence;
    QVERIFY(server.SendToAll(UdtRoomPeer::Frame(4106, seq, W().u32(0).u32(51).text("100001", 12))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4193).size(), 1, 5000);
    QCOMPARE(DeliveriesOf(4193).at(0).code, 3u);
    QCOMPARE(DeliveriesOf(4193).at(0).key, 51);
    QCOMPARE(olvane.GetLinkRoomInfo(51).RoomId, 0u);
    QTRY_COMPARE_WITH_TIMEOUT(server.ConnectionCount(), 0, 5000);
    QCOMPARE(olvane.GetLinkManager()->PendingCount(), 1); // only the 10.9.9.9 server remains
}

void TestOlvane::userPathGetsDataFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.path() + QStringLiteral("/100001");
    Olvane olvane(FastTimings());
    olvane.ISetLoginUserPath(user);
    QVERIFY(QFileInfo(user + QStringLiteral("/data")).isDir());
    QByteArray unused;
    QCOMPARE(olvane.IGetMessage(1, unused), 0);
    // A room list without rooms is accepted and connects nothing.
    QVERIFY(olvane.IEntryObjMsgHandler(Request(106, RoomList({}))));
    QCOMPARE(olvane.GetLinkManager()->PendingCount(), 0);
}

void TestOlvane::destructorReturnsPromptlyWithSocketsOpen()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    OlvaneTimings t = FastTimings();
    // The connect under way is far longer than the bound below: a destructor
    // that sat it out would miss it.
    t.links.connectTimeoutMs = 120000;
    t.pump.epollWaitMs = 1000; // the longest a quiet link holds the receive thread
    auto olvane = std::make_unique<Olvane>(t);
    olvane->SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);
    QVERIFY(olvane->IEntryObjMsgHandler(
        Request(106, RoomList({{11, a.Port()}, {41, CUdtLinkIntf::GetFreeLocalPort()}}))));
    QTRY_COMPARE_WITH_TIMEOUT(DeliveriesOf(4202).size(), 1, 5000);
    a.SetAnswering(false);
    QVERIFY(DestroyedWithin(olvane, 30000));
    QTRY_COMPARE_WITH_TIMEOUT(a.ConnectionCount(), 0, 5000);
}

void TestOlvane::closeAtEveryStageOfTheLinks()
{
    // The link closed a few hundred times: before its connect starts, while
    // it is under way, and once the room is connected and answered. A libudt
    // exception that escapes (libudt ends the process when a connect it is
    // completing loses its socket), or a thread that outlives the object,
    // aborts the run. Closing beside a server that never answers is the
    // destructor test above.
    UdtRoomPeer server;
    QVERIFY(server.Start());
    constexpr int kRounds = 300;
    int answered = 0;
    for (int round = 0; round < kRounds; ++round) {
        g_rec.Clear();
        auto olvane = std::make_unique<Olvane>(FastTimings());
        olvane->SetCallBack(g_rec.Context(), &RoomCallbackRecorder::Record);
        QVERIFY(olvane->IEntryObjMsgHandler(Request(106, RoomList({{11, server.Port()}}))));
        if (round % 3 == 1) {
            QVERIFY(QTest::qWaitFor([&] { return olvane->GetLinkManager()->StartedAttempts() > 0; }, 5000));
        } else if (round % 3 == 2) {
            QVERIFY2(QTest::qWaitFor([] { return !DeliveriesOf(4202).isEmpty(); }, 10000),
                     qPrintable(QStringLiteral("round %1: the room was not connected").arg(round)));
            ++answered;
        }
        olvane.reset();
    }
    QCOMPARE(answered, kRounds / 3);
    QVERIFY(server.ReceivedOfType(1).size() >= answered);
}

void TestOlvane::lastUserStopsUdtThreads()
{
    // UDT's collector and queue threads must be gone once the last user is:
    // left running, they walk the library's globals as those go down at exit.
    const int before = ProcessThreadCount();
    {
        Olvane olvane(FastTimings());
        QVERIFY(olvane.IEntryObjMsgHandler(Request(106, RoomList({{41, CUdtLinkIntf::GetFreeLocalPort()}}))));
        // Our three threads and, once the socket is bound, its two queue threads.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessThreadCount() >= before + 5, 5000);
    }
    QCOMPARE(ProcessThreadCount(), before);
}

QTEST_GUILESS_MAIN(TestOlvane)
#include "tst_olvane.moc"
