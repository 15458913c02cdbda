// The friend tree's menus and their commands against a temporary DBChat.db
// and LoginUser.ini: which entries each row offers, the move submenu, the
// offline texts, and each command's request (read back field by field from
// the scheduler's send sink), rows, records, database rows and list
// versions. Dialogs are the stand-ins of the friends area, answered while
// their exec() runs.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "chat/createnewgroup.h"
#include "chat/delfrienddialog.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"
#include "window/dialogwatch.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using namespace MailboxBytes;

namespace {

// Records what the menus hand to the profile window.
class MenuWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // One line per profile request, so a test can compare the whole list and see both the
    // arguments and the number of calls.
    QStringList userInfoCalls;

    void OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow) override
    {
        // The fields are number, type, room, whether a room window was given, and shown name, as
        // in "20001|1|0|0|老王". A null user gives "null" and an empty name. The base method is not
        // called, so no profile opens.
        userInfoCalls << QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(user ? user->GetZqId() : QStringLiteral("null"))
                             .arg(type)
                             .arg(roomId)
                             .arg(roomWindow ? 1 : 0)
                             .arg(user ? user->GetShowName() : QString());
    }
};

// What a menu showed: its entries and those of its submenus, "sub:entry".
QStringList MenuEntries(QMenu *menu)
{
    // An entry with a submenu is listed first under its own text, followed by its children with
    // that text as prefix, for example "移动好友至" and then "移动好友至:朋友". Just one level of submenus is
    // followed.
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        if (QMenu *sub = action->menu())
            for (QAction *entry : sub->actions())
                texts << action->text() + QLatin1Char(':') + entry->text();
    }
    return texts;
}

} // namespace

// The tests share one pattern: choose a row with SetCurrentMenuItem or a right click, run the
// command inside RunHandlerExec, and answer the dialog in its callback while the command is still
// waiting in exec(). RunHandlerExec returns whether a dialog of the given type opened. Afterwards
// the request, rows, records, database and ini versions are compared with the state that init()
// sets up.
class TestFriendMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menu_entriesByRow_data();
    void menu_entriesByRow();
    void menu_keyAloneOpensNothing();
    void menu_manyRightClicksLeaveOneSetOfMoveActions();
    void menu_sessionMenuOfAFriend_data();
    void menu_sessionMenuOfAFriend();
    void offline_eachCommandShowsItsTextAndSendsNothing_data();
    void offline_eachCommandShowsItsTextAndSendsNothing();
    void deleteFriend_sends17AndRemovesEverything();
    void deleteFriend_cancelledChangesNothing();
    void deleteFriend_clearedBoxSendsZero();
    void deleteFriend_questionNamesTheFriend_data();
    void deleteFriend_questionNamesTheFriend();
    void remark_data();
    void remark();
    void remark_friendGoneDuringTheDialogWritesNothing();
    void move_sends20AndMovesRowCountsAndDatabase();
    void newGroup_data();
    void newGroup();
    void renameGroup_writesNameAndVersion();
    void renameGroup_groupGoneDuringTheDialogWritesNothing();
    void deleteGroup_data();
    void deleteGroup();
    void stranger_addStartsTheSearchOrShowsTheLimit_data();
    void stranger_addStartsTheSearchOrShowsTheLimit();
    void friendInfo_sends11AndOpensTheProfile();
    void sendMessage_opensTheChatWindow();

private:
    std::unique_ptr<MenuWindow> MakeWindow();
    // A null row stands for the empty area under the rows. The result is the entries of the menu
    // that opened, or an empty list if none did.
    QStringList RightClick(MenuWindow &window, QTreeWidgetItem *row, bool *menuShown = nullptr);
    int IniValue(const char *key);
    static QString CountText(MenuWindow &window, qint16 groupId);

    MainWindowFixture m_fx;
    // Exists from init() to cleanup(), so Texts() holds just the notices of the running test.
    std::unique_ptr<NoticeRecorder> m_notices;
};

void TestFriendMenus::init()
{
    m_fx.SetUp();
    // 40 and 7 are the starting points for the version checks: 41 or 8 later means exactly one
    // counted change, the old value none. WriteConfig puts them into the ini, where IniValue reads
    // them.
    m_fx.Config().SetFriendListVer(40);
    m_fx.Config().SetFriendGroupVer(7);
    QVERIFY(m_fx.Config().WriteConfig());
    m_fx.OpenDatabase();
    DBSqliteLogin &db = m_fx.Db();
    // Groups 1, 3, 7, 8 and 10; friends 20001 and 20002 in 3, 20003 in 1, 20004 in 10.
    db.InsertFriendGroup(1, QStringLiteral("朋友"));
    db.InsertFriendGroup(3, QStringLiteral("同学"));
    db.InsertFriendGroup(7, QStringLiteral("家人"));
    db.InsertFriendGroup(8, QStringLiteral("同事"));
    db.InsertFriendGroup(10, QStringLiteral("球友"));
    // The arguments are group, number, remark, signature, picture and nickname. 20001 has a remark
    // and so shows as 老王. The other three have none and show their nickname, which the remark and
    // delete tests depend on.
    db.InsertFriend(3, QStringLiteral("20001"), QStringLiteral("老王"), QStringLiteral("签名"),
                    QStringLiteral("7"), QStringLiteral("王"));
    db.InsertFriend(3, QStringLiteral("20002"), QString(), QString(), QStringLiteral("2"),
                    QStringLiteral("李"));
    db.InsertFriend(1, QStringLiteral("20003"), QString(), QString(), QStringLiteral("1"),
                    QStringLiteral("张"));
    db.InsertFriend(10, QStringLiteral("20004"), QString(), QString(), QStringLiteral("4"),
                    QStringLiteral("赵"));
    QVERIFY(db.Flush());
    m_notices = std::make_unique<NoticeRecorder>();
    CapturedLog::Install();
    CapturedLog::Clear();
}

