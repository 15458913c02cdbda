#include "udtarrivals.h"
#include "udtownport.h"
#include "udtroompeer.h"

#include <QtTest>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr int kMinute = 60000;

/** The receive time-out of a socket, in milliseconds, to the nearest 10 (the kernel keeps it in ticks). */
int ReceiveWaitMs(int socket)
{
    timeval wait{};
    socklen_t size = sizeof wait;
    if (::getsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, &size) != 0)
        return -1;
    return int((wait.tv_sec * 1000 + wait.tv_usec / 1000 + 5) / 10 * 10);
}

/** A UDT socket counting into @p waiter, connected to @p peer; UDT::INVALID_SOCK when that fails. */
int ConnectWatched(UdtRoomPeer &peer, const std::shared_ptr<UdtArrivalWaiter> &waiter)
{
    const int s = UDT::socket(AF_INET, SOCK_STREAM, 0);
    if (s == UDT::INVALID_SOCK)
        return s;
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(peer.Port());
    if (!WatchUdtArrivals(s, waiter) ||
        UDT::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == UDT::ERROR) {
        UDT::close(s);
        return UDT::INVALID_SOCK;
    }
    return s;
}

/** Runs Settled(false) then Sleep() on a thread of its own, as a receive thread does. */
class Sleeper
{
public:
    explicit Sleeper(UdtArrivalWaiter &waiter, bool settleFirst = true)
        : m_waiter(waiter), m_thread([this, settleFirst] {
              if (settleFirst)
                  m_waiter.Settled(false);
              m_waiter.Sleep();
              m_done = true;
          })
    {
    }
    ~Sleeper()
    {
        m_waiter.Wake(); // a failed test must not hang in the join
        m_thread.join();
    }
    bool Done() const { return m_done.load(); }

private:
    UdtArrivalWaiter &m_waiter;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace

class TestUdtArrivals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UDT::startup(); }
    void cleanupTestCase() { UDT::cleanup(); }
    void settling_data();
    void settling();
    void sleeperWakesFor_data();
    void sleeperWakesFor();
    void nothingWakesAQuietSleeper();
    void dataFromAPeerWakesTheSleeper();
    void aLinkThePeerDropsWakesTheSleeper();
    void aPacedPortSleepsWithItsThread_data();
    void aPacedPortSleepsWithItsThread();
    void refusedOnConnectedSocketOrWithoutWaiter();
};

void TestUdtArrivals::settling_data()
{
    // Each step: "a" notes an arrival first, then Settled() is asked after a
    // round that read data ("d") or nothing ("n").
    QTest::addColumn<int>("settleMs");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("settled");
    QTest::newRow("quiet from the start") << 0 << QStringList{"n"} << QList<bool>{true};
    QTest::newRow("reads while data comes")
        << 0 << QStringList{"d", "d", "n"} << QList<bool>{false, false, true};
    // The round after an arrival must begin after it: one more round is due.
    QTest::newRow("arrival: one more round") << 0 << QStringList{"an", "n"} << QList<bool>{false, true};
    QTest::newRow("arrival with data") << 0 << QStringList{"ad", "n", "n"} << QList<bool>{false, true, true};
    QTest::newRow("within the settle time")
        << 3600000 << QStringList{"an", "n", "n", "d", "n"} << QList<bool>{false, false, false, false, false};
    QTest::newRow("later arrival starts again")
        << 0 << QStringList{"an", "n", "an", "n"} << QList<bool>{false, true, false, true};
}

void TestUdtArrivals::settling()
{
    QFETCH(int, settleMs);
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, settled);
    UdtArrivalWaiter waiter(settleMs);
    QList<bool> got;
    for (const QString &step : steps) {
        if (step.startsWith('a'))
            waiter.NoteArrival();
        got << waiter.Settled(step.endsWith('d'));
    }
    QCOMPARE(got, settled);
}

void TestUdtArrivals::sleeperWakesFor_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("beforeSleep");
    QTest::newRow("arrival") << "arrival" << false;
    QTest::newRow("wake") << "wake" << false;
    // Given between the last look and the sleep: kept, not lost.
    QTest::newRow("arrival before the sleep") << "arrival" << true;
    QTest::newRow("wake before the sleep") << "wake" << true;
}

void TestUdtArrivals::sleeperWakesFor()
{
    QFETCH(QString, event);
    QFETCH(bool, beforeSleep);
    UdtArrivalWaiter waiter;
    const auto give = [&] {
        if (event == "arrival")
            waiter.NoteArrival();
        else
            waiter.Wake();
    };
    if (beforeSleep) {
        waiter.Settled(false); // the last look before the sleep
        give();
        Sleeper sleeper(waiter, false);
        QTRY_VERIFY_WITH_TIMEOUT(sleeper.Done(), kMinute);
        return;
    }
    Sleeper sleeper(waiter);
    QTRY_VERIFY_WITH_TIMEOUT(waiter.IsAsleep(), kMinute);
    give();
    QTRY_VERIFY_WITH_TIMEOUT(sleeper.Done(), kMinute);
    QCOMPARE(waiter.Arrivals(), quint64(event == "arrival" ? 1 : 0));
}

void TestUdtArrivals::nothingWakesAQuietSleeper()
{
    // An arrival already seen by the last look does not end the next sleep.
    UdtArrivalWaiter waiter;
    waiter.NoteArrival();
    Sleeper sleeper(waiter);
    QTRY_VERIFY_WITH_TIMEOUT(waiter.IsAsleep(), kMinute);
    QVERIFY(!sleeper.Done());
    waiter.Wake();
    QTRY_VERIFY_WITH_TIMEOUT(sleeper.Done(), kMinute);
}

