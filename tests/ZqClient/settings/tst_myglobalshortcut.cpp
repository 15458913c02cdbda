// The mapping of Qt's keyboard modifiers to the stored hot-key modifier bits.

#include "settings/myglobalshortcut.h"

#include <QtTest>

class TestMyGlobalShortCut : public QObject
{
    Q_OBJECT

private slots:
    void toWinModifiers_data()
    {
        QTest::addColumn<int>("qtModifiers");
        QTest::addColumn<uint>("bits");
        QTest::newRow("none") << 0 << 0u;
        QTest::newRow("Control + Shift") << 0x06000000 << 6u;
        QTest::newRow("all four") << 0x1E000000 << 15u;
        QTest::newRow("Alt") << 0x08000000 << 1u;
        QTest::newRow("Meta") << 0x10000000 << 8u;
        QTest::newRow("keypad alone") << 0x20000000 << 0u;
        QTest::newRow("group switch with Control") << (0x40000000 | 0x04000000) << 2u;
    }
    void toWinModifiers()
    {
        QFETCH(int, qtModifiers);
        QFETCH(uint, bits);
        QCOMPARE(MyGlobalShortCut::ToWinModifiers(qtModifiers), quint32(bits));
    }
};

QTEST_GUILESS_MAIN(TestMyGlobalShortCut)
#include "tst_myglobalshortcut.moc"
