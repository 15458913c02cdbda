// The settings window: its form and pages, navigation kept in step with the
// list, each switch writing only its own key, the login database and the
// autostart entry, friend verification against bytes built here, the
// server's answer read within its body, the folders, the blocked-user
// windows and the hot-key window.

#include "settings/systemsettingdialog.h"
#include "settings/systemsettingdialogui.h"

#include "BaseClass/sqliteoper.h"
#include "chat/cshieldusers.h"
#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "settings/managehotkey.h"

#include "capturedlog.h"
#include "inprocesshotkeyregistry.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"
#include "recordingdesktopplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using LogScope = CapturedLog::Scope;

constexpr unsigned kCmdLink = 2;
// Decimal 4151. The tests for a foreign id use the next number, 0x1038, which the log writes as
// 4152.
constexpr quint32 kAnswerId = 0x1037;

// One blocked user as the answer lists it: head, sex, id (12), alias (32).
QByteArray Entry(quint32 head, quint32 sex, const QString &id, const QString &alias)
{
    // The widths add up to 4 + 4 + 12 + 32 = 52 bytes for one record.
    return LeWriter().u32(head).u32(sex).text(id, 12).text(alias, 32).data();
}

QByteArray Answer(quint32 result, quint32 mode, qint32 count, const QByteArray &entries = QByteArray())
{
    // The part before the entries is 12 + 4 + 4 + 4 = 24 bytes. The count is passed in and not
    // worked out from the entries, so a test can announce nine records and supply two, or announce
    // -1.
    return LeWriter().zeros(12).u32(result).u32(mode).i32(count).bytes(entries).data();
}

} // namespace

// init puts recording doubles in place of the desktop, the hot keys, the notices and the folder
// picker. A test body then prepares ini values, config or database rows ahead of Make, because the
// window takes its starting state while it is constructed. From there it clicks the window's own
// child widgets or delivers mailbox bytes, and checks what reached the ini, the databases, the
// sent messages and the doubles.
class TestSystemSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_sizesPagesAndNames();
    void creation_setsTheProgramsWheelStepTo28Lines();
    void navigation_buttonsAndScrollStayInStep();
    void autoLogin_checkAndUncheck();
    void opening_alignsAutoStartEntry_data();
    void opening_alignsAutoStartEntry();
    void switches_writeOnlyTheirKey_data();
    void switches_writeOnlyTheirKey();
    void keepPwd_updatesOnlyItsColumn();
    void verification_sendsOnlyChanges();
    void answers_data();
    void answers();
    void mailbox_oneMessagePerTick();
    void folders_showOpenAndPick();
    void blockedWindows_keptFilledAndDeleted();
    void hotKeyWindow_shownAndHiddenWithSettings();

private:
    std::unique_ptr<SystemSettingDialog> Make();
    // Ends the whole run on a wrong object name, so callers can use the result without a null
    // check. QVERIFY would not fit here: it expands to a plain return, which a function that
    // returns a pointer cannot have.
    template <typename T> T *Child(SystemSettingDialog &dlg, const char *name) const
    {
        T *child = dlg.findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    void LoginRow(int rememberPwd, int autoLogin);
    QStringList LoginRowFlags();
    QVariant IniValue(const QString &key) const;
    void IniSet(const QString &key, const QVariant &value) const;
    void IniRemove(const QString &key) const;
    QStringList IniKeys() const;
    void Deliver(const QByteArray &message);
    QList<QByteArray> Sent56() const;

    MainWindowFixture m_fx;
    RecordingDesktopPlatform m_desktop;
    InProcessHotKeyRegistry m_registry;
    std::unique_ptr<NoticeRecorder> m_notices;
    QStringList m_pickerCalls;
    // What the picker installed in init returns. Left empty, it plays a cancelled dialog.
    QString m_pickerAnswer;
};

void TestSystemSettingDialog::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    // Assigning a fresh object drops the autostart entries and calls recorded by the test before,
    // while the address given to SetCurrent stays the same.
    m_desktop = RecordingDesktopPlatform();
    DesktopPlatform::SetCurrent(&m_desktop);
    m_registry = InProcessHotKeyRegistry();
    HotKeys::SetCurrent(&m_registry);
    m_notices = std::make_unique<NoticeRecorder>();
    m_pickerCalls.clear();
    m_pickerAnswer.clear();
    // The lambda reads m_pickerAnswer when it is called, so a test can change the answer between
    // two clicks. A call is logged as title|start folder.
    SystemSettingDialog::SetFolderPicker([this](QWidget *, const QString &title, const QString &start) {
        m_pickerCalls << title + QLatin1Char('|') + start;
        return m_pickerAnswer;
    });
    m_fx.Config().MakeIniPath();
    // Either file left over from an earlier test would feed the next window old switches or login
    // rows. Tests that need login rows create the database again through LoginRow.
    QFile::remove(m_fx.Config().GetIniPath());
    QFile::remove(ClientStartup::LoginDatabasePath());
}

