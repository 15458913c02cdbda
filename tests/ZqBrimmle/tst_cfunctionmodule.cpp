// The feature-module queue: one message per tick in arrival order, nothing
// empty queued, no re-entry while a handler waits in a prompt, and slots
// withdrawn by their own module only.
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "recordingmodule.h"
#include "recordingroomlink.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

class TestCFunctionModule : public QObject
{
    Q_OBJECT

private:
    ZqRoomBaseInfo m_info;

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void oneMessagePerTickInArrivalOrder()
    {
        RecordingModule module(E_MODULE_ROOMCHAT, {}, {4156, 4170});
        // Two answers within one tick.
        module.HandleBllEvent(RoomAnswer(4170, 7, "a"));
        module.HandleBllEvent(RoomAnswer(4156, 8, "b"));
        QCOMPARE(module.QueuedCount(), 2);

        module.OnQueueTick();
        QCOMPARE(module.HandledSeqs(), QList<quint32>({7}));
        module.OnQueueTick();
        QCOMPARE(module.HandledSeqs(), QList<quint32>({7, 8}));
        module.OnQueueTick();
        QCOMPARE(module.handled.size(), 2);
        QVERIFY(CapturedLog::Text().contains("ZqBrimleRecvMsg MsgId= 4170"));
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
        QVERIFY(module.handled.isEmpty());
        module.OnQueueTick();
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