void TestFriendMenus::cleanup()
{
    // Taken down in the reverse order of init(): the log and the notice recorder go before the
    // fixture they were set up on.
    CapturedLog::Uninstall();
    m_notices.reset();
    m_fx.TearDown();
}

std::unique_ptr<MenuWindow> TestFriendMenus::MakeWindow()
{
    // The sent list is emptied once the cache is loaded, so a test that expects exactly one
    // request, or none, is not disturbed by traffic from building the window.
    auto window = m_fx.MakeWindow<MenuWindow>();
    window->LoadContactCache();
    // Cached friends show offline; the menus need them online only where a test says so.
    m_fx.sent.clear();
    return window;
}

QStringList TestFriendMenus::RightClick(MenuWindow &window, QTreeWidgetItem *row, bool *menuShown)
{
    QTreeWidgetOwn *tree = window.FriendTree();
    // Used as it stands when row is null: a point just above the bottom edge, which is empty as
    // long as the rows do not reach that far down.
    QPoint point(5, tree->viewport()->height() - 3);
    if (row) {
        if (row->parent())
            tree->SetGroupItemExpanded(row->parent(), true);
        // Opening the group changes the layout, so it is redone and the row scrolled into view
        // before its rectangle is read. In another order the point could belong to a different
        // row.
        tree->doItemsLayout();
        tree->scrollToItem(row);
        point = tree->visualItemRect(row).center();
    }
    // The right press has to come first: RightMouseMenu opens nothing when the last press was not
    // a right one, as menu_keyAloneOpensNothing shows.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, point);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, point);
    QStringList entries;
    const bool shown = RunHandlerExec<MyMenu>([&] { tree->RightMouseMenu(point); },
                                              [&](MyMenu *menu) {
                                                  // The entries are read while the menu is open.
                                                  // Closing it ends its exec() and lets RightMouseMenu
                                                  // return.
                                                  entries = MenuEntries(menu);
                                                  menu->close();
                                              });
    if (menuShown)
        *menuShown = shown;
    return entries;
}

int TestFriendMenus::IniValue(const char *key)
{
    QSettings settings(m_fx.Config().GetIniPath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // A missing key gives -1, which equals none of the versions the tests expect (7, 8, 40 and
    // 41), so a lost entry cannot pass unnoticed.
    return settings.value(QStringLiteral("LOGINUSER/") + QLatin1String(key), -1).toInt();
}

QString TestFriendMenus::CountText(MenuWindow &window, qint16 groupId)
{
    // The group row shows online and total members, for example "( 1/2 )". A group without a row
    // widget gives "<no row>", so a failed comparison says what is wrong.
    QTreeWidgetOwn *tree = window.FriendTree();
    LotteryTicketLabel *widget = tree->RowWidget(tree->GetGroupRow(groupId));
    return widget ? widget->GetRemarkText() : QStringLiteral("<no row>");
}

// ---- Menus ----------------------------------------------------------------------

void TestFriendMenus::menu_entriesByRow_data()
{
    QTest::addColumn<QString>("row"); // "", "group N", "friend ID", "stranger"
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("signal");
    QTest::newRow("empty area") << QString() << QStringList{"新建组"} << true;
    // Group 7 is one of the default groups and offers no delete entry, while group 8 does. Both
    // are empty here, so the member count plays no part in the difference.
    QTest::newRow("group 7") << "group 7" << QStringList{"新建组", "修改组名称"} << true;
    QTest::newRow("group 8") << "group 8" << QStringList{"新建组", "修改组名称", "删除组"} << true;
    // The strangers' group opens no menu and emits no signal, yet the click still makes it the
    // current item, which the test checks for this row as well.
    QTest::newRow("stranger group") << "group -1" << QStringList() << false;
    QTest::newRow("stranger") << "stranger" << QStringList{"添加为好友"} << true;
    // 20001 is in group 3, so the submenu offers 1, 7, 8 and 10 and leaves out the group it is
    // already in.
    QTest::newRow("friend of group 3")
        << "friend 20001" << QStringList{"发送即时消息",    "显示好友资料",    "删除好友",
                                         "修改备注姓名",    "移动好友至",      "移动好友至:朋友",
                                         "移动好友至:家人", "移动好友至:同事", "移动好友至:球友"}
        << true;
}

void TestFriendMenus::menu_entriesByRow()
{
    QFETCH(QString, row);
    QFETCH(QStringList, entries);
    QFETCH(bool, signal);
    auto window = MakeWindow();
    Friend *stranger = nullptr;
    // The stranger is added for every data row, so the strangers' group and its one member exist
    // whichever row is clicked.
    QVERIFY(window->AddStranger(QStringLiteral("30001"), stranger));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetOwn *tree = window->FriendTree();
    // Folded groups leave empty space below the rows.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->SetGroupItemExpanded(tree->topLevelItem(i), false);
    QTreeWidgetItem *item = nullptr;
    // The prefix is cut off by its length: "group -1" gives -1 from position 6, and "friend 20001"
    // gives "20001" from position 7.
    if (row.startsWith(QLatin1String("group ")))
        item = tree->GetGroupRow(qint16(row.mid(6).toInt()));
    else if (row.startsWith(QLatin1String("friend ")))
        item = tree->GetFriendRow(row.mid(7));
    else if (row == QLatin1String("stranger"))
        item = tree->GetFriendRow(QStringLiteral("30001"));
    // Without this check a mistyped row name would leave item null, and the click would quietly
    // test the empty area instead.
    QVERIFY(row.isEmpty() || item);
    m_fx.sent.clear(); // the stranger's look-up by the search window; the menu itself sends nothing
    QSignalSpy created(tree, &QTreeWidgetOwn::creatRMenu);
    bool shown = false;
    QCOMPARE(RightClick(*window, item, &shown), entries);
    // The menu must open exactly when entries are expected, so an empty menu that still popped up
    // would fail here.
    QCOMPARE(shown, !entries.isEmpty());
    QCOMPARE(created.size(), signal ? 1 : 0);
    QCOMPARE(tree->CurrentItem(), item);
    QVERIFY(m_fx.sent.isEmpty());
}

void TestFriendMenus::menu_keyAloneOpensNothing()
{
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetOwn *tree = window->FriendTree();
    QSignalSpy created(tree, &QTreeWidgetOwn::creatRMenu);
    // A left press makes the last button a left one. The menu request that follows then looks like
    // one from the keyboard.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // 300 keeps the wait short because no menu is expected. Cases where one must open allow 5000.
    const bool shown = RunHandlerExec<MyMenu>([&] { tree->RightMouseMenu(QPoint(5, 5)); },
                                              [](MyMenu *menu) { menu->close(); }, 300);
    QVERIFY(!shown);
    QCOMPARE(created.size(), 0);
}

void TestFriendMenus::menu_manyRightClicksLeaveOneSetOfMoveActions()
{
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetOwn *tree = window->FriendTree();
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20003"));
    // findChildren looks through the whole subtree, so actions left behind by earlier clicks are
    // counted wherever they hang. Without replacement, 50 clicks with four targets each would
    // leave 200.
    const int before = tree->findChildren<QAction *>().size();
    for (int i = 0; i < 50; ++i)
        RightClick(*window, row);
    const QList<QAction *> moves = tree->MoveGroupActions();
    QCOMPARE(moves.size(), 4); // 3, 7, 8 and 10 for a friend of group 1
    QCOMPARE(moves.first()->data().toInt(), 3);
    QCOMPARE(moves.last()->data().toInt(), 10);
    // One right click makes the first set; the other 49 replace it.
    QCOMPARE(tree->findChildren<QAction *>().size(), before + 4);
}

void TestFriendMenus::menu_sessionMenuOfAFriend_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("logged");
    QTest::newRow("friend") << 1 << "20002" << QString();
    // Type 0 is refused although the friend exists, and an unknown number is refused although the
    // type is right. Each leaves its own line in the log and opens no menu.
    QTest::newRow("room type") << 0 << "20002"
                               << "Session iType is Error or MainWindowPointer is NULL";
    QTest::newRow("unknown id") << 1 << "29999"
                                << "FriendInfo is NoExist";
}

