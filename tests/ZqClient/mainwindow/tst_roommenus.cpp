// The room tree's menus and the room session menu by level and role, and
// their commands: receive modes, member management, leaving, the owner's
// exit with dissolving and handing over, the remark name, the room wizard.
// Requests are read back field by field from the scheduler's send sink; the
// windows of the rooms area are stand-ins, answered while their exec() runs.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/noticedialog.h"
#include "chat/createnewgroup.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "rooms/cexitroom.h"
#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"
#include "rooms/roommemmanage.h"

#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"
#include "window/dialogwatch.h"

#include <QtTest>

#include <memory>

using namespace MailboxBytes;

namespace {

// Rooms of the fixture: id, role, level.
struct RoomSpec
{
    int id;
    int role;
    int level;
};
// Role 0 is the owner, 1 a manager and 2 a member; role 5 is none of these and must lead to an
// error. Level 3 is a Brimle room with a menu of its own, and level 6 gets no menu at all.
const RoomSpec kRooms[] = {{7, 0, 0}, {8, 1, 0}, {9, 2, 0}, {10, 5, 0}, {11, 2, 3}, {12, 2, 6}};

// In the "submenu:entry" form that MenuEntries() builds, and in the order of the menu, which is
// not the order of the mode numbers.
const QStringList kRecvEntries{"群消息设置:自动弹出消息", "群消息设置:接收并提示消息",
                               "群消息设置:仅显示条数", "群消息设置:屏蔽群消息提示"};

// Flattens a menu into a list: a submenu's title comes first, then its entries with the title in
// front. It goes one level down. The order of the entries is therefore part of each comparison.
QStringList MenuEntries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        if (QMenu *sub = action->menu())
            for (QAction *entry : sub->actions())
                texts << action->text() + QLatin1Char(':') + entry->text();
    }
    return texts;
}

// The whole text of a notice: its content view keeps it as tool tip (it shows it elided).
QString ContentOf(NoticeDialog *dialog)
{
    // The first child with a tool tip wins; a dialog without one gives an empty text.
    for (QWidget *child : dialog->findChildren<QWidget *>())
        if (!child->toolTip().isEmpty())
            return child->toolTip();
    return QString();
}

// Searches the tree's own actions, which the room menu and the session menu share. An unknown text
// gives null, and the callers use the result without a check, so their texts must match exactly.
QAction *FindAction(QTreeWidgetOwn *tree, const QString &text)
{
    for (QAction *action : tree->RoomActions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Records the rooms the Brimle launcher is asked to open.
class RoomMenuWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QList<int> brimleOpened;

protected:
    // Replaces the launch of the program, so a test can trigger the menu entry without starting a
    // process.
    void OpenBrimle(int roomId) override { brimleOpened << roomId; }
};

} // namespace

class TestRoomMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menu_byLevelAndRole_data();
    void menu_byLevelAndRole();
    void sessionMenu_data();
    void sessionMenu();
    void receiveMode_marksOneActionAndSends96_data();
    void receiveMode_marksOneActionAndSends96();
    void receiveMode_offlineSendsNothing();
    void manage_sendsInOrderAndFillsTheManagerOnce();
    void manage_offlineOpensNothing();
    void leave_memberConfirmsAndLosesEverything_data();
    void leave_memberConfirmsAndLosesEverything();
    void leave_refusedKeepsTheRoom();
    void ownerExit_dissolveAsksAndSends102();
    void ownerExit_handOverOpensTheManager();
    void ownerExit_forTheRoomAsked();
    void rename_data();
    void rename();
    void wizard_oneAtATimeAndOfflineNotice();
    void roomGroup_addedOnceUnnamedWhenEmpty();

private:
    // The window is made by each test and not in init(), so it is destroyed when the test function
    // returns, before cleanup() takes the fixture down.
    std::unique_ptr<RoomMenuWindow> MakeWindow();
    QStringList Ids() const;
    // Changes the user's status after the window is built, which is how a test goes offline
    // without any connection.
    void OwnStatus(int status) { m_fx.User().SetStatus(status); }

    MainWindowFixture m_fx;
    std::unique_ptr<NoticeRecorder> m_notices;
};

