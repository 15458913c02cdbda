// Modules and handles that go away while the Brimle stand-in delivers from
// its own thread in a tight loop: nothing is called afterwards.
#include "core/brimlemsghandle.h"
#include "core/zqroombaseinfo.h"

#include "recordingmodule.h"
#include "recordingroomlink.h"

#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// A module stand-in registered directly: it knows when it is called after it went.
struct Probe
{
    static QSet<void *> gone;
    static int callsAfterDestruction;
    static int calls;

    CModuleRouter *router;
    explicit Probe(CModuleRouter *r) : router(r)
    {
        // A new probe may be given a gone one's address (answers are routed on this thread, so
        // the set has one user).
        gone.remove(this);
        router->RegisterMsgFilter(E_MODULE_ROOMUSERS, this, &Probe::Receive);
    }
    ~Probe()
    {
        router->UnregisterMsgFilter(E_MODULE_ROOMUSERS, this);
        gone.insert(this);
    }
    static void Receive(void *owner, QByteArray)
    {
        ++calls;
        if (gone.contains(owner))
            ++callsAfterDestruction;
    }
};
QSet<void *> Probe::gone;
int Probe::callsAfterDestruction = 0;
int Probe::calls = 0;

// Counts the answers routed to it and the handle's turns that routed them.
struct RoutedCounter : QObject
{
    int answers = 0;
    int turns = 0;
    static void Receive(void *owner, QByteArray) { ++static_cast<RoutedCounter *>(owner)->answers; }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++turns;
        return false;
    }
};

} // namespace

class TestBrimleHandleLifetime : public QObject
{
    Q_OBJECT

private:
    ZqRoomBaseInfo m_info;

private slots:
    void moduleDestroyedDuringAFloodIsNeverCalled()
    {
        RecordingBrimleLink *link = nullptr;
        BrimleMsgHandle handle(m_info, RecordingBrimleLink::Factory(&link));
        RecordingModule roomLogic(E_MODULE_BRIMLE, {&handle}, {});
        auto *members = new RecordingModule(E_MODULE_ROOMUSERS, {&handle}, {4152}, 1);
        handle.IEntryObjMsg2Handler(E_MODULE_ROOMUSERS, RoomAnswer(56, 0, "ask"), 56);
        const quint32 seq = link->Requests().last().SeqId();

        link->StartFlood(seq, RoomAnswer(4152, seq, "member list"));
        QTRY_VERIFY(members->handled.size() >= 3);
        delete members; // on the GUI thread, while answers keep coming
        const int floodedAtDeletion = link->FloodCount();
        QTRY_VERIFY(link->FloodCount() > floodedAtDeletion + 1000);
        QTRY_VERIFY(roomLogic.QueuedCount() > 0); // the slot is empty: module 1 takes them
        link->StopFlood();
        QCoreApplication::processEvents();
    }

    void probeGoneDuringAFloodIsNeverCalled()
    {
        RecordingBrimleLink *link = nullptr;
        BrimleMsgHandle handle(m_info, RecordingBrimleLink::Factory(&link));
        handle.IEntryObjMsg2Handler(E_MODULE_ROOMUSERS, RoomAnswer(56, 0, "ask"), 56);
        const quint32 seq = link->Requests().last().SeqId();
        for (int round = 0; round < 20; ++round) {
            auto *probe = new Probe(&handle);
            link->StartFlood(seq, RoomAnswer(4152, seq, QByteArray()));
            const int before = Probe::calls;
            QTRY_VERIFY(Probe::calls > before);
            delete probe;
            QCoreApplication::processEvents();
            link->StopFlood();
            QCoreApplication::processEvents();
        }
        QCOMPARE(Probe::callsAfterDestruction, 0);
    }

    void answersAreTakenInOneTurnAndBounded()
    {
        RecordingBrimleLink *link = nullptr;
        BrimleMsgHandle handle(m_info, RecordingBrimleLink::Factory(&link));
        RoutedCounter counter;
        handle.RegisterMsgFilter(E_MODULE_BRIMLE, &counter, &RoutedCounter::Receive);
        handle.installEventFilter(&counter);

        // Everything the link handed over while the handle's thread was busy goes in one turn.
        const QByteArray notice = RoomAnswer(65601, 0, "notice");
        const auto notices = [&notice](int count) {
            QList<QPair<quint32, QByteArray>> list;
            list.reserve(count);
            for (int i = 0; i < count; ++i)
                list << qMakePair(0u, notice);
            return list;
        };
        link->DeliverFromThread(notices(1000));
        QCoreApplication::processEvents();
        QCOMPARE(counter.answers, 1000);
        QCOMPARE(counter.turns, 1);

        // Past the bound the link's answers are dropped with a log line, not queued without end;
        // once the handle took the list, answers are taken again.
        const int extra = 25;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("answers wait for the handle's thread"));
        link->DeliverFromThread(notices(BrimleMsgHandle::kMaxHandedOverAnswers + extra));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("dropped %1 answers").arg(extra)));
        QCoreApplication::processEvents();
        QCOMPARE(counter.answers, 1000 + BrimleMsgHandle::kMaxHandedOverAnswers);
        link->Deliver(0, notice);
        QCoreApplication::processEvents();
        QCOMPARE(counter.answers, 1001 + BrimleMsgHandle::kMaxHandedOverAnswers);
        QCOMPARE(counter.turns, 3);
    }

    void handleDestroyedDuringAFloodDropsTheRest()
    {
        RecordingBrimleLink *link = nullptr;
        auto handle = std::make_unique<BrimleMsgHandle>(m_info, RecordingBrimleLink::Factory(&link));
        RecordingModule roomLogic(E_MODULE_BRIMLE, {handle.get()}, {});
        link->StartFlood(0, RoomAnswer(65601, 0, "notice"));
        QTRY_VERIFY(roomLogic.QueuedCount() > 10);
        handle.reset(); // stops the link's thread first; answers handed over already die with the handle
        QCOMPARE(BrimleMsgHandle::Instance(), nullptr);
        const int queued = roomLogic.QueuedCount();
        QCoreApplication::processEvents();
        QCOMPARE(roomLogic.QueuedCount(), queued);
    }
};

QTEST_GUILESS_MAIN(TestBrimleHandleLifetime)
#include "tst_brimlehandlelifetime.moc"
