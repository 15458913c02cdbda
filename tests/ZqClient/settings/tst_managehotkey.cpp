// The hot-key settings window on a real main window: rows from DBChat.db,
// registrations in the in-process registry (which can hold a combination
// "elsewhere"), the process count from a recorded process table, the
// actions of the three hot keys, the reset and the send key.

#include "settings/hotkeymanagetablerow.h"
#include "settings/managehotkey.h"
#include "settings/myglobalshortcut.h"
#include "settings/myhotkeylineedit.h"

#include "WidgetKit/noticedialog.h"
#include "WidgetKit/screenshot.h"
#include "chat/chatdialog.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "WidgetKit/textgif.h"

#include "capturedlog.h"
#include "dialogwatch.h"
#include "inprocesshotkeyregistry.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"
#include "recordingdesktopplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using LogScope = CapturedLog::Scope;

namespace {

// The first number is the letter's character code, 0x58 for X. The second holds the modifier bits,
// where Ctrl+Shift is 6 and Ctrl+Alt is 3, as the key texts expected below show.
const HotKeyPair kX{0x58, 6};
const HotKeyPair kV{0x56, 6};
const HotKeyPair kC{0x43, 6};
// None of the default rows uses this combination, so a test can hold it elsewhere or give it to a
// row without disturbing the others.
const HotKeyPair kCtrlAltQ{0x51, 3};

} // namespace

// Every test prepares the database, the registry and the process table first and then calls
// MakeWindow(), because the page reads all three while the login builds it. Changes made through
// Sql() after that point would not be seen by the rows already built.
class TestManageHotKey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults_threeRowsRegisteredNormal();
    void startUp_stateByProcessCount_data();
    void startUp_stateByProcessCount();
    void userChange_heldElsewhereShowsConflictAndIsStored();
    void twoStoredRows_noTableNoHotKey();
    void unknownNumber_shownAndLoggedWhenPressed();
    void reset_noKeepsYesRestoresDefaults();
    void keyZero_bringsUpMainWindow();
    void captureKey_opensOneCaptureAtATime();
    void closeKey_closesOnlyTheFocusedChatWindow();
    void sendKey_radioWritesOnlyItsKey();
    void syncSendMsgPattern_checksWithoutWriting();
    void form_namesSizesAndStyles();
    void logout_dropsEveryRegistrationAndNextLoginRegistersAgain();

private:
    std::unique_ptr<MainWindow> MakeWindow();
    ManageHotKey *Page(MainWindow &window) const { return window.HotKeyPage(); }
    void Sql(const QString &statement);
    QStringList UserValues();
    // The event goes straight to the given widget and is handled before the call returns, so
    // neither focus nor a visible window is needed.
    static void SendKey(QWidget *to, QEvent::Type type, int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent event(type, key, mods);
        QCoreApplication::sendEvent(to, &event);
    }
    // Plays a whole combination with Ctrl held around the key. As with real events, a modifier's
    // own press does not yet carry its flag while its release still does, hence NoModifier first
    // and ControlModifier last.
    static void TypeCombination(QWidget *row, int key, Qt::KeyboardModifiers mods)
    {
        SendKey(row, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        SendKey(row, QEvent::KeyPress, key, mods);
        SendKey(row, QEvent::KeyRelease, key, mods);
        SendKey(row, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    }
    static QStringList RowTexts(ManageHotKey *page);

    MainWindowFixture m_fx;
    InProcessHotKeyRegistry m_registry;
    RecordingDesktopPlatform m_desktop;
};

void TestManageHotKey::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    m_fx.DbRows(QStringLiteral("SELECT * FROM HotKeySet;")); // the schema's rows are in
    // Assigning a fresh object clears the registrations, attempts and held combinations of the
    // previous test while the address stays the same.
    m_registry = InProcessHotKeyRegistry();
    HotKeys::SetCurrent(&m_registry);
    m_desktop = RecordingDesktopPlatform();
    // The starting table holds one client of this user and one unrelated program, so the client
    // count is 1 until a test adds more. The last field tells whether the process belongs to this
    // user.
    m_desktop.processes = {{100, QStringLiteral("ZqClient"), true}, {101, QStringLiteral("bash"), true}};
    DesktopPlatform::SetCurrent(&m_desktop);
}