void TestRoomMenus::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    // The rooms are stored in the database as well as in the window, so that leaving, dissolving
    // and renaming can be checked against the table.
    for (const RoomSpec &spec : kRooms)
        m_fx.Db().InsertRoomRecord(spec.id, 1, spec.role, 0, 1, 9000, QStringLiteral("10.0.0.88"), QString(),
                                   QStringLiteral("群%1").arg(spec.id));
    QVERIFY(m_fx.Db().Flush());
    m_notices = std::make_unique<NoticeRecorder>();
    CapturedLog::Install();
    // The log is emptied for each test. A line left by an earlier data row could otherwise satisfy
    // a check for logged text.
    CapturedLog::Clear();
}

void TestRoomMenus::cleanup()
{
    // Taken down in the reverse order of init().
    CapturedLog::Uninstall();
    m_notices.reset();
    m_fx.TearDown();
}

std::unique_ptr<RoomMenuWindow> TestRoomMenus::MakeWindow()
{
    auto window = m_fx.MakeWindow<RoomMenuWindow>();
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms;
    for (const RoomSpec &spec : kRooms) {
        _STROOMINFOOFUSER_RESP_ room;
        // The introduction has a space at both ends on purpose: the member manager is expected to
        // receive it trimmed.
        room.SetValue(spec.id, QStringLiteral("10.0.0.88"), 9000, QStringLiteral("群%1").arg(spec.id), 0, 1,
                      1, 1, QStringLiteral(" 群%1的介绍 ").arg(spec.id), spec.level);
        room.nRole = spec.role;
        // Room number and room id differ, 108 for room 8, so a mix-up of the two shows in the
        // manager's parameters.
        room.nRoomNum = 100 + spec.id;
        rooms.insert(spec.id, room);
    }
    window->HandleSaveTarnelMap(rooms);
    // Anything sent while the window was set up is dropped here, so the tests see just the
    // requests of the action they try.
    m_fx.sent.clear();
    return window;
}

// Writes each request as "link:id" in the order of sending, for example "5:119". One comparison
// then covers the link, the kind and the order.
QStringList TestRoomMenus::Ids() const
{
    QStringList out;
    for (const MainWindowFixture::Sent &sent : m_fx.sent)
        out << QStringLiteral("%1:%2").arg(sent.link).arg(sent.msgId);
    return out;
}

// ---- Menus ----------------------------------------------------------------------

void TestRoomMenus::menu_byLevelAndRole_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("owner") << 7
                           << QStringList{"发送群消息", "成员管理", "退出该群", "修改备注名称",
                                          "群消息设置"} +
                                  kRecvEntries + QStringList{"升级到..."};
    QTest::newRow("manager") << 8
                             << QStringList{"发送群消息", "成员管理", "退出该群", "修改备注名称",
                                            "群消息设置"} +
                                    kRecvEntries;
    QTest::newRow("member") << 9
                            << QStringList{"发送群消息", "退出该群", "修改备注名称", "群消息设置"} +
                                   kRecvEntries;
    // An unknown role gives no menu and an error in the log. Level 6 below gives no menu either,
    // but logs no such error.
    QTest::newRow("role 5") << 10 << QStringList();
    QTest::newRow("level 3") << 11 << QStringList{"打开Brimle"};
    QTest::newRow("level 6") << 12 << QStringList();
}

