// The ZqNotify program as ZqClient starts it: refused command lines end at
// once with exit code 0 and say nothing; a good one shows the notice, which
// slides out and ends the program by itself.
#include <QProcess>
#include <QtTest>

class TestZqNotifyProgram : public QObject
{
    Q_OBJECT

    static void Start(QProcess &p, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZQNOTIFY_BINARY), args);
        QVERIFY(p.waitForStarted());
    }

private slots:
    void refusedCommandLinesEndAtOnce_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one") << QStringList{QStringLiteral("演示用户")};
        QTest::newRow("three") << QStringList{QStringLiteral("演示用户"), QStringLiteral("群7(7)"),
                                              QStringLiteral("extra")};
        QTest::newRow("blank name") << QStringList{QStringLiteral("   "), QStringLiteral("群7(7)")};
        QTest::newRow("blank group") << QStringList{QStringLiteral("演示用户"), QStringLiteral("\t")};
        QTest::newRow("both empty") << QStringList{QString(), QString()};
    }

    void refusedCommandLinesEndAtOnce()
    {
        QFETCH(QStringList, args);
        QProcess p;
        Start(p, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Nothing is reported for a refused command line.
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    // The whole life of the notice, as long as it really is (about 10.5 s):
    // slide in, stay, slide out, end with 0.
    void noticeEndsByItself()
    {
        QProcess p;
        Start(p, {QStringLiteral(" 演示用户 "), QStringLiteral("<b>群7</b>(7)")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestZqNotifyProgram)
#include "tst_zqnotifyprogram.moc"
