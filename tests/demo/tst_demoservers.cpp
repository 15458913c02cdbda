// The demo servers' memory between runs: the history messages are delivered
// once a day per account, and uploads go to files in the state folder, with
// a piece that reaches past the announced size left unwritten.
#include "capturedlog.h"
#include "deliverylog.h"
#include "fileserverpeer.h"
#include "lereader.h"
#include "loopbackpeer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TestDemoServers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CapturedLog::Install();
        CapturedLog::Clear();
    }
    void cleanup() { CapturedLog::Uninstall(); }

    // A delivery is remembered for its account and day, also by a new log
    // over the same folder (the next run), and not for another day or account.
    void deliveriesAreRememberedPerAccountAndDay()
    {
        QTemporaryDir dir;
        const QDate today(2026, 5, 14);
        {
            const DeliveryLog log(dir.path(), QStringLiteral("history.txt"));
            QVERIFY(!log.Delivered(QStringLiteral("100200300"), today));
            QVERIFY(log.Record(QStringLiteral("100200300"), today));
        }
        const DeliveryLog next(dir.path(), QStringLiteral("history.txt"));
        QVERIFY(next.Delivered(QStringLiteral("100200300"), today));
        QVERIFY(!next.Delivered(QStringLiteral("100200300"), today.addDays(1)));
        QVERIFY(!next.Delivered(QStringLiteral("100200301"), today));
        QVERIFY(!next.Delivered(QStringLiteral("10020030"), today)); // a prefix is another account
    }

    // Without a state folder nothing is remembered, so every run delivers.
    void withoutAFolderNothingIsRemembered()
    {
        const DeliveryLog log(QString(), QStringLiteral("history.txt"));
        QVERIFY(log.Record(QStringLiteral("100200300"), QDate(2026, 5, 14)));
        QVERIFY(!log.Delivered(QStringLiteral("100200300"), QDate(2026, 5, 14)));
    }

    // A log file that is far too long is not read (and not trusted).
    void anOversizedLogIsIgnored()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("history.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("100200300 2026-05-14\n");
        file.write(QByteArray(2 << 20, 'x'));
        file.close();
        QVERIFY(!DeliveryLog(dir.path(), QStringLiteral("history.txt"))
                     .Delivered(QStringLiteral("100200300"), QDate(2026, 5, 14)));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("too long")));
    }

    // Upload pieces land in a file of the storage folder at their positions;
    // a piece whose position lies past the announced size is logged and not
    // written, so a lying position cannot grow the file.
    void uploadsAreWrittenToTheStorageFolder()
    {
        QTemporaryDir dir;
        const QString storage = dir.filePath(QStringLiteral("files"));
        FileServerPeer peer;
        QVERIFY(peer.SetStorageDir(storage));
        QVERIFY(peer.Listen());
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), peer.Port());
        QVERIFY(client.waitForConnected(5000));
        auto send = [&client](quint32 command, const QByteArray &body) {
            client.write(LoopbackPeer::Frame(FileServerPeer::Head(command, 1, quint32(body.size())) + body));
            client.flush();
        };
        const QByteArray first(3000, 'a'), second(2000, 'b');
        auto piece = [](const QByteArray &data, quint32 position) {
            const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Md5);
            return FileServerPeer::Body("10001", "20002", "p.bin", digest, position, quint32(data.size())) +
                   data;
        };
        send(5, FileServerPeer::Body("10001", "20002", "p.bin", "0123456789abcdef0123456789abcdef", 5000, 0));
        send(7, piece(second, 3000));
        send(7, piece(first, 0));
        send(7, piece(second, 0xFFFFF000u));
        QTRY_COMPARE(peer.PieceSizes().size(), 3);

        QVERIFY(peer.UploadPath().startsWith(storage + QLatin1Char('/')));
        QCOMPARE(QFileInfo(peer.UploadPath()).size(), 5000);
        QCOMPARE(peer.Uploaded(), first + second);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("reaches past the announced size")));
        QCOMPARE(peer.BadPieces(), 0);
    }
};

QTEST_MAIN(TestDemoServers)
#include "tst_demoservers.moc"