void TestRoomMenus::menu_byLevelAndRole()
{
    QFETCH(int, roomId);
    QFETCH(QStringList, entries);
    auto window = MakeWindow();
    window->TabPages()->ShowPage(TabPageWidget::PageRooms);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetOwn *tree = window->RoomTree();
    QTreeWidgetItem *row = tree->GetRoomItem(roomId);
    QVERIFY(row);
    // A row in a folded group or outside the visible part has no usable rectangle, so the group is
    // unfolded and the row scrolled into view before the point is taken.
    tree->SetGroupItemExpanded(row->parent(), true);
    tree->scrollToItem(row);
    const QPoint point = tree->visualItemRect(row).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, point);
    QStringList shown;
    // The menu blocks in its exec(), so its entries are read and the menu closed from inside that
    // loop. Where no menu is expected the wait is 300 instead of 5000, because those cases use up
    // the whole wait.
    const bool opened = RunHandlerExec<MyMenu>([&] { tree->RightRoomMenu(point); },
                                               [&](MyMenu *menu) {
                                                   shown = MenuEntries(menu);
                                                   // The Brimle room's one entry goes to the launcher.
                                                   if (roomId == 11)
                                                       menu->actions().first()->trigger();
                                                   menu->close();
                                               },
                                               entries.isEmpty() ? 300 : 5000);
    QCOMPARE(opened, !entries.isEmpty());
    QCOMPARE(shown, entries);
    // The room under the pointer becomes the current one even if no menu opens for it.
    QCOMPARE(tree->CurrentRoomId(), roomId);
    QCOMPARE(window->brimleOpened, roomId == 11 ? QList<int>{11} : QList<int>());
    QCOMPARE(CapturedLog::Text().contains(QStringLiteral("RightMenu Role Is Error")), roomId == 10);
    // Opening a menu must not send anything; requests belong to the commands.
    QVERIFY(m_fx.sent.isEmpty());
}

void TestRoomMenus::sessionMenu_data()
{
    QTest::addColumn<QString>("roomId");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("logged");
    QTest::newRow("owner") << "7"
                           << QStringList{"发送群消息", "成员管理", "退出该群", "修改备注名称",
                                          "群消息设置"} +
                                  kRecvEntries
                           << QString();
    // No level test here: a Brimle room's session gets the member's menu.
    QTest::newRow("level 3 member") << "11"
                                    << QStringList{"发送群消息", "退出该群", "修改备注名称", "群消息设置"} +
                                           kRecvEntries
                                    << QString();
    QTest::newRow("role 5") << "10" << QStringList() << "RightMenu Role Is Error";
    QTest::newRow("unknown room") << "99" << QStringList() << "RoomInfo Is No Exist";
    // The room is still known to the window here but its row is gone, which is a different error
    // from a room that is not known at all.
    QTest::newRow("row removed") << "9" << QStringList() << "RoomTreeList Is NOEXIST ROOMID 9";
}

void TestRoomMenus::sessionMenu()
{
    QFETCH(QString, roomId);
    QFETCH(QStringList, entries);
    QFETCH(QString, logged);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    // Wrapped in QByteArray so that the texts are compared; == on two plain char pointers would
    // compare addresses.
    if (QTest::currentDataTag() == QByteArray("row removed")) {
        // delRoomGroup() works on the current item, so the row has to be made current first. It
        // removes the row and leaves the room's data in the window.
        tree->SetCurrentMenuItem(tree->GetRoomItem(9));
        tree->delRoomGroup();
        QVERIFY(!tree->GetRoomItem(9));
    }
    QStringList shown;
    const bool opened = RunHandlerExec<MyMenu>([&] { window->ShowSessionMenu(0, roomId); },
                                               [&](MyMenu *menu) {
                                                   shown = MenuEntries(menu);
                                                   menu->close();
                                               },
                                               entries.isEmpty() ? 300 : 5000);
    QCOMPARE(opened, !entries.isEmpty());
    QCOMPARE(shown, entries);
    // A refused menu has to give its reason in the log. An opened one must have made the room's
    // row current, since the commands in the menu act on the current room.
    if (!logged.isEmpty())
        QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
    else
        QCOMPARE(tree->CurrentItem(), tree->GetRoomItem(roomId.toInt()));
}

// ---- Receive modes ----------------------------------------------------------------

