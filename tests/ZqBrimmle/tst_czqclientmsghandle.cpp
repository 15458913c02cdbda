// ZqBrimle's window link to ZqClient: at message level over the recording
// endpoint (bytes read with the peers' reader), and against ZqClient's own
// window-message receiver over real local sockets in this process.
#include "core/cbuildmsgtosever.h"
#include "core/czqclientmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "ZqClient/core/recwindowsmessage.h"
#include "capturedlog.h"
#include "lereader.h"
#include "lewriter.h"
#include "recordingmodule.h"
#include "recordingwinmsgendpoint.h"
#include "recordingwinmsgmainwindow.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;

/** A message from ZqClient: the 28-byte head written field by field, then @p body. */
QByteArray FromClient(quint32 seq, quint32 msgId, const QByteArray &body, qint64 bodyLength = -1)
{
    LeWriter w;
    w.u32(seq).u8(0xAA).u8(0).u8(1).u32(msgId).u8(1).u32(0).u32(0).u32(0);
    w.u32(quint32(bodyLength < 0 ? body.size() : bodyLength));
    w.bytes(body);
    return w.data();
}

QByteArray Zeros(int n)
{
    return QByteArray(n, '\0');
}

/** An endpoint whose ZqClient can go away. */
class GoneableEndpoint : public RecordingWinMsgEndpoint
{
public:
    bool alive = true;
    bool IsAccountAlive(const QString &accountId) override
    {
        return alive && RecordingWinMsgEndpoint::IsAccountAlive(accountId);
    }
};

QSet<quint32> AllClientIds()
{
    return {0x10000B, 0x10000E, 0x100011, 0x101006, 0x101007, 0x10100D, 0x10100F};
}

} // namespace