void TestFriendMenus::menu_sessionMenuOfAFriend()
{
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, logged);
    auto window = MakeWindow();
    // No row is clicked here. The menu is asked for by type and number, so the tree has to find
    // the row itself.
    QStringList entries;
    // Through the main window, as the session list asks: a friend session is kind 1.
    const bool shown = RunHandlerExec<MyMenu>([&] { window->FriendTree()->FriendSessionMenu(type, id); },
                                              [&](MyMenu *menu) {
                                                  entries = MenuEntries(menu);
                                                  menu->close();
                                              },
                                              logged.isEmpty() ? 5000 : 300);
    QCOMPARE(shown, logged.isEmpty());
    if (logged.isEmpty()) {
        // Just the fixed part is compared. The entries of the move submenu follow from the sixth
        // place on.
        QCOMPARE(entries.mid(0, 5),
                 (QStringList{"发送即时消息", "显示好友资料", "删除好友", "修改备注姓名", "移动好友至"}));
        // The commands act on the current item, so the session menu must select the friend's row,
        // or a later choice would apply to whatever was clicked before.
        QCOMPARE(window->FriendTree()->CurrentItem(), window->FriendTree()->GetFriendRow(id));
    } else {
        QVERIFY(CapturedLog::Text().contains(logged));
    }
    // The main window's entry: kind 1 reaches the friend tree.
    entries.clear();
    // This runs after the refused cases too, so a refused request must not keep the next valid one
    // from opening.
    QCOMPARE(RunHandlerExec<MyMenu>([&] { window->ShowSessionMenu(1, QStringLiteral("20001")); },
                                    [&](MyMenu *menu) {
                                        entries = MenuEntries(menu);
                                        menu->close();
                                    }),
             true);
    QVERIFY(entries.contains(QStringLiteral("移动好友至:朋友")));
}

// ---- Offline ----------------------------------------------------------------------

void TestFriendMenus::offline_eachCommandShowsItsTextAndSendsNothing_data()
{
    // The command is the name of a slot without arguments. "move" is the exception, since that
    // command needs an action and is called directly.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("add group") << "rightMenuAddGroup"
                               << ""
                               << "请上线后再添加分组！";
    QTest::newRow("rename group") << "rightMenuModGroup"
                                  << "group"
                                  << "请上线后再修改组名称！";
    QTest::newRow("delete group") << "rightMenuDelGroup"
                                  << "group"
                                  << "请上线后再删除分组！";
    QTest::newRow("delete friend") << "RightMenuDelFriend"
                                   << "friend"
                                   << "请上线后再删除好友！";
    QTest::newRow("remark") << "RightMenuModFriendAlias"
                            << "friend"
                            << "请上线后再修改好友备注！";
    QTest::newRow("add friend") << "AddFriendShowSearch"
                                << ""
                                << "请上线后再添加好友！";
    QTest::newRow("add stranger") << "AddStrangerFriend"
                                  << "stranger"
                                  << "请上线后再添加此陌生人为好友！";
    QTest::newRow("move") << "move"
                          << "friend"
                          << "请上线后再移动此好友！";
}

