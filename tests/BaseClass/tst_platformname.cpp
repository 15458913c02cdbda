#include "platformname.h"

#include <QtTest>

class TestPlatformName : public QObject
{
    Q_OBJECT
private slots:
    void programFileName_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("native");
        QTest::newRow("updater") << "ZqUpdate.exe"
                                 << "ZqUpdate";
        QTest::newRow("upper-case suffix") << "ZqBrimle.EXE"
                                           << "ZqBrimle";
        QTest::newRow("no suffix") << "Sievo"
                                   << "Sievo";
        QTest::newRow("exe inside the name") << "a.exe.bak"
                                             << "a.exe.bak";
        QTest::newRow("only the suffix") << ".exe"
                                         << ".exe";
        QTest::newRow("empty") << ""
                               << "";
    }
    void programFileName()
    {
        QFETCH(QString, windows);
        QFETCH(QString, native);
        QCOMPARE(PlatformName::ProgramFileName(windows), native);
    }
    void programPath()
    {
        QCOMPARE(PlatformName::ProgramPath("/opt/zq", "ZqUpdate.exe"), QString("/opt/zq/ZqUpdate"));
    }
};

QTEST_GUILESS_MAIN(TestPlatformName)
#include "tst_platformname.moc"
