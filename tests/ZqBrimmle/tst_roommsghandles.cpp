// The two room-server handles over recording links: module slots, sequence
// numbers, the cache of result-only requests, routing of answers and notices
// (fixed routes, the common notice), and what never reaches a module.
#include "core/brimlemsghandle.h"
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "recordingmodule.h"
#include "recordingroomlink.h"

#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QStringList StartArguments(const QString &tarnelIp = "10.0.0.6", const QString &tarnelPort = "9100",
                           const QString &roomPort = "9000")
{
    return {"100200300", "8001", "10.0.0.5", roomPort,   "彩票之家", "7",    "公告",
            "1",         "2",    "0",        "0",        "12",       "小明", "0",
            "3",         "0",    tarnelIp,   tarnelPort, "10.0.0.7", "9200", "55"};
}

// A checked probe of the thread a module callback runs on.
struct ThreadProbe
{
    QList<QThread *> threads;
    static void Record(void *owner, QByteArray)
    {
        static_cast<ThreadProbe *>(owner)->threads << QThread::currentThread();
    }
};

} // namespace

class TestRoomMsgHandles : public QObject
{
    Q_OBJECT

private:
    ZqRoomBaseInfo m_info;
    RecordingBrimleLink *m_brimleLink = nullptr;
    RecordingTarnelLink *m_tarnelLink = nullptr;

    std::unique_ptr<BrimleMsgHandle> NewBrimle()
    {
        return std::make_unique<BrimleMsgHandle>(m_info, RecordingBrimleLink::Factory(&m_brimleLink));
    }
    std::unique_ptr<TarnelMsgHandle>
    NewTarnel(const TarnelMsgHandleTimings &timings = TarnelMsgHandleTimings())
    {
        return std::make_unique<TarnelMsgHandle>(m_info, RecordingTarnelLink::Factory(&m_tarnelLink),
                                                 timings);
    }
    // Sends a request under @p module and returns the sequence number it left with.
    static quint32 Send(BrimleMsgHandle &handle, RecordingBrimleLink *link, unsigned module, quint32 id)
    {
        handle.IEntryObjMsg2Handler(module, RoomAnswer(id, 0, "req"), int(id));
        return link->Requests().last().SeqId();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_info.FillFromArguments(StartArguments()));
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void registration_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("taken");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("21") << 21 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void registration()
    {
        QFETCH(int, module);
        QFETCH(bool, taken);
        auto brimle = NewBrimle();
        auto tarnel = NewTarnel();
        int owner = 0;
        QCOMPARE(brimle->RegisterMsgFilter(_FUNCTION_MODULE_ID_(module), &owner, &ThreadProbe::Record),
                 taken);
        QCOMPARE(tarnel->RegisterMsgFilter(_FUNCTION_MODULE_ID_(module), &owner, &ThreadProbe::Record),
                 taken);
        if (taken) {
            QCOMPARE(brimle->SlotOwner(module), static_cast<void *>(&owner));
        } else {
            const QString log = CapturedLog::Text();
            QVERIFY(log.contains(
                QStringLiteral("BrimleMsgHandle Register MoudleId Error, eModuleID= %1").arg(module)));
            QVERIFY(log.contains(
                QStringLiteral("TarnelMsgHandle Register MoudleId Error, eModuleID= %1").arg(module)));
            for (int slot = 0; slot <= 20; ++slot)
                QVERIFY(!brimle->SlotOwner(slot) && !tarnel->SlotOwner(slot));
        }
    }

    void sequenceNumbersSkipZero()
    {
        auto brimle = NewBrimle();
        QCOMPARE(Send(*brimle, m_brimleLink, 1, 50), 1u);
        brimle->SetSequenceCounter(4294967294u);
        QCOMPARE(Send(*brimle, m_brimleLink, 1, 50), 4294967295u);
        QCOMPARE(Send(*brimle, m_brimleLink, 1, 50), 1u);
        QCOMPARE(Send(*brimle, m_brimleLink, 1, 50), 2u);
        // The stamped request keeps its id and lengths.
        const RoomMessageView sent = m_brimleLink->Requests().last();
        QCOMPARE(sent.MsgId(), 50u);
        QCOMPARE(sent.BodyLen(), 3u);
        QCOMPARE(sent.Body(), QByteArray("req"));
    }

