// One framed TCP connection against the loopback peer: frame limits on the
// wire, frames split, joined and oversize, refused ports, held connections,
// a peer that closes, and a socket descriptor above 1023.
#include "clienthander.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "loopbackpeer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>

namespace {
struct Events
{
    std::mutex lock;
    QList<quint32> list;
    static void Callback(void *user, void *, const quint32 &event)
    {
        auto *self = static_cast<Events *>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        self->list.append(event);
    }
    /** @brief The events seen so far (they stay recorded). */
    QList<quint32> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        return list;
    }
};

QByteArray Pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + 5) & 0xFF);
    return b;
}

WexlinTiming Fast()
{
    WexlinTiming t;
    t.connectTimeoutMs = 2000;
    return t;
}

// Polls the handle from the test thread (the callers' thread) until a frame comes.
QByteArray NextFrame(CClientHander &client, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        quint32 length = 0;
        if (const void *p = client.GetPackFromServer(length))
            return QByteArray(static_cast<const char *>(p), int(length));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return QByteArray("<none>");
}
} // namespace

class TestClientHander : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CapturedLog::Install();
        CapturedLog::Clear();
    }
    void cleanup() { CapturedLog::Uninstall(); }

    // Either the worker or the caller's own thread receives: the frames are the same.
    void framesBothWays_data()
    {
        QTest::addColumn<bool>("callerReceives");
        QTest::newRow("the worker receives") << false;
        QTest::newRow("the caller receives") << true;
    }
    void framesBothWays()
    {
        QFETCH(bool, callerReceives);
        LoopbackPeer peer;
        QVERIFY(peer.Listen());
        CClientHander client(131072, 512000, Fast());
        client.SetCallerReceives(callerReceives);
        Events events;
        client.RegisterMsgFilter(&events, &Events::Callback);
        QCOMPARE(client.SendBufferFree(), 0u); // no connection yet
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0);
        QCOMPARE(events.Take(), QList<quint32>{256});
        QCOMPARE(client.SendBufferFree(), 131071u);        // one byte always stays free
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0); // already open: no new connection
        QTRY_COMPARE(peer.ConnectionCount(), 1);

        // The largest payload goes out as a 65,534-byte frame.
        const QByteArray big = Pattern(65530);
        QCOMPARE(client.SendPackToServer(big.constData(), quint32(big.size())), 0);
        QTRY_COMPARE(peer.Frames().size(), 1);
        QCOMPARE(peer.Frames().first(), big);
        QCOMPARE(peer.RawReceived().size(), 65534);

        peer.SendFrame("one");
        QCOMPARE(NextFrame(client), QByteArray("one"));
        peer.SendFrameSplit(Pattern(3000), 2); // the length itself arrives in two parts
        QCOMPARE(NextFrame(client), Pattern(3000));
        peer.SendFrames({"a", "bb", "ccc"});
        QCOMPARE(NextFrame(client), QByteArray("a"));
        QCOMPARE(NextFrame(client), QByteArray("bb"));
        QCOMPARE(NextFrame(client), QByteArray("ccc"));
        // Enough frames to wrap the 512,000-byte receive ring several times.
        for (int i = 0; i < 40; ++i) {
            const QByteArray p = Pattern(60000 + i);
            peer.SendFrame(p);
            QCOMPARE(NextFrame(client), p);
        }
    }

    void oversizePayloadClosesTheConnection()
    {
        LoopbackPeer peer;
        QVERIFY(peer.Listen());
        CClientHander client(131072, 65536, Fast());
        Events events;
        client.RegisterMsgFilter(&events, &Events::Callback);
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0);
        const QByteArray over = Pattern(65531);
        QCOMPARE(client.SendPackToServer(over.constData(), quint32(over.size())), -1);
        QVERIFY(CapturedLog::Text().contains("send_buf stop_p, close connection"));
        quint32 length = 0;
        QVERIFY(client.GetPackFromServer(length) == nullptr);
        QCOMPARE(events.Take(), QList<quint32>({256, 257}));
        QCOMPARE(client.SendPackToServer("x", 1), -1); // no connection any more
        QTRY_COMPARE(peer.ClientCount(), 0);
        QVERIFY(peer.Frames().isEmpty());
    }

    // Either bound alone ends the attempts on a refused port: without it they
    // would go on for hours, and the test's watchdog would end the run.
    void refusedPort_data()
    {
        QTest::addColumn<int>("windowMs");
        QTest::addColumn<int>("maxRetries");
        QTest::newRow("the window ends them") << 300 << 10000000;
        QTest::newRow("the retry count ends them") << 3600000 << 16;
    }
    void refusedPort()
    {
        QFETCH(int, windowMs);
        QFETCH(int, maxRetries);
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close(); // nothing listens there now

        WexlinTiming timing = Fast();
        timing.connectRetryWindowMs = windowMs;
        timing.connectRetryMs = 1;
        timing.connectMaxRetries = maxRetries;
        CClientHander client(32768, 65536, timing);
        Events events;
        client.RegisterMsgFilter(&events, &Events::Callback);
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, port, 0), -1);
        QVERIFY(events.Take().isEmpty());
        const char *bad = "not an address";
        QCOMPARE(client.ConnectTo(bad, port, 0), -1);
    }

    void heldConnectionDeliversNothing()
    {
        LoopbackPeer peer;
        QVERIFY(peer.Listen());
        CClientHander client(32768, 65536, Fast());
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 7), 0);
        QTRY_COMPARE(peer.ClientCount(), 1);
        peer.SendFrame("held");
        QCOMPARE(client.SendPackToServer("out", 3), 0); // written, never sent
        QCOMPARE(NextFrame(client, 300), QByteArray("<none>"));
        QVERIFY(peer.RawReceived().isEmpty());
    }

    void peerCloseReportsEvent257()
    {
        LoopbackPeer peer;
        QVERIFY(peer.Listen());
        CClientHander client(32768, 65536, Fast());
        Events events;
        client.RegisterMsgFilter(&events, &Events::Callback);
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0);
        QTRY_COMPARE(peer.ClientCount(), 1);
        peer.CloseClients();
        QTRY_VERIFY(CapturedLog::Text().contains("connection is closed by the other end, close it"));
        // The network thread logs the close before it marks the connection broken, and the break is
        // reported by the caller's next read after that: so the caller reads until it is.
        // Generous: under ThreadSanitizer on a loaded machine the report can take seconds.
        quint32 length = 0;
        QTRY_VERIFY_WITH_TIMEOUT(client.GetPackFromServer(length) == nullptr && events.Take().contains(257u),
                                 30000);
        QCOMPARE(events.Take(), QList<quint32>({256, 257}));
        QCOMPARE(client.Shutdown(), -1);
    }

    void badLengthFromThePeer_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("callerReceives");
        QTest::newRow("short") << 2u << false;
        QTest::newRow("oversize") << 0x00100000u << false;
        QTest::newRow("short, the caller receives") << 2u << true;
        QTest::newRow("oversize, the caller receives") << 0x00100000u << true;
    }
    void badLengthFromThePeer()
    {
        QFETCH(quint32, length);
        QFETCH(bool, callerReceives);
        LoopbackPeer peer;
        QVERIFY(peer.Listen());
        CClientHander client(32768, 65536, Fast());
        client.SetCallerReceives(callerReceives);
        Events events;
        client.RegisterMsgFilter(&events, &Events::Callback);
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0);
        QTRY_COMPARE(peer.ClientCount(), 1);
        peer.SendLength(length, "tail");
        QTRY_VERIFY((NextFrame(client, 10), events.Take().contains(257u)));
        QVERIFY(CapturedLog::Text().contains("bad frame length"));
        QTRY_COMPARE(peer.ClientCount(), 0);
    }

    // A caller that receives finds the bytes in the socket, not taken by the
    // worker (whose hand-over it avoids), gets every frame sent before the
    // peer closed, and only then the close.
    void callerReceivesUpToTheClose()
    {
        LoopbackPeer peer;
        QVERIFY(peer.Listen());
        CClientHander client(32768, 65536, Fast());
        client.SetCallerReceives(true);
        Events events;
        client.RegisterMsgFilter(&events, &Events::Callback);
        const char *ip = "127.0.0.1";
        QVERIFY(!client.WaitReadable(1)); // no connection
        QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0);
        QTRY_COMPARE(peer.ClientCount(), 1);
        QVERIFY(!client.WaitReadable(20)); // nothing sent yet

        peer.SendFrames({"first", "second"});
        peer.CloseClientsAfterWrites();
        QTRY_COMPARE(peer.ClientCount(), 0);
        QTest::qWait(100); // time in which a worker that receives would have taken the bytes
        QVERIFY(client.WaitReadable(5000));
        double sent = 0, received = 0;
        client.GetDataLength(sent, received);
        QCOMPARE(received, 0.0);

        QCOMPARE(NextFrame(client), QByteArray("first"));
        QCOMPARE(NextFrame(client), QByteArray("second"));
        QCOMPARE(events.Take(), QList<quint32>{256});
        quint32 length = 0;
        QTRY_VERIFY(client.GetPackFromServer(length) == nullptr && events.Take().contains(257u));
        QCOMPARE(events.Take(), QList<quint32>({256, 257}));
        QVERIFY(CapturedLog::Text().contains("connection is closed by the other end, close it"));
    }

    void descriptorAbove1023()
    {
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlim_t wanted = 2048;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
            QSKIP("the hard descriptor limit is below 2048");
        const rlimit saved = limit;
        limit.rlim_cur = qMax<rlim_t>(limit.rlim_cur, wanted);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        QList<int> fillers;
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            fillers << fd;
            if (fd >= 1100)
                break;
        }
        {
            LoopbackPeer peer;
            QVERIFY(peer.Listen());
            CClientHander client(32768, 65536, Fast());
            const char *ip = "127.0.0.1";
            QCOMPARE(client.ConnectTo(ip, peer.Port(), 0), 0);
            QCOMPARE(client.SendPackToServer("high", 4), 0);
            QTRY_COMPARE(peer.Frames(), QList<QByteArray>{"high"});
            peer.SendFrame("back");
            QCOMPARE(NextFrame(client), QByteArray("back"));
        }
        for (int fd : fillers)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved);
    }
};

QTEST_GUILESS_MAIN(TestClientHander)
#include "tst_clienthander.moc"
