#include "ftpclient.h"
#include "ftppeerprocess.h"
#include "scriptedftppeer.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;

QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(quint32(size) + 7);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

/** @brief Everything one client reported, in order. */
struct Reports
{
    explicit Reports(FtpClient &client)
        : finished(&client, &FtpClient::commandFinished), progress(&client, &FtpClient::dataTransferProgress),
          done(&client, &FtpClient::done)
    {
    }
    bool WaitDone() { return done.count() > 0 || done.wait(kWaitMs); }
    /** @brief The error flags of the reported commands, by id. */
    QMap<int, bool> Results() const
    {
        QMap<int, bool> results;
        for (const QList<QVariant> &args : finished)
            results.insert(args.at(0).toInt(), args.at(1).toBool());
        return results;
    }
    QSignalSpy finished;
    QSignalSpy progress;
    QSignalSpy done;
};

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filesArriveIdentical_data();
    void filesArriveIdentical();
    void commandsGoInOrder_data();
    void commandsGoInOrder();
    void failedCommandDropsTheQueue();
    void textsWithLineBreaksAreNotSent_data();
    void textsWithLineBreaksAreNotSent();
    void sessionGoesOnAfterAnAbandonedTransfer();
    void preliminaryRepliesDoNotExtendTheDeadline_data();
    void preliminaryRepliesDoNotExtendTheDeadline();

private:
    QTemporaryDir m_root;
    std::unique_ptr<FtpPeerProcess> m_server;
    QMap<QString, QByteArray> m_files;
};

void TestFtpClient::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_files.insert(QStringLiteral("empty.bin"), QByteArray());
    m_files.insert(QStringLiteral("one.bin"), QByteArray(1, '\xA5'));
    m_files.insert(QStringLiteral("big/mebi.bin"), RandomBytes(1 << 20));
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        QVERIFY(FtpPeerProcess::PutFile(m_root.path(), "update/resource/" + it.key(), it.value()));
    m_server = std::make_unique<FtpPeerProcess>(m_root.path());
    QVERIFY2(m_server->Start(), qPrintable(m_server->Output()));
}

void TestFtpClient::cleanupTestCase()
{
    m_server.reset();
}

void TestFtpClient::filesArriveIdentical_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("0 B") << "empty.bin";
    QTest::newRow("1 B") << "one.bin";
    QTest::newRow("1 MiB") << "big/mebi.bin";
}

void TestFtpClient::filesArriveIdentical()
{
    QFETCH(QString, name);
    const QByteArray expected = m_files.value(name);
    FtpClient client;
    Reports reports(client);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    client.ConnectToHost(QStringLiteral("127.0.0.1"), m_server->Port());
    client.Login(QStringLiteral("anonymous"), QString());
    client.Cd(QStringLiteral("/update/resource/"));
    const int get = client.Get(name.toLatin1(), &sink);
    QVERIFY(reports.WaitDone());

    QCOMPARE(reports.done.takeFirst().at(0).toBool(), false);
    QCOMPARE(reports.finished.count(), 4);
    QVERIFY(!reports.Results().values().contains(true));
    QCOMPARE(sink.data(), expected);

    // Progress rises, stays below the total until the last report, which has done == total and
    // comes only once.
    QVERIFY(!reports.progress.isEmpty());
    qint64 last = -1;
    for (int i = 0; i < reports.progress.count(); ++i) {
        const qint64 done = reports.progress.at(i).at(0).toLongLong();
        const qint64 total = reports.progress.at(i).at(1).toLongLong();
        QCOMPARE(total, qint64(expected.size()));
        QVERIFY(done > last);
        last = done;
        QCOMPARE(done == total, i == reports.progress.count() - 1);
    }
    if (expected.size() > 256 * 1024)
        QVERIFY2(reports.progress.count() > 2, "a large file reports before its end");
    QCOMPARE(reports.finished.last().at(0).toInt(), get);
    QCOMPARE(m_server->Retrs().last(), "/update/resource/" + name);
}

void TestFtpClient::commandsGoInOrder_data()
{
    QTest::addColumn<bool>("epsv");
    QTest::addColumn<QByteArray>("pasvAddress");
    QTest::addColumn<QList<QByteArray>>("passive");
    QTest::newRow("EPSV") << true << QByteArray() << QList<QByteArray>{"EPSV"};
    QTest::newRow("PASV after a refused EPSV") << false << QByteArray() << QList<QByteArray>{"EPSV", "PASV"};
    // The answer names another host; data must still come from the server the client talks to.
    QTest::newRow("PASV naming 127.0.0.2")
        << false << QByteArray("127,0,0,2") << QList<QByteArray>{"EPSV", "PASV"};
}

void TestFtpClient::commandsGoInOrder()
{
    QFETCH(bool, epsv);
    QFETCH(QByteArray, pasvAddress);
    QFETCH(QList<QByteArray>, passive);
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    peer.SetEpsvSupported(epsv);
    peer.SetPasvAddress(pasvAddress);
    peer.SetFile("a/b.swf", "flash bytes");

    FtpClient client;
    Reports reports(client);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    client.ConnectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    client.Login(QStringLiteral("anonymous"), QString());
    client.Cd(QStringLiteral("/update/resource/"));
    client.Get("a/b.swf", &sink);
    client.Close();
    QVERIFY(reports.WaitDone());
    QCOMPARE(reports.done.first().at(0).toBool(), false);
    QCOMPARE(sink.data(), QByteArray("flash bytes"));

    QList<QByteArray> expected{"USER anonymous", "PASS ", "CWD /update/resource/", "TYPE I", "SIZE a/b.swf"};
    expected += passive;
    expected << "RETR a/b.swf"
             << "QUIT";
    QCOMPARE(peer.Commands(), expected);
}