void TestRoomMenus::receiveMode_marksOneActionAndSends96_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("mode");
    // The numbers are the ones stored and sent: 0 shows a message, 1 shows the count alone, 2 pops
    // the message up and 3 blocks the prompt.
    QTest::newRow("接收并提示消息") << "接收并提示消息" << 0;
    QTest::newRow("仅显示条数") << "仅显示条数" << 1;
    QTest::newRow("自动弹出消息") << "自动弹出消息" << 2;
    QTest::newRow("屏蔽群消息提示") << "屏蔽群消息提示" << 3;
}

void TestRoomMenus::receiveMode_marksOneActionAndSends96()
{
    QFETCH(QString, entry);
    QFETCH(int, mode);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    // Chosen in the open session menu of room 9.
    QVERIFY(RunHandlerExec<MyMenu>([&] { window->ShowSessionMenu(0, QStringLiteral("9")); },
                                   [&](MyMenu *menu) {
                                       FindAction(tree, entry)->trigger();
                                       menu->close();
                                   }));
    // The mark is the icon. The chosen entry has one and the other three have none, so the mark of
    // the previous mode must have been taken away.
    for (const char *text : {"接收并提示消息", "仅显示条数", "自动弹出消息", "屏蔽群消息提示"})
        QCOMPARE(FindAction(tree, QString::fromUtf8(text))->icon().isNull(),
                 entry != QString::fromUtf8(text));
    QCOMPARE(window->InitReciveMsgState(9), mode);
    QCOMPARE(m_fx.SentOf(96).size(), 1);
    const QByteArray body = m_fx.SentOf(96).first().declared;
    QCOMPARE(m_fx.SentOf(96).first().link, 5u);
    // The body has the own id in 12 bytes at offset 4, the room at 16 and the mode at 20.
    QCOMPARE(GetText(body, 4, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(body, 16), 9u);
    QCOMPARE(GetU32(body, 20), quint32(mode));
    // The next menu marks the stored mode again, whatever was marked last.
    FindAction(tree, QStringLiteral("接收并提示消息"))
        ->setIcon(QIcon(QStringLiteral(":/images/mainimage/xz.png")));
    tree->MarkRecvMode(9);
    QCOMPARE(FindAction(tree, entry)->icon().isNull(), false);
    // For mode 0 this is the stored entry itself and keeps its icon; for modes 1 to 3 the mark set
    // by hand above has to be gone.
    QCOMPARE(FindAction(tree, QStringLiteral("接收并提示消息"))->icon().isNull(), mode != 0);
}

void TestRoomMenus::receiveMode_offlineSendsNothing()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    tree->MarkRecvMode(9);
    // Set after the window and its marks are ready, so the refusal comes from the status alone.
    OwnStatus(MainWindow::StateOffline);
    tree->shieldGroupMsg();
    QCOMPARE(m_notices->Texts(), QStringList{"请上线后再设置群消息提示类型！"});
    QVERIFY(m_fx.sent.isEmpty());
    // The stored mode stays at 0 as well. Changing it without a request would leave client and
    // server with different modes.
    QCOMPARE(window->InitReciveMsgState(9), 0);
}

// ---- Member management -------------------------------------------------------------

