#include "cudtlinkintf.h"
#include "silentudtserver.h"
#include "threadcount.h"
#include "udtroompeer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

class RecordingOwner : public IUdtLinkOwner
{
public:
    RecordingOwner() : epoll(UDT::epoll_create()) {}
    ~RecordingOwner() { UDT::epoll_release(epoll); }

    int GetEpoll() override { return epoll; }
    int HandleUDTBusinessLink(quint32 address, quint16 port) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ups << qMakePair(address, port);
        return 1;
    }
    void DeleteUDTSOCKETCacheStream(int socket) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        dropped << socket;
    }
    int UpsFor(quint16 port)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto &u : ups)
            n += (u.second == port && u.first == htonl(INADDR_LOOPBACK)) ? 1 : 0;
        return n;
    }
    int UpCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ups.size();
    }
    QList<int> Dropped()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return dropped;
    }

    const int epoll;
    std::mutex mutex;
    QList<QPair<quint32, quint16>> ups;
    QList<int> dropped;
};

UdtLinkTimings FastTimings()
{
    UdtLinkTimings t;
    t.idleSleepMs = 10;
    t.perLinkSleepMs = 1;
    t.connectTimeoutMs = 2000;
    t.connectPollMs = 2;
    return t;
}

const quint32 kLoopback = htonl(INADDR_LOOPBACK);

} // namespace

class TestUdtLinkIntf : public QObject
{
    Q_OBJECT
private slots:
    void linkKey();
    void addConnectRules();
    void connectsEachServerOnceAndTellsOwner();
    void linksShareOneLocalPort();
    void deadServerDoesNotHoldUpOthers();
    void echoDropsKilledServerAndReconnects();
    void brokenSocketReportIsReconnected();
    void echoExemptLinkIsNeverCheckedByEcho();
    void relinkSwitch();
    void removeConnectForgetsServer();
    void destructorReturnsPromptly();
    void connectsGivenUpUnderStress();
    void silentServerIsRetriedWithoutEnd();
    void lastUserStopsUdtThreads();
};

void TestUdtLinkIntf::linkKey()
{
    QCOMPARE(CUdtLinkIntf::LinkKey(1234, 80), QStringLiteral("123480"));
    QCOMPARE(CUdtLinkIntf::LinkKey(0xFFFFFFFFu, 65535), QStringLiteral("429496729565535"));
}

void TestUdtLinkIntf::addConnectRules()
{
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    link.SetReLinkState(true); // keep the loop out of the way
    QVERIFY(!link.AddConnect(0, 9000, 0));
    QVERIFY(!link.AddConnect(kLoopback, 0, 0));
    QCOMPARE(link.PendingCount(), 0);
    QVERIFY(link.AddConnect(kLoopback, 9000, 0));
    QVERIFY(!link.AddConnect(kLoopback, 9000, 1));
    QCOMPARE(link.PendingCount(), 1);
}

void TestUdtLinkIntf::connectsEachServerOnceAndTellsOwner()
{
    UdtRoomPeer a, b;
    QVERIFY(a.Start());
    QVERIFY(b.Start());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());

    QVERIFY(link.AddConnect(kLoopback, a.Port(), 0));
    QVERIFY(!link.AddConnect(kLoopback, a.Port(), 0)); // a second room on the same server
    QVERIFY(link.AddConnect(kLoopback, b.Port(), 0));

    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 2, 5000);
    QCOMPARE(owner.UpsFor(a.Port()), 1);
    QCOMPARE(owner.UpsFor(b.Port()), 1);
    // The servers' accept threads may see the links a moment after the link manager does.
    QTRY_COMPARE_WITH_TIMEOUT(a.AcceptedCount(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(b.AcceptedCount(), 1, 5000);

    const int sa = link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, a.Port()));
    const int sb = link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, b.Port()));
    QVERIFY(sa != UDT::INVALID_SOCK);
    QVERIFY(sb != UDT::INVALID_SOCK && sb != sa);
    QCOMPARE(link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, 1)), int(UDT::INVALID_SOCK));
    const QList<int> live = link.GetLiveSockets();
    QCOMPARE(QSet<int>(live.begin(), live.end()), (QSet<int>{sa, sb}));

    // The sockets sit in the owner's epoll set: what the server sends shows there.
    QVERIFY(a.SendToAll(UdtRoomPeer::Frame(50, 0, QByteArray(8, 'x'))));
    std::set<UDTSOCKET> readable;
    QElapsedTimer clock;
    clock.start();
    while (readable.count(sa) == 0 && clock.elapsed() < 5000) {
        readable.clear();
        UDT::epoll_wait(owner.epoll, &readable, nullptr, 50);
    }
    QVERIFY(readable.count(sa) == 1);
    // No second call for a server that stays up.
    QTest::qWait(100);
    QCOMPARE(owner.UpCount(), 2);
}

