#include "udtsocket.h"
#include "loopbackaddress.h"
#include "silentudtserver.h"
#include "udtarrivals.h"
#include "udtdefaultcc.h"
#include "udtroompeer.h"

#include <QtTest>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = UdtClosingSockets::Clock;

/** A clock that stands where the test puts it and moves on by a step at every read. */
struct SteppingClock
{
    std::atomic<long long> ms{0};
    std::atomic<long long> step{0};
    Clock::time_point Read()
    {
        return Clock::time_point(std::chrono::milliseconds(ms.fetch_add(step.load())));
    }
};

/** libudt has made the buffers of @p socket (it reports it writable): its answer is being taken in. */
bool HasSendBuffer(int socket)
{
    int events = 0;
    int size = sizeof events;
    return UDT::getsockopt(socket, 0, UDT_EVENT, &events, &size) != UDT::ERROR &&
           (events & UDT_EPOLL_OUT) != 0;
}

int ConnectingCount(const std::vector<int> &sockets)
{
    int n = 0;
    for (int s : sockets)
        n += UDT::getsockstate(s) == CONNECTING ? 1 : 0;
    return n;
}

} // namespace

class TestUdtClosingSockets : public QObject
{
    Q_OBJECT

private slots:
    // Never paired with a cleanup: a connect left open past libudt's deadline
    // stays listed on its port, and the cleanup would free it under the port's thread.
    void initTestCase() { QCOMPARE(UDT::startup(), 0); }
    void givenUpConnectsAreClosedOnlyInTime_data();
    void givenUpConnectsAreClosedOnlyInTime();
    void connectBeingCompletedIsClosedOnceConnected();
};

void TestUdtClosingSockets::givenUpConnectsAreClosedOnlyInTime_data()
{
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("closed");
    QTest::newRow("closer on time: both closed") << 0 << 2;
    // Each read of the clock finds the thread later: the first is closed
    // before the latest close time, the second would only be closed after it.
    QTest::newRow("closer held up during the pass: the late one left open") << 150 << 1;
    QTest::newRow("closer held up past the latest close time: none closed") << 400 << 0;
}

// Two connects to a server that never answers, given up by their holder, are
// closed when due; a close that the closing thread reaches only late (it lost
// the processor meanwhile) is not carried out past the latest close time,
// where it could meet libudt's own deadline.
void TestUdtClosingSockets::givenUpConnectsAreClosedOnlyInTime()
{
    QFETCH(int, stepMs);
    QFETCH(int, closed);
    SilentUdtServer silent;
    QVERIFY(silent.IsOpen());
    SteppingClock clock;
    UdtClosingSockets closing([&clock] { return clock.Read(); });
    sockaddr_in to = LoopbackAddress(silent.Port());
    std::vector<int> sockets;
    for (int i = 0; i < 2; ++i) {
        const int s = UDT::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(closing.Connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to));
        sockets.push_back(s);
        closing.Release(s);
    }
    QCOMPARE(ConnectingCount(sockets), 2); // kept: libudt may still complete them
    clock.ms = UdtClosingSockets::kCloseConnectingMs - 1;
    QVERIFY(closing.CloseDue(false));
    QCOMPARE(ConnectingCount(sockets), 2);

    clock.ms = UdtClosingSockets::kCloseConnectingMs;
    clock.step = stepMs;
    QVERIFY(!closing.CloseDue(false)); // each closed or left open for good
    QCOMPARE(ConnectingCount(sockets), 2 - closed);
    QVERIFY(closing.IsEmpty());
}

// A connect whose answer libudt's receive thread is taking in when the connect
// is due to be closed: libudt may be held up there for seconds (its own
// locks), and a close under it ends the process once it goes on. Here the
// test holds that thread inside the work: the congestion control it makes
// there has to take our callback turn, which the test has taken.
void TestUdtClosingSockets::connectBeingCompletedIsClosedOnceConnected()
{
    UdtRoomPeer server;
    QVERIFY(server.Start());
    SteppingClock clock;
    UdtClosingSockets closing([&clock] { return clock.Read(); });
    const int s = UDT::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(WatchUdtArrivals(s, std::make_shared<UdtArrivalWaiter>()));
    const sockaddr_in to = LoopbackAddress(server.Port());
    {
        auto turn = TakeUdtCallbackTurn();
        QVERIFY(closing.Connect(s, reinterpret_cast<const sockaddr *>(&to), sizeof to));
        closing.Release(s);
        QTRY_VERIFY_WITH_TIMEOUT(HasSendBuffer(s), 10000);
        QCOMPARE(UDT::getsockstate(s), CONNECTING);

        clock.ms = UdtClosingSockets::kCloseConnectingMs;
        QVERIFY(closing.CloseDue(false)); // kept while libudt completes it
        QVERIFY(closing.Holds(s));
    }
    QTRY_VERIFY_WITH_TIMEOUT(UDT::getsockstate(s) != CONNECTING, 10000);
    // Done by libudt: closed as any given-up socket that has left the connecting state.
    clock.ms = UdtClosingSockets::kLatestCloseMs + 1000;
    QVERIFY(!closing.CloseDue(false));
    QVERIFY(closing.IsEmpty());
    const UDTSTATUS state = UDT::getsockstate(s);
    QVERIFY2(state == CLOSED || state == NONEXIST, qPrintable(QString::number(int(state))));
    QTRY_COMPARE_WITH_TIMEOUT(server.AcceptedCount(), 1, 10000);
}

QTEST_GUILESS_MAIN(TestUdtClosingSockets)
#include "tst_udtclosingsockets.moc"