    void requestEntryRefusesWhatItCannotRoute()
    {
        auto brimle = NewBrimle();
        brimle->IEntryObjMsg2Handler(21, RoomAnswer(50, 0, "x"), 50);
        brimle->IEntryObjMsg2Handler(1, QByteArray(), 50);
        brimle->IEntryObjMsg2Handler(1, QByteArray(20, 'x'), 50);
        QVERIFY(m_brimleLink->Requests().isEmpty());
        QCOMPARE(brimle->SequenceCounter(), 0u);
        QVERIFY(CapturedLog::Text().contains("BrimleMsgHandle Request MoudleId Error, eModuleID= 21"));
        auto tarnel = NewTarnel();
        tarnel->IEntryObjMsg2Handler(1, QByteArray(), 9);
        QVERIFY(CapturedLog::Text().contains("Msg From UI'Head is NULL"));
    }

    void answerGoesToTheSender()
    {
        auto brimle = NewBrimle();
        RecordingModule roomLogic(E_MODULE_BRIMLE, {brimle.get()}, {});
        RecordingModule members(E_MODULE_ROOMUSERS, {brimle.get()}, {});
        const quint32 seq = Send(*brimle, m_brimleLink, E_MODULE_ROOMUSERS, 56);
        m_brimleLink->DeliverFromThread({{seq, RoomAnswer(4152, seq, "list")}});
        QTRY_COMPARE(members.QueuedCount(), 1);
        QCOMPARE(roomLogic.QueuedCount(), 0);
    }

    void removedRequestGoesToModule1ThenNowhere()
    {
        auto brimle = NewBrimle();
        auto *roomLogic = new RecordingModule(E_MODULE_BRIMLE, {brimle.get()}, {});
        RecordingModule members(E_MODULE_ROOMUSERS, {brimle.get()}, {});
        const quint32 seq = Send(*brimle, m_brimleLink, E_MODULE_ROOMUSERS, 56);
        QVERIFY(brimle->RemoveRequest(seq));
        QCOMPARE(brimle->MappedModule(seq), -1);

        m_brimleLink->Deliver(seq, RoomAnswer(4152, seq, "late"));
        QTRY_COMPARE(roomLogic->QueuedCount(), 1);
        QCOMPARE(members.QueuedCount(), 0);

        delete roomLogic;
        QCOMPARE(brimle->SlotOwner(E_MODULE_BRIMLE), nullptr);
        m_brimleLink->Deliver(seq, RoomAnswer(4152, seq, "later"));
        QTRY_VERIFY(CapturedLog::Text().contains("BrimleMsgHandle: no module takes MsgId= 4152"));
        QCOMPARE(members.QueuedCount(), 0);
    }

    void unregisteredSenderFallsBackToModule1()
    {
        auto brimle = NewBrimle();
        RecordingModule roomLogic(E_MODULE_BRIMLE, {brimle.get()}, {});
        const quint32 seq = Send(*brimle, m_brimleLink, E_MODULE_CHANGEROOMPIC, 79);
        m_brimleLink->Deliver(seq, RoomAnswer(4175, seq, QByteArray()));
        QTRY_COMPARE(roomLogic.QueuedCount(), 1);
    }