void TestFtpClient::failedCommandDropsTheQueue()
{
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    peer.SetReply("PASS", "530 Login incorrect.\r\n");
    peer.SetFile("x", "x");
    FtpClient client;
    Reports reports(client);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    const int connectId = client.ConnectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    const int loginId = client.Login(QStringLiteral("anonymous"), QString());
    client.Cd(QStringLiteral("/update/resource/"));
    client.Get("x", &sink);
    QVERIFY(reports.WaitDone());

    QCOMPARE(reports.done.first().at(0).toBool(), true);
    const QMap<int, bool> expected{{connectId, false}, {loginId, true}};
    QCOMPARE(reports.Results(), expected);
    QVERIFY(client.ErrorString().contains(QStringLiteral("530")));
    QCOMPARE(peer.Verbs(), (QList<QByteArray>{"USER", "PASS"}));
}

void TestFtpClient::textsWithLineBreaksAreNotSent_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder with CR LF") << 0 << QStringLiteral("a\r\nDELE y");
    QTest::newRow("file name with LF") << 1 << QStringLiteral("x\nDELE y");
    QTest::newRow("file name with NUL") << 1 << QString::fromLatin1("x\0DELE y", 8);
    QTest::newRow("user with CR") << 2 << QStringLiteral("anonymous\rDELE y");
}

void TestFtpClient::textsWithLineBreaksAreNotSent()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    FtpClient client;
    Reports reports(client);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    client.ConnectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    int refused = 0;
    if (which == 2) {
        refused = client.Login(text, QString());
    } else {
        client.Login(QStringLiteral("anonymous"), QString());
        refused = which == 0 ? client.Cd(text) : client.Get(FtpClient::LowBytes(text), &sink);
    }
    QVERIFY(reports.WaitDone());
    QCOMPARE(reports.Results().value(refused, false), true);
    // The last command of the session is the one before the refused text; nothing of it went out.
    const QList<QByteArray> commands = peer.Commands();
    for (const QByteArray &line : commands)
        QVERIFY2(!line.contains("DELE"), line.constData());
    QCOMPARE(commands.size(), which == 2 ? 0 : 2);
}

void TestFtpClient::sessionGoesOnAfterAnAbandonedTransfer()
{
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    peer.SetFile("first", QByteArray(3000, 'a'));
    peer.SetFile("second", QByteArray(5000, 'b'));
    peer.SetDataMode(ScriptedFtpPeer::DataMode::Excess);
    FtpClient client;
    Reports reports(client);
    client.ConnectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    client.Login(QStringLiteral("anonymous"), QString());
    QBuffer first;
    QVERIFY(first.open(QIODevice::WriteOnly));
    const int firstId = client.Get("first", &first);
    QVERIFY(reports.WaitDone());
    QCOMPARE(reports.Results().value(firstId), true);
    QVERIFY(first.data().size() <= 3000);

    // The abandoned transfer's final reply comes late; the next fetch must not take it for its own.
    peer.SetDataMode(ScriptedFtpPeer::DataMode::Normal);
    reports.done.clear();
    QBuffer second;
    QVERIFY(second.open(QIODevice::WriteOnly));
    const int secondId = client.Get("second", &second);
    QVERIFY(reports.WaitDone());
    QCOMPARE(reports.Results().value(secondId, true), false);
    QCOMPARE(second.data(), QByteArray(5000, 'b'));
    QCOMPARE(peer.Connections(), 1);
}

void TestFtpClient::preliminaryRepliesDoNotExtendTheDeadline_data()
{
    QTest::addColumn<QByteArray>("verb"); // empty: the greeting
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("greeting") << QByteArray() << QByteArray("120 Service ready in a moment.\r\n");
    QTest::newRow("final reply to RETR") << QByteArray("RETR") << QByteArray("150 Still sending.\r\n");
}

void TestFtpClient::preliminaryRepliesDoNotExtendTheDeadline()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, line);
    // The server promises its answer four times within each deadline, for ever.
    constexpr int kDeadlineMs = 400;
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    peer.SetFile("x", QByteArray(100, 'x'));
    peer.SetStalling(verb, line, kDeadlineMs / 4);
    FtpClient client;
    client.SetTimeouts(kDeadlineMs, kDeadlineMs);
    Reports reports(client);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    const int connectId = client.ConnectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    client.Login(QStringLiteral("anonymous"), QString());
    const int getId = client.Get("x", &sink);
    QVERIFY(reports.WaitDone());

    QCOMPARE(reports.done.first().at(0).toBool(), true);
    QCOMPARE(reports.Results().value(verb.isEmpty() ? connectId : getId, false), true);
    QCOMPARE(client.ErrorString(), QStringLiteral("The server did not answer in time"));
    QVERIFY(peer.StallLinesSent() >= 2);
}

QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
