// Mervix and Nolvex as the room client starts them: the account id as the
// only argument, trimmed; without it they end at once.
#include "lotterydbfixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestLotteryPrograms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    void Start(QProcess &p, const QString &binary, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true;qt.*.debug=false"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(binary, args);
        QVERIFY(p.waitForStarted());
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void withoutArgument_endsAtOnce_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::newRow("Mervix") << QStringLiteral(MERVIX_BINARY);
        QTest::newRow("Nolvex") << QStringLiteral(NOLVEX_BINARY);
    }
    void withoutArgument_endsAtOnce()
    {
        QFETCH(QString, binary);
        QProcess p;
        Start(p, binary, {});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAll().contains("argurements is invalid!"));
    }

    void idWithBlanks_findsTheAccountsDatabase_data() { withoutArgument_endsAtOnce_data(); }
    void idWithBlanks_findsTheAccountsDatabase()
    {
        QFETCH(QString, binary);
        const QString folder = m_home.filePath(QStringLiteral("Documents/ZqClient Files/4711/data"));
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + QStringLiteral("/DBLottery.db"));
        QVERIFY(LotteryDbFixture::Write(
            folder + QStringLiteral("/DBLottery.db"),
            {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}}, {}));
        QProcess p;
        Start(p, binary, {QStringLiteral("  4711 ")});
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += p.readAll()).contains("lottery kinds laid out: 3"), 60000);
        QVERIFY(!output.contains("Lottery DB Open fail;"));
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestLotteryPrograms)
#include "tst_lotteryprograms.moc"