void TestFriendMenus::offline_eachCommandShowsItsTextAndSendsNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, row);
    QFETCH(QString, text);
    auto window = MakeWindow();
    Friend *stranger = nullptr;
    QVERIFY(window->AddStranger(QStringLiteral("30001"), stranger));
    QTreeWidgetOwn *tree = window->FriendTree();
    if (row == QLatin1String("group"))
        tree->SetCurrentMenuItem(tree->GetGroupRow(8));
    else if (row == QLatin1String("friend"))
        tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20001")));
    else if (row == QLatin1String("stranger"))
        tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("30001")));
    m_fx.User().SetStatus(MainWindow::StateOffline);
    // The two versions are added up, 40 + 7 = 47, so one comparison notices a step up in either.
    const int versions = IniValue("FriendListVer") + IniValue("FriendGroupVer");
    // Taken after AddStranger, which starts a look-up of its own.
    const int searches = MainWindowFixture::Lookups(*window);
    m_fx.sent.clear();
    // No dialog may open; one that did would be closed by the watch and show up as a failure.
    const bool dialog = RunHandlerExec<QDialog>(
        [&] {
            if (command == QLatin1String("move")) {
                // With 3 as the friend's present group the first target is group 1. The command is
                // thus handed a valid move, and being offline is what stops it.
                tree->BuildMoveGroupActions(3);
                tree->rightMenuMoveFriendGroup(tree->MoveGroupActions().first());
            } else {
                // invokeMethod returns false for a name that is not an invokable method, so a
                // misspelt command fails here and does not pass as a command that did nothing.
                QVERIFY(QMetaObject::invokeMethod(tree, command.toLatin1().constData()));
            }
        },
        [](QDialog *shown) { shown->reject(); }, 300);
    QVERIFY(!dialog);
    // The whole list is compared, so a second notice would fail as well as a wrong one.
    QCOMPARE(m_notices->Texts(), QStringList{text});
    QVERIFY(m_fx.sent.isEmpty());
    QCOMPARE(IniValue("FriendListVer") + IniValue("FriendGroupVer"), versions);
    QCOMPARE(MainWindowFixture::Lookups(*window), searches);
}

// ---- Friends ------------------------------------------------------------------------

void TestFriendMenus::deleteFriend_sends17AndRemovesEverything()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    // With the friend online, the delete has to lower both numbers of its group and not just the
    // total.
    window->GetFriendById(QStringLiteral("20001"))->getBascInfo()->SetStatus(MainWindow::StateOnline);
    tree->IncGroupCount(3, 0, window->GetGroupListMap()); // stands for the online list's count
    // One online member is added and one offline member taken away, so the total stays at 2 and
    // the text goes from "( 0/2 )" to "( 1/2 )".
    tree->DecGroupCount(3, 2, window->GetGroupListMap());
    QCOMPARE(CountText(*window, 3), QStringLiteral("( 1/2 )"));
    // The open chat window here and the session entry below give the delete more to clear than the
    // row and the record.
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20001")), 0);
    QVERIFY(window->GetChatDlg(QStringLiteral("20001")));
    QStringList session{"1", "20001", "老王", "20001", "2026-12-14 09:00:00", "你好", "7", "0"};
    window->UpdateNearestSession(session);
    m_fx.sent.clear();

    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20001")));
    QString content;
    // The callback runs inside RightMenuDelFriend, at the point where it waits for the answer. The
    // question is copied out there because the dialog may be gone once the command returns.
    QVERIFY(RunHandlerExec<DelFriendDialog>([&] { tree->RightMenuDelFriend(); },
                                            [&](DelFriendDialog *dialog) {
                                                content = dialog->Content();
                                                dialog->SetChecked(true);
                                                dialog->accept();
                                            }));
    QCOMPARE(content, QStringLiteral("确定要删除好友:老王(20001)吗？"));
    QCOMPARE(m_fx.SentOf(17).size(), 1);
    // 25 bytes are the own number in 12, the friend's number in 12 and one byte at offset 24 for
    // the check box.
    const QByteArray body = m_fx.SentOf(17).first().declared;
    QCOMPARE(body.size(), 25);
    QCOMPARE(GetText(body, 0, 12), QByteArray(kOwnId));
    QCOMPARE(GetText(body, 12, 12), QByteArray("20001"));
    QCOMPARE(int(body.at(24)), 1);

    QVERIFY(!tree->GetFriendRow(QStringLiteral("20001")));
    // The current item pointed at the row just deleted, so it has to be null now or the next menu
    // command would work on a freed row.
    QVERIFY(!tree->CurrentItem());
    QVERIFY(!window->GetFriendById(QStringLiteral("20001")));
    QVERIFY(!window->GetChatDlg(QStringLiteral("20001")));
    QVERIFY(window->GetNearestSessionList().isEmpty());
    // From "( 1/2 )" both numbers drop by one, because the friend that went was online.
    QCOMPARE(CountText(*window, 3), QStringLiteral("( 0/1 )"));
    QCOMPARE(IniValue("FriendListVer"), 41);
    QCOMPARE(m_fx.DbColumn(QStringLiteral("SELECT zqid FROM friendList ORDER BY zqid")),
             (QStringList{"20002", "20003", "20004"}));
}