// All links leave from one local port (one UDT receive thread for them), and a
// link made again after a removal leaves from it too.
void TestUdtLinkIntf::linksShareOneLocalPort()
{
    UdtRoomPeer a, b;
    QVERIFY(a.Start());
    QVERIFY(b.Start());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    QVERIFY(link.AddConnect(kLoopback, a.Port(), 0));
    QVERIFY(link.AddConnect(kLoopback, b.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(link.ConnectedCount(), 2, 5000);
    const auto localPort = [](int socket) {
        sockaddr_in addr;
        int length = sizeof addr;
        if (UDT::getsockname(socket, reinterpret_cast<sockaddr *>(&addr), &length) == UDT::ERROR)
            return 0;
        return int(ntohs(addr.sin_port));
    };
    const int shared = link.SharedPort();
    QVERIFY(shared != 0);
    QCOMPARE(localPort(link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, a.Port()))), shared);
    QCOMPARE(localPort(link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, b.Port()))), shared);

    link.RemoveConnect(kLoopback, a.Port());
    QTRY_COMPARE_WITH_TIMEOUT(a.ConnectionCount(), 0, 5000);
    QVERIFY(link.AddConnect(kLoopback, a.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(link.ConnectedCount(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(a.AcceptedCount(), 2, 5000);
    QCOMPARE(localPort(link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, a.Port()))), shared);
    // Both servers still hear their own link.
    QVERIFY(a.SendToAll(UdtRoomPeer::Frame(50, 0, QByteArray(8, 'x'))));
    QVERIFY(b.SendToAll(UdtRoomPeer::Frame(50, 0, QByteArray(8, 'y'))));
    std::set<UDTSOCKET> seen;
    QElapsedTimer clock;
    clock.start();
    while (seen.size() < 2 && clock.elapsed() < 5000) {
        std::set<UDTSOCKET> readable;
        UDT::epoll_wait(owner.epoll, &readable, nullptr, 50);
        seen.insert(readable.begin(), readable.end());
    }
    QCOMPARE(int(seen.size()), 2);
}

void TestUdtLinkIntf::deadServerDoesNotHoldUpOthers()
{
    UdtRoomPeer live;
    QVERIFY(live.Start());
    RecordingOwner owner;
    UdtLinkTimings t = FastTimings();
    t.connectTimeoutMs = 60000; // the dead server's attempts last as long as the link lets them
    CUdtLinkIntf link(&owner, t);
    QVERIFY(link.AddConnect(kLoopback, CUdtLinkIntf::GetFreeLocalPort(), 0));
    QTRY_VERIFY_WITH_TIMEOUT(link.StartedAttempts() >= 1, 5000); // its connect is under way
    QVERIFY(link.AddConnect(kLoopback, live.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpsFor(live.Port()), 1, 5000);
    QCOMPARE(owner.UpCount(), 1);
    QCOMPARE(link.ConnectedCount(), 1);
}

void TestUdtLinkIntf::echoDropsKilledServerAndReconnects()
{
    // Server a runs in a process of its own, so that it can go down and come
    // back on the same port.
    QProcess server;
    server.start(QStringLiteral(UDT_PEER_SERVER), {QStringLiteral("0")});
    QVERIFY(server.waitForReadyRead(10000));
    const QByteArray line = server.readLine().trimmed();
    QVERIFY2(line.startsWith("PORT "), line.constData());
    const quint16 portA = static_cast<quint16>(line.mid(5).toUInt());
    UdtRoomPeer b;
    QVERIFY(b.Start());

    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    QVERIFY(link.AddConnect(kLoopback, portA, 0));
    QVERIFY(link.AddConnect(kLoopback, b.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 2, 5000);
    const QString keyA = CUdtLinkIntf::LinkKey(kLoopback, portA);
    const int oldSocket = link.GetSocket(keyA);

    server.terminate(); // the server goes down and closes its connections
    QVERIFY(server.waitForFinished(5000));
    // The echo notices the dead link, drops it from its list and closes it.
    QTRY_COMPARE_WITH_TIMEOUT(link.GetLiveSockets().size(), 1, 10000);
    QVERIFY(!link.GetLiveSockets().contains(oldSocket));
    QVERIFY(owner.Dropped().contains(oldSocket)); // whatever the owner kept for it can go

    // The server comes back on its port: the loop connects it on a new socket
    // and the owner hears of it again.
    server.start(QStringLiteral(UDT_PEER_SERVER), {QString::number(portA)});
    QVERIFY(server.waitForReadyRead(10000));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpsFor(portA), 2, 15000);
    const int newSocket = link.GetSocket(keyA);
    QVERIFY(newSocket != UDT::INVALID_SOCK);
    QVERIFY(newSocket != oldSocket);
    QCOMPARE(link.GetLiveSockets().size(), 2);
    QCOMPARE(owner.UpsFor(b.Port()), 1); // the other server was left alone
    server.kill();
    server.waitForFinished(5000);
}

void TestUdtLinkIntf::brokenSocketReportIsReconnected()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    QVERIFY(link.AddConnect(kLoopback, a.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 1, 5000);
    const QString key = CUdtLinkIntf::LinkKey(kLoopback, a.Port());
    const int oldSocket = link.GetSocket(key);

    a.DropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(UDT::getsockstate(oldSocket) != CONNECTED, 5000);
    link.HandleSocketBroken(oldSocket); // as the receive thread reports it
    QCOMPARE(owner.Dropped(), QList<int>{oldSocket});
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(a.AcceptedCount(), 2, 5000);
    QVERIFY(link.GetSocket(key) != oldSocket);

    link.HandleSocketBroken(UDT::INVALID_SOCK); // ignored
    QCOMPARE(owner.Dropped().size(), 1);
}

void TestUdtLinkIntf::echoExemptLinkIsNeverCheckedByEcho()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    QVERIFY(link.AddConnect(kLoopback, a.Port(), 1));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 1, 5000);
    const int s = link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, a.Port()));
    QVERIFY(s != UDT::INVALID_SOCK);
    QVERIFY(link.GetLiveSockets().isEmpty());

    a.DropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(UDT::getsockstate(s) != CONNECTED, 5000);
    QVERIFY(link.GetLiveSockets().isEmpty());
    QCOMPARE(link.ConnectedCount(), 1); // not reset by the echo
    QCOMPARE(link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, a.Port())), s);
}

