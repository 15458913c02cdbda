// The feature-module queue: the messages waiting in arrival order, a bounded
// number per tick with a backlog taken on at once, a bounded queue, nothing
// empty queued, no re-entry while a handler waits in a prompt, and slots
// withdrawn by their own module only.
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "recordingmodule.h"
#include "recordingroomlink.h"

#include <QEventLoop>
#include <QMap>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <thread>

class TestCFunctionModule : public QObject
{
    Q_OBJECT

private:
    ZqRoomBaseInfo m_info;

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void aTickHandlesWhatWaitsInArrivalOrder()
    {
        RecordingModule module(E_MODULE_ROOMCHAT, {}, {4156, 4170});
        // Two answers within one tick.
        module.HandleBllEvent(RoomAnswer(4170, 7, "a"));
        module.HandleBllEvent(RoomAnswer(4156, 8, "b"));
        QCOMPARE(module.QueuedCount(), 2);

        module.OnQueueTick();
        QCOMPARE(module.HandledSeqs(), QList<quint32>({7, 8}));
        QCOMPARE(module.QueuedCount(), 0);
        module.OnQueueTick();
        QCOMPARE(module.handled.size(), 2);
        QVERIFY(CapturedLog::Text().contains("ZqBrimleRecvMsg MsgId= 4170"));
    }

    // A tick takes at most its bound; the rest follows at once, not a period
    // later (the period here is an hour), and then the period is back.
    void aBacklogIsTakenOnTickAfterTickAtOnce()
    {
        RecordingModule module(E_MODULE_ROOMCHAT, {}, {4170});
        QTimer *tick = module.findChild<QTimer *>(QStringLiteral("queueTick"));
        QVERIFY(tick);
        const int period = tick->interval();
        const int count = 3 * CFunctionModule::kMaxMessagesPerTick + 5;
        for (int seq = 1; seq <= count; ++seq)
            module.HandleBllEvent(RoomAnswer(4170, quint32(seq), QByteArray()));

        module.OnQueueTick();
        QCOMPARE(module.handled.size(), CFunctionModule::kMaxMessagesPerTick);
        QTRY_COMPARE_WITH_TIMEOUT(module.handled.size(), count, 20000);
        QList<quint32> inOrder;
        for (int seq = 1; seq <= count; ++seq)
            inOrder << quint32(seq);
        QCOMPARE(module.HandledSeqs(), inOrder);
        QCOMPARE(tick->interval(), period);
    }

    // 2,000 messages filed from another thread within one second, with the
    // system's period: handled in order, no tick takes more than its bound,
    // and only a bounded number of ticks does the work (one at a time it
    // would be 2,000 ticks, 200 seconds).
    void twoThousandInOneSecondDrainInBoundedTicks()
    {
        RecordingModule module(E_MODULE_ROOMUSERS, {}, {4152}, FunctionModuleTimings().queueTickMs);
        QTimer *tick = module.findChild<QTimer *>(QStringLiteral("queueTick"));
        QVERIFY(tick);
        QSignalSpy ticks(tick, &QTimer::timeout); // connected after the module: counts finished ticks
        QList<int> tickOf;                        // the tick each message was handled in
        module.onHandle = [&](const QByteArray &) { tickOf << ticks.count(); };

        constexpr int kRounds = 20, kPerRound = 100, kTotal = kRounds * kPerRound;
        std::thread room([&module] {
            quint32 seq = 0;
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kPerRound; ++i)
                    module.HandleBllEvent(RoomAnswer(4152, ++seq, QByteArray()));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        QTRY_COMPARE_WITH_TIMEOUT(module.handled.size(), kTotal, 60000);
        room.join();

        QList<quint32> inOrder;
        for (int seq = 1; seq <= kTotal; ++seq)
            inOrder << quint32(seq);
        QCOMPARE(module.HandledSeqs(), inOrder);
        QMap<int, int> perTick;
        for (int t : qAsConst(tickOf))
            ++perTick[t];
        int most = 0;
        for (int n : qAsConst(perTick))
            most = qMax(most, n);
        QVERIFY(most <= CFunctionModule::kMaxMessagesPerTick);
        // Full ticks, plus at most one short tick each time the queue ran empty between two rounds.
        const int bound = kTotal / CFunctionModule::kMaxMessagesPerTick + kRounds + 1;
        QVERIFY2(perTick.size() <= bound,
                 qPrintable(QStringLiteral("%1 ticks, bound %2").arg(perTick.size()).arg(bound)));
    }

    // A full queue drops what arrives with one line, keeps what it holds in
    // order, and says how many it dropped once it takes messages again.
    void aFullQueueDropsWithOneLine()
    {
        RecordingModule module(E_MODULE_ROOMCHAT, {}, {4170});
        const int cap = CFunctionModule::kMaxQueuedMessages;
        for (int seq = 1; seq <= cap + 30; ++seq)
            module.HandleBllEvent(RoomAnswer(4170, quint32(seq), QByteArray()));
        QCOMPARE(module.QueuedCount(), cap);
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("dropping what arrives")), 1);

