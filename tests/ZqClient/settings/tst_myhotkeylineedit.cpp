// The key field: what it shows while keys are held and when it reports a new combination.

#include "settings/myhotkeylineedit.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

// Every case builds its own field and calls HandleKeyPress and HandleKeyRelease directly through
// Press and Release, so neither a window nor keyboard focus is needed. A combination is set before
// the first key, because the checks ask whether it is kept, replaced or reported as the previous
// one.
class TestMyHotKeyLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void capture_data();
    void capture();
    void holdingCtrl_showsItThenCommitted();
    void backspace_emptiesThenNextComboHasEmptyPrevious();

private:
    // As Qt delivers them, a modifier key's own event carries the modifiers
    // from before it: QKeyEvent::modifiers() then adds or removes the key's own.
    static void Press(MyHotKeyLineEdit &field, int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        field.HandleKeyPress(&event);
    }
    static void Release(MyHotKeyLineEdit &field, int key, Qt::KeyboardModifiers mods)
    {
        // The caller passes the state from before the release: Key_Shift released with Ctrl and
        // Shift set reads back as Ctrl alone.
        QKeyEvent event(QEvent::KeyRelease, key, mods);
        field.HandleKeyRelease(&event);
    }
};

void TestMyHotKeyLineEdit::capture_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("shownWhileHeld");
    QTest::addColumn<QString>("emitted"); // empty: nothing
    // The flags are cast to int because a value must have exactly the type of its column;
    // capture() turns it back into modifiers.
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Shift+Q") << int(Qt::Key_Q) << ctrlShift << "Ctrl+Shift+Q"
                                  << "Ctrl+Shift+Q";
    // A letter without modifiers is no combination, so the committed text stays on show. The F5
    // and Home rows are keys that do count on their own.
    QTest::newRow("Q alone") << int(Qt::Key_Q) << 0 << "Ctrl+Shift+X"
                             << "";
    QTest::newRow("F5 alone") << int(Qt::Key_F5) << 0 << "F5"
                              << "F5";
    QTest::newRow("Home alone") << int(Qt::Key_Home) << 0 << "Home"
                                << "Home";
    QTest::newRow("Ctrl+Alt+Del") << int(Qt::Key_Delete) << int(Qt::ControlModifier | Qt::AltModifier)
                                  << "Ctrl+Alt+Del"
                                  << "Ctrl+Alt+Del";
    QTest::newRow("Alt+F35") << int(Qt::Key_F35) << int(Qt::AltModifier) << "Alt+F35"
                             << "Alt+F35";
    // Pressing the combination that is already committed shows it but reports nothing.
    QTest::newRow("committed again") << int(Qt::Key_X) << ctrlShift << "Ctrl+Shift+X"
                                     << "";
    QTest::newRow("other key") << int(Qt::Key_Period) << ctrlShift << "Ctrl+Shift+X"
                               << "";
}

void TestMyHotKeyLineEdit::capture()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, shownWhileHeld);
    QFETCH(QString, emitted);
    MyHotKeyLineEdit field;
    field.SetHotKeyText(QStringLiteral("Ctrl+Shift+X"));
    QSignalSpy spy(&field, &MyHotKeyLineEdit::NewHotKey);
    const auto modifiers = Qt::KeyboardModifiers(mods);
    // Only Ctrl gets an event of its own here. Shift and Alt reach the field just as bits on the
    // main key, so "Alt+F35" is one press and one release.
    if (modifiers & Qt::ControlModifier)
        Press(field, Qt::Key_Control, Qt::NoModifier);
    Press(field, key, modifiers);
    // Read between press and release, so it covers what the field shows while the key is still
    // down.
    QCOMPARE(field.text(), shownWhileHeld);
    Release(field, key, modifiers);
    if (emitted.isEmpty()) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(field.CommittedText(), QStringLiteral("Ctrl+Shift+X"));
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), emitted);
        // The second argument is the combination being replaced, which is the one set at the
        // start.
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Ctrl+Shift+X"));
        QCOMPARE(field.CommittedText(), emitted);
    }
    if (modifiers & Qt::ControlModifier) {
        // Letting go of Ctrl last must not leave "Ctrl+" in the field.
        Release(field, Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(field.text(), field.CommittedText());
    }
}

void TestMyHotKeyLineEdit::holdingCtrl_showsItThenCommitted()
{
    MyHotKeyLineEdit field;
    field.SetHotKeyText(QStringLiteral("Ctrl+Shift+V"));
    QSignalSpy spy(&field, &MyHotKeyLineEdit::NewHotKey);
    Press(field, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(field.text(), QStringLiteral("Ctrl+"));
    Press(field, Qt::Key_Shift, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("Ctrl+Shift+"));
    // Ctrl is still down after this release, yet the field already goes back to the committed text
    // instead of to "Ctrl+".
    Release(field, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(field.text(), QStringLiteral("Ctrl+Shift+V"));
    Release(field, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("Ctrl+Shift+V"));
    QCOMPARE(spy.count(), 0);
}

void TestMyHotKeyLineEdit::backspace_emptiesThenNextComboHasEmptyPrevious()
{
    MyHotKeyLineEdit field;
    field.SetHotKeyText(QStringLiteral("Ctrl+Shift+C"));
    QSignalSpy spy(&field, &MyHotKeyLineEdit::NewHotKey);
    // Backspace clears the committed combination as well as the shown text, and does so without a
    // signal.
    Press(field, Qt::Key_Backspace, Qt::NoModifier);
    Release(field, Qt::Key_Backspace, Qt::NoModifier);
    QCOMPARE(field.text(), QString());
    QCOMPARE(field.CommittedText(), QString());
    QCOMPARE(spy.count(), 0);
    Press(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Release(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Ctrl+Shift+Z"));
    // The previous combination is the emptied one, not the "Ctrl+Shift+C" from before the
    // backspace.
    QCOMPARE(spy.at(0).at(1).toString(), QString());
}

QTEST_MAIN(TestMyHotKeyLineEdit)
#include "tst_myhotkeylineedit.moc"