class TestCZqClientMsgHandle : public QObject
{
    Q_OBJECT

private:
    ZqRoomBaseInfo m_info;

private slots:
    void initTestCase()
    {
        CapturedLog::Install();
        m_info.SetUserZqId(kOwn);
        m_info.SetRoomId(int(kRoom));
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    // ---- message level ----

    void greetingIs48BytesWithTheEndpointId()
    {
        GoneableEndpoint endpoint;
        endpoint.SetAccountAlive(kOwn);
        CZqClientMsgHandle handle(m_info, &endpoint);
        QVERIFY(handle.FindZqClientWindow(kOwn));
        QVERIFY(handle.IsWatching());
        QCOMPARE(endpoint.SentMessages().size(), 1);
        const auto sent = endpoint.SentMessages().first();
        QCOMPARE(sent.accountId, kOwn);
        const QByteArray m = sent.message;
        QCOMPARE(m.size(), 48);
        LeReader r(m);
        QCOMPARE(r.u32(), 0u); // sequence
        QCOMPARE(r.u8(), quint8(0xAA));
        QCOMPARE(r.u8(), quint8(0)); // encrypt flag
        QCOMPARE(r.u8(), quint8(1)); // business id
        QCOMPARE(r.u32(), 0x10000Cu);
        QCOMPARE(r.u8(), quint8(1)); // version
        r.u32();
        r.u32();
        r.u32();
        QCOMPARE(r.u32(), 20u);
        QCOMPARE(r.u32(), endpoint.EndpointId());
        QVERIFY(endpoint.EndpointId() != 0);
        QCOMPARE(r.u32(), kRoom);
        QCOMPARE(m.mid(36, 12), QByteArray("100200300\0\0\0", 12));
    }

    void requestsAreNumberedFromOneAndSkipZero()
    {
        GoneableEndpoint endpoint;
        endpoint.SetAccountAlive(kOwn);
        CZqClientMsgHandle handle(m_info, &endpoint);
        QVERIFY(handle.FindZqClientWindow(kOwn));
        CBuildMsgToSever::BuildRoomIconUpdateReq(1, 0x100005, kRoom, 7, kOwn);
        handle.SetSequenceCounter(4294967295u);
        CBuildMsgToSever::BuildRoomIconUpdateReq(1, 0x100005, kRoom, 8, kOwn);
        QCOMPARE(endpoint.SentMessages().size(), 3);
        QCOMPARE(LeReader(endpoint.SentMessages().at(1).message).u32(), 1u);
        QCOMPARE(LeReader(endpoint.SentMessages().at(2).message).u32(), 1u);
        QCOMPARE(endpoint.SentMessages().at(1).message.size(), 48);
        QCOMPARE(handle.MappedModule(1), 1);
    }

    void routing_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<bool>("sentBySix"); // the sequence belongs to a request of module 6
        QTest::addColumn<bool>("slotSix");
        QTest::addColumn<int>("module"); // 0: none
        QTest::newRow("0x10000E unknown seq -> 6") << 0x10000Eu << 305 << false << true << 6;
        QTest::newRow("0x10000E, slot 6 empty -> 1") << 0x10000Eu << 305 << false << false << 1;
        QTest::newRow("0x100011 -> 6") << 0x100011u << 20 << false << true << 6;
        QTest::newRow("0x10000B unknown seq -> 1") << 0x10000Bu << 20 << false << true << 1;
        QTest::newRow("0x10100D -> its sender 6") << 0x10100Du << 20 << true << true << 6;
        QTest::newRow("0x101006 -> 1") << 0x101006u << 20 << false << true << 1;
        QTest::newRow("0x10000B with 4 body bytes") << 0x10000Bu << 4 << false << true << 0;
        QTest::newRow("0x101006 with 6 body bytes") << 0x101006u << 6 << false << true << 0;
        QTest::newRow("0x10000E with 304 body bytes") << 0x10000Eu << 304 << false << true << 0;
        QTest::newRow("0x10100F with 19 body bytes") << 0x10100Fu << 19 << true << true << 0;
    }
    void routing()
    {
        QFETCH(quint32, msgId);
        QFETCH(int, bodySize);
        QFETCH(bool, sentBySix);
        QFETCH(bool, slotSix);
        QFETCH(int, module);
        GoneableEndpoint endpoint;
        endpoint.SetAccountAlive(kOwn);
        CZqClientMsgHandle handle(m_info, &endpoint);
        QVERIFY(handle.FindZqClientWindow(kOwn));
        RecordingModule one(E_MODULE_BRIMLE, {&handle}, AllClientIds());
        std::unique_ptr<RecordingModule> six;
        if (slotSix)
            six = std::make_unique<RecordingModule>(E_MODULE_ROOMCHAT, QList<CModuleRouter *>{&handle},
                                                    AllClientIds());
        quint32 seq = 77;
        if (sentBySix) {
            CBuildMsgToSever::BuildBrimleUploadFileReq(6, 0x10000D, kRoom, kOwn, "a.png", "/tmp/a.png", 5);
            seq = LeReader(endpoint.SentMessages().last().message).u32();
        }
        endpoint.Deliver(FromClient(seq, msgId, Zeros(bodySize)));
        QCOMPARE(one.QueuedCount(), module == 1 ? 1 : 0);
        QCOMPARE(six ? six->QueuedCount() : 0, module == 6 ? 1 : 0);
        if (module == 0) {
            QVERIFY2(CapturedLog::Text().contains("dropped"), qPrintable(CapturedLog::Text()));
            return;
        }
        // The module reads the 22-byte room head: id, sequence and the body after it.
        RecordingModule &target = module == 1 ? one : *six;
        target.OnQueueTick();
        QCOMPARE(target.HandledIds(), QList<quint32>{msgId});
        QCOMPARE(target.HandledSeqs(), QList<quint32>{seq});
        QCOMPARE(target.handled.first().size(), 22 + bodySize);
        QCOMPARE(LeReader(target.handled.first(), 18).u32(), quint32(bodySize));
    }