void TestUdtArrivals::dataFromAPeerWakesTheSleeper()
{
    UdtRoomPeer peer;
    QVERIFY(peer.Start());
    auto waiter = std::make_shared<UdtArrivalWaiter>();
    const int s = ConnectWatched(peer, waiter);
    QVERIFY(s != UDT::INVALID_SOCK);
    QTRY_COMPARE_WITH_TIMEOUT(peer.AcceptedCount(), 1, kMinute);
    // The handshake and the peer's control packets are not data.
    QCOMPARE(waiter->Arrivals(), quint64(0));
    {
        Sleeper sleeper(*waiter);
        QTRY_VERIFY_WITH_TIMEOUT(waiter->IsAsleep(), kMinute);
        const QByteArray frame = UdtRoomPeer::Frame(4113, 1, QByteArray(40, 'x'));
        QVERIFY(peer.SendToAll(frame));
        QTRY_VERIFY_WITH_TIMEOUT(sleeper.Done(), kMinute);
        QVERIFY(waiter->Arrivals() >= 1);
        // What woke it is readable once acknowledged.
        QByteArray got(frame.size(), '\0');
        int read = 0;
        bool blocking = true;
        UDT::setsockopt(s, 0, UDT_RCVSYN, &blocking, sizeof blocking);
        while (read < frame.size()) {
            const int n = UDT::recv(s, got.data() + read, frame.size() - read, 0);
            QVERIFY(n > 0);
            read += n;
        }
        QCOMPARE(got, frame);
    }
    UDT::close(s);
    // The control inside libudt holds the waiter until the socket is gone;
    // the waiter stays usable whoever lets go of it last.
    waiter->Wake();
}

void TestUdtArrivals::aLinkThePeerDropsWakesTheSleeper()
{
    UdtRoomPeer peer;
    QVERIFY(peer.Start());
    auto waiter = std::make_shared<UdtArrivalWaiter>();
    const int s = ConnectWatched(peer, waiter);
    QVERIFY(s != UDT::INVALID_SOCK);
    QTRY_COMPARE_WITH_TIMEOUT(peer.AcceptedCount(), 1, kMinute);
    {
        Sleeper sleeper(*waiter);
        QTRY_VERIFY_WITH_TIMEOUT(waiter->IsAsleep(), kMinute);
        // No data comes: only the peer's close, a control packet.
        peer.DropConnections();
        QTRY_VERIFY_WITH_TIMEOUT(sleeper.Done(), kMinute);
        QVERIFY(waiter->Arrivals() >= 1);
    }
    const UDTSTATUS state = UDT::getsockstate(s);
    QVERIFY(state == BROKEN || state == CLOSING || state == CLOSED || state == NONEXIST);
    UDT::close(s);
}

void TestUdtArrivals::aPacedPortSleepsWithItsThread_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("arrival") << "arrival";
    QTest::newRow("wake") << "wake";
    QTest::newRow("unpaced while asleep") << "unpace";
}

void TestUdtArrivals::aPacedPortSleepsWithItsThread()
{
    QFETCH(QString, event);
    // A UDP socket stands in for the port's; only its time-out is looked at.
    const int port = ::socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(port >= 0);
    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(other >= 0);
    SetUdtPortIdle(port, true);
    SetUdtPortIdle(other, true);
    UdtArrivalWaiter waiter;
    waiter.PacePort(port);
    {
        Sleeper sleeper(waiter);
        QTRY_VERIFY_WITH_TIMEOUT(waiter.IsAsleep(), kMinute);
        QCOMPARE(ReceiveWaitMs(port), kUdtPortSleepMs);
        QCOMPARE(ReceiveWaitMs(other), kUdtPortWaitMs); // not paced: untouched
        if (event == "arrival") {
            // Back on the usual beat by the time the arrival is noted, not only once the thread runs.
            waiter.NoteArrival();
            QCOMPARE(ReceiveWaitMs(port), kUdtPortWaitMs);
        } else if (event == "wake") {
            waiter.Wake();
        } else {
            waiter.UnpacePort(port);
            QCOMPARE(ReceiveWaitMs(port), kUdtPortWaitMs);
            // Its owner times it itself from now on; the waiter's waking leaves it alone.
            SetUdtPortIdle(port, false);
            waiter.Wake();
        }
        QTRY_VERIFY_WITH_TIMEOUT(sleeper.Done(), kMinute);
        QCOMPARE(ReceiveWaitMs(port), event == "unpace" ? 0 : kUdtPortWaitMs);
    }
    ::close(port);
    ::close(other);
}

void TestUdtArrivals::refusedOnConnectedSocketOrWithoutWaiter()
{
    const int fresh = UDT::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(!WatchUdtArrivals(fresh, nullptr));
    UDT::close(fresh);

    UdtRoomPeer peer;
    QVERIFY(peer.Start());
    const int s = UDT::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(peer.Port());
    QVERIFY(UDT::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != UDT::ERROR);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refuses its congestion control"));
    QVERIFY(!WatchUdtArrivals(s, std::make_shared<UdtArrivalWaiter>()));
    UDT::close(s);
}

QTEST_GUILESS_MAIN(TestUdtArrivals)
#include "tst_udtarrivals.moc"