void TestRoomMenus::manage_sendsInOrderAndFillsTheManagerOnce()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    // With an id the call just makes that room the current one; the call without arguments sends
    // the requests and opens the manager for it.
    tree->ManagerRoom(8);
    tree->ManagerRoom();
    // The order is part of the check: the two requests on link 5 go out before the one on link 2.
    QCOMPARE(Ids(), (QStringList{"5:119", "5:124", "2:40"}));
    for (quint32 id : {119u, 124u}) {
        const QByteArray body = m_fx.SentOf(id).first().declared;
        QCOMPARE(GetU32(body, 0), 0u);
        QCOMPARE(GetU32(body, 4), 8u);
        QCOMPARE(GetText(body, 8, 12), QByteArray(kOwnId));
    }
    // Request 40 has the fields the other way round: the own id comes first and the room follows
    // at offset 12.
    QCOMPARE(GetText(m_fx.SentOf(40).first().declared, 0, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(m_fx.SentOf(40).first().declared, 12), 8u);

    RoomMemManage *manager = tree->MemberManager();
    QVERIFY(manager);
    QVERIFY(manager->isVisible());
    // The first number after SetUserRole is not the role. It is 0 for this manager, whose role is
    // 1, and 1 for the owner in the hand-over test, whose role is 0.
    QCOMPARE(manager->Calls(), (QStringList{"InitRoomHomePage 8", "SetUserRole 0,0", "SetRoomIntroduce"}));
    QCOMPARE(manager->Param().role, 1);
    QCOMPARE(manager->Param().roomNumber, 108);
    QCOMPARE(manager->Param().roomName, QStringLiteral("群8"));
    QCOMPARE(manager->Param().page, 1);
    // Without the spaces that MakeWindow() put around the text.
    QCOMPARE(manager->Introduction(), QStringLiteral("群8的介绍"));
    QCOMPARE(manager->MainWindowOf(), window.get());

    // A second only raises it.
    m_fx.sent.clear();
    tree->ManagerRoom();
    QVERIFY(m_fx.sent.isEmpty());
    QCOMPARE(tree->MemberManager(), manager);
    QCOMPARE(manager->Calls().size(), 3);

    QPointer<RoomMemManage> watched(manager);
    manager->close();
    // The tree forgets the manager as soon as it closes, while the object itself is deleted later
    // from the event loop. Hence a direct check here and a waiting one on the next line.
    QVERIFY(!tree->MemberManager());
    QTRY_VERIFY(!watched);
}

void TestRoomMenus::manage_offlineOpensNothing()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    tree->ManagerRoom(7);
    OwnStatus(MainWindow::StateOffline);
    // The notice blocks until it is answered, so it is rejected from inside its own loop. Neither
    // a request nor a manager window may follow.
    QVERIFY(RunHandlerExec<NewNoticeDlg>([&] { tree->ManagerRoom(); },
                                         [&](NewNoticeDlg *dialog) { dialog->reject(); }));
    QVERIFY(m_fx.sent.isEmpty());
    QVERIFY(!tree->MemberManager());
}

// ---- Leaving ----------------------------------------------------------------------

void TestRoomMenus::leave_memberConfirmsAndLosesEverything_data()
{
    QTest::addColumn<bool>("fromChatWindow");
    QTest::newRow("room menu") << false;
    QTest::newRow("asked by the room chat window") << true;
}