void TestManageHotKey::cleanup()
{
    // The fixture is torn down while the registry and the desktop are still installed, so code
    // that runs during the tear-down can reach them.
    m_fx.TearDown();
    HotKeys::SetCurrent(nullptr);
    DesktopPlatform::SetCurrent(nullptr);
}

// The caller owns the window, and destroying it plays the part of a logout. The page is reached
// through Page() and is not owned by the test.
std::unique_ptr<MainWindow> TestManageHotKey::MakeWindow()
{
    auto window = m_fx.MakeWindow();
    window->InitLoginUserUI(); // the login makes the hot-key page
    return window;
}

void TestManageHotKey::Sql(const QString &statement)
{
    const QString name = QStringLiteral("hotkey_test_sql");
    {
        // The database and query objects live in an inner block because Qt requires that no object
        // still uses a connection when removeDatabase() is called for its name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_fx.DbPath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(name);
}

// The values come back by hot-key number, so with the default rows index 0 is the message key, 1
// the capture key and 2 the close key.
QStringList TestManageHotKey::UserValues()
{
    return m_fx.DbColumn(QStringLiteral("SELECT UserSetValue FROM HotKeySet ORDER BY HotKeyNum;"));
}

// Joins name, key and state of each row with '|', so one comparison covers the whole table, for
// example "提取消息|Ctrl+Shift+X|正常".
QStringList TestManageHotKey::RowTexts(ManageHotKey *page)
{
    QStringList texts;
    for (HotkeyManageTableRow *row : page->Rows())
        texts << row->NameLabel()->text() + '|' + row->KeyField()->text() + '|' + row->StateLabel()->text();
    return texts;
}

void TestManageHotKey::defaults_threeRowsRegisteredNormal()
{
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    // The login creates the page without showing it, yet its hot keys are already registered at
    // that point.
    QVERIFY(page && page->isHidden());
    QCOMPARE(RowTexts(page), (QStringList{QStringLiteral("提取消息|Ctrl+Shift+X|正常"),
                                          QStringLiteral("捕捉屏幕|Ctrl+Shift+V|正常"),
                                          QStringLiteral("关闭消息窗口|Ctrl+Shift+C|正常")}));
    // The registry lists its entries by key code, not by row: C is 0x43, V is 0x56 and X is 0x58,
    // the reverse of the table's order.
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{kC, kV, kX}));
    int key = 0;
    quint32 mods = 0;
    // The configuration keeps the pair of the close key, row 2, so that it can be recognised when
    // typed as well as when pressed globally. Both variables start at 0, so the values must come
    // from this call.
    g_LoginUserConfig->GetHotKeyPair(&key, &mods);
    QCOMPARE(key, 0x43);
    QCOMPARE(mods, 6u);
    QCOMPARE(page->findChild<QListWidget *>(QStringLiteral("listWidget"))->count(), 3);
}

void TestManageHotKey::startUp_stateByProcessCount_data()
{
    QTest::addColumn<int>("clients");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("notices");
    // With a single client the failed registration is shown as it is and a notice appears.
    QTest::newRow("one client: the real state, prompted")
        << 1 << "冲突" << QStringList{QStringLiteral("提取消息热键冲突！")};
    // With two clients the same failure is neither shown nor announced.
    QTest::newRow("two clients: normal whatever the registration") << 2 << "正常" << QStringList();
}

void TestManageHotKey::startUp_stateByProcessCount()
{
    QFETCH(int, clients);
    QFETCH(QString, state);
    QFETCH(QStringList, notices);
    // init() already lists one client, so one more entry makes two.
    if (clients == 2)
        m_desktop.processes << ProcessEntry{200, QStringLiteral("ZqClient"), true};
    // Another user's client never counts.
    m_desktop.processes << ProcessEntry{300, QStringLiteral("ZqClient"), false};
    // The combination has to be taken before the window exists, because the registration is tried
    // during the login.
    m_registry.SetHeldElsewhere(kX, true);
    // The recorder is created before the window for the same reason: the notice appears while
    // MakeWindow() is still running.
    NoticeRecorder recorder;
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    QCOMPARE(page->ShowState(), clients == 1);
    QCOMPARE(page->Rows().value(0)->StateLabel()->text(), state);
    QCOMPARE(page->Rows().value(1)->StateLabel()->text(), QStringLiteral("正常"));
    QCOMPARE(recorder.Texts(), notices);
    // The registration failed in both cases. With two clients the row reads "正常" all the same, so
    // the displayed state there says nothing about the registry.
    QVERIFY(!m_registry.IsRegistered(kX));
}

