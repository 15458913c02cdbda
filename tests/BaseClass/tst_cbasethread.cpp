#include "cbasethread.h"
#include "monotick.h"

#include <QtTest>

#include <atomic>
#include <functional>

namespace {

// Counts its runs; each Run() returns at once.
class CountingThread : public CBaseThread
{
public:
    ~CountingThread() override
    {
        StopAndWait();
        if (onDestroyed)
            onDestroyed();
    }
    std::function<void()> onDestroyed; // called once the thread has been joined
    std::atomic<int> runs{0};
    std::atomic<int> stateSeenInRun{-1};

protected:
    int Run() override
    {
        stateSeenInRun = GetState();
        ++runs;
        return 0;
    }
};

// A cooperative loop that idles in WaitForWork() without a time-out
// and leaves only when it sees the stop request.
class LoopingThread : public CBaseThread
{
public:
    ~LoopingThread() override { StopAndWait(); }
    std::atomic<bool> entered{false};
    std::atomic<bool> leftOnStop{false};
    std::atomic<int> wakeUps{0};

protected:
    int Run() override
    {
        entered = true;
        while (!IsStopping()) {
            if (WaitForWork(kWaitForever))
                ++wakeUps;
        }
        leftOnStop = true;
        return 0;
    }
};

// Ignores the stop request for a while, then does its cleanup.
class SlowToStopThread : public CBaseThread
{
public:
    ~SlowToStopThread() override { StopAndWait(); }
    std::atomic<bool> entered{false};
    std::atomic<bool> cleanedUp{false};

protected:
    int Run() override
    {
        entered = true;
        while (!IsStopping())
            Sleep(1);
        Sleep(150); // longer than the grace period the test sets
        cleanedUp = true;
        return 0;
    }
};

} // namespace

class TestCBaseThread : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { CBaseThread::SetStopGraceMs(CBaseThread::kDefaultStopGraceMs); }

    void runsOncePerResume()
    {
        CountingThread t;
        QVERIFY(t.Start());
        QTest::qWait(30);
        QCOMPARE(t.runs.load(), 0); // a started thread waits for the first resume

        QVERIFY(t.Resume());
        QTRY_COMPARE(t.runs.load(), 1);
        QCOMPARE(t.stateSeenInRun.load(), int(CBaseThread::StateIdle));
        QTRY_COMPARE(t.GetState(), int(CBaseThread::StateIdle));
        QTest::qWait(30);
        QCOMPARE(t.runs.load(), 1);

        QVERIFY(t.Resume());
        QTRY_COMPARE(t.runs.load(), 2);
    }

    void pauseDoesNotRun()
    {
        CountingThread t;
        QVERIFY(t.Start());
        QVERIFY(t.Pause());
        QCOMPARE(t.GetState(), int(CBaseThread::StateIdle));
        QTest::qWait(30);
        QCOMPARE(t.runs.load(), 0);
        QVERIFY(t.Resume());
        QTRY_COMPARE(t.runs.load(), 1);
    }

    void stopWithoutWaitReachesStopped()
    {
        CountingThread t;
        QVERIFY(t.Start());
        QVERIFY(t.Resume());
        QTRY_COMPARE(t.runs.load(), 1);
        t.Stop();
        QTRY_COMPARE(t.GetState(), int(CBaseThread::StateStopped));
        // A stopped thread cannot be revived by a resume or a pause.
        QVERIFY(!t.Resume());
        QVERIFY(!t.Pause());
        QCOMPARE(t.GetState(), int(CBaseThread::StateStopped));
    }

    void stopWakesBusyCooperativeLoop()
    {
        LoopingThread t;
        QVERIFY(t.Start());
        QVERIFY(t.Resume());
        QTRY_VERIFY(t.entered.load());

        t.NotifyWork();
        QTRY_COMPARE(t.wakeUps.load(), 1);

        // The loop's wait has no time-out: only the stop request's wake-up
        // lets the join return at all.
        t.StopAndWait();
        QVERIFY(t.leftOnStop.load());
        QCOMPARE(t.GetState(), int(CBaseThread::StateStopped));
    }

    void destroyingIdleThreadJoinsIt()
    {
        auto *t = new CountingThread;
        QVERIFY(t->Start());
        QVERIFY(t->Resume());
        QTRY_COMPARE(t->runs.load(), 1);
        // The thread is parked in a wait without a time-out; the destructor
        // must wake it and join it (a join that is never woken would hang
        // here until the test's watchdog ends the run), never kill it.
        std::atomic<bool> joined{false};
        t->onDestroyed = [&joined, t] { joined = t->GetState() == CBaseThread::StateStopped; };
        delete t;
        QVERIFY(joined.load());

        // The same for a thread that was started but never resumed.
        auto *never = new CountingThread;
        QVERIFY(never->Start());
        delete never;
    }

    void slowThreadIsWaitedForNotKilled()
    {
        CBaseThread::SetStopGraceMs(10);
        SlowToStopThread t;
        QVERIFY(t.Start());
        QVERIFY(t.Resume());
        QTRY_VERIFY(t.entered.load());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("still busy"));
        t.StopAndWait();
        QVERIFY(t.cleanedUp.load());
        QCOMPARE(t.GetState(), int(CBaseThread::StateStopped));
    }

    void restartAfterStop()
    {
        CountingThread t;
        QVERIFY(t.Start());
        QVERIFY(!t.Start()); // one thread at a time
        t.StopAndWait();
        QCOMPARE(t.GetState(), int(CBaseThread::StateStopped));
        QVERIFY(t.Start());
        QCOMPARE(t.GetState(), int(CBaseThread::StateRunOnce));
        QVERIFY(t.Resume());
        QTRY_COMPARE(t.runs.load(), 1);
    }

    void failedCreationLeavesState4()
    {
        CountingThread t;
        CBaseThread::FailNextStartForTest();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("thread creation failed"));
        QVERIFY(!t.Start());
        QCOMPARE(t.GetState(), int(CBaseThread::StateCreateFailed));
        // With no thread, a stop has nobody to honour it: the state stays.
        t.StopAndWait();
        QCOMPARE(t.GetState(), int(CBaseThread::StateCreateFailed));
        QVERIFY(!t.Resume());
    }

    void elapsedTicksUseTheSharedTick()
    {
        quint32 fake = 0xFFFFFF00u;
        MonoTick::SetSourceForTest([&fake] { return fake; });
        CBaseThread::StartTick();
        fake += 0x180; // crosses the 32-bit wrap
        const quint32 elapsed = CBaseThread::ElapsedTicks();
        MonoTick::SetSourceForTest({});
        QCOMPARE(elapsed, 0x180u);
    }
};

QTEST_GUILESS_MAIN(TestCBaseThread)
#include "tst_cbasethread.moc"