void TestUdtLinkIntf::relinkSwitch()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    link.SetReLinkState(true);
    QCOMPARE(link.GetState(), int(CBaseThread::StateStopped));
    QVERIFY(link.AddConnect(kLoopback, a.Port(), 0));
    QTest::qWait(200);
    QCOMPARE(a.AcceptedCount(), 0);
    QCOMPARE(owner.UpCount(), 0);

    link.SetReLinkState(false);
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(a.AcceptedCount(), 1, 5000);
    link.SetReLinkState(false); // already running: no change
    QTest::qWait(50);
    QCOMPARE(owner.UpCount(), 1);
}

void TestUdtLinkIntf::removeConnectForgetsServer()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner, FastTimings());
    QVERIFY(link.AddConnect(kLoopback, a.Port(), 1));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(a.ConnectionCount(), 1, 5000);

    link.RemoveConnect(kLoopback, a.Port());
    QCOMPARE(link.PendingCount(), 0);
    QCOMPARE(link.ConnectedCount(), 0);
    QCOMPARE(link.GetSocket(CUdtLinkIntf::LinkKey(kLoopback, a.Port())), int(UDT::INVALID_SOCK));
    QTRY_COMPARE_WITH_TIMEOUT(a.ConnectionCount(), 0, 5000); // the server saw the close
    QTest::qWait(200);
    QCOMPARE(a.AcceptedCount(), 1); // and no reconnection

    // A server that never answered is simply forgotten.
    const quint16 deadPort = CUdtLinkIntf::GetFreeLocalPort();
    QVERIFY(link.AddConnect(kLoopback, deadPort, 0));
    link.RemoveConnect(kLoopback, deadPort);
    QCOMPARE(link.PendingCount(), 0);
}