// The box cleared before Return: the friend is deleted and keeps the user.
void TestFriendMenus::deleteFriend_clearedBoxSendsZero()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20002")));
    QVERIFY(RunHandlerExec<DelFriendDialog>([&] { tree->RightMenuDelFriend(); },
                                            [](DelFriendDialog *dialog) {
                                                dialog->SetChecked(false);
                                                // The key goes to the dialog itself, so this also
                                                // checks that Return accepts it. The other delete
                                                // tests call accept() or reject() directly.
                                                QTest::keyClick(dialog, Qt::Key_Return);
                                            }));
    QCOMPARE(m_fx.SentOf(17).size(), 1);
    const QByteArray body = m_fx.SentOf(17).first().declared;
    QCOMPARE(GetText(body, 12, 12), QByteArray("20002"));
    QCOMPARE(int(body.at(24)), 0);
    QVERIFY(!window->GetFriendById(QStringLiteral("20002")));
}

// The wizard stores "Zq" for a friend added without a remark; the question
// names the friend as the row does.
void TestFriendMenus::deleteFriend_questionNamesTheFriend_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("named");
    QTest::newRow("remark") << "老李"
                            << "老李";
    QTest::newRow("no remark") << ""
                               << "李";
    // "Zq" counts as no remark, so the question falls back to the nickname. The comparison is
    // case-sensitive: "zq" in the next row is an ordinary remark and is shown as it is.
    QTest::newRow("missing-remark marker") << "Zq"
                                           << "李";
    QTest::newRow("a remark in other case") << "zq"
                                            << "zq";
}

void TestFriendMenus::deleteFriend_questionNamesTheFriend()
{
    QFETCH(QString, remark);
    QFETCH(QString, named);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    // The remark is changed in the record alone, without refreshing the row, so the question must
    // be built from the record at the moment of asking.
    window->GetFriendById(QStringLiteral("20002"))->getBascInfo()->SetRemark(remark);
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20002")));
    QString content;
    QVERIFY(RunHandlerExec<DelFriendDialog>([&] { tree->RightMenuDelFriend(); },
                                            [&](DelFriendDialog *dialog) {
                                                content = dialog->Content();
                                                dialog->reject();
                                            }));
    QCOMPARE(content, QStringLiteral("确定要删除好友:%1(20002)吗？").arg(named));
}

void TestFriendMenus::deleteFriend_cancelledChangesNothing()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20002")));
    QVERIFY(RunHandlerExec<DelFriendDialog>([&] { tree->RightMenuDelFriend(); },
                                            [](DelFriendDialog *dialog) { dialog->reject(); }));
    QVERIFY(m_fx.sent.isEmpty());
    QVERIFY(tree->GetFriendRow(QStringLiteral("20002")));
    QVERIFY(window->GetFriendById(QStringLiteral("20002")));
    // The version tells whether the stored list changed, so a cancelled question must leave it at
    // its starting value.
    QCOMPARE(IniValue("FriendListVer"), 40);
}

void TestFriendMenus::remark_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("sent"); // empty: nothing sent
    QTest::newRow("same name") << "老王" << QString();
    QTest::newRow("new name") << "王老师"
                              << "王老师";
    // Clearing the remark does not send an empty name: the nickname 王 takes its place in the
    // request, the record, the row and the database.
    QTest::newRow("emptied") << ""
                             << "王";
}

void TestFriendMenus::remark()
{
    QFETCH(QString, entered);
    QFETCH(QString, sent);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    // The third field, index 2, is the name shown in the session list. It starts as the old
    // remark, so the test can see the rename reach it.
    QStringList session{"1", "20001", "老王", "20001", "2026-12-14 09:00:00", "你好", "7", "0"};
    window->UpdateNearestSession(session);
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20001")));
    int mode = -1;
    QString shownName;
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { tree->RightMenuModFriendAlias(); },
                                           [&](CreateNewGroup *dialog) {
                                               mode = dialog->Mode();
                                               shownName = dialog->CurrentName();
                                               dialog->SetGroupName(entered);
                                               dialog->accept();
                                           }));
    // The same dialog class serves three commands and is told apart by its mode: 0 for a new
    // group, 1 for renaming a group and 2 for a remark.
    QCOMPARE(mode, 2);
    QCOMPARE(shownName, QStringLiteral("老王"));
    // Accepting the dialog with the name it already showed is no change, so neither a request nor
    // a new version may follow.
    if (sent.isEmpty()) {
        QVERIFY(m_fx.sent.isEmpty());
        QCOMPARE(IniValue("FriendListVer"), 40);
        return;
    }
    QCOMPARE(m_fx.SentOf(19).size(), 1);
    const QByteArray body = m_fx.SentOf(19).first().declared;
    // 61 bytes are 12 + 12 for the two numbers, 2 + 2 for the groups, 32 for the name and 1 at the
    // end. The move request uses the same field places, but there the field at 24 holds the old
    // group, while here it is 0.
    QCOMPARE(body.size(), 61);
    QCOMPARE(GetText(body, 0, 12), QByteArray(kOwnId));
    QCOMPARE(GetText(body, 12, 12), QByteArray("20001"));
    // Offset 24 is zero because the friend changes no group. Its present group, 3, stands at 26.
    QCOMPARE(LeReader(body, 24).u16(), quint16(0));
    QCOMPARE(LeReader(body, 26).u16(), quint16(3));
    QCOMPARE(GetText(body, 28, 32), sent.toUtf8());
    QCOMPARE(window->GetFriendById(QStringLiteral("20001"))->getBascInfo()->GetShowName(), sent);
    QCOMPARE(tree->RowWidget(tree->GetFriendRow(QStringLiteral("20001")))->GetNameText(), sent);
    QCOMPARE(window->GetNearestSessionList().first().at(2), sent);
    QCOMPARE(IniValue("FriendListVer"), 41);
    QCOMPARE(m_fx.DbColumn(QStringLiteral("SELECT alias FROM friendList WHERE zqid = '20001'")),
             QStringList{sent});
}

