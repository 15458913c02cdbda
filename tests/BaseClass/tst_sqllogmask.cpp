#include "sqllogmask.h"

#include <QtTest>

class TestSqlLogMask : public QObject
{
    Q_OBJECT

private slots:
    void literalsMasked_data();
    void literalsMasked();
};

void TestSqlLogMask::literalsMasked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no literal") << "SELECT * FROM t WHERE id = ?"
                                << "SELECT * FROM t WHERE id = ?";
    QTest::newRow("single quoted") << "values(2, 'Secret');"
                                   << "values(2, '…');";
    QTest::newRow("two literals") << "values('a', 'b')"
                                  << "values('…', '…')";
    QTest::newRow("doubled quote inside") << "values('it''s Secret')"
                                          << "values('…')";
    QTest::newRow("double quoted") << "near \"Secret\": syntax error"
                                   << "near '…': syntax error";
    QTest::newRow("driver quoting a token") << "unrecognized token: \"'Secret\""
                                            << "unrecognized token: '…'";
    QTest::newRow("unterminated single") << "values(1, 'Secret"
                                         << "values(1, '…'";
    QTest::newRow("unterminated double") << "near \"Secret"
                                         << "near '…'";
    QTest::newRow("long literal") << "x '" + QString(100000, QLatin1Char('s')) + "' y"
                                  << "x '…' y";
}

void TestSqlLogMask::literalsMasked()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString masked = MaskSqlLiterals(text);
    QCOMPARE(masked, expected);
    QVERIFY(!masked.contains(QLatin1String("Secret")));
}

QTEST_GUILESS_MAIN(TestSqlLogMask)
#include "tst_sqllogmask.moc"
