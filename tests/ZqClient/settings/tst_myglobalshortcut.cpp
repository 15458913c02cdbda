// The global shortcut over the in-process hot-key registry: the mapping
// tables, registration by (virtual-key, modifier-bits) pair, conflicts, and
// which native events its filter claims.

#include "settings/myglobalshortcut.h"
#include "settings/mywineventfilter.h"

#include "inprocesshotkeyregistry.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestMyGlobalShortCut : public QObject
{
    Q_OBJECT

private slots:
    void init() { HotKeys::SetCurrent(&m_registry); }
    void cleanup()
    {
        HotKeys::SetCurrent(nullptr);
        m_registry = InProcessHotKeyRegistry();
    }

    void toWinModifiers_data();
    void toWinModifiers();
    void toNativeKey_data();
    void toNativeKey();
    void register_defaults_data();
    void register_defaults();
    void register_heldPairFailsAndStaysInTable();
    void change_oldPairNoLongerClaimed();
    void pairsWithOneOldIdStayIndependent();
    void press_unknownPairOrOtherEventsNotClaimed();
    void register_emptyOrUnreadableTextRegistersKeyZero_data();
    void register_emptyOrUnreadableTextRegistersKeyZero();
    void secondShortcut_onHeldPairLeavesTheFirstRegistered();
    void destructor_unregistersAndRemovesFilter();
    void twoShortcuts_removedInEitherOrderKeepDispatch_data();
    void twoShortcuts_removedInEitherOrderKeepDispatch();

private:
    std::unique_ptr<MyGlobalShortCut> Registered(const QString &text, bool *ok = nullptr)
    {
        auto shortcut = std::make_unique<MyGlobalShortCut>(nullptr);
        shortcut->SetShortCut(text);
        int key = 0;
        unsigned mods = 0;
        const bool registered = shortcut->RegisterShortCut(&key, &mods);
        if (ok)
            *ok = registered;
        return shortcut;
    }

    InProcessHotKeyRegistry m_registry;
};

void TestMyGlobalShortCut::toWinModifiers_data()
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

void TestMyGlobalShortCut::toWinModifiers()
{
    QFETCH(int, qtModifiers);
    QFETCH(uint, bits);
    QCOMPARE(MyGlobalShortCut::ToWinModifiers(qtModifiers), quint32(bits));
}

void TestMyGlobalShortCut::toNativeKey_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<uint>("vk");
    QTest::newRow("Space") << 0x20 << 0x20u;
    QTest::newRow("Asterisk") << 0x2a << 0x6au;
    QTest::newRow("Plus") << 0x2b << 0x6bu;
    QTest::newRow("Comma") << 0x2c << 0x6cu;
    QTest::newRow("Minus") << 0x2d << 0x6du;
    QTest::newRow("Period") << 0x2e << 0u;
    QTest::newRow("Slash") << 0x2f << 0x6fu;
    for (int digit = 0x30; digit <= 0x39; ++digit)
        QTest::addRow("digit %c", digit) << digit << uint(digit);
    for (int letter = 0x41; letter <= 0x5a; ++letter)
        QTest::addRow("letter %c", letter) << letter << uint(letter);
    QTest::newRow("Escape") << 0x01000000 << 0x1bu;
    QTest::newRow("Tab") << 0x01000001 << 0x09u;
    QTest::newRow("Backtab") << 0x01000002 << 0x09u;
    QTest::newRow("Backspace") << 0x01000003 << 0x08u;
    QTest::newRow("Return") << 0x01000004 << 0x0du;
    QTest::newRow("Enter") << 0x01000005 << 0x0du;
    QTest::newRow("Insert") << 0x01000006 << 0x2du;
    QTest::newRow("Delete") << 0x01000007 << 0x2eu;
    QTest::newRow("Pause") << 0x01000008 << 0x13u;
    QTest::newRow("Print") << 0x01000009 << 0x2au;
    QTest::newRow("Clear") << 0x0100000b << 0x0cu;
    QTest::newRow("Home") << 0x01000010 << 0x24u;
    QTest::newRow("End") << 0x01000011 << 0x23u;
    QTest::newRow("Left") << 0x01000012 << 0x25u;
    QTest::newRow("Up") << 0x01000013 << 0x26u;
    QTest::newRow("Right") << 0x01000014 << 0x27u;
    QTest::newRow("Down") << 0x01000015 << 0x28u;
    QTest::newRow("PageUp") << 0x01000016 << 0x21u;
    QTest::newRow("PageDown") << 0x01000017 << 0x22u;
    for (int f = 1; f <= 35; ++f)
        QTest::addRow("F%d", f) << (0x0100002f + f) << (f <= 24 ? uint(0x6f + f) : 0u);
    QTest::newRow("Shift itself") << 0x01000020 << 0u;
    QTest::newRow("unknown") << 0x01ffffff << 0u;
}