void TestUdtLinkIntf::destructorReturnsPromptly()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    RecordingOwner owner;
    UdtLinkTimings slow = FastTimings();
    slow.connectTimeoutMs = 60000; // as long as the link lets a connect run
    auto link = std::make_unique<CUdtLinkIntf>(&owner, slow);
    QVERIFY(link->AddConnect(kLoopback, a.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(owner.UpCount(), 1, 5000);
    // A server that never answers keeps the loop inside a connect attempt.
    const int started = link->StartedAttempts();
    QVERIFY(link->AddConnect(kLoopback, CUdtLinkIntf::GetFreeLocalPort(), 0));
    QTRY_VERIFY_WITH_TIMEOUT(link->StartedAttempts() > started, 5000);
    a.SetAnswering(false);

    // Ended on a thread of its own, so that the wait below is the test's:
    // far shorter than the minute a blocking stop would take.
    std::atomic<bool> ended{false};
    std::thread ender([&] {
        link.reset();
        ended = true;
    });
    const bool inTime = QTest::qWaitFor([&] { return ended.load(); }, 20000);
    ender.join();
    QVERIFY(inTime);
    QTRY_COMPARE_WITH_TIMEOUT(a.ConnectionCount(), 0, 5000); // its socket was closed
}

// A connect given up while the server is answering it (its time-out here is
// far shorter than a handshake) has its socket closed, attempt after attempt,
// and so has one under way when the manager stops: libudt completes a
// handshake on its own thread and ends the process when the socket was
// closed under it, so the socket is closed only once libudt is done with it.
// The next attempt waits for that close, so the server is never left with a
// pile of handshakes to answer late.
void TestUdtLinkIntf::connectsGivenUpUnderStress()
{
    UdtRoomPeer a;
    QVERIFY(a.Start());
    RecordingOwner owner;
    UdtLinkTimings hasty = FastTimings();
    hasty.connectTimeoutMs = 1;
    hasty.connectPollMs = 1;
    const int rounds = 300;
    auto link = std::make_unique<CUdtLinkIntf>(&owner, hasty);
    QVERIFY(link->AddConnect(kLoopback, a.Port(), 0));
    const bool reached = QTest::qWaitFor(
        [&] {
            if (link->ConnectedCount() > 0) { // one was quicker than its time-out: once more
                link->RemoveConnect(kLoopback, a.Port());
                link->AddConnect(kLoopback, a.Port(), 0);
            }
            return link->StartedAttempts() >= rounds;
        },
        120000);
    QVERIFY2(reached, qPrintable(QString::number(link->StartedAttempts())));
    link.reset();                   // with one under way
    QVERIFY(a.AcceptedCount() > 0); // the server did answer
    // The server still takes a link that is kept.
    CUdtLinkIntf kept(&owner, FastTimings());
    QVERIFY(kept.AddConnect(kLoopback, a.Port(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(kept.ConnectedCount(), 1, 5000);
}

// A server port that never answers: each connect is given up and another
// started, without end, on the shipped timings (libudt's own connect deadline
// is fixed). libudt keeps a connect that outlived its deadline listed on the
// port after a close, and reads the socket after freeing it; in the sanitizer
// build freed memory reads as zeros, so that would fault here.
void TestUdtLinkIntf::silentServerIsRetriedWithoutEnd()
{
    SilentUdtServer silent;
    QVERIFY(silent.IsOpen());
    RecordingOwner owner;
    CUdtLinkIntf link(&owner);
    QVERIFY(link.AddConnect(kLoopback, silent.Port(), 0));
    // Enough attempts that the first ones were closed and freed by libudt
    // well before the last started.
    QTRY_VERIFY_WITH_TIMEOUT(silent.Attempts() >= 7, 90000);
    QCOMPARE(owner.UpCount(), 0);
    QCOMPARE(link.ConnectedCount(), 0);
    QCOMPARE(link.PendingCount(), 1);
}

void TestUdtLinkIntf::lastUserStopsUdtThreads()
{
    // UDT's collector and queue threads must be gone once the last user is:
    // left running, they walk the library's globals as those go down at exit.
    const int before = ProcessThreadCount();
    {
        RecordingOwner owner;
        CUdtLinkIntf link(&owner, FastTimings());
        QVERIFY(link.AddConnect(kLoopback, CUdtLinkIntf::GetFreeLocalPort(), 0));
        // The connect thread and, once the socket is bound, its two queue threads.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessThreadCount() >= before + 3, 5000);
    }
    QCOMPARE(ProcessThreadCount(), before);
}

QTEST_GUILESS_MAIN(TestUdtLinkIntf)
#include "tst_cudtlinkintf.moc"