void TestSystemSettingDialog::cleanup()
{
    // The picker holds a pointer to this test object, so it is withdrawn here. The desktop and
    // hot-key doubles stay installed until TearDown has finished, so that whatever the teardown
    // still calls reaches them and not the null set afterwards.
    SystemSettingDialog::SetFolderPicker(nullptr);
    m_notices.reset();
    m_fx.TearDown();
    DesktopPlatform::SetCurrent(nullptr);
    HotKeys::SetCurrent(nullptr);
}

std::unique_ptr<SystemSettingDialog> TestSystemSettingDialog::Make()
{
    // Built without a main window, which the second half of
    // hotKeyWindow_shownAndHiddenWithSettings relies on. The unique_ptr destroys the window when
    // the test body ends, before cleanup takes the doubles away.
    return std::make_unique<SystemSettingDialog>(nullptr);
}

// Fills the login database with two users: the test's own id with the given flags, and 20002 with
// both flags set. The second row is a control: an update to 0 without a condition on the user
// would show there. The connection is closed before the window under test uses the same file.
void TestSystemSettingDialog::LoginRow(int rememberPwd, int autoLogin)
{
    const QString path = ClientStartup::LoginDatabasePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    auto db = ClientStartup::OpenLoginDatabase(path);
    QVERIFY(db->Sqlite_exec(QStringLiteral("INSERT INTO LoginInfo(userZqId, userRPwd, autLogin) "
                                           "VALUES('%1', %2, %3), ('20002', 1, 1);")
                                .arg(QLatin1String(MailboxBytes::kOwnId))
                                .arg(rememberPwd)
                                .arg(autoLogin)));
    db->SqlDisconnect();
}