void TestRoomMenus::leave_memberConfirmsAndLosesEverything()
{
    QFETCH(bool, fromChatWindow);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(window->GetRoomInfoById(9, room));
    // Created on the heap and registered under the room's id as text, the key by which the window
    // finds it again. Leaving the room has to take it out of that register and delete it.
    auto *chat = new RoomChatDialog(room, window.get());
    window->RegisterRoomChatDlg(QStringLiteral("9"), chat);
    QPointer<RoomChatDialog> chatAlive(chat);
    // The second field is the room's id and the third its name, so this entry belongs to room 9
    // and has to go with it.
    QStringList session{"0", "9", "群9", "20001", "2026-12-14 09:00:00", "你好", "1", "0"};
    window->UpdateNearestSession(session);
    const int roomsBefore = window->GetRoomCount();

    QString title;
    QString content;
    const auto confirm = [&](NoticeDialog *dialog) {
        title = dialog->Title();
        content = ContentOf(dialog);
        dialog->done(1);
    };
    if (fromChatWindow) {
        // The chat window's own slot asks; it must outlive its call.
        connect(chat, &RoomChatDialog::dialogMin, window.get(), [&] { window->ExitRoomByUser(9); });
        QVERIFY(RunHandlerExec<NoticeDialog>([&] { emit chat->dialogMin(); }, confirm));
    } else {
        tree->ManagerRoom(9);
        QVERIFY(RunHandlerExec<NoticeDialog>([&] { tree->UserExitRoom(); }, confirm));
    }
    QCOMPARE(title, QStringLiteral("退出群"));
    QCOMPARE(content, QStringLiteral("您真的要退出该群吗？"));
    // Exactly one request of 20 bytes: a zero, the own id in 12 bytes at offset 4 and the room at
    // 16.
    QCOMPARE(m_fx.SentOf(92).size(), 1);
    const QByteArray body = m_fx.SentOf(92).first().declared;
    QCOMPARE(body.size(), 20);
    QCOMPARE(GetU32(body, 0), 0u);
    QCOMPARE(GetText(body, 4, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(body, 16), 9u);
    // The room has to vanish from each place that knows it: tree, room data, room count, chat
    // windows, recent sessions and database. A trace left in one of them could bring the room
    // back.
    QVERIFY(!tree->GetRoomItem(9));
    QVERIFY(!window->IsRoomExist(9));
    QCOMPARE(window->GetRoomCount(), roomsBefore - 1);
    QVERIFY(!window->GetRoomChatDlg(QStringLiteral("9")));
    QVERIFY(window->GetNearestSessionList().isEmpty());
    QVERIFY(m_fx.DbColumn(QStringLiteral("SELECT roomname FROM Tarnel WHERE roomid = 9")).isEmpty());
    // Deletion is put off until the event loop runs, so the pointer is waited for and not checked
    // at once.
    QTRY_VERIFY(!chatAlive);
}

void TestRoomMenus::leave_refusedKeepsTheRoom()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    // Room 8 has the manager's role, and a manager gets the same question as a member. The owner's
    // exit has a dialog of its own.
    QVERIFY(RunHandlerExec<NoticeDialog>([&] { window->ExitRoomByUser(8); },
                                         [](NoticeDialog *dialog) { dialog->done(0); }));
    QVERIFY(m_fx.sent.isEmpty());
    QVERIFY(tree->GetRoomItem(8));
    QVERIFY(window->IsRoomExist(8));
    // Offline the menu's leave shows its text and asks nothing.
    OwnStatus(MainWindow::StateOffline);
    tree->UserExitRoom();
    QCOMPARE(m_notices->Texts(), QStringList{"请上线后再退出群！"});
    QVERIFY(m_fx.sent.isEmpty());
}

void TestRoomMenus::ownerExit_dissolveAsksAndSends102()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(window->GetRoomInfoById(7, room));
    auto *chat = new RoomChatDialog(room, window.get());
    chat->SetMember(QStringLiteral("20001"), 0);
    chat->SetMember(QStringLiteral("20002"), 2);
    // The own entry counts as a member too, which makes three with the two above.
    chat->SetMember(QString::fromLatin1(kOwnId), 0, 0);
    window->RegisterRoomChatDlg(QStringLiteral("7"), chat);

    int members = -1;
    QStringList idsWhenShown;
    QString title;
    QString content;
    QVERIFY(RunHandlerExec<CExitRoom>([&] { window->ExitRoomByUser(7); },
                                      [&](CExitRoom *dialog) {
                                          // The count comes from the chat window registered for
                                          // the room, which is why the members were set there
                                          // before the exit was asked for.
                                          members = dialog->MemberCount();
                                          // Noted while the dialog is open: requests 105 and 112
                                          // go out before the owner has chosen anything.
                                          idsWhenShown = Ids();
                                          // Must be arranged before OnBtnDissRoom(), because that
                                          // call blocks in the confirmation and would not return
                                          // to set up an answer.
                                          WhenShown<NoticeDialog>([&](NoticeDialog *confirm) {
                                              title = confirm->Title();
                                              content = ContentOf(confirm);
                                              confirm->done(1);
                                          });
                                          dialog->OnBtnDissRoom();
                                      }));
    QCOMPARE(members, 3);
    QCOMPARE(idsWhenShown, (QStringList{"5:105", "5:112"}));
    for (quint32 id : {105u, 112u}) {
        const QByteArray body = m_fx.SentOf(id).first().declared;
        QCOMPARE(body.size(), 20);
        // Here the room stands at offset 4 and the own id at 8. Request 102 further down has them
        // the other way round, the id at 4 and the room at 16.
        QCOMPARE(GetU32(body, 0), 0u);
        QCOMPARE(GetU32(body, 4), 7u);
        QCOMPARE(GetText(body, 8, 12), QByteArray(kOwnId));
    }
    QCOMPARE(title, QStringLiteral("解散群"));
    // The question shows the name, a line break and then the id in full-width brackets.
    QCOMPARE(content, QStringLiteral("您确定要解散 \"群7\n（7）\"？"));
    QCOMPARE(m_fx.SentOf(102).size(), 1);
    const QByteArray body = m_fx.SentOf(102).first().declared;
    QCOMPARE(body.size(), 20);
    QCOMPARE(GetU32(body, 0), 0u);
    QCOMPARE(GetText(body, 4, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(body, 16), 7u);
    QVERIFY(!tree->GetRoomItem(7));
    QVERIFY(!window->IsRoomExist(7));
    QVERIFY(!window->GetRoomChatDlg(QStringLiteral("7")));
    QVERIFY(m_fx.DbColumn(QStringLiteral("SELECT roomname FROM Tarnel WHERE roomid = 7")).isEmpty());
    // No 92: the owner does not just leave.
    QVERIFY(m_fx.SentOf(92).isEmpty());
}

