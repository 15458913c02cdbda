// The test sender against a listener on loopback: the frame is taken apart
// byte by byte from its table (u32 length 1048, text at byte 24, zeros).
#include "yembo.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWaitMs = 5000;

} // namespace

// SendBuff() is given no address or port; they reach it through loginMsg.ini in the current
// directory, which init() moves to m_dir for each row.
class TestYembo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_oldCurrent;
    QTcpServer m_server;

    // An invalid QVariant leaves its key out of the file. The QSettings object writes the file
    // when it goes out of scope, so the settings are on disk before SendBuff() runs.
    void WriteSettings(const QVariant &port, const QVariant &region)
    {
        QSettings s(m_dir.filePath("loginMsg.ini"), QSettings::IniFormat);
        if (port.isValid())
            s.setValue("AUTHTCPSEVER/PORT", port);
        if (region.isValid())
            s.setValue("AUTHTCPSEVER/REGION", region);
    }

    // Everything one accepted client sent until it closed.
    QByteArray Receive()
    {
        // The client may already be queued, since SendBuff() has returned by now. With no client
        // the result is empty and the caller's size check fails.
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(kWaitMs))
            return QByteArray();
        QTcpSocket *client = m_server.nextPendingConnection();
        QByteArray all;
        // Ends when the client closes, or after kWaitMs without new data; the limit is for each
        // wait, not for the whole frame.
        while (client->state() == QAbstractSocket::ConnectedState && client->waitForReadyRead(kWaitMs))
            all += client->readAll();
        // Data that came together with the close is still buffered though the state is no longer
        // connected.
        all += client->readAll();
        delete client;
        return all;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // m_dir is shared by all rows, and the row without settings needs the file to be absent.
        QFile::remove(m_dir.filePath("loginMsg.ini"));
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // No port is given, so the system picks a free one; the tests pass on serverPort().
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }
    void cleanup()
    {
        m_server.close();
        QDir::setCurrent(m_oldCurrent);
    }

    void frameCarriesTheText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("region");
        QTest::newRow("abc, dotted address") << QByteArray("abc") << QStringLiteral("127.0.0.1");
        QTest::newRow("empty text") << QByteArray() << QStringLiteral("127.0.0.1");
        // The longest text ends at 24 + 1023 = 1047, which leaves one zero byte in the frame.
        QTest::newRow("longest text") << QByteArray(1023, 'L') << QStringLiteral("127.0.0.1");
        QTest::newRow("host name") << QByteArray("by name") << QStringLiteral("localhost");
    }

    void frameCarriesTheText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, region);
        WriteSettings(m_server.serverPort(), region);
        // The result is 0 for refused texts too, so only the received frame proves the sending.
        // The checks below leave no room for the 77 in it: all bytes besides length and text must
        // be zero.
        QCOMPARE(SendBuff(text.constData(), 77), 0);
        const QByteArray got = Receive();
        QCOMPARE(got.size(), 1048);
        // Bytes 0..3: the total length, little-endian.
        QCOMPARE(quint8(got[0]) | quint8(got[1]) << 8 | quint8(got[2]) << 16 | quint8(got[3]) << 24, 1048);
        QCOMPARE(got.mid(4, 20), QByteArray(20, '\0'));
        QCOMPARE(got.mid(24, text.size()), text);
        QCOMPARE(got.mid(24 + text.size()), QByteArray(1048 - 24 - text.size(), '\0'));
    }

    void nothingSent_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("withSettings");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("log");
        QTest::newRow("text of 1024 bytes") << QByteArray(1024, 'x') << true << QStringLiteral("127.0.0.1")
                                            << QStringLiteral("longer than 1023");
        QTest::newRow("no settings: port 0")
            << QByteArray("abc") << false << QString() << QStringLiteral("cannot connect to 127.0.0.1:0");
        QTest::newRow("unknown host") << QByteArray("abc") << true << QStringLiteral("no-such-host.invalid")
                                      << QStringLiteral("cannot resolve");
    }

    void nothingSent()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, withSettings);
        QFETCH(QString, region);
        QFETCH(QString, log);
        if (withSettings)
            WriteSettings(m_server.serverPort(), region);
        // Must be set before the call; the row fails if the warning does not come. Escaping keeps
        // the dots of an address literal.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QCOMPARE(SendBuff(text.constData(), 0), 0);
        QVERIFY(!m_server.waitForNewConnection(200));
    }

    void nullTextRefused()
    {
        WriteSettings(m_server.serverPort(), "127.0.0.1");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no text"));
        QCOMPARE(SendBuff(nullptr, 0), 0);
        QVERIFY(!m_server.waitForNewConnection(200));
    }

    void messageBoxBecomesALogLine()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Yembo message \\[标题\\] \\(type 64\\): 内容"));
        QCOMPARE(YemboFunc(nullptr, "内容", "标题", 64), 1);
    }
};

QTEST_GUILESS_MAIN(TestYembo)
#include "tst_yembo.moc"