// Gives one string per user as id:userRPwd:autLogin, sorted by id, so 10001:0:1 means password not
// remembered, auto-login on. If the table cannot be read the list stays empty, and the comparison
// in the test fails.
QStringList TestSystemSettingDialog::LoginRowFlags()
{
    QStringList out;
    const QString name = QStringLiteral("settings_test_login");
    {
        // The inner block destroys the query and the connection handle before removeDatabase runs;
        // Qt warns when a connection is removed while still in use. Removing it frees the name for
        // the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ClientStartup::LoginDatabasePath());
        if (db.open()) {
            QSqlQuery query(
                QStringLiteral("SELECT userZqId, userRPwd, autLogin FROM LoginInfo ORDER BY userZqId"), db);
            while (query.next())
                out << QStringLiteral("%1:%2:%3")
                           .arg(query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// LoginUser.ini read and written by the test's own QSettings, key by key.
QVariant TestSystemSettingDialog::IniValue(const QString &key) const
{
    // The codec is set before the first access, so a value such as 宋体 is decoded as the UTF-8 it
    // was written in. A missing key gives an invalid QVariant, which folders_showOpenAndPick uses
    // to tell that nothing was stored.
    QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    return ini.value(QStringLiteral("LOGINUSER/") + key);
}

void TestSystemSettingDialog::IniSet(const QString &key, const QVariant &value) const
{
    QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    // Reaches the file at the latest when ini is destroyed at the end of this function.
    ini.setValue(QStringLiteral("LOGINUSER/") + key, value);
}

void TestSystemSettingDialog::IniRemove(const QString &key) const
{
    QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.remove(QStringLiteral("LOGINUSER/") + key);
}

QStringList TestSystemSettingDialog::IniKeys() const
{
    QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.beginGroup(QStringLiteral("LOGINUSER"));
    return ini.childKeys();
}

// Puts a message in the mailbox as if it had been received for the test's own user. The window
// sees it at a later RecvSyssetData, called by the test or by the poll timer.
void TestSystemSettingDialog::Deliver(const QByteArray &message)
{
    m_fx.Scheduler().DispatchRecvMsg(2, QString::fromLatin1(MailboxBytes::kOwnId), message);
}

QList<QByteArray> TestSystemSettingDialog::Sent56() const
{
    QList<QByteArray> out;
    for (const MainWindowFixture::Sent &sent : m_fx.SentOf(56, kCmdLink))
        out << sent.declared;
    return out;
}

void TestSystemSettingDialog::form_sizesPagesAndNames()
{
    auto dlg = Make();
    QCOMPARE(dlg->objectName(), QStringLiteral("SystemSettingDialog"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("系统设置"));
    // Equal minimum and maximum fix the window's size.
    QCOMPARE(dlg->minimumSize(), QSize(656, 497));
    QCOMPARE(dlg->maximumSize(), QSize(656, 497));
    QCOMPARE(dlg->Form()->labelTitle->text(), QStringLiteral("系统设置"));
    QCOMPARE(dlg->Form()->listWidget->size(), QSize(490, 439));

    QListWidget *list = dlg->Form()->listWidget;
    // Row 0 is a separator one pixel high, rows 1 to 7 hold the pages. So a page number is at once
    // a list row, a NavButton index and a Page index, while the two tables below are read at page
    // - 1.
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->itemWidget(list->item(0))->size(), QSize(406, 1));
    const QList<int> heights{106, 114, 142, 160, 80, 70, 370};
    const QStringList captions{"基本设置   ",    "文件管理  ", " 防骚扰     ", "会话窗口  ",
                               "热键          ", "开奖提示  ", "软件更新   "};
    for (int page = 1; page <= 7; ++page) {
        QCOMPARE(list->itemWidget(list->item(page)), dlg->Page(page));
        QCOMPARE(dlg->Page(page)->size(), QSize(470, heights.at(page - 1)));
        QCOMPARE(list->item(page)->sizeHint(), QSize(470, heights.at(page - 1)));
        QCOMPARE(dlg->Form()->NavButton(page)->text(), captions.at(page - 1));
        QCOMPARE(dlg->Form()->NavButton(page)->size(), QSize(154, 41));
    }
    QCOMPARE(dlg->SelectedPage(), 1);

    // isVisible is true only once the ancestors are shown. Without this call the checks for hidden
    // widgets would pass for visible ones too.
    dlg->show();
    QVERIFY(!dlg->Form()->pushButtonUpdate->isVisible());
    QVERIFY(!dlg->Form()->widgetupdate->isVisible());
    QVERIFY(!Child<QCheckBox>(*dlg, "checkBox_Update")->isVisible());
    QVERIFY(Child<QCheckBox>(*dlg, "checkBox_Update")->isChecked());
    QVERIFY(dlg->Form()->pushButtonLottery->isVisible());
    QVERIFY(!Child<QCheckBox>(*dlg, "Check_combin")->isEnabled());
    QVERIFY(!Child<QCheckBox>(*dlg, "Check_combin")->isChecked());
    QVERIFY(!Child<QCheckBox>(*dlg, "Check_tempSession")->isEnabled());
    // Before the server has answered neither choice is marked, and the wait overlay checked below
    // is up until an answer is accepted.
    QVERIFY(!Child<QRadioButton>(*dlg, "checkBox_Anybody")->isChecked());
    QVERIFY(!Child<QRadioButton>(*dlg, "checkBox_NeedProving")->isChecked());
    QVERIFY(Child<QLineEdit>(*dlg, "FilePathEdit")->isReadOnly());
    QVERIFY(dlg->WaitOverlay()->isVisible());
    QCOMPARE(dlg->PollTimer().interval(), 100);
}

void TestSystemSettingDialog::creation_setsTheProgramsWheelStepTo28Lines()
{
    // Windows built by earlier tests may have left 28 behind already. Going back to 3 first makes
    // sure that the 28 comes from this construction.
    QApplication::setWheelScrollLines(3);
    {
        auto dlg = Make();
        QCOMPARE(QApplication::wheelScrollLines(), 28);
    }
    // For the rest of the run, not only while the window lives.
    QCOMPARE(QApplication::wheelScrollLines(), 28);
}

void TestSystemSettingDialog::navigation_buttonsAndScrollStayInStep()
{
    auto dlg = Make();
    dlg->show();
    // The scroll range depends on the laid-out list, so the test waits for the window to be on
    // screen and then for a range of at least 6 before it clicks.
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QScrollBar *bar = dlg->findChild<QScrollBar *>(QStringLiteral("scrollBar_ListWidget"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->maximum() >= 6);

    // The scroll bar counts in list rows, so page 3 puts it at 3. The loop stops at 6 because page
    // 7, the update page, is hidden.
    for (int page = 1; page <= 6; ++page) {
        dlg->Form()->NavButton(page)->click();
        QCOMPARE(bar->value(), page);
        QCOMPARE(dlg->SelectedPage(), page);
    }
    // The opposite direction: moving the bar selects the page and recolours the buttons, with no
    // click involved.
    bar->setValue(2);
    QCOMPARE(dlg->SelectedPage(), 2);
    QVERIFY(dlg->Form()->NavButton(2)->styleSheet().contains(QLatin1String("#2e81c1")));
    QVERIFY(!dlg->Form()->NavButton(6)->styleSheet().contains(QLatin1String("#2e81c1")));

    // Scrolling to the bottom selects the last shown page and puts the bar on it.
    bar->setValue(bar->maximum());
    // The maximum may lie beyond 6, since the range was just required to reach it; the window then
    // pulls the bar back to the row of the last shown page.
    QCOMPARE(bar->value(), 6);
    QCOMPARE(dlg->SelectedPage(), 6);
    // The separator at the top keeps the selection.
    bar->setValue(0);
    QCOMPARE(dlg->SelectedPage(), 6);
}

void TestSystemSettingDialog::autoLogin_checkAndUncheck()
{
    LoginRow(0, 0);
    // The window is built while the ini says 10, and the value is raised to 14 behind its back
    // below. A click that wrote the whole config instead of its own key would bring the 10 back.
    IniSet(QStringLiteral("FontSize"), 10);
    auto dlg = Make();
    auto *autoLogin = Child<QCheckBox>(*dlg, "checkBox_AutoLogin");
    auto *keepPwd = Child<QCheckBox>(*dlg, "checkBox_KeepPwd");
    QVERIFY(!autoLogin->isChecked());
    QVERIFY(keepPwd->isEnabled());
    // Another window changes a font key while the settings window is open.
    IniSet(QStringLiteral("FontSize"), 14);

    // One click acts on the ini key, the config, the autLogin column and the autostart entry. The
    // remember box is ticked and locked along with it, and the config follows, but not the
    // remember column in the database.
    autoLogin->click();
    QVERIFY(keepPwd->isChecked());
    QVERIFY(!keepPwd->isEnabled());
    QVERIFY(m_fx.Config().GetAutoLogin());
    QVERIFY(m_fx.Config().GetRememberPwd());
    QCOMPARE(IniValue(QStringLiteral("IsStartAutoLogin")).toBool(), true);
    QCOMPARE(IniValue(QStringLiteral("FontSize")).toInt(), 14);
    // autLogin only: the remember column is not touched here.
    QCOMPARE(LoginRowFlags(), (QStringList{"10001:0:1", "20002:1:1"}));
    QCOMPARE(m_desktop.autoStart.value(QStringLiteral("ZqClient")), QCoreApplication::applicationFilePath());

    // Switching off unlocks the remember box but leaves it ticked. The autostart entry is removed,
    // not just emptied.
    autoLogin->click();
    QVERIFY(keepPwd->isEnabled());
    QVERIFY(keepPwd->isChecked());
    QVERIFY(!m_fx.Config().GetAutoLogin());
    QCOMPARE(IniValue(QStringLiteral("IsStartAutoLogin")).toBool(), false);
    QCOMPARE(LoginRowFlags(), (QStringList{"10001:0:0", "20002:1:1"}));
    QVERIFY(!m_desktop.autoStart.contains(QStringLiteral("ZqClient")));
    QCOMPARE(IniValue(QStringLiteral("FontSize")).toInt(), 14);

    // An entry that has a command is kept.
    m_desktop.autoStart.insert(QStringLiteral("ZqClient"), QStringLiteral("/opt/zq/ZqClient"));
    // Forgets the calls of the two clicks above, so the list checked last holds what this third
    // click did.
    m_desktop.calls.clear();
    autoLogin->click();
    QCOMPARE(m_desktop.autoStart.value(QStringLiteral("ZqClient")), QStringLiteral("/opt/zq/ZqClient"));
    QVERIFY(m_desktop.CallsStartingWith(QStringLiteral("autostart set")).isEmpty());
}

void TestSystemSettingDialog::opening_alignsAutoStartEntry_data()
{
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after"); // "<program>" for the test program's path, "" for no entry

    QTest::newRow("auto-login, no entry") << true << QString() << "<program>";
    QTest::newRow("auto-login, empty entry") << true << ""
                                             << "<program>";
    QTest::newRow("auto-login, entry kept") << true << "/opt/zq/ZqClient"
                                            << "/opt/zq/ZqClient";
    QTest::newRow("no auto-login, entry removed") << false << "/opt/zq/ZqClient" << QString();
}

void TestSystemSettingDialog::opening_alignsAutoStartEntry()
{
    QFETCH(bool, autoLogin);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Null means that no entry is put in, and isNull keeps that apart from an entry whose command
    // is empty. The window treats the two alike: with auto-login on it writes the program's path.
    if (!before.isNull())
        m_desktop.autoStart.insert(QStringLiteral("ZqClient"), before);
    // The entry is aligned during construction, so the config must carry the flag before Make.
    m_fx.Config().SetAutoLogin(autoLogin);

    auto dlg = Make();
    QCOMPARE(Child<QCheckBox>(*dlg, "checkBox_AutoLogin")->isChecked(), autoLogin);
    QCOMPARE(Child<QCheckBox>(*dlg, "checkBox_KeepPwd")->isEnabled(), !autoLogin);
    if (after.isNull()) {
        QVERIFY(!m_desktop.autoStart.contains(QStringLiteral("ZqClient")));
        return;
    }
    // The path of the test program is known at run time, so the table carries a marker that is
    // swapped here.
    const QString expected =
        after == QLatin1String("<program>") ? QCoreApplication::applicationFilePath() : after;
    QCOMPARE(m_desktop.autoStart.value(QStringLiteral("ZqClient")), expected);
}

void TestSystemSettingDialog::switches_writeOnlyTheirKey_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    // State of the box in a window built without an ini file, as init has removed it.
    QTest::addColumn<bool>("initially");

    QTest::newRow("exit prompt") << "checkExit"
                                 << "IsRecodCloseState" << true;
    QTest::newRow("shake") << "checkBox_Shake"
                           << "IsShake" << true;
    QTest::newRow("window front") << "checkBox_WindowFront"
                                  << "IsWindowFront" << false;
    QTest::newRow("draw sound") << "checkBox_Sound"
                                << "IsOpenLotterySound" << true;
    QTest::newRow("draw bubble") << "checkBox_Bubble"
                                 << "IsLotteryPop" << true;
}

void TestSystemSettingDialog::switches_writeOnlyTheirKey()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(bool, initially);
    auto dlg = Make();
    // Whatever construction wrote is cleared away and one unrelated key is planted. The click must
    // then leave exactly two keys, the planted one and its own; saving the full config would add
    // more.
    QFile::remove(m_fx.Config().GetIniPath());
    IniSet(QStringLiteral("FontStyle"), QStringLiteral("宋体"));
    auto *check = dlg->findChild<QCheckBox *>(box);
    QVERIFY(check);
    QCOMPARE(check->isChecked(), initially);

    check->click();
    QCOMPARE(IniKeys(), (QStringList{QStringLiteral("FontStyle"), key}));
    QCOMPARE(IniValue(key).toBool(), !initially);
    QCOMPARE(IniValue(QStringLiteral("FontStyle")).toString(), QStringLiteral("宋体"));

    // The key is written again and not left at the first click's value: IsShake, on at first,
    // reads false after one click and true after two.
    check->click();
    QCOMPARE(IniValue(key).toBool(), initially);
}

void TestSystemSettingDialog::keepPwd_updatesOnlyItsColumn()
{
    LoginRow(0, 0);
    auto dlg = Make();
    // The remember flag goes from 0 to 1 and back, while autLogin in the same row stays 0 and the
    // row of 20002 stays 1:1.
    Child<QCheckBox>(*dlg, "checkBox_KeepPwd")->click();
    QVERIFY(m_fx.Config().GetRememberPwd());
    QCOMPARE(LoginRowFlags(), (QStringList{"10001:1:0", "20002:1:1"}));
    Child<QCheckBox>(*dlg, "checkBox_KeepPwd")->click();
    QCOMPARE(LoginRowFlags(), (QStringList{"10001:0:0", "20002:1:1"}));

    // A missing login database is not made by the window.
    QFile::remove(ClientStartup::LoginDatabasePath());
    Child<QCheckBox>(*dlg, "checkBox_KeepPwd")->click();
    // SQLite creates a missing file on a normal open, so the window must not simply open the path
    // when the box is clicked.
    QVERIFY(!QFileInfo::exists(ClientStartup::LoginDatabasePath()));
}

void TestSystemSettingDialog::verification_sendsOnlyChanges()
{
    auto dlg = Make();
    auto *anybody = Child<QRadioButton>(*dlg, "checkBox_Anybody");
    auto *needProving = Child<QRadioButton>(*dlg, "checkBox_NeedProving");
    QVERIFY(!Child<QRadioButton>(*dlg, "radioButton_Answer")->isEnabled());
    QVERIFY(!Child<QRadioButton>(*dlg, "radioButton_AnswerCheck")->isEnabled());

    // Picking anybody stands for mode 0 and counts as no change on a new window, although no
    // button was marked before. Hence nothing is sent.
    anybody->click();
    QVERIFY(m_fx.SentOf(56).isEmpty());
    needProving->click();
    QVERIFY(!anybody->isChecked());
    // The body is the own id in 12 bytes followed by the mode as a 32-bit number, 16 bytes in
    // total. Mode 1 goes with needProving, mode 0 with anybody.
    const QByteArray modeOne = LeWriter().text(QString::fromLatin1(MailboxBytes::kOwnId), 12).u32(1).data();
    QCOMPARE(Sent56(), QList<QByteArray>{modeOne});
    // Clicking the marked choice again leaves the mode at 1, so there is still one message.
    needProving->click();
    QCOMPARE(m_fx.SentOf(56).size(), 1);
    anybody->click();
    QCOMPARE(Sent56().size(), 2);
    QCOMPARE(Sent56().last(), LeWriter().text(QString::fromLatin1(MailboxBytes::kOwnId), 12).u32(0).data());

    // The server's mode is shown without sending it back.
    dlg->HandleGetSystemSettingInfo(Answer(0, 5, 0));
    // A mode other than 0, here 5, marks needProving, and VerifyMode keeps the number as received.
    // The count of two at the end shows that marking a button from an answer does not take the
    // sending path of a click.
    QVERIFY(needProving->isChecked());
    QVERIFY(!anybody->isChecked());
    QCOMPARE(dlg->VerifyMode(), 5);
    QCOMPARE(m_fx.SentOf(56).size(), 2);
}

// A row pairs a raw message with three results: whether the overlay goes, which rows end up in
// ShieldPerson, and a text the log must contain. An overlay that stays means the answer was not
// accepted.
void TestSystemSettingDialog::answers_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("overlayHidden");
    QTest::addColumn<QStringList>("rows"); // userid|useralias|userheadpic|usersex
    QTest::addColumn<QString>("logLine");

    // The second entry fills its 12 and 32 byte fields to the last byte, leaving no room for a
    // closing zero. The reader has to stop at the field's width, or id and alias would run into
    // what follows.
    const QByteArray two = Entry(3, 1, "30003", QStringLiteral("小明")) +
                           Entry(7, 0, "123456789012", QString(32, QLatin1Char('x')));
    // In the order of the query: user ids sort as text, so 123456789012 precedes 30003.
    const QStringList twoRows{"123456789012|" + QString(32, QLatin1Char('x')) + "|7|0",
                              QStringLiteral("30003|小明|3|1")};
    QTest::newRow("two entries") << MailboxBytes::Buffer(kAnswerId, Answer(0, 1, 2, two)) << true << twoRows
                                 << QString();
    QTest::newRow("no entries") << MailboxBytes::Buffer(kAnswerId, Answer(0, 0, 0)) << true << QStringList()
                                << QString();
    // A result of 2 discards the answer whole: both entries are well formed, yet none is stored
    // and the overlay stays.
    QTest::newRow("failed") << MailboxBytes::Buffer(kAnswerId, Answer(2, 1, 2, two)) << false << QStringList()
                            << "Get SysSetting Fail: ";
    // Nine records are announced, but 2 x 52 + 51 = 155 bytes follow. The bytes present decide:
    // two complete records are stored, and the tail, one byte short of a third, is left out.
    QTest::newRow("count beyond the entries")
        << MailboxBytes::Buffer(kAnswerId, Answer(0, 1, 9, two + QByteArray(51, 'z'))) << true << twoRows
        << "beyond the 2 records";
    // A negative count yields no records, but the answer is still accepted and the overlay goes.
    QTest::newRow("negative count") << MailboxBytes::Buffer(kAnswerId, Answer(0, 1, -1, two)) << true
                                    << QStringList() << "negative count";
    // One byte less than the 24 that precede the entries, so the count is cut off and the message
    // is dropped.
    QTest::newRow("short body") << MailboxBytes::Buffer(kAnswerId, Answer(0, 1, 2).left(23)) << false
                                << QStringList() << "23 bytes dropped";
    QTest::newRow("foreign id") << MailboxBytes::Buffer(0x1038, Answer(0, 1, 2, two)) << false
                                << QStringList() << "Systemset msgId from is ERROR : 4152";
    QTest::newRow("head only") << QByteArray(20, '\0') << false << QStringList() << "shorter than its head";
}

void TestSystemSettingDialog::answers()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, overlayHidden);
    QFETCH(QStringList, rows);
    QFETCH(QString, logLine);

    auto dlg = Make();
    dlg->show();
    LogScope log;
    Deliver(message);
    // Called directly, so the result does not hang on when the timer fires. The window was shown
    // first because the overlay would otherwise count as hidden, and rejected answers would look
    // accepted.
    dlg->RecvSyssetData();
    QCOMPARE(!dlg->WaitOverlay()->isVisible(), overlayHidden);
    if (!logLine.isEmpty())
        QVERIFY2(log.Contains(logLine), qPrintable(CapturedLog::Text()));
    QStringList stored;
    for (const QStringList &row : m_fx.DbRows(QStringLiteral(
             "SELECT userid, useralias, userheadpic, usersex FROM ShieldPerson ORDER BY userid")))
        stored << row.join(QLatin1Char('|'));
    QCOMPARE(stored, rows);
    if (overlayHidden)
        QVERIFY(Child<QRadioButton>(*dlg, "checkBox_NeedProving")->isChecked() == (dlg->VerifyMode() != 0));
    QVERIFY(m_fx.SentOf(56).isEmpty());
}