void TestManageHotKey::userChange_heldElsewhereShowsConflictAndIsStored()
{
    // With two clients the start-up hides conflicts. The test uses that setting to show that a
    // change made by the user reports its real result regardless.
    m_desktop.processes << ProcessEntry{200, QStringLiteral("ZqClient"), true};
    m_registry.SetHeldElsewhere(kCtrlAltQ, true);
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    HotkeyManageTableRow *capture = page->Rows().value(1);
    NoticeRecorder recorder;
    // Ctrl and Alt go down one after the other before the letter, so the row also receives the
    // intermediate states of a three-key combination.
    SendKey(capture, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    SendKey(capture, QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
    TypeCombination(capture, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(capture->StateLabel()->text(), QStringLiteral("冲突"));
    QCOMPARE(recorder.Texts(), QStringList{QStringLiteral("捕捉屏幕热键冲突！")});
    // The new text is stored although its registration failed; a conflict does not bring the old
    // value back.
    QCOMPARE(UserValues(), (QStringList{QStringLiteral("Ctrl+Shift+X"), QStringLiteral("Ctrl+Alt+Q"),
                                        QStringLiteral("Ctrl+Shift+C")}));
    // The old combination was given back.
    QVERIFY(!m_registry.IsRegistered(kV));

    // Without the prompt flag the conflict shows without a notice; a free one is "正常".
    page->findChild<QCheckBox *>(QStringLiteral("checkBoxIsReset"))->click();
    // The box starts checked, so the click in the line above switches the prompt off, and the row
    // has to learn of it at once.
    QVERIFY(!capture->IsPrompt());
    // 0x57 is W, and 3 is Ctrl+Alt, so the next combination typed is taken as well.
    m_registry.SetHeldElsewhere({0x57, 3}, true);
    TypeCombination(capture, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(capture->StateLabel()->text(), QStringLiteral("冲突"));
    TypeCombination(capture, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(capture->StateLabel()->text(), QStringLiteral("正常"));
    // The count is still the one notice from the first conflict; the second conflict changed the
    // label without adding another.
    QCOMPARE(recorder.Texts().size(), 1);
    // A free combination typed after two failures is registered normally, so a conflict does not
    // leave the row stuck.
    QVERIFY(m_registry.IsRegistered({0x45, 3}));
}

void TestManageHotKey::twoStoredRows_noTableNoHotKey()
{
    // Two rows are left, numbers 0 and 1. The page treats that as bad data and builds nothing,
    // whereas three or four rows are accepted in the other tests.
    Sql(QStringLiteral("DELETE FROM HotKeySet WHERE HotKeyNum = 2;"));
    // The error is logged during the login, so the scope has to be open before the window is made.
    LogScope log;
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    QVERIFY(log.Contains(QStringLiteral("热键数据错误")));
    QVERIFY(page->Rows().isEmpty());
    QCOMPARE(page->findChild<QListWidget *>(QStringLiteral("listWidget"))->count(), 0);
    // No registration was even tried, which is stronger than finding none held at the end: the two
    // intact rows are not used either.
    QVERIFY(m_registry.attempts.isEmpty());
    QVERIFY(!InProcessHotKeyRegistry::Press(kX));
}

void TestManageHotKey::unknownNumber_shownAndLoggedWhenPressed()
{
    // Number 7 has no action behind it. The row must still be listed and registered; the missing
    // action shows up only when the key is pressed.
    Sql(QStringLiteral("INSERT INTO HotKeySet(HotKeyNum, HotKeyName, HotKeyValue, HotKeyState, UserSetValue, "
                       "HotKeyRemake) VALUES(7, '第七', 'Ctrl+Alt+Q', '', 'Ctrl+Alt+Q', '');"));
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    QCOMPARE(page->Rows().size(), 4);
    // Rows() is looked up by hot-key number, not by position: the fourth row is found under 7.
    QCOMPARE(page->Rows().value(7)->NameLabel()->text(), QStringLiteral("第七"));
    QCOMPARE(page->Rows().value(7)->StateLabel()->text(), QStringLiteral("正常"));
    LogScope log;
    QVERIFY(InProcessHotKeyRegistry::Press(kCtrlAltQ));
    // A press is handled later through the event loop, so the log is polled for up to five seconds
    // instead of being read at once.
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("热键类型7不存在")), 5000);
}

void TestManageHotKey::reset_noKeepsYesRestoresDefaults()
{
    // Both updates run before the login so that the window starts with changed keys. Row 2 is left
    // alone, which gives a mix of changed and default values.
    Sql(QStringLiteral("UPDATE HotKeySet SET UserSetValue = 'Ctrl+Alt+X' WHERE HotKeyNum = 0;"));
    Sql(QStringLiteral("UPDATE HotKeySet SET UserSetValue = 'Ctrl+Alt+V' WHERE HotKeyNum = 1;"));
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    QCOMPARE(page->Rows().value(0)->KeyField()->text(), QStringLiteral("Ctrl+Alt+X"));
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{kC, {0x56, 3}, {0x58, 3}}));
    auto *reset = page->findChild<QPushButton *>(QStringLiteral("pushButtonReset"));
    QCOMPARE(reset->text(), QStringLiteral("恢复默认热键"));

    QString asked;
    // The click does not return while the question box is open, so the second function handles the
    // box from inside its event loop. Pressing a button there is what lets the click finish.
    QVERIFY(RunHandlerExec<NoticeDialog>([reset]() { reset->click(); },
                                         [&asked](NoticeDialog *box) {
                                             asked = box->windowTitle();
                                             box->findChild<QPushButton *>(QStringLiteral("btnNo"))->click();
                                         }));
    QCOMPARE(asked, QStringLiteral("系统提示"));
    QCOMPARE(page->Rows().value(0)->KeyField()->text(), QStringLiteral("Ctrl+Alt+X"));
    // Answering no must leave all three places as they were: the shown text, the stored values
    // and, with them, the registered keys.
    QCOMPARE(UserValues().mid(0, 2),
             (QStringList{QStringLiteral("Ctrl+Alt+X"), QStringLiteral("Ctrl+Alt+V")}));

    QVERIFY(RunHandlerExec<NoticeDialog>(
        [reset]() { reset->click(); },
        [](NoticeDialog *box) { box->findChild<QPushButton *>(QStringLiteral("btnYes"))->click(); }));
    QCOMPARE(RowTexts(page), (QStringList{QStringLiteral("提取消息|Ctrl+Shift+X|正常"),
                                          QStringLiteral("捕捉屏幕|Ctrl+Shift+V|正常"),
                                          QStringLiteral("关闭消息窗口|Ctrl+Shift+C|正常")}));
    // Answering yes writes the defaults back to the database, not just to the rows on screen.
    QCOMPARE(UserValues(), (QStringList{QStringLiteral("Ctrl+Shift+X"), QStringLiteral("Ctrl+Shift+V"),
                                        QStringLiteral("Ctrl+Shift+C")}));
    // The two Ctrl+Alt entries are gone from the registry, so the reset released the old
    // combinations as well as registering the defaults.
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{kC, kV, kX}));
}

