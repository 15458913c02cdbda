// The server side: clients are served by id, a full server closes the extra
// client and logs once per 100 refusals, packed frames reach the client.
#include "clienthander.h"
#include "serverhander.h"

#include "capturedlog.h"
#include "lereader.h"
#include "lewriter.h"

#include <QTcpSocket>
#include <QtTest>

#include <mutex>

namespace {
// Records the server's callbacks. They may arrive on another thread than the test's, so both the
// append and the copy hold the lock.
struct ServerEvents
{
    std::mutex lock;
    QList<QPair<quint32, quint32>> list;
    // Static because the server takes a plain function and a user pointer; the pointer leads back
    // to the recorder.
    static void Callback(void *user, const quint32 &clientId, const quint32 &event)
    {
        auto *self = static_cast<ServerEvents *>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        self->list.append({clientId, event});
    }
    // Returns a copy and leaves the list as it is, so events add up: the close is found at index
    // 1, after the connect at index 0.
    QList<QPair<quint32, quint32>> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        return list;
    }
};

WexlinTiming Fast()
{
    WexlinTiming t;
    t.acceptPauseMs = 0;
    return t;
}

} // namespace

class TestServerHander : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CapturedLog::Install();
        CapturedLog::Clear();
    }
    void cleanup() { CapturedLog::Uninstall(); }

    void servesClients()
    {
        // Declared before the server, so it is destroyed after it and the log pointer stays valid.
        CBaseLog sink;
        ServerEvents events; // outlives the server, whose dispatcher reports the last closes
        CServerHander server(4, 16, 65536, 65536, Fast());
        server.SetLogPtr(&sink);
        QCOMPARE(server.RegisterMsgFilter(&events, &ServerEvents::Callback), 0);
        QCOMPARE(server.OpenSrvPort(0, 0), 0);
        // Clients connect to the port reported here, so the test depends on no fixed number.
        QVERIFY(server.LocalPort() != 0);

        CClientHander client(32768, 65536);
        const char *ip = "127.0.0.1";
        QCOMPARE(client.ConnectTo(ip, server.LocalPort(), 0), 0);
        // The accept is reported asynchronously, hence the polling. The id is unknown beforehand
        // and is taken from this first event, whose code is 256; a close reports 257.
        QTRY_COMPARE(events.Take().size(), 1);
        const quint32 id = events.Take().first().first;
        QCOMPARE(events.Take().first().second, 256u);
        QCOMPARE(QByteArray(server.GetClientInfo(id)), QByteArray("127.0.0.1"));
        QVERIFY(server.GetClientInfo(99) == nullptr);

        QCOMPARE(client.SendPackToServer("hello", 5), 0);
        QByteArray got;
        // The lambda is run again until a frame has come. The bytes are copied out at once, before
        // the server is called again.
        QTRY_VERIFY([&] {
            quint32 length = 0;
            if (void *p = server.GetPackFromClient(id, length))
                got = QByteArray(static_cast<char *>(p), int(length));
            return !got.isEmpty();
        }());
        QCOMPARE(got, QByteArray("hello"));

        // Two appends make one frame.
        QCOMPARE(server.PackDataToClient(id, "ab", 2), 0);
        // PackDataToClient just gathers; SendPackToClient closes the frame as "abcd". SendData
        // makes a frame of its own in one call.
        QCOMPARE(server.PackDataToClient(id, "cd", 2), 0);
        QCOMPARE(server.SendPackToClient(int(id)), 0);
        QCOMPARE(server.SendData(id, "ef", 2), 0);
        QStringList frames;
        // Each poll takes at most one frame, so the list lives outside the lambda and grows across
        // polls.
        QTRY_VERIFY([&] {
            quint32 length = 0;
            if (void *p = client.GetPackFromServer(length))
                frames << QString::fromLatin1(static_cast<char *>(p), int(length));
            return frames.size() == 2;
        }());
        QCOMPARE(frames, QStringList({"abcd", "ef"}));
        // The source holds far fewer than 0x7FFF = 32767 bytes, so the size must be refused before
        // anything is copied.
        QCOMPARE(server.PackDataToClient(id, "x", 0x7FFF), -1);
        QVERIFY(CapturedLog::Text().contains("PackDataToClient 32767 too large.."));

        QCOMPARE(server.ShutdownClient(id), 0);
        QTRY_COMPARE(events.Take().size(), 2);
        QCOMPARE(events.Take().at(1), qMakePair(id, 257u));
        // Once the close has been reported the id is no longer served, so a second shutdown fails.
        QCOMPARE(server.ShutdownClient(id), -1);
        QCOMPARE(server.CloseSrv(), 0);
        // The queue is read under the sink's own lock, as loggers may write from other threads.
        std::lock_guard<std::mutex> lock(sink.lock);
        QCOMPARE(sink.queue.size(), size_t(2));
        QVERIFY(sink.queue.back().text.contains("CServerHander::CloseSrv"));
        QCOMPARE(sink.queue.back().level, 700);
    }

    void fullServerRefusesAndLogsOncePer100()
    {
        ServerEvents events;
        CServerHander server(1, 16, 4096, 4096, Fast());
        server.RegisterMsgFilter(&events, &ServerEvents::Callback);
        QCOMPARE(server.OpenSrvPort(0, 0), 0);
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, server.LocalPort());
        QVERIFY(first.waitForConnected(2000));
        QTRY_COMPARE(events.Take().size(), 1);

        // Refusals 1, 101 and 201 are logged, which makes the 3 lines expected below; 200 rounds
        // would give 2. Each round waits for its socket to be closed before the next one connects.
        for (int i = 0; i < 201; ++i) {
            QTcpSocket extra;
            extra.connectToHost(QHostAddress::LocalHost, server.LocalPort());
            // The connection itself succeeds even though the server is full: the refusal is a
            // close after the accept.
            QVERIFY(extra.waitForConnected(2000));
            // The server closes it: the socket sees the end.
            QTRY_VERIFY(extra.state() == QAbstractSocket::UnconnectedState || !extra.waitForReadyRead(5));
            QTRY_COMPARE(extra.state(), QAbstractSocket::UnconnectedState);
        }
        // The acceptor logs after it has closed the socket, so the last line may trail the close.
        QTRY_COMPARE(CapturedLog::Text().count("Max Connection 1 reached, cannot accept socket..."), 3);
        QCOMPARE(events.Take().size(), 1); // the extra clients never reached the callback
        QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
    }
};

QTEST_GUILESS_MAIN(TestServerHander)
#include "tst_serverhander.moc"