void TestSystemSettingDialog::mailbox_oneMessagePerTick()
{
    auto dlg = Make();
    dlg->show();
    // The foreign message stands in front of the valid one. If one call took both, the overlay
    // would be gone after the first; instead it takes two calls.
    Deliver(MailboxBytes::Buffer(0x1038, Answer(0, 1, 0)));
    Deliver(MailboxBytes::Buffer(kAnswerId, Answer(0, 1, 0)));
    LogScope log;
    dlg->RecvSyssetData();
    QVERIFY(log.Contains(QStringLiteral("Systemset msgId from is ERROR : ")));
    QVERIFY(dlg->WaitOverlay()->isVisible());
    dlg->RecvSyssetData();
    QVERIFY(!dlg->WaitOverlay()->isVisible());
    QCOMPARE(dlg->VerifyMode(), 1);

    // A second answer is applied like the first; the timer finds it by itself.
    Deliver(MailboxBytes::Buffer(kAnswerId, Answer(0, 0, 0)));
    // No direct call here: the macro runs the event loop while it waits, so the poll timer picks
    // the message up. The 5 seconds are just the upper limit.
    QTRY_COMPARE_WITH_TIMEOUT(dlg->VerifyMode(), 0, 5000);
    QVERIFY(Child<QRadioButton>(*dlg, "checkBox_Anybody")->isChecked());
}