void TestManageHotKey::keyZero_bringsUpMainWindow()
{
    auto window = MakeWindow();
    window->show();
    // Minimising gives the hot key something to undo; the window has to be shown first.
    window->showMinimized();
    LogScope log;
    QVERIFY(InProcessHotKeyRegistry::Press(kX));
    // Two effects are awaited in turn, the activation written to the log and then the restored
    // window state, because both follow the press with a delay.
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("iconActivated: Enter")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMinimized(), 5000);
}

void TestManageHotKey::captureKey_opensOneCaptureAtATime()
{
    auto window = MakeWindow();
    HotkeyManageTableRow *row = Page(*window)->Rows().value(1);
    // The value -1 means that the second function was not reached, which a count of 0 windows
    // could not tell apart.
    int shown = -1;
    const bool acted = RunHandlerExec<ScreenShot>(
        []() {
            QVERIFY(InProcessHotKeyRegistry::Press(kV));
            QCoreApplication::processEvents(); // the row's queued action runs the capture here
        },
        [&shown, row](ScreenShot *shot) {
            // The second press comes while the first capture is still running. The registry
            // accepts it, and processEvents() gives its queued action the chance to open another
            // capture, which must not happen.
            QVERIFY(InProcessHotKeyRegistry::Press(kV));
            QCoreApplication::processEvents();
            shown = 0;
            // Counts the visible capture windows among all top-level widgets; a hidden one left
            // from earlier would not be added.
            for (QWidget *widget : QApplication::topLevelWidgets())
                shown += qobject_cast<ScreenShot *>(widget) && widget->isVisible();
            QCOMPARE(row->CaptureDialog(), shot);
            // Closing the capture ends its event loop, which lets the processEvents() call in the
            // first function return.
            shot->reject();
        });
    QVERIFY(acted);
    QCOMPARE(shown, 1);
    // The row lets go of the closed capture, so a later press can open a new one.
    QVERIFY(!row->CaptureDialog());
}

