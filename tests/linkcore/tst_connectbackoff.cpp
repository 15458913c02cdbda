/*
 * Checks the sequence of waiting times ConnectBackoff gives between attempts. NextDelayMs() shows
 * the coming delay and Take() hands it out and moves on, so the tests compare the two before each
 * step.
 */
#include "connectbackoff.h"

#include <QtTest>

#include <climits>

class TestConnectBackoff : public QObject
{
    Q_OBJECT

private slots:
    void delaysDoubleUpToTheCeiling_data();
    void delaysDoubleUpToTheCeiling();
    void resetAndNewDelaysStartOver();
};

void TestConnectBackoff::delaysDoubleUpToTheCeiling_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("max");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("1 s to 60 s") << 1000 << 60000
                                 << QList<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    // 200 doubles to 400, which is cut to 250.
    QTest::newRow("ceiling not a power of two") << 100 << 250 << QList<int>{100, 200, 250, 250};
    // The ceiling does not apply to the first delay, only to those after it.
    QTest::newRow("first above ceiling") << 500 << 300 << QList<int>{500, 300, 300};
    // Doubling 1073741824 would overflow an int; the result must be INT_MAX.
    QTest::newRow("ceiling near int max")
        << INT_MAX / 2 + 1 << INT_MAX << QList<int>{INT_MAX / 2 + 1, INT_MAX, INT_MAX};
}

void TestConnectBackoff::delaysDoubleUpToTheCeiling()
{
    QFETCH(int, first);
    QFETCH(int, max);
    QFETCH(QList<int>, expected);

    ConnectBackoff backoff(first, max);
    QList<int> got;
    for (int i = 0; i < expected.size(); ++i) {
        const int announced = backoff.NextDelayMs();
        got.append(backoff.Take());
        QCOMPARE(got.last(), announced);
    }
    QCOMPARE(got, expected);
}

void TestConnectBackoff::resetAndNewDelaysStartOver()
{
    ConnectBackoff backoff(1000, 60000);
    backoff.Take();
    backoff.Take();
    // The two calls above used up 1000 and 2000.
    QCOMPARE(backoff.NextDelayMs(), 4000);
    backoff.Reset();
    QCOMPARE(backoff.Take(), 1000);

    backoff.SetDelays(50, 120);
    // SetDelays() starts over by itself, without Reset().
    QCOMPARE(backoff.NextDelayMs(), 50);
    QCOMPARE(backoff.Take(), 50);
    QCOMPARE(backoff.Take(), 100);
    QCOMPARE(backoff.Take(), 120);
    backoff.Reset();
    QCOMPARE(backoff.Take(), 50);
}

QTEST_GUILESS_MAIN(TestConnectBackoff)
#include "tst_connectbackoff.moc"