void TestRoomMenus::ownerExit_forTheRoomAsked()
{
    // Another room is the current one; the owner's exit still concerns the room it was given.
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    tree->SetCurrentMenuItem(tree->GetRoomItem(8));
    QString shownTitle;
    QVERIFY(RunHandlerExec<CExitRoom>([&] { tree->MasterExitRoom(7); },
                                      [&](CExitRoom *dialog) {
                                          shownTitle = dialog->windowTitle();
                                          // Rejecting the dialog stops the exit, so the two
                                          // requests sent on opening stay the only ones.
                                          dialog->reject();
                                      }));
    QVERIFY2(shownTitle.contains(QStringLiteral("群7")), qPrintable(shownTitle));
    QCOMPARE(Ids(), (QStringList{"5:105", "5:112"}));
    QCOMPARE(GetU32(m_fx.SentOf(112).first().declared, 4), 7u);
    // The exit makes the room it was given the current one. The commands of its dialog act on the
    // current room, and would hit room 8 if the selection stayed there.
    QCOMPARE(tree->CurrentRoomId(), 7);
    QCOMPARE(tree->CurrentItem(), tree->GetRoomItem(7));
}

void TestRoomMenus::ownerExit_handOverOpensTheManager()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    QVERIFY(RunHandlerExec<CExitRoom>([&] { window->ExitRoomByUser(7); },
                                      [&](CExitRoom *dialog) { dialog->OnBtnAssignRoom(); }));
    // The first two requests belong to the exit dialog, the other three to the member manager it
    // leads to.
    QCOMPARE(Ids(), (QStringList{"5:105", "5:112", "5:119", "5:124", "2:40"}));
    RoomMemManage *manager = tree->MemberManager();
    QVERIFY(manager);
    QCOMPARE(manager->parent(), tree);
    QCOMPARE(manager->Calls(), (QStringList{"InitRoomHomePage 7", "SetUserRole 1,0", "SetRoomIntroduce"}));
    // Handing over needs the room to stay: it is neither removed locally nor dissolved on the
    // server.
    QVERIFY(window->IsRoomExist(7));
    QVERIFY(m_fx.SentOf(102).isEmpty());
}

// ---- Remark name ------------------------------------------------------------------

void TestRoomMenus::rename_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("sent");
    // Confirming the name unchanged is not a change, so no request is sent.
    QTest::newRow("same name") << "群9" << false;
    QTest::newRow("new name") << "新名字" << true;
}