void TestSystemSettingDialog::folders_showOpenAndPick()
{
    QTemporaryDir base;
    const QString saveFolder = base.filePath(QStringLiteral("received"));
    const QString other = base.filePath(QStringLiteral("other dir"));
    QVERIFY(QDir().mkpath(saveFolder));
    QVERIFY(QDir().mkpath(other));
    // With SaveAsFilePath empty, the window falls back to SaveFilePath for the folder it shows and
    // opens.
    m_fx.Config().SetSaveFilePath(saveFolder);
    m_fx.Config().SetSaveAsFilePath(QString());
    m_fx.Config().WriteConfig();

    auto dlg = Make();
    auto *edit = Child<QLineEdit>(*dlg, "FilePathEdit");
    QCOMPARE(edit->text(), saveFolder);
    Child<QPushButton>(*dlg, "pushButton_OpenDir")->click();
    QCOMPARE(m_desktop.CallsStartingWith(QStringLiteral("open")),
             QStringList{QStringLiteral("open ") + QUrl::fromLocalFile(saveFolder).toString()});
    QVERIFY(m_desktop.CallsStartingWith(QStringLiteral("open"))
                .first()
                .startsWith(QLatin1String("open file:///")));
    QVERIFY(!m_desktop.CallsStartingWith(QStringLiteral("open"))
                 .first()
                 .startsWith(QLatin1String("open file:////")));

    // A cancelled picker stores the folder shown.
    auto *change = Child<QPushButton>(*dlg, "pushButton_ChangePath");
    // m_pickerAnswer is still empty from init. The picker has to start at the folder shown, and
    // that folder is then stored under SaveAsFilePath, which was empty until now.
    change->click();
    QCOMPARE(m_pickerCalls, QStringList{QStringLiteral("选择路径|") + saveFolder});
    QCOMPARE(IniValue(QStringLiteral("SaveAsFilePath")).toString(), saveFolder);

    // The same folder stores nothing.
    m_pickerAnswer = saveFolder;
    // The cancelled pick wrote this key. Taking it out makes a needless write visible, as the
    // value would be valid again.
    IniRemove(QStringLiteral("SaveAsFilePath"));
    LogScope log;
    change->click();
    QVERIFY(log.Contains(QStringLiteral("old path is the same as the new path")));
    QVERIFY(!IniValue(QStringLiteral("SaveAsFilePath")).isValid());

    // Another existing folder is shown and stored; a missing one is not.
    m_pickerAnswer = other;
    change->click();
    QCOMPARE(edit->text(), other);
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(m_fx.Config().GetSaveAsFilePath(), other);
    QCOMPARE(IniValue(QStringLiteral("SaveAsFilePath")).toString(), other);
    // This folder does not exist, so the edit and the stored key must keep the previous one.
    m_pickerAnswer = base.filePath(QStringLiteral("gone"));
    change->click();
    QCOMPARE(edit->text(), other);
    QCOMPARE(IniValue(QStringLiteral("SaveAsFilePath")).toString(), other);

    // Opening a folder that went away shows the notice and opens nothing.
    QVERIFY(QDir(other).removeRecursively());
    m_desktop.calls.clear();
    Child<QPushButton>(*dlg, "pushButton_OpenDir")->click();
    QVERIFY(m_desktop.CallsStartingWith(QStringLiteral("open")).isEmpty());
    QCOMPARE(m_notices->Texts(), QStringList{QStringLiteral("您打开的文件夹不存在！")});
    QCOMPARE(m_notices->notices.first().title, QStringLiteral("系统提示"));
}