void TestManageHotKey::closeKey_closesOnlyTheFocusedChatWindow()
{
    auto window = MakeWindow();
    // The peer is declared before the chat windows that point to it, so it is destroyed after
    // them.
    Friend peer;
    peer.getBascInfo()->SetZqId(QStringLiteral("20002"));
    peer.getBascInfo()->SetNickName(QStringLiteral("老王"));
    ChatDialog chat(&peer, window.get(), 0);
    chat.show();
    // Another window of the program has the focus: the press reaches no chat window.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is carried out by the window system and may take a moment. Pressing the key
    // earlier could still find the chat window active.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, 5000);
    LogScope log;
    QVERIFY(InProcessHotKeyRegistry::Press(kC));
    QCoreApplication::processEvents();
    // The queued action has run by now, so an open chat window means that the key was ignored, not
    // that it is still waiting.
    QVERIFY(!chat.IsClosing());
    // The close key has a known number, so having nothing to close must not be logged as an
    // unknown type.
    QVERIFY(!log.Contains(QStringLiteral("不存在")));
    // Another program has the focus: nothing either.
    QApplication::setActiveWindow(nullptr);
    // With no active window in the program the press still reaches the registry and returns true,
    // but no chat window is chosen.
    QVERIFY(InProcessHotKeyRegistry::Press(kC));
    QCoreApplication::processEvents();
    QVERIFY(!chat.IsClosing());
    // With the focus in the chat window the hot key closes it, as the key typed there does.
    chat.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(&chat), 5000);
    chat.Input()->setFocus();
    QVERIFY(InProcessHotKeyRegistry::Press(kC));
    QTRY_VERIFY_WITH_TIMEOUT(chat.IsClosing(), 5000);

    // A second chat window is needed because the first is already closing.
    ChatDialog typedInto(&peer, window.get(), 0);
    typedInto.show();
    // This key goes to the input field and does not pass through the registry, so it tests the
    // chat window's own handling. keyClick() returns after delivery, so the next check needs no
    // waiting.
    QTest::keyClick(static_cast<QWidget *>(typedInto.Input()), Qt::Key_C,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(typedInto.IsClosing());
}