// A pack that drops the friend while the dialog is open: nothing is sent or written.
void TestFriendMenus::remark_friendGoneDuringTheDialogWritesNothing()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20001")));
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { tree->RightMenuModFriendAlias(); },
                                           [&](CreateNewGroup *dialog) {
                                               QMap<QString, Friend *> pack;
                                               auto *other = new Friend;
                                               other->getBascInfo()->SetZqId(QStringLiteral("20003"));
                                               other->setGroupId(1);
                                               pack.insert(QStringLiteral("20003"), other);
                                               // The pack replaces the whole friend list, so the
                                               // record and the row the command began with are gone
                                               // while it still waits for the dialog. It therefore
                                               // has to look the friend up again by number after
                                               // accept and must not use a pointer taken earlier.
                                               window->HandleSaveFriendListMap(pack, 4);
                                               dialog->SetGroupName(QStringLiteral("王老师"));
                                               dialog->accept();
                                           }));
    QVERIFY(!window->GetFriendById(QStringLiteral("20001")));
    QVERIFY(m_fx.SentOf(19).isEmpty());
    QCOMPARE(IniValue("FriendListVer"), 40);
    // The log line shows that the command noticed the missing friend, and did not merely stop
    // because the name was unchanged.
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("friend 20001 went meanwhile")));
}

void TestFriendMenus::move_sends20AndMovesRowCountsAndDatabase()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20001"));
    // Through the submenu of a real right click.
    tree->SetGroupItemExpanded(row->parent(), true);
    tree->doItemsLayout();
    tree->scrollToItem(row);
    // Makes sure the point really hits the friend's row before the click. Otherwise another row's
    // menu would open and the failure would show up much later.
    QVERIFY(tree->itemAt(tree->visualItemRect(row).center()) == row);
    const QPoint point = tree->visualItemRect(row).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, point);
    QVERIFY(RunHandlerExec<MyMenu>([&] { tree->RightMouseMenu(point); },
                                   [&](MyMenu *menu) {
                                       // The entry is found by its text and the submenu's
                                       // triggered signal is emitted while the menu is still open,
                                       // as a real choice would do. The menu is closed after that,
                                       // because a move action has no effect once the menu has
                                       // gone.
                                       for (QAction *action : menu->actions())
                                           if (QMenu *sub = action->menu())
                                               for (QAction *target : sub->actions())
                                                   if (target->text() == QStringLiteral("同事"))
                                                       emit sub->triggered(target);
                                       menu->close();
                                   }));
    QCOMPARE(m_fx.SentOf(20).size(), 1);
    const QByteArray body = m_fx.SentOf(20).first().declared;
    QCOMPARE(GetText(body, 12, 12), QByteArray("20001"));
    // The old group stands at 24 and the new one at 26. Swapped, they would ask for a move from 8
    // to 3.
    QCOMPARE(LeReader(body, 24).u16(), quint16(3));
    QCOMPARE(LeReader(body, 26).u16(), quint16(8));
    QCOMPARE(GetText(body, 28, 32), QStringLiteral("老王").toUtf8());
    QCOMPARE(tree->GetFriendRow(QStringLiteral("20001"))->parent(), tree->GetGroupRow(8));
    QCOMPARE(int(window->GetFriendById(QStringLiteral("20001"))->getGroupId()), 8);
    // Group 3 goes from two members to one and group 8 from none to one. The friend is offline, so
    // the online numbers stay 0.
    QCOMPARE(CountText(*window, 3), QStringLiteral("( 0/1 )"));
    QCOMPARE(CountText(*window, 8), QStringLiteral("( 0/1 )"));
    QCOMPARE(IniValue("FriendListVer"), 41);
    QCOMPARE(m_fx.DbColumn(QStringLiteral("SELECT groupid FROM friendList WHERE zqid = '20001'")),
             QStringList{"8"});
    // Triggered after the menu closed, a move action does nothing more.
    m_fx.sent.clear();
    // The actions are built as for a friend of group 8, where 20001 now is, so each one names a
    // different group and would show as a request if it still took effect.
    tree->BuildMoveGroupActions(8);
    for (QAction *action : tree->MoveGroupActions())
        action->trigger();
    QVERIFY(m_fx.sent.isEmpty());
}

// ---- Groups -----------------------------------------------------------------------

void TestFriendMenus::newGroup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("groupId");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("logged");
    // The blanks around the name are trimmed before it is used: row, record and database all hold
    // "新组". A name of blanks alone counts as empty and gives the failure notice.
    QTest::newRow("new") << " 新组 " << 9 << true << QString() << QString();
    // Number 3 already belongs to 同学. The clash is logged without a notice, and the existing group
    // must keep its name.
    QTest::newRow("duplicate id") << "新组" << 3 << false << QString() << "添加分组异常因为新组ID=3已经存在";
    QTest::newRow("empty name") << "  " << 9 << false << "添加失败！" << QString();
}