    void fixedRoutes_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<int>("sender"); // -1: a notice, no request
        QTest::addColumn<int>("expected");
        QTest::newRow("4170 asked by members") << 4170u << int(E_MODULE_ROOMUSERS) << int(E_MODULE_ROOMCHAT);
        QTest::newRow("4170 asked by room logic") << 4170u << int(E_MODULE_BRIMLE) << int(E_MODULE_ROOMCHAT);
        QTest::newRow("65596") << 65596u << -1 << int(E_MODULE_ROOMCHAT);
        QTest::newRow("65597") << 65597u << -1 << int(E_MODULE_ROOMCHAT);
        QTest::newRow("65616") << 65616u << -1 << int(E_MODULE_MAGICFACE);
        QTest::newRow("other answer keeps its sender")
            << 4152u << int(E_MODULE_ROOMUSERS) << int(E_MODULE_ROOMUSERS);
        QTest::newRow("other notice to module 1") << 65601u << -1 << int(E_MODULE_BRIMLE);
    }
    void fixedRoutes()
    {
        QFETCH(quint32, msgId);
        QFETCH(int, sender);
        QFETCH(int, expected);
        auto brimle = NewBrimle();
        QList<RecordingModule *> modules;
        for (_FUNCTION_MODULE_ID_ id : {E_MODULE_BRIMLE, E_MODULE_RECOMMENDPLAN, E_MODULE_ROOMCHAT,
                                        E_MODULE_ROOMUSERS, E_MODULE_MAGICFACE})
            modules << new RecordingModule(id, {brimle.get()}, {});
        quint32 seq = 777; // unknown to the handle
        if (sender >= 0)
            seq = Send(*brimle, m_brimleLink, unsigned(sender), msgId - 4096);
        m_brimleLink->DeliverFromThread({{seq, RoomAnswer(msgId, seq, QByteArray())}});
        for (RecordingModule *m : modules) {
            if (m->ModuleId() == expected)
                QTRY_COMPARE(m->QueuedCount(), 1);
        }
        for (RecordingModule *m : modules)
            QCOMPARE(m->QueuedCount(), m->ModuleId() == expected ? 1 : 0);
        qDeleteAll(modules);
    }

    void commonNotice_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("logged");
        // Fields written by hand: msgtype (1, varint), roomid (2, varint).
        QTest::newRow("msgtype 0") << QByteArray::fromHex("0800 1041") << int(E_MODULE_RECOMMENDPLAN)
                                   << QString();
        QTest::newRow("msgtype 1") << QByteArray::fromHex("0801 1041") << int(E_MODULE_RECOMMENDPLAN)
                                   << QString();
        QTest::newRow("msgtype 2") << QByteArray::fromHex("0802 1041") << int(E_MODULE_ROOMUSERS)
                                   << "msg type is wrong!";
        QTest::newRow("no room id") << QByteArray::fromHex("0801") << int(E_MODULE_ROOMUSERS)
                                    << "Handle common msg failed!";
    }
    void commonNotice()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        QFETCH(QString, logged);
        auto brimle = NewBrimle();
        RecordingModule roomLogic(E_MODULE_BRIMLE, {brimle.get()}, {});
        RecordingModule recommend(E_MODULE_RECOMMENDPLAN, {brimle.get()}, {});
        RecordingModule members(E_MODULE_ROOMUSERS, {brimle.get()}, {});
        // Sent under module 9, so "the mapped module" is told from module 1.
        const quint32 seq = Send(*brimle, m_brimleLink, E_MODULE_ROOMUSERS, 82);
        m_brimleLink->Deliver(seq, RoomAnswer(65618, seq, body));
        QTRY_COMPARE(roomLogic.QueuedCount() + recommend.QueuedCount() + members.QueuedCount(), 1);
        QCOMPARE(recommend.QueuedCount(), expected == E_MODULE_RECOMMENDPLAN ? 1 : 0);
        QCOMPARE(members.QueuedCount(), expected == E_MODULE_ROOMUSERS ? 1 : 0);
        if (!logged.isEmpty())
            QVERIFY(CapturedLog::Text().contains(logged));

        // Without a mapped request the other kinds go to module 1.
        if (expected != E_MODULE_RECOMMENDPLAN) {
            m_brimleLink->Deliver(0, RoomAnswer(65618, 0, body));
            QTRY_COMPARE(roomLogic.QueuedCount(), 1);
        }
    }

    void cachedRequests_data()
    {
        QTest::addColumn<bool>("brimle");
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<bool>("cached");
        QTest::newRow("list 10") << false << 10u << true;
        QTest::newRow("list 11") << false << 11u << false;
        QTest::newRow("list 12") << false << 12u << true;
        QTest::newRow("list 9") << false << 9u << false;
        for (quint32 id :
             {51u, 53u, 55u, 56u, 57u, 58u, 59u, 60u, 61u, 62u, 64u, 65u, 66u, 71u, 73u, 77u, 79u})
            QTest::newRow(qPrintable(QStringLiteral("brimle %1").arg(id))) << true << id << true;
        for (quint32 id : {50u, 52u, 54u, 63u, 68u, 74u, 76u, 78u, 80u, 81u, 82u, 83u})
            QTest::newRow(qPrintable(QStringLiteral("brimle %1").arg(id))) << true << id << false;
    }
    void cachedRequests()
    {
        QFETCH(bool, brimle);
        QFETCH(quint32, msgId);
        QFETCH(bool, cached);
        std::unique_ptr<CRoomMsgHandle> handle;
        RecordingRoomLink *link = nullptr;
        if (brimle) {
            auto b = NewBrimle();
            b->IEntryObjMsg2Handler(3, RoomAnswer(msgId, 0, "body"), int(msgId));
            link = m_brimleLink;
            handle = std::move(b);
        } else {
            auto t = NewTarnel();
            t->IEntryObjMsg2Handler(3, RoomAnswer(msgId, 0, "body"), int(msgId));
            link = m_tarnelLink;
            handle = std::move(t);
        }
        const RoomMessageView sent = link->Requests().last();
        const QByteArray copy = handle->GetCachedRequest(sent.SeqId());
        if (!cached) {
            QVERIFY(copy.isEmpty());
            return;
        }
        QCOMPARE(copy, sent.bytes); // the whole stamped message
        handle->RemoveRequest(sent.SeqId());
        QVERIFY(handle->GetCachedRequest(sent.SeqId()).isEmpty());
    }

    void shortOrLyingArraysReachNoModule_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("20 bytes") << RoomAnswer(4152, 1, QByteArray()).left(20);
        QByteArray lying = RoomAnswer(4152, 1, "abc");
        lying[18] = char(4); // BodyLen one past the end
        QTest::newRow("BodyLen past the end") << lying;
        QByteArray huge = RoomAnswer(4152, 1, "abc");
        huge[21] = char(0xFF);
        QTest::newRow("BodyLen near 2^32") << huge;
    }
    void shortOrLyingArraysReachNoModule()
    {
        QFETCH(QByteArray, message);
        auto brimle = NewBrimle();
        auto tarnel = NewTarnel();
        RecordingModule roomLogic(E_MODULE_BRIMLE, {brimle.get(), tarnel.get()}, {});
        m_brimleLink->DeliverFromThread({{1, message}, {2, RoomAnswer(65601, 2, "ok")}});
        m_tarnelLink->Deliver(1, message);
        // The good message behind the bad one still arrives; the bad one never does.
        QTRY_COMPARE(roomLogic.QueuedCount(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(roomLogic.QueuedCount(), 1);
        QVERIFY(CapturedLog::Text().contains("BrimleMsgHandle :"));
        QVERIFY(CapturedLog::Text().contains("TarnelMsgHandle :"));
        QByteArray empty;
        unsigned int seq = 1;
        tarnel->PushMsgRespFromTarnelDll(seq, empty);
        QVERIFY(CapturedLog::Text().contains("Msg From Tarnel Is Empty"));
    }

    void brimleAnswersAreRoutedOnTheHandleThread()
    {
        auto brimle = NewBrimle();
        ThreadProbe probe;
        brimle->RegisterMsgFilter(E_MODULE_BRIMLE, &probe, &ThreadProbe::Record);
        m_brimleLink->DeliverFromThread({{0, RoomAnswer(65601, 0, QByteArray())}});
        QTRY_COMPARE(probe.threads.size(), 1);
        QCOMPARE(probe.threads.first(), QThread::currentThread());
    }

    void tarnelAnswersOnTheGuiThreadAreRoutedAtOnce()
    {
        auto tarnel = NewTarnel();
        ThreadProbe probe;
        tarnel->RegisterMsgFilter(E_MODULE_BRIMLE, &probe, &ThreadProbe::Record);
        m_tarnelLink->Deliver(5, RoomAnswer(4097, 5, QByteArray()));
        QCOMPARE(probe.threads.size(), 1);
    }

    void tarnelConnectsWithTheRecordedServer()
    {
        auto tarnel = NewTarnel();
        QCOMPARE(TarnelMsgHandle::Instance(), tarnel.get());
        QVERIFY(m_tarnelLink->HasCallback());
        QCOMPARE(m_tarnelLink->UserId(), QStringLiteral("100200300"));
        QCOMPARE(m_tarnelLink->Address(), QStringLiteral("10.0.0.6"));
        QCOMPARE(m_tarnelLink->Port(), 9100);
        QCOMPARE(m_tarnelLink->ConnectCount(), 1);
        tarnel.reset();
        QCOMPARE(TarnelMsgHandle::Instance(), nullptr);
    }

    void failedLinkCreationDropsRequests()
    {
        TarnelMsgHandle tarnel(m_info, []() { return std::unique_ptr<ITarnelLinkPort>(); });
        BrimleMsgHandle brimle(m_info, []() { return std::unique_ptr<IBrimleLinkPort>(); });
        QVERIFY(!tarnel.HasLink() && !brimle.HasLink());
        QCOMPARE(CapturedLog::Text().count("Create TarnelDllObj Fail"), 2);
        tarnel.IEntryObjMsg2Handler(1, RoomAnswer(9, 0, "x"), 9);
        brimle.IEntryObjMsg2Handler(1, RoomAnswer(50, 0, "x"), 50);
        QVERIFY(!brimle.ConnectBrimleSever());
        QCOMPARE(brimle.SequenceCounter(), 1u); // stamped and mapped, sent nowhere
    }

    void brimleConnectRecord()
    {
        auto brimle = NewBrimle();
        QCOMPARE(m_brimleLink->UserId(), QStringLiteral("100200300"));
        QVERIFY(brimle->ConnectBrimleSever());
        QCOMPARE(m_brimleLink->RoomConnects().size(), 1);
        const QByteArray record = m_brimleLink->RoomConnects().first();
        QCOMPARE(record.size(), 82);
        QCOMPARE(record.left(12), QByteArray("彩票之家")); // 12 UTF-8 bytes, then zeros
        QCOMPARE(record.mid(12, 40), QByteArray(40, '\0'));
        QCOMPARE(record.mid(52, 16), QByteArray("10.0.0.5").leftJustified(16, '\0'));
        QCOMPARE(LeReader(record, 68).u16(), quint16(9000));
        QCOMPARE(LeReader(record, 70).u32(), 8001u);
        QCOMPARE(LeReader(record, 74).u32(), 0u);
        QCOMPARE(LeReader(record, 78).u32(), 0u);
    }

    // A server address is used whole or not at all: cut to the connect
    // record's 15 characters, "127.100.100.1009" would reach 127.100.100.100.
    void unusableServerAddressConnectsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::newRow("16 characters") << "127.100.100.1009"
                                       << "9000";
        QTest::newRow("empty") << ""
                               << "9000";
        QTest::newRow("host name") << "localhost"
                                   << "9000";
        QTest::newRow("trailing space") << "10.0.0.5 "
                                        << "9000";
        QTest::newRow("part over 255") << "10.0.0.256"
                                       << "9000";
        QTest::newRow("line end inside") << "10.0.0.5\n10.0.0.6"
                                         << "9000";
        QTest::newRow("port 0") << "10.0.0.5"
                                << "0";
        QTest::newRow("port over 65535") << "10.0.0.5"
                                         << "65536";
    }
    void unusableServerAddressConnectsNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QStringList args = StartArguments(address, port, port);
        args[2] = address; // the Brimle server's
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(args));

        TarnelMsgHandle tarnel(info, RecordingTarnelLink::Factory(&m_tarnelLink));
        QCOMPARE(m_tarnelLink->ConnectCount(), 0);
        QCOMPARE(m_tarnelLink->Address(), QString());
        BrimleMsgHandle brimle(info, RecordingBrimleLink::Factory(&m_brimleLink));
        QVERIFY(!brimle.ConnectBrimleSever());
        QVERIFY(m_brimleLink->RoomConnects().isEmpty());

        // Both logged, the address with its control characters escaped.
        QString quoted;
        QDebug(&quoted).nospace() << address;
        QVERIFY2(CapturedLog::Text().contains(QStringLiteral("Connect Tarnel Error, IP = ") + quoted),
                 qPrintable(CapturedLog::Text()));
        QVERIFY2(CapturedLog::Text().contains(QStringLiteral("IP Or Port Error, IP= ") + quoted +
                                              QStringLiteral(" , Port= ") + port),
                 qPrintable(CapturedLog::Text()));
        QVERIFY(!CapturedLog::Text().contains(QLatin1Char('\n') + QStringLiteral("10.0.0.6")));
    }

    // Unanswered cached requests are reported once, and stay for a late answer.
    void scanReportsUnansweredRequests()
    {
        auto tarnel = NewTarnel(TarnelMsgHandleTimings{5, 0});
        tarnel->IEntryObjMsg2Handler(8, RoomAnswer(12, 0, "flash"), 12);
        const quint32 seq = m_tarnelLink->Requests().last().SeqId();
        QTRY_VERIFY(tarnel->ReportedUnanswered().contains(seq));
        QTest::qWait(30);
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("request seq %1 has no answer").arg(seq)), 1);
        QCOMPARE(tarnel->MappedModule(seq), 8);
        QVERIFY(!tarnel->GetCachedRequest(seq).isEmpty());
        tarnel->RemoveRequest(seq);
        QTRY_VERIFY(tarnel->ReportedUnanswered().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRoomMsgHandles)
#include "tst_roommsghandles.moc"