void TestRoomMenus::rename()
{
    QFETCH(QString, entered);
    QFETCH(bool, sent);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    QStringList session{"0", "9", "群9", "20001", "2026-12-14 09:00:00", "你好", "1", "0"};
    window->UpdateNearestSession(session);
    // alterRoomName() takes no room and works on the current item.
    tree->SetCurrentMenuItem(tree->GetRoomItem(9));
    int mode = -1;
    QString idText;
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { tree->alterRoomName(); },
                                           [&](CreateNewGroup *dialog) {
                                               mode = dialog->Mode();
                                               idText = dialog->IdText();
                                               dialog->SetGroupName(entered);
                                               dialog->accept();
                                           }));
    // The one dialog class serves several purposes: mode 4 renames a room, mode 3 adds a room
    // group.
    QCOMPARE(mode, 4);
    QCOMPARE(idText, QStringLiteral("9"));
    if (!sent) {
        QVERIFY(m_fx.sent.isEmpty());
        return;
    }
    QCOMPARE(m_fx.SentOf(83).size(), 1);
    const QByteArray body = m_fx.SentOf(83).first().declared;
    // 20 bytes of head and a name field of 32. The limit is in bytes and not in characters: the
    // three characters of the new name take 9 bytes in UTF-8.
    QCOMPARE(body.size(), 52);
    QCOMPARE(GetText(body, 4, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(body, 16), 9u);
    QCOMPARE(GetText(body, 20, 32), entered.toUtf8());
    // The new name has to reach the room data, the tree row, the recent session and the database;
    // each is checked because each keeps a copy.
    QCOMPARE(window->GetRoomName(9), entered);
    QCOMPARE(tree->GetRoomItem(9)->data(0, QTreeWidgetOwn::RoleName).toString(), entered);
    QCOMPARE(window->GetNearestSessionList().first().at(2), entered);
    QCOMPARE(m_fx.DbColumn(QStringLiteral("SELECT roomname FROM Tarnel WHERE roomid = 9")),
             QStringList{entered});
}

// ---- Wizard and room groups -------------------------------------------------------

void TestRoomMenus::wizard_oneAtATimeAndOfflineNotice()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    tree->CreateRoomMenage();
    CreatRoomDlg *wizard = tree->RoomWizard();
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->MainWindowOf(), window.get());
    tree->CreateRoomMenage();
    QCOMPARE(tree->RoomWizard(), wizard);
    // Qt lists a dialog with a parent among the top-level widgets too, so a wizard under the main
    // window would be counted twice. A sum of 1 means a single wizard without such a parent.
    QCOMPARE(window->findChildren<CreatRoomDlg *>().size() + QApplication::topLevelWidgets().count(wizard),
             1);
    QPointer<CreatRoomDlg> watched(wizard);
    wizard->close();
    // Closing frees the place at once, so a new wizard could be opened before the old object is
    // deleted.
    QVERIFY(!tree->RoomWizard());
    QTRY_VERIFY(!watched);

    OwnStatus(MainWindow::StateOffline);
    tree->CreateRoomMenage();
    QCOMPARE(m_notices->Texts(), QStringList{"您处于离线状态，暂时不能创建群"});
    QVERIFY(!tree->RoomWizard());
}

void TestRoomMenus::roomGroup_addedOnceUnnamedWhenEmpty()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = window->RoomTree();
    const auto add = [&](quint16 groupId) {
        return RunHandlerExec<CreateNewGroup>([&] { tree->addRoomGroup(); },
                                              [&](CreateNewGroup *dialog) {
                                                  QCOMPARE(dialog->Mode(), 3);
                                                  // An id is set and no name, so the group takes the
                                                  // unnamed text.
                                                  dialog->SetGroupId(groupId);
                                                  dialog->accept();
                                              });
    };
    QVERIFY(add(5));
    QVERIFY(tree->GetRoomGroupItem(5));
    QCOMPARE(tree->RowWidget(tree->GetRoomGroupItem(5))->GetNameText(), QStringLiteral("未命名"));
    const int rows = tree->topLevelItemCount();
    // The dialog opens for the used id as well; the clash is found after it is accepted. The
    // existing row stays the only one and the log tells why.
    QVERIFY(add(5));
    QCOMPARE(tree->topLevelItemCount(), rows);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("添加分组异常因为新组ID已经存在")));
}

QTEST_MAIN(TestRoomMenus)

#include "tst_roommenus.moc"