void TestManageHotKey::sendKey_radioWritesOnlyItsKey()
{
    LoginUserConfig &config = m_fx.Config();
    // The path has to be set before the file is written, and the file has to exist before the page
    // changes one key in it.
    QVERIFY(config.MakeIniPath());
    QVERIFY(config.WriteConfig());
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    auto *enter = page->findChild<QRadioButton *>(QStringLiteral("radioButtonEnter"));
    auto *ctrlEnter = page->findChild<QRadioButton *>(QStringLiteral("radioButtonCtrlAddEnter"));
    QVERIFY(enter->isChecked());
    {
        // The font size is changed behind the configuration object's back. Closing the block
        // writes it to disk, and if the click saved the whole configuration, the 17 would be
        // overwritten by the value in memory.
        QSettings ini(config.GetIniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("LOGINUSER/FontSize"), 17);
    }
    ctrlEnter->click();
    QCOMPARE(config.GetSendMsgPattern(), 1);
    QSettings ini(config.GetIniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("LOGINUSER/iSendMsgPattern")).toInt(), 1);
    QCOMPARE(ini.value(QStringLiteral("LOGINUSER/FontSize")).toInt(), 17);
    enter->click();
    // This settings object was opened before the second click and holds the values it read then;
    // sync() makes it take in the change from the file.
    ini.sync();
    QCOMPARE(ini.value(QStringLiteral("LOGINUSER/iSendMsgPattern")).toInt(), 0);
    QCOMPARE(config.GetSendMsgPattern(), 0);
}

void TestManageHotKey::syncSendMsgPattern_checksWithoutWriting()
{
    LoginUserConfig &config = m_fx.Config();
    QVERIFY(config.MakeIniPath());
    QVERIFY(config.WriteConfig());
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    auto *ctrlEnter = page->findChild<QRadioButton *>(QStringLiteral("radioButtonCtrlAddEnter"));
    auto *enter = page->findChild<QRadioButton *>(QStringLiteral("radioButtonEnter"));
    // The window passes the new pattern on to the page. Only the button may move: the file and the
    // configuration still hold 0 afterwards, so the sync does not act like a click by the user.
    window->SyncSendMsgPattern(1);
    QVERIFY(ctrlEnter->isChecked());
    QSettings ini(config.GetIniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("LOGINUSER/iSendMsgPattern")).toInt(), 0);
    QCOMPARE(config.GetSendMsgPattern(), 0);
    // A pattern other than 0 and 1 leaves the selection unchanged, so Ctrl+Enter stays checked.
    page->SyncSendMsgPattern(5);
    QVERIFY(ctrlEnter->isChecked());
    page->SyncSendMsgPattern(0);
    QVERIFY(enter->isChecked());
}