void TestMyGlobalShortCut::toNativeKey()
{
    QFETCH(int, qtKey);
    QFETCH(uint, vk);
    QCOMPARE(MyGlobalShortCut::ToNativeKey(qtKey), quint32(vk));
}

void TestMyGlobalShortCut::register_defaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<uint>("vk");
    QTest::newRow("Ctrl+Shift+X") << "Ctrl+Shift+X" << 0x58 << 0x58u;
    QTest::newRow("Ctrl+Shift+V") << "Ctrl+Shift+V" << 0x56 << 0x56u;
    QTest::newRow("Ctrl+Shift+C") << "Ctrl+Shift+C" << 0x43 << 0x43u;
}

void TestMyGlobalShortCut::register_defaults()
{
    QFETCH(QString, text);
    QFETCH(int, qtKey);
    QFETCH(uint, vk);
    MyGlobalShortCut shortcut(nullptr);
    shortcut.SetShortCut(text);
    int key = -1;
    unsigned mods = 99;
    QVERIFY(shortcut.RegisterShortCut(&key, &mods));
    QCOMPARE(key, qtKey);
    QCOMPARE(mods, 6u);
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{{vk, 6}}));

    QSignalSpy activated(&shortcut, &MyGlobalShortCut::activated);
    QVERIFY(InProcessHotKeyRegistry::Press({vk, 6}));
    QCOMPARE(activated.count(), 1);
}

void TestMyGlobalShortCut::register_heldPairFailsAndStaysInTable()
{
    m_registry.SetHeldElsewhere({0x51, 3}, true);
    bool ok = true;
    auto shortcut = Registered(QStringLiteral("Ctrl+Alt+Q"), &ok);
    QVERIFY(!ok);
    QVERIFY(shortcut->KeyTable().contains({0x51, 3}));
    QVERIFY(m_registry.Registered().isEmpty());
    QCOMPARE(m_registry.attempts, (QList<HotKeyPair>{{0x51, 3}}));
}

void TestMyGlobalShortCut::change_oldPairNoLongerClaimed()
{
    auto shortcut = Registered(QStringLiteral("Ctrl+Shift+X"));
    QSignalSpy activated(shortcut.get(), &MyGlobalShortCut::activated);
    shortcut->SetShortCut(QStringLiteral("Ctrl+Alt+X"));
    shortcut->UnregisterShortCut();
    int key = 0;
    unsigned mods = 0;
    QVERIFY(shortcut->RegisterShortCut(&key, &mods));
    QCOMPARE(mods, 3u);
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{{0x58, 3}}));
    QVERIFY(!InProcessHotKeyRegistry::Press({0x58, 6}));
    QCOMPARE(activated.count(), 0);
    QVERIFY(InProcessHotKeyRegistry::Press({0x58, 3}));
    QCOMPARE(activated.count(), 1);
}

void TestMyGlobalShortCut::pairsWithOneOldIdStayIndependent()
{
    // Under mods XOR vk both were one registration: 0x70 ^ 3 == 0x73 ^ 0.
    auto f1 = Registered(QStringLiteral("Ctrl+Alt+F1"));
    auto f4 = Registered(QStringLiteral("F4"));
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{{0x70, 3}, {0x73, 0}}));
    f4->UnregisterShortCut();
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{{0x70, 3}}));
    QSignalSpy f1Activated(f1.get(), &MyGlobalShortCut::activated);
    QVERIFY(InProcessHotKeyRegistry::Press({0x70, 3}));
    QCOMPARE(f1Activated.count(), 1);
    f1->UnregisterShortCut();
    QVERIFY(m_registry.Registered().isEmpty());
}

void TestMyGlobalShortCut::press_unknownPairOrOtherEventsNotClaimed()
{
    auto x = Registered(QStringLiteral("Ctrl+Shift+X"));
    auto v = Registered(QStringLiteral("Ctrl+Shift+V"));
    QSignalSpy xActivated(x.get(), &MyGlobalShortCut::activated);
    QSignalSpy vActivated(v.get(), &MyGlobalShortCut::activated);
    QVERIFY(!InProcessHotKeyRegistry::Press({0x59, 6}));
    // A Windows message or anything else never reaches a shortcut.
    HotKeyPair pair{0x58, 6};
    long result = 0;
    QVERIFY(!x->Filter()->nativeEventFilter("windows_generic_MSG", &pair, &result));
    QVERIFY(!x->Filter()->nativeEventFilter("xcb_generic_event_t", nullptr, &result));
    QVERIFY(!x->Filter()->nativeEventFilter(InProcessHotKeyRegistry::kEventType, nullptr, &result));
    QCOMPARE(xActivated.count() + vActivated.count(), 0);
    QVERIFY(x->Filter()->nativeEventFilter(InProcessHotKeyRegistry::kEventType, &pair, &result));
    QCOMPARE(xActivated.count(), 1);
    QCOMPARE(vActivated.count(), 0);
}