        module.OnQueueTick(); // the backlog takes the ticks after it at once
        QTRY_COMPARE_WITH_TIMEOUT(module.QueuedCount(), 0, 60000);
        QCOMPARE(module.handled.size(), cap);
        QCOMPARE(module.HandledSeqs().first(), 1u);
        QCOMPARE(module.HandledSeqs().last(), quint32(cap));
        module.HandleBllEvent(RoomAnswer(4170, quint32(cap + 31), QByteArray()));
        QCOMPARE(module.QueuedCount(), 1);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("queue takes messages again after dropping 30")));
    }

    void theTimerDrainsTheQueue()
    {
        RecordingModule module(E_MODULE_ROOMCHAT, {}, {4170}, 5);
        for (quint32 seq = 1; seq <= 3; ++seq)
            module.HandleBllEvent(RoomAnswer(4170, seq, QByteArray()));
        QTRY_COMPARE_WITH_TIMEOUT(module.HandledSeqs(), QList<quint32>({1, 2, 3}), 5000);
    }

    void emptyArrayIsNotQueued()
    {
        RecordingModule module(E_MODULE_ROOMCHAT, {}, {});
        module.HandleBllEvent(QByteArray());
        module.HandleBllEvent(QByteArray(""));
        QCOMPARE(module.QueuedCount(), 0);
        CFunctionModule::ReceiveMsgCallback(nullptr, RoomAnswer(4170, 1, "x")); // a null context does nothing
        QCOMPARE(module.QueuedCount(), 0);
    }

    void unknownIdIsLoggedAndTheQueueGoesOn()
    {
        RecordingModule module(E_MODULE_BRIMLE, {}, {4146});
        module.HandleBllEvent(RoomAnswer(9999, 1, QByteArray()));
        module.HandleBllEvent(RoomAnswer(4146, 2, QByteArray()));
        module.OnQueueTick();
        QVERIFY(CapturedLog::Text().contains("RespMsgId Error,MsgId= 9999"));
        QCOMPARE(module.HandledSeqs(), QList<quint32>({2}));
    }

    // A request sent under module 20, which never registered: its answer goes
    // to module 1, which does not know the id.
    void messageForModule20GoesToModule1()
    {
        RecordingTarnelLink *link = nullptr;
        TarnelMsgHandle handle(m_info, RecordingTarnelLink::Factory(&link));
        RecordingModule roomLogic(E_MODULE_BRIMLE, {&handle}, {});
        handle.IEntryObjMsg2Handler(20, RoomAnswer(11, 0, "r"), 11);
        QCOMPARE(link->Requests().size(), 1);
        const quint32 seq = link->Requests().at(0).SeqId();
        QCOMPARE(handle.MappedModule(seq), 20);

        link->Deliver(seq, RoomAnswer(4107, seq, "answer"));
        QCOMPARE(roomLogic.QueuedCount(), 1);
        roomLogic.OnQueueTick();
        QVERIFY(CapturedLog::Text().contains("RespMsgId Error,MsgId= 4107"));
    }

    // A handler that waits in a modal prompt: the module's own ticks go on
    // meanwhile but hand it nothing; afterwards the queue goes on in order.
    void handlerInPromptIsNotReentered()
    {
        RecordingModule module(E_MODULE_ROOMUSERS, {}, {4152}, 5);
        QList<int> handledDuringPrompt;
        module.onHandle = [&](const QByteArray &) {
            if (module.handled.size() != 1)
                return;
            QEventLoop prompt;
            QTimer::singleShot(100, &prompt, &QEventLoop::quit); // twenty ticks
            prompt.exec();
            handledDuringPrompt << module.handled.size();
        };
        for (quint32 seq = 1; seq <= 3; ++seq)
            module.HandleBllEvent(RoomAnswer(4152, seq, QByteArray()));
        QTRY_COMPARE_WITH_TIMEOUT(module.HandledSeqs(), QList<quint32>({1, 2, 3}), 5000);
        QCOMPARE(handledDuringPrompt, QList<int>({1}));
    }

    void aModuleWithdrawsOnlyItsOwnSlot()
    {
        RecordingTarnelLink *link = nullptr;
        TarnelMsgHandle handle(m_info, RecordingTarnelLink::Factory(&link));
        auto *first = new RecordingModule(E_MODULE_PLANCENTER, {&handle}, {});
        QCOMPARE(handle.SlotOwner(E_MODULE_PLANCENTER), static_cast<void *>(first));
        // The dialog is set up again: a second module takes the slot.
        RecordingModule second(E_MODULE_PLANCENTER, {&handle}, {});
        delete first;
        QCOMPARE(handle.SlotOwner(E_MODULE_PLANCENTER), static_cast<void *>(&second));
        QVERIFY(!handle.UnregisterMsgFilter(E_MODULE_PLANCENTER, link));
        QCOMPARE(handle.SlotOwner(E_MODULE_PLANCENTER), static_cast<void *>(&second));
    }

    void moduleOutlivingItsHandleEndsQuietly()
    {
        RecordingTarnelLink *link = nullptr;
        auto *handle = new TarnelMsgHandle(m_info, RecordingTarnelLink::Factory(&link));
        RecordingModule module(E_MODULE_FLASHVIDEO, {handle, nullptr}, {});
        QCOMPARE(handle->SlotOwner(E_MODULE_FLASHVIDEO), static_cast<void *>(&module));
        delete handle;
        QVERIFY(TarnelMsgHandle::Instance() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCFunctionModule)
#include "tst_cfunctionmodule.moc"