void TestManageHotKey::form_namesSizesAndStyles()
{
    auto window = MakeWindow();
    ManageHotKey *page = Page(*window);
    QCOMPARE(page->objectName(), QStringLiteral("ManageHotKey"));
    QCOMPARE(page->windowTitle(), QStringLiteral("系统设置"));
    // Equal minimum and maximum sizes fix the window at 467 by 425.
    QCOMPARE(page->minimumSize(), QSize(467, 425));
    QCOMPARE(page->maximumSize(), QSize(467, 425));
    QCOMPARE(page->contentsMargins(), QMargins(6, 6, 6, 6));
    // A width of 0 in this table skips the width check. Heights are compared for every label, so
    // each entry needs a real one.
    const struct
    {
        const char *name;
        const char *text;
        QSize size; // a 0 side is not fixed
    } labels[] = {
        {"labelTitle", "热键设置", {100, 30}},
        {"labelTableTitle", "全局热键：", {0, 16}},
        {"label", "您可以通过点击选择要更改的热键", {0, 24}},
        {"labelFirst", "功能说明", {0, 20}},
        {"labelSecond", "热键", {0, 20}},
        {"labelThree", "状态", {0, 20}},
        {"labelAddSpeed", "加速键：", {45, 24}},
        {"labelChat", "会话窗口中发送消息：", {0, 20}},
    };
    for (const auto &expected : labels) {
        auto *label = page->findChild<QLabel *>(QLatin1String(expected.name));
        QVERIFY2(label, expected.name);
        QCOMPARE(label->text(), QString::fromUtf8(expected.text));
        if (expected.size.width())
            QCOMPARE(label->maximumWidth(), expected.size.width());
        QCOMPARE(label->maximumHeight(), expected.size.height());
    }
    QCOMPARE(page->findChild<QCheckBox *>(QStringLiteral("checkBoxIsReset"))->text(),
             QStringLiteral("热键与其它软件冲突时提醒"));
    QVERIFY(page->findChild<QCheckBox *>(QStringLiteral("checkBoxIsReset"))->isChecked());
    QCOMPARE(page->findChild<QRadioButton *>(QStringLiteral("radioButtonCtrlAddEnter"))->text(),
             QStringLiteral("按Ctrl+Enter键"));
    QCOMPARE(page->findChild<QRadioButton *>(QStringLiteral("radioButtonEnter"))->text(),
             QStringLiteral("按Enter键"));
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("pushButtonReset"))->size(), QSize(100, 21));
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->maximumSize(), QSize(31, 32));
    // isHidden() tells whether the button itself was hidden, so it works here although the page
    // has not been shown yet.
    QVERIFY(page->findChild<QPushButton *>(QStringLiteral("pushButtonMin"))->isHidden());
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("widgetAllBottom")));
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("widgetTableTitle"))->maximumHeight(), 23);

    auto *list = page->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QCOMPARE(list->frameShape(), QFrame::NoFrame);
    QCOMPARE(list->spacing(), 1);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < list->count(); ++i) {
        // The item is one pixel higher than the row widget inside it, 23 against 22.
        QCOMPARE(list->item(i)->sizeHint(), QSize(356, 23));
        auto *row = qobject_cast<HotkeyManageTableRow *>(list->itemWidget(list->item(i)));
        QVERIFY(row);
        QCOMPARE(row->objectName(), QStringLiteral("hotkeyManageTableRow"));
        QCOMPARE(row->maximumHeight(), 22);
        QCOMPARE(row->KeyField()->objectName(), QStringLiteral("lineEditKeyRow"));
        QCOMPARE(row->KeyField()->size(), QSize(118, 19));
        // The field is disabled while idle; a key is typed into the row and the field displays the
        // result.
        QVERIFY(!row->KeyField()->isEnabled());
        QCOMPARE(row->NameLabel()->maximumWidth(), 119);
        QCOMPARE(row->StateLabel()->maximumWidth(), 119);
    }

    // Double-click edits the key, leaving the field makes it idle again.
    page->show();
    // The focus check below depends on a window that is really on screen, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    HotkeyManageTableRow *row = page->Rows().value(0);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(row->KeyField(), &doubleClick);
    QVERIFY(row->KeyField()->styleSheet().contains(QStringLiteral("1px solid #d3d2d2")));
    QVERIFY(row->KeyField()->styleSheet().contains(QStringLiteral("#ffffff")));
    // The double click lands on the key field but the focus goes to the row, the widget that
    // receives the key events.
    QTRY_VERIFY_WITH_TIMEOUT(row->hasFocus(), 5000);
    // A focus event sent by hand triggers the row's return to idle without having to move the real
    // focus to another widget.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(row, &focusOut);
    QVERIFY(row->KeyField()->styleSheet().contains(QStringLiteral("transparent")));
    QVERIFY(row->KeyField()->styleSheet().contains(QStringLiteral("0px")));

    // Closing only hides; the keys stay registered.
    QPointer<ManageHotKey> alive(page);
    page->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
    // Running the pending deletions makes a page that had asked for its own deletion disappear
    // now. The guarded pointer would then be null, so the next check proves that closing merely
    // hides it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive && page->isHidden());
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{kC, kV, kX}));
}

void TestManageHotKey::logout_dropsEveryRegistrationAndNextLoginRegistersAgain()
{
    auto window = MakeWindow();
    QCOMPARE(m_registry.Registered().size(), 3);
    // Nothing but the destruction of the window releases the keys here; the registry object itself
    // is not reset.
    window.reset();
    QVERIFY(m_registry.Registered().isEmpty());
    QVERIFY(!InProcessHotKeyRegistry::Press(kX)); // no filter of the old login is left
    // The second login uses the same registry, so a registration left over from the first would
    // turn up as a conflict in the row texts.
    auto second = MakeWindow();
    QCOMPARE(RowTexts(Page(*second)).join(','),
             QStringLiteral(
                 "提取消息|Ctrl+Shift+X|正常,捕捉屏幕|Ctrl+Shift+V|正常,关闭消息窗口|Ctrl+Shift+C|正常"));
    QCOMPARE(m_registry.Registered(), (QList<HotKeyPair>{kC, kV, kX}));
}

// The tests need a running QApplication, which this macro creates before it calls the test slots
// in turn.
QTEST_MAIN(TestManageHotKey)
#include "tst_managehotkey.moc"