void TestMyGlobalShortCut::register_emptyOrUnreadableTextRegistersKeyZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("unreadable") << QStringLiteral("Nonsense");
}

void TestMyGlobalShortCut::register_emptyOrUnreadableTextRegistersKeyZero()
{
    QFETCH(QString, text);
    MyGlobalShortCut shortcut(nullptr);
    shortcut.SetShortCut(text);
    int key = -1;
    unsigned mods = 99;
    shortcut.RegisterShortCut(&key, &mods);
    QCOMPARE(MyGlobalShortCut::ToNativeKey(key), 0u);
    QCOMPARE(mods, 0u);
    QCOMPARE(m_registry.attempts, (QList<HotKeyPair>{{0, 0}}));
    QVERIFY(shortcut.KeyTable().contains({0, 0}));
}

void TestMyGlobalShortCut::secondShortcut_onHeldPairLeavesTheFirstRegistered()
{
    bool ok = false;
    auto first = Registered(QStringLiteral("Ctrl+Shift+X"), &ok);
    QVERIFY(ok);
    auto second = Registered(QStringLiteral("Ctrl+Shift+X"), &ok);
    QVERIFY(!ok);
    // The second never held the pair, so moving or dropping it gives back nothing of the first.
    second->SetShortCut(QStringLiteral("Ctrl+Shift+Y"));
    second->UnregisterShortCut();
    second.reset();
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{{0x58, 6}}));
}

void TestMyGlobalShortCut::destructor_unregistersAndRemovesFilter()
{
    auto shortcut = Registered(QStringLiteral("Ctrl+Shift+X"));
    QVERIFY(m_registry.IsRegistered({0x58, 6}));
    shortcut.reset();
    QVERIFY(m_registry.Registered().isEmpty());
    // The filter went with it: a press reaches no filter and nothing crashes.
    QVERIFY(!InProcessHotKeyRegistry::Press({0x58, 6}));
}

void TestMyGlobalShortCut::twoShortcuts_removedInEitherOrderKeepDispatch_data()
{
    QTest::addColumn<bool>("firstGoesFirst");
    QTest::newRow("older removed first") << true;
    QTest::newRow("newer removed first") << false;
}

void TestMyGlobalShortCut::twoShortcuts_removedInEitherOrderKeepDispatch()
{
    QFETCH(bool, firstGoesFirst);
    QVERIFY(!MyWinEventFilter::Installed());
    auto x = Registered(QStringLiteral("Ctrl+Shift+X"));
    QAbstractNativeEventFilter *installed = MyWinEventFilter::Installed();
    QVERIFY(installed);
    auto v = Registered(QStringLiteral("Ctrl+Shift+V"));
    QCOMPARE(MyWinEventFilter::Installed(), installed);
    QSignalSpy xActivated(x.get(), &MyGlobalShortCut::activated);
    QSignalSpy vActivated(v.get(), &MyGlobalShortCut::activated);
    QVERIFY(InProcessHotKeyRegistry::Press({0x56, 6}));
    QVERIFY(InProcessHotKeyRegistry::Press({0x58, 6}));
    QVERIFY(InProcessHotKeyRegistry::Press({0x58, 6}));
    QCOMPARE(xActivated.count(), 2);
    QCOMPARE(vActivated.count(), 1);

    std::unique_ptr<MyGlobalShortCut> &gone = firstGoesFirst ? x : v;
    std::unique_ptr<MyGlobalShortCut> &kept = firstGoesFirst ? v : x;
    const HotKeyPair gonePair = firstGoesFirst ? HotKeyPair{0x58, 6} : HotKeyPair{0x56, 6};
    const HotKeyPair keptPair = firstGoesFirst ? HotKeyPair{0x56, 6} : HotKeyPair{0x58, 6};
    QSignalSpy &keptActivated = firstGoesFirst ? vActivated : xActivated;
    const int keptBefore = keptActivated.count();
    gone.reset();
    QVERIFY(MyWinEventFilter::Installed());
    QVERIFY(!InProcessHotKeyRegistry::Press(gonePair));
    QVERIFY(InProcessHotKeyRegistry::Press(keptPair));
    QCOMPARE(keptActivated.count(), keptBefore + 1);

    kept.reset();
    QVERIFY(!MyWinEventFilter::Installed());
    QVERIFY(!InProcessHotKeyRegistry::Press(keptPair));
    // A new shortcut after the last one installs the filter again.
    auto again = Registered(QStringLiteral("Ctrl+Shift+C"));
    QSignalSpy againActivated(again.get(), &MyGlobalShortCut::activated);
    QVERIFY(InProcessHotKeyRegistry::Press({0x43, 6}));
    QCOMPARE(againActivated.count(), 1);
}

QTEST_GUILESS_MAIN(TestMyGlobalShortCut)
#include "tst_myglobalshortcut.moc"