    void malformedMessagesReachNoModule_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("27 bytes") << FromClient(1, 0x10000B, QByteArray()).left(27);
        QTest::newRow("body length past the end") << FromClient(1, 0x10000B, Zeros(20), 21);
        QTest::newRow("huge body length") << FromClient(1, 0x10000B, Zeros(20), 0xFFFFFFF0LL);
    }
    void malformedMessagesReachNoModule()
    {
        QFETCH(QByteArray, message);
        GoneableEndpoint endpoint;
        endpoint.SetAccountAlive(kOwn);
        CZqClientMsgHandle handle(m_info, &endpoint);
        RecordingModule one(E_MODULE_BRIMLE, {&handle}, AllClientIds());
        endpoint.Deliver(message);
        QCOMPARE(one.QueuedCount(), 0);
        QVERIFY(CapturedLog::Text().contains("CZqClientMsgHandle"));
    }

    void withoutZqClientNothingIsSent()
    {
        GoneableEndpoint endpoint; // no account alive
        CZqClientMsgHandle handle(m_info, &endpoint);
        QVERIFY(!handle.FindZqClientWindow(kOwn));
        QVERIFY(!handle.IsWatching());
        CBuildMsgToSever::BuildRoomIconUpdateReq(1, 0x100005, kRoom, 7, kOwn);
        QVERIFY(endpoint.SentMessages().isEmpty());
        // Requests are still numbered, as the sender cannot know.
        QCOMPARE(handle.SequenceCounter(), 1u);
    }

    void anIdOver12BytesGetsNoGreeting()
    {
        GoneableEndpoint endpoint;
        const QString longId = QStringLiteral("1234567890123");
        endpoint.SetAccountAlive(longId);
        ZqRoomBaseInfo info;
        info.SetUserZqId(longId);
        info.SetRoomId(int(kRoom));
        CZqClientMsgHandle handle(info, &endpoint);
        QVERIFY(!handle.FindZqClientWindow(longId));
        QVERIFY(!handle.IsWatching());
        QVERIFY(endpoint.SentMessages().isEmpty());
        QVERIFY(CapturedLog::Text().contains("13 bytes"));
    }

    void watchdogReportsAGoneZqClientOnEveryTick()
    {
        GoneableEndpoint endpoint;
        endpoint.SetAccountAlive(kOwn);
        CZqClientMsgHandle handle(m_info, &endpoint, ZqClientMsgHandleTimings{20});
        QSignalSpy gone(&handle, &CZqClientMsgHandle::ZqClientGone);
        QVERIFY(handle.FindZqClientWindow(kOwn));
        QTest::qWait(100);
        QCOMPARE(gone.count(), 0);
        endpoint.alive = false;
        QTRY_VERIFY_WITH_TIMEOUT(gone.count() >= 2, 2000);
    }

    void theWatchdogIsTwoSecondsByDefault() { QCOMPARE(ZqClientMsgHandleTimings().watchdogMs, 2000); }

    // ---- against ZqClient's receiver ----

    void againstZqClientsReceiver()
    {
        RecordingMainWindow window;
        auto client = std::make_unique<RecWindowsMessage>(&window, kOwn);
        client->SetTickIntervalMs(5);
        CZqClientMsgHandle handle(m_info, nullptr, ZqClientMsgHandleTimings{50});
        RecordingModule one(E_MODULE_BRIMLE, {&handle}, AllClientIds());
        QSignalSpy gone(&handle, &CZqClientMsgHandle::ZqClientGone);

        QVERIFY(handle.FindZqClientWindow(kOwn));
        QTRY_COMPARE(client->PeerWindow(), handle.OwnEndpointId());
        QCOMPARE(client->PeerRoom(), kRoom);

        CBuildMsgToSever::BuildRoomNameUpdateReq(1, 0x10000A, kRoom, kOwn, QStringLiteral("彩票之家"));
        CBuildMsgToSever::BuildRoomIconUpdateReq(1, 0x100005, kRoom, 7, kOwn);
        // The remover at 4, the removed own id at 16: as ZqClient reads it.
        CBuildMsgToSever::BuildZqClientUserReq(2, 0x10001B, kRoom, QStringLiteral("555"), kOwn);
        CBuildMsgToSever::BuildZqClientUserReq(1, 0x100006, kRoom, kOwn, QString());
        QTRY_COMPARE(window.calls,
                     (QStringList{"BrimleUpdateName|8001|彩票之家", "BrimleUpdateIcon|8001|7",
                                  "HandleBrimleKickOut|8001|555", "BrimleExit|8001|100200300"}));
        // ZqClient's answer to 0x100006 reaches the module that sent it.
        QTRY_COMPARE(one.QueuedCount(), 1);
        one.OnQueueTick();
        QCOMPARE(one.HandledIds(), QList<quint32>{0x101006});
        QCOMPARE(LeReader(one.handled.first(), 22 + 4).u32(), kRoom);

        client->SendStatusChange(0, kOwn, 2);
        QTRY_COMPARE(one.QueuedCount(), 1);
        one.OnQueueTick();
        QCOMPARE(one.HandledIds().last(), 0x10000Bu);
        QCOMPARE(LeReader(one.handled.last(), 22).u32(), kRoom);
        QCOMPARE(LeReader(one.handled.last(), 22 + 4).u32(), 2u);

        client->SendRoomFileMessage(0, kRoom, QStringLiteral("/p/a.png"), kOwn, QStringLiteral("abc"));
        QTRY_COMPARE(one.QueuedCount(), 1); // slot 6 empty: module 1
        {
            RecordingModule six(E_MODULE_ROOMCHAT, {&handle}, AllClientIds());
            client->SendRoomFileMessage(0, kRoom, QStringLiteral("/p/b.png"), kOwn, QStringLiteral("abc"));
            QTRY_COMPARE(six.QueuedCount(), 1);
            QCOMPARE(one.QueuedCount(), 1);
        }

        QCOMPARE(gone.count(), 0);
        client.reset();
        QTRY_VERIFY_WITH_TIMEOUT(gone.count() >= 1, 20000);
    }
};

QTEST_GUILESS_MAIN(TestCZqClientMsgHandle)
#include "tst_czqclientmsghandle.moc"