void TestFriendMenus::newGroup()
{
    QFETCH(QString, name);
    QFETCH(int, groupId);
    QFETCH(bool, added);
    QFETCH(QString, notice);
    QFETCH(QString, logged);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    const int rows = tree->topLevelItemCount();
    int mode = -1;
    // From the main window's own menu button.
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { window->RightMenuAddGroup(); },
                                           [&](CreateNewGroup *dialog) {
                                               mode = dialog->Mode();
                                               dialog->SetGroupName(name);
                                               // The number comes with the dialog's answer and is
                                               // not worked out by the tree, which is how the test
                                               // can offer one that is already taken.
                                               dialog->SetGroupId(quint16(groupId));
                                               dialog->accept();
                                           }));
    QCOMPARE(mode, 0);
    QCOMPARE(m_notices->Texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
    if (!logged.isEmpty())
        QVERIFY(CapturedLog::Text().contains(logged));
    // A refused group must not leave a row behind, nor raise the version checked next.
    QCOMPARE(tree->topLevelItemCount(), rows + (added ? 1 : 0));
    QCOMPARE(IniValue("FriendGroupVer"), added ? 8 : 7);
    const QStringList stored =
        m_fx.DbColumn(QStringLiteral("SELECT GroupName FROM friendGroup WHERE GroupId = 9"));
    if (!added) {
        QVERIFY(stored.isEmpty());
        QCOMPARE(window->GetGroupListMap().value(3)->groupName, QStringLiteral("同学"));
        return;
    }
    // rows is the count from before, so as an index it is the place after the last old row: the
    // new group goes to the end of the tree.
    QCOMPARE(tree->topLevelItem(rows), tree->GetGroupRow(9));
    QCOMPARE(tree->RowWidget(tree->GetGroupRow(9))->GetNameText(), QStringLiteral("新组"));
    QCOMPARE(window->GetGroupListMap().value(9)->groupName, QStringLiteral("新组"));
    QCOMPARE(stored, QStringList{"新组"});
    // The new group is a move target at once.
    tree->BuildMoveGroupActions(-1);
    QCOMPARE(tree->MoveGroupActions().size(), 6); // 1, 3, 7, 8, 9, 10
    // The targets are ordered by number and not by place in the tree: 9 comes fifth, between 8 and
    // 10, although its row is the last. Passing -1 above leaves out none of the user's groups.
    QCOMPARE(tree->MoveGroupActions().at(4)->data().toInt(), 9);
}

void TestFriendMenus::renameGroup_writesNameAndVersion()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetGroupRow(7));
    QString current;
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { tree->rightMenuModGroup(); },
                                           [&](CreateNewGroup *dialog) {
                                               QCOMPARE(dialog->Mode(), 1);
                                               // The dialog must carry the number of the clicked
                                               // group and its present name, since the rename is
                                               // applied to that group after accept.
                                               QCOMPARE(int(dialog->GetGroupId()), 7);
                                               current = dialog->CurrentName();
                                               dialog->SetGroupName(QStringLiteral("亲人"));
                                               dialog->accept();
                                           }));
    QCOMPARE(current, QStringLiteral("家人"));
    QCOMPARE(tree->RowWidget(tree->GetGroupRow(7))->GetNameText(), QStringLiteral("亲人"));
    QCOMPARE(window->GetGroupListMap().value(7)->groupName, QStringLiteral("亲人"));
    QCOMPARE(m_fx.DbColumn(QStringLiteral("SELECT GroupName FROM friendGroup WHERE GroupId = 7")),
             QStringList{"亲人"});
    QCOMPARE(IniValue("FriendGroupVer"), 8);
}

void TestFriendMenus::renameGroup_groupGoneDuringTheDialogWritesNothing()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetGroupRow(8));
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { tree->rightMenuModGroup(); },
                                           [&](CreateNewGroup *dialog) {
                                               // The group goes while the command waits for the
                                               // dialog, so it has to be looked up again by number
                                               // after accept.
                                               window->RemoveGroupItem(8);
                                               dialog->SetGroupName(QStringLiteral("新名"));
                                               dialog->accept();
                                           }));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("not find group GroupId = 8")));
    QCOMPARE(IniValue("FriendGroupVer"), 7);
    // The old name is still stored, which shows that the rename was not written to the database
    // after the group's record had gone.
    QCOMPARE(m_fx.DbColumn(QStringLiteral("SELECT GroupName FROM friendGroup WHERE GroupId = 8")),
             QStringList{"同事"});
}

void TestFriendMenus::deleteGroup_data()
{
    QTest::addColumn<int>("groupId");
    // The value is passed to QDialog::done(), where 0 is Rejected and 1 is Accepted. With -1 the
    // command must stop at its notice, before any question.
    QTest::addColumn<int>("answer"); // -1: no confirmation expected
    QTest::addColumn<QString>("notice");
    // Group 10 holds 20004, so its members are what stops the delete. Group 7 in the next row is
    // empty and is refused for being a default group.
    QTest::newRow("group with friends") << 10 << -1 << "请移动或删除该组好友再执行此操作！";
    QTest::newRow("default group") << 7 << -1 << "默认分组不可删除！";
    QTest::newRow("refused") << 8 << 0 << QString();
    QTest::newRow("accepted") << 8 << 1 << QString();
}

