#include "monotick.h"

#include <QtTest>

class TestMonoTick : public QObject
{
    Q_OBJECT
private slots:
    void elapsedAcrossWrap_data()
    {
        QTest::addColumn<quint32>("since");
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("elapsed");
        QTest::newRow("plain") << 1000u << 1500u << 500u;
        QTest::newRow("wrap") << 0xFFFFFF00u << 0x00000100u << 0x200u;
        QTest::newRow("same") << 42u << 42u << 0u;
    }
    void elapsedAcrossWrap()
    {
        QFETCH(quint32, since);
        QFETCH(quint32, now);
        QFETCH(quint32, elapsed);
        QCOMPARE(MonoTick::Elapsed(since, now), elapsed);
    }
    void realClockAdvances()
    {
        const quint32 start = MonoTick::Now();
        QTest::qWait(20);
        const quint32 age = MonoTick::ElapsedSince(start);
        QVERIFY(age >= 15);
        QVERIFY(age < 5000);
    }
    void testSourceReplacesClock()
    {
        quint32 fake = 0xFFFFFFF0u;
        MonoTick::SetSourceForTest([&fake] { return fake; });
        const quint32 start = MonoTick::Now();
        fake += 0x20;
        QCOMPARE(MonoTick::ElapsedSince(start), 0x20u);
        MonoTick::SetSourceForTest({});
        QVERIFY(MonoTick::Now() != fake);
    }
};

QTEST_GUILESS_MAIN(TestMonoTick)
#include "tst_monotick.moc"