void TestSystemSettingDialog::blockedWindows_keptFilledAndDeleted()
{
    m_fx.Db().SaveShieldPerson(QStringLiteral("a"), QStringLiteral("30003"), QStringLiteral("小明"), 3, 1);
    m_fx.Db().SaveShieldPerson(QStringLiteral("b"), QStringLiteral("40004"), QStringLiteral("小红"), 4, 0);
    m_fx.DbRows(QStringLiteral("SELECT * FROM ShieldPerson;")); // written before the window reads them

    auto dlg = Make();
    QCOMPARE(dlg->BlockedUsers().keys(), (QList<QString>{"30003", "40004"}));
    QCOMPARE(dlg->BlockedUsers().value(QStringLiteral("30003")).NickName(), QStringLiteral("小明"));
    QCOMPARE(dlg->BlockedUsers().value(QStringLiteral("40004")).HeadPic, 4u);

    auto *friends = Child<QPushButton>(*dlg, "pushButton_ShieldFriend");
    friends->click();
    // A QPointer turns null when the window is destroyed, which the checks near the end rely on; a
    // plain pointer would dangle.
    QPointer<CShieldUsers> first = dlg->ShieldFriendWindow();
    QVERIFY(first);
    QCOMPARE(first->parent(), dlg.get());
    QCOMPARE(first->List()->count(), 2);
    QCOMPARE(first->TitleLabel()->text(), QStringLiteral("屏蔽联系人管理"));
    // A second click finds the same window, and its list still has two entries, not four, so it is
    // not filled twice.
    friends->click();
    QCOMPARE(dlg->ShieldFriendWindow(), first.data());
    QCOMPARE(first->List()->count(), 2);

    Child<QPushButton>(*dlg, "pushButton_ShieldSession")->click();
    QPointer<CShieldUsers> sessions = dlg->ShieldSpeakWindow();
    QVERIFY(sessions && sessions != first);
    QCOMPARE(sessions->List()->count(), 2);
    Child<QPushButton>(*dlg, "pushButton_ShieldSession")->click();
    QCOMPARE(sessions->TitleLabel()->text(), QStringLiteral("屏蔽会话管理"));

    // Closing takes two steps: the settings window forgets the blocked-user window at once, while
    // the object itself waits for a deferred delete.
    first->OnBtnCloseDialog();
    QVERIFY(!dlg->ShieldFriendWindow());
    // Deferred deletes normally wait for the event loop, so they are delivered by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    friends->click();
    QVERIFY(dlg->ShieldFriendWindow());
    // The session window was left open; it must go together with the settings window.
    dlg.reset();
    QVERIFY(!sessions);
}

void TestSystemSettingDialog::hotKeyWindow_shownAndHiddenWithSettings()
{
    auto window = m_fx.MakeWindow();
    window->InitLoginUserUI();
    QVERIFY(window->HotKeyPage());
    window->ShowSysSettingDlg();
    QPointer<SystemSettingDialog> dlg = window->SysSettingDlg();
    QVERIFY(dlg);
    Child<QPushButton>(*dlg, "pushButton_ShortCut")->click();
    QVERIFY(window->HotKeyPage()->isVisible());
    // The main window drops its pointer at once, and the dialog lives on until the deferred
    // deletes are delivered. The hot-key page is hidden, not destroyed, by this.
    dlg->CloseButton()->click();
    QVERIFY(!window->SysSettingDlg());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlg);
    QVERIFY(!window->HotKeyPage()->isVisible());

    // Without a main window the hot-key calls only log.
    auto alone = Make();
    LogScope log;
    Child<QPushButton>(*alone, "pushButton_ShortCut")->click();
    QVERIFY(log.Contains(QStringLiteral("SetShortCut failed and m_pMainWindow is NULL")));
}

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSystemSettingDialog)
#include "tst_systemsettingdialog.moc"