void TestFriendMenus::deleteGroup()
{
    QFETCH(int, groupId);
    QFETCH(int, answer);
    QFETCH(QString, notice);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetGroupRow(qint16(groupId)));
    QString title;
    // The wait is short when no question is expected and long when one must appear.
    const bool asked = RunHandlerExec<NoticeDialog>([&] { tree->rightMenuDelGroup(); },
                                                    [&](NoticeDialog *dialog) {
                                                        title = dialog->Title();
                                                        dialog->done(answer);
                                                    },
                                                    answer < 0 ? 300 : 5000);
    QCOMPARE(asked, answer >= 0);
    QCOMPARE(m_notices->Texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
    // Covers three cases at once: the two refusals with a notice and the question answered with
    // no. None may send a request, remove the row or raise the version.
    if (answer != 1) {
        QVERIFY(m_fx.sent.isEmpty());
        QVERIFY(tree->GetGroupRow(qint16(groupId)));
        QCOMPARE(IniValue("FriendGroupVer"), 7);
        return;
    }
    QCOMPARE(title, QStringLiteral("删除好友分组"));
    QCOMPARE(m_fx.SentOf(26).size(), 1);
    const QByteArray body = m_fx.SentOf(26).first().declared;
    // 34 bytes are the own number in 12, the group's number in 2 and a name field of 20, which
    // stays empty for a delete.
    QCOMPARE(body.size(), 34);
    QCOMPARE(GetText(body, 0, 12), QByteArray(kOwnId));
    QCOMPARE(LeReader(body, 12).u16(), quint16(8));
    QCOMPARE(GetText(body, 14, 20), QByteArray());
    QVERIFY(!tree->GetGroupRow(8));
    QVERIFY(!window->GetGroupListMap().contains(8));
    QVERIFY(m_fx.DbColumn(QStringLiteral("SELECT GroupName FROM friendGroup WHERE GroupId = 8")).isEmpty());
    QCOMPARE(IniValue("FriendGroupVer"), 8);
    // The move targets are built again after the delete, so a group remembered from before would
    // still show up here.
    tree->BuildMoveGroupActions(-1);
    for (QAction *action : tree->MoveGroupActions())
        QVERIFY(action->data().toInt() != 8);
}

// ---- Strangers, profile, chat -------------------------------------------------------

void TestFriendMenus::stranger_addStartsTheSearchOrShowsTheLimit_data()
{
    QTest::addColumn<int>("friends");
    QTest::addColumn<bool>("full");
    // The limit is passed only above 300: with exactly 300 friends the search still starts, with
    // 301 the notice appears instead.
    QTest::newRow("300 friends") << 300 << false;
    QTest::newRow("301 friends") << 301 << true;
}

void TestFriendMenus::stranger_addStartsTheSearchOrShowsTheLimit()
{
    QFETCH(int, friends);
    QFETCH(bool, full);
    auto window = MakeWindow();
    QMap<QString, Friend *> list;
    for (int i = 0; i < friends; ++i) {
        auto *buddy = new Friend;
        buddy->getBascInfo()->SetZqId(QString::number(40000 + i));
        buddy->setGroupId(1);
        list.insert(QString::number(40000 + i), buddy);
    }
    // This replaces the four friends from the database, so the list holds exactly the number given
    // by the data row. The numbers start at 40000 and cannot meet the stranger's 30001.
    window->HandleSaveFriendListMap(list, 4);
    Friend *stranger = nullptr;
    QVERIFY(window->AddStranger(QStringLiteral("30001"), stranger));
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("30001")));
    // Adding the stranger has already made a look-up, so the count is taken after it and before
    // the command.
    const int before = MainWindowFixture::Lookups(*window);
    tree->AddStrangerFriend();
    QCOMPARE(m_notices->Texts(), full ? QStringList{"你的好友已达最大上限人数"} : QStringList());
    // At the limit the command must stop before the look-up, and not just show its notice beside
    // it.
    QCOMPARE(MainWindowFixture::Lookups(*window), full ? before : before + 1);
    if (!full)
        QCOMPARE(MainWindowFixture::LastLookup(*window), QStringLiteral("30001|0|0|"));
}

void TestFriendMenus::friendInfo_sends11AndOpensTheProfile()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    // Offline too.
    m_fx.User().SetStatus(MainWindow::StateOffline);
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20001")));
    tree->showFriendInfo();
    QCOMPARE(m_fx.SentOf(11).size(), 1);
    const QByteArray body = m_fx.SentOf(11).first().declared;
    QCOMPARE(GetText(body, 0, 12), QByteArray(kOwnId));
    QCOMPARE(GetText(body, 12, 12), QByteArray("20001"));
    // The single entry shows that the profile was opened once, as type 1 with no room and no room
    // window, under the friend's remark. It opens while the user is offline and without a notice,
    // unlike the commands that change something.
    QCOMPARE(window->userInfoCalls, QStringList{"20001|1|0|0|老王"});
    QVERIFY(m_notices->Texts().isEmpty());
}

void TestFriendMenus::sendMessage_opensTheChatWindow()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->FriendTree();
    tree->SetCurrentMenuItem(tree->GetFriendRow(QStringLiteral("20002")));
    tree->SendFriendMsg();
    QVERIFY(window->GetChatDlg(QStringLiteral("20002")));
    // With no current item the command has no friend to write to and must simply return.
    tree->SetCurrentMenuItem(nullptr);
    tree->SendFriendMsg();
    QVERIFY(m_fx.sent.isEmpty());
}

QTEST_MAIN(TestFriendMenus)

#include "tst_friendmenus.moc"
