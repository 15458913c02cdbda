// The room chat window's member table: the look and key of each row by
// status, own id and role, the order, the counter, the member menu by own
// role, removal with request 99, the friend actions, role changes and the
// head-picture painting.

#include "rooms/roomchatdialog.h"
#include "rooms/tableicon.h"

#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/noticedialog.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"
#include "search/showsearchcontent.h"

#include "lewriter.h"
#include "mainwindowfixture.h"
#include "roombodies.h"
#include "window/dialogwatch.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using RoomBodies::Member;
using RoomBodies::UserList;

// Used both for the room that is opened and for the last field of the expected removal request, so
// the two stay in step.
constexpr int kRoom = 3001;
// The id the tests treat as the logged-in user's. A member row with this id follows the rules for
// oneself: its own hidden status stays visible, it gets no menu and it opens no chat.
const char *const kOwn = "10001";

// Replaces the two steps of the dialog that would wait for a user. The menu is recorded instead of
// popped up, and the removal question is answered from a flag, so a test can call the dialog's
// slots directly and look at the result afterwards.
class Window : public RoomChatDialog
{
public:
    using RoomChatDialog::RoomChatDialog;
    // Texts of the last menu that was run. It stays empty until RunMenu is called, which is how a
    // test sees that no menu came up.
    QStringList menu;
    bool confirm = true;
    // Counts the removal questions, so a test can tell a refused removal (1) from one stopped
    // before the question (0).
    int asked = 0;
    void RunMenu(const QList<QAction *> &actions, const QPoint &) override
    {
        // Cleared first so that a second menu replaces the earlier texts instead of adding to
        // them.
        menu.clear();
        for (QAction *a : actions)
            menu << a->text();
    }
    bool ConfirmRemoveMember() override
    {
        ++asked;
        return confirm;
    }
};

} // namespace

// Qt Test calls init and cleanup around each test function, and again for each data row, so
// fixture, main window and sent requests start fresh every time. Tests build a dialog with Open,
// pick a row by id with Select, call a slot, then check the model, the recorded menu or the
// requests the fixture holds.
class TestRoomMembers : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

    // Builds a dialog already filled with the given members. The room is added to the main window
    // before the dialog is made for it, and the announced total equals the number of members
    // passed. ownRole goes into the room record, not into the member list, so a test that lists
    // its own user gives that role there as well.
    std::unique_ptr<Window> Open(const QList<QByteArray> &members, int ownRole = 0)
    {
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        room.nRole = ownRole;
        MainWindowFixture::AddRooms(*m_main, {room});
        auto w = std::make_unique<Window>(room, m_main.get());
        w->SaveRoomUsers(UserList(0, members.size(), members));
        return w;
    }

    // Reads one column from top to bottom as text, in the order the model shows it, which lets a
    // test compare the whole sort order in one step.
    static QStringList Column(const RoomChatDialog &w, int column, int role = Qt::DisplayRole)
    {
        QStringList out;
        for (int row = 0; row < w.MemberModel()->rowCount(); ++row)
            out << w.MemberModel()->index(row, column).data(role).toString();
        return out;
    }

    // Finds a row by the id stored under Qt::UserRole in column 3, because the shown text there is
    // the name. Returns -1 when the id is not listed, which removeMember relies on.
    static int RowOf(const RoomChatDialog &w, const QString &id)
    {
        return Column(w, 3, Qt::UserRole).indexOf(id);
    }

    // Makes the member's row current, which is what the slots act on. For an unknown id the row is
    // -1, the index is invalid and no row becomes current.
    static void Select(RoomChatDialog &w, const QString &id)
    {
        w.MemberTable()->setCurrentIndex(w.MemberModel()->index(RowOf(w, id), 3));
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
    }

    void cleanup()
    {
        // The window goes before the fixture it was made from is torn down.
        m_main.reset();
        m_fx.TearDown();
    }

    // Key is the hidden sort value: 0 online, 1 hidden, 2 busy, 3 offline. It differs from the raw
    // status, where 2 is offline and 3 is busy, so the two must not be mixed up when rows are
    // added.
    void rowLook_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("paintedStatus");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("roleText");
        QTest::newRow("online master") << 0 << false << 0 << "0" << 0 << true << "0";
        QTest::newRow("online manager") << 0 << false << 1 << "0" << 0 << true << "1";
        // Another member's hidden status must not show: status 1 gets key 3 and is painted as 2,
        // just like an offline member. The next row has the same status for oneself and keeps it.
        QTest::newRow("hidden other: offline") << 1 << false << 2 << "3" << 2 << false << "2";
        QTest::newRow("hidden self: hidden") << 1 << true << 2 << "1" << 1 << false << "2";
        QTest::newRow("busy") << 3 << false << 2 << "2" << 3 << false << "2";
        QTest::newRow("offline") << 2 << false << 2 << "3" << 2 << false << "2";
        // A status outside the known ones sorts with the offline members, but the number itself is
        // handed on to the painting unchanged.
        QTest::newRow("unknown status") << 9 << false << 2 << "3" << 9 << false << "2";
        // A role outside the known range falls back to 2, so -4 gives the role text 2 and no role
        // icon.
        QTest::newRow("negative role shown as member") << 0 << false << -4 << "0" << 0 << false << "2";
    }

    void rowLook()
    {
        QFETCH(int, status);
        QFETCH(bool, own);
        QFETCH(int, role);
        QFETCH(QString, key);
        QFETCH(int, paintedStatus);
        QFETCH(bool, icon);
        QFETCH(QString, roleText);
        const QString id = own ? QString::fromLatin1(kOwn) : QStringLiteral("20001");
        // Sets the user's own status to match the member record before the dialog is filled.
        if (own)
            m_fx.User().SetStatus(status);
        // The second, offline member makes the table more than one row long, so the row under test
        // has to be looked up by id.
        auto w = Open({Member(id, role, status), Member(QStringLiteral("29999"), 2, 2)}, 2);
        const int row = RowOf(*w, id);
        QVERIFY(row >= 0);
        QStandardItemModel *model = w->MemberModel();
        QCOMPARE(model->item(row, 4)->text(), key);
        QCOMPARE(model->item(row, 5)->text(), roleText);
        // The head picture cell carries its painting data in user roles: the TableIcon itself in
        // UserRole, the status to paint in UserRole + 3 and the member id in UserRole + 4.
        QCOMPARE(model->item(row, 2)->data(Qt::UserRole + 3).toInt(), paintedStatus);
        // The role icon is a picture that draws, not just a name.
        QCOMPARE(!model->item(row, 1)->icon().pixmap(16, 16).isNull(), icon);
        QVERIFY(model->item(row, 2)->data(Qt::UserRole).canConvert<TableIcon>());
        QCOMPARE(model->item(row, 2)->data(Qt::UserRole + 4).toString(), id);
    }

    void orderAndCounter()
    {
        // The members come in mixed order so that each sort level shows. Rows sort by status key,
        // then role, then id: 20004, 20003 and 20001 are online with roles 0, 1 and 2, busy 20005
        // follows, and 20008 leads the offline ones by its role 1. The rest share role 2 and go by
        // id, with hidden 20006 among them.
        auto w = Open({Member(QStringLiteral("20009"), 2, 2), Member(QStringLiteral("20002"), 2, 2),
                       Member(QStringLiteral("20003"), 1, 0), Member(QStringLiteral("20004"), 0, 0),
                       Member(QStringLiteral("20005"), 2, 3), Member(QStringLiteral("20006"), 2, 1),
                       Member(QStringLiteral("20001"), 2, 0), Member(QStringLiteral("20008"), 1, 2),
                       Member(QStringLiteral("20007"), 2, 2, QString(""))});
        QCOMPARE(Column(*w, 3, Qt::UserRole), (QStringList{"20004", "20003", "20001", "20005", "20008",
                                                           "20002", "20006", "20007", "20009"}));
        // The first number counts the members not shown as offline: 20004, 20003, 20001 and the
        // busy 20005. Hidden 20006 is left out, though it is not offline on the wire.
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(4/9)"));
        // An empty name is listed under the id.
        QCOMPARE(w->MemberModel()->item(RowOf(*w, QStringLiteral("20007")), 3)->text(),
                 QStringLiteral("20007"));
        // An empty map keeps the previous total.
        w->SaveRoomUsers(UserList(0, 0, {}));
        // The online part drops to 0 while the total and the nine rows stay.
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(0/9)"));
        QCOMPARE(w->MemberModel()->rowCount(), 9);
    }

    void nameColumnKeepsItsWidth()
    {
        QList<QByteArray> many;
        for (int i = 0; i < 200; ++i)
            many << Member(QString::number(20000 + i), 2, 0);
        // 200 members are far more than fit in view, so the name column is measured with a long
        // list.
        auto w = Open(many);
        const int first = w->MemberTable()->columnWidth(3);
        QCOMPARE(first, 126 - 9);
        w->updateTableViewWidth(200);
        QCOMPARE(w->MemberTable()->columnWidth(3), first);
        // The second argument is taken off the name column: 126 - 9 - 4 = 113, against 117 without
        // it.
        w->updateTableViewWidth(200, 4);
        QCOMPARE(w->MemberTable()->columnWidth(3), 126 - 9 - 4);
        // The sort key and the role text live in columns 4 and 5 of the model and are not shown to
        // the user.
        QVERIFY(w->MemberTable()->isColumnHidden(4) && w->MemberTable()->isColumnHidden(5));
    }

    // Removal is offered when the own role ranks above the target's, a lower number being the
    // higher rank. A manager (1) can remove a member (2) but not another manager (1), and still
    // gets the management entry in both cases.
    void menuByRole_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<int>("targetRole");
        QTest::addColumn<QStringList>("menu");
        const QStringList everyone{QStringLiteral("发送消息"), QStringLiteral("加为好友")};
        QTest::newRow("master on a manager")
            << 0 << 1 << (QStringList{QStringLiteral("成员管理"), QStringLiteral("从群中删除")} + everyone);
        QTest::newRow("manager on a member")
            << 1 << 2 << (QStringList{QStringLiteral("成员管理"), QStringLiteral("从群中删除")} + everyone);
        QTest::newRow("manager on a manager")
            << 1 << 1 << (QStringList{QStringLiteral("成员管理")} + everyone);
        QTest::newRow("member") << 2 << 2 << everyone;
    }

    void menuByRole()
    {
        QFETCH(int, ownRole);
        QFETCH(int, targetRole);
        QFETCH(QStringList, menu);
        auto w = Open(
            {Member(QString::fromLatin1(kOwn), ownRole, 0), Member(QStringLiteral("20001"), targetRole, 0)},
            ownRole);
        Select(*w, QStringLiteral("20001"));
        const int row = w->MemberTable()->currentIndex().row();
        // Rows are 29 pixels high, so row * 29 + 10 lands inside the selected row: for row 1 that
        // is y = 39, between 29 and 57.
        w->TablistRightMenu(QPoint(5, row * 29 + 10));
        QCOMPARE(w->menu, menu);
    }

    void noMenu()
    {
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0), Member(QStringLiteral("20001"), 2, 0)});
        Select(*w, QString::fromLatin1(kOwn));
        // y = 5 lies in row 0, where the own entry sits as the room's master, so the position is
        // valid and it is the own id that prevents the menu.
        w->TablistRightMenu(QPoint(5, 5));
        QVERIFY(w->menu.isEmpty());
        Select(*w, QStringLiteral("20001"));
        const int row = w->MemberTable()->currentIndex().row();
        // A point below the last row: 20001 is in row 1, so y = 2 * 29 + 1 = 59, past the 58
        // pixels of two rows. The selection is still valid here, which shows that the position
        // counts too.
        w->TablistRightMenu(QPoint(5, (row + 1) * 29 + 1));
        QVERIFY(w->menu.isEmpty());
    }

    // All three cases end at 1/2, but from different starts: online and busy go from 2/3, so both
    // numbers drop, while offline goes from 1/3 and only the total drops.
    void removeMember_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("after");
        QTest::newRow("online") << 0 << QStringLiteral("群成员(1/2)");
        QTest::newRow("busy") << 3 << QStringLiteral("群成员(1/2)");
        QTest::newRow("offline") << 2 << QStringLiteral("群成员(1/2)");
    }

    void removeMember()
    {
        QFETCH(int, status);
        QFETCH(QString, after);
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0), Member(QStringLiteral("20001"), 2, status),
                       Member(QStringLiteral("20002"), 2, 2)});
        Select(*w, QStringLiteral("20001"));
        // A refused question must leave no request behind; the same call is then repeated with
        // consent.
        w->confirm = false;
        w->delMember();
        QCOMPARE(w->asked, 1);
        QVERIFY(m_fx.BodiesOf(99).isEmpty());
        w->confirm = true;
        w->delMember();
        QCOMPARE(w->MemberCountLabel()->text(), after);
        QCOMPARE(RowOf(*w, QStringLiteral("20001")), -1);
        QVERIFY(!w->HasMember(QStringLiteral("20001")));
        const QList<QByteArray> bodies = m_fx.BodiesOf(99);
        QCOMPARE(bodies.size(), 1);
        // The body of request 99 in order: a zero, the own id and the removed id in 12-wide text
        // fields, then the room number. Swapping the ids would name the wrong member.
        QCOMPARE(bodies.first(), LeWriter()
                                     .i32(0)
                                     .text(QString::fromLatin1(kOwn), 12)
                                     .text(QStringLiteral("20001"), 12)
                                     .i32(kRoom)
                                     .data());
    }

    void removeOffline()
    {
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0), Member(QStringLiteral("20001"), 2, 0)});
        Select(*w, QStringLiteral("20001"));
        // Set after the dialog is filled and the row selected, so being offline is the one thing
        // that stops the removal. The notice comes in place of the question, hence asked stays 0.
        m_fx.User().SetStatus(MainWindow::StateOffline);
        QVERIFY(RunHandlerExec<NewNoticeDlg>([&] { w->delMember(); }, [](NewNoticeDlg *d) { d->close(); }));
        QCOMPARE(w->asked, 0);
        QVERIFY(m_fx.BodiesOf(99).isEmpty());
    }

    void addFriend()
    {
        MainWindowFixture::AddFriends(*m_main, {{QStringLiteral("20001"), QStringLiteral("老朋友"), {}, {}}});
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0), Member(QStringLiteral("20001"), 2, 0),
                       Member(QStringLiteral("20002"), 2, 0)});
        Select(*w, QStringLiteral("20001"));
        QString tip;
        QVERIFY(RunHandlerExec<NoticeDialog>([&] { w->addFriend(); },
                                             [&](NoticeDialog *d) {
                                                 tip = d->toolTip();
                                                 // The tooltips of the dialog and its child widgets
                                                 // are joined, so the check does not depend on which
                                                 // widget carries the message.
                                                 for (QWidget *child : d->findChildren<QWidget *>())
                                                     tip += child->toolTip();
                                                 d->close();
                                             }));
        QVERIFY2(tip.contains(QStringLiteral("他(她)已经是您的好友!")), qPrintable(tip));
        // Checked before the second call, which does start a lookup: a member who is already a
        // friend gets the notice and no lookup.
        QCOMPARE(MainWindowFixture::Lookups(*m_main), 0);
        Select(*w, QStringLiteral("20002"));
        w->addFriend();
        QVERIFY(MainWindowFixture::LastLookup(*m_main).startsWith(QStringLiteral("20002|")));
    }

    void doubleClickOpensChat()
    {
        // 20001 is a friend and 20002 is not; both get a chat window, and the own row is refused.
        MainWindowFixture::AddFriends(*m_main, {{QStringLiteral("20001"), QStringLiteral("老朋友"), {}, {}}});
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0), Member(QStringLiteral("20001"), 2, 0),
                       Member(QStringLiteral("20002"), 2, 0)});
        Select(*w, QStringLiteral("20001"));
        w->showPrivateChat(w->MemberTable()->currentIndex());
        QVERIFY(m_main->GetChatDlg(QStringLiteral("20001")));
        Select(*w, QStringLiteral("20002"));
        w->showPrivateChat(w->MemberTable()->currentIndex());
        QVERIFY(m_main->GetChatDlg(QStringLiteral("20002")));
        Select(*w, QString::fromLatin1(kOwn));
        w->showPrivateChat(w->MemberTable()->currentIndex());
        QVERIFY(!m_main->GetChatDlg(QString::fromLatin1(kOwn)));
    }

    void roles()
    {
        auto w = Open({Member(QString::fromLatin1(kOwn), 2, 0), Member(QStringLiteral("20001"), 0, 0),
                       Member(QStringLiteral("20002"), 2, 0)},
                      2);
        const QStringList order = Column(*w, 3, Qt::UserRole);
        // Making 20002 the master takes the role from 20001, whose icon disappears without a call
        // of its own. Rows are not sorted again: by role 20002 would now come first, yet the order
        // stays 20001, 10001, 20002.
        w->UpdateUserRole(QStringLiteral("20002"), 0);
        QStandardItemModel *model = w->MemberModel();
        QVERIFY(model->item(RowOf(*w, QStringLiteral("20001")), 1)->icon().isNull());
        QVERIFY(!model->item(RowOf(*w, QStringLiteral("20002")), 1)->icon().isNull());
        QCOMPARE(Column(*w, 3, Qt::UserRole), order);
        // Needed because isVisible() is false for a child of a window that is not shown, whatever
        // the role.
        w->show();
        w->UpdateUserRole(QString::fromLatin1(kOwn), 1);
        QVERIFY(w->AddMemberButton()->isVisible());
        QCOMPARE(w->Room().nRole, 1);
        w->UpdateUserRole(QString::fromLatin1(kOwn), 2);
        QVERIFY(!w->AddMemberButton()->isVisible());
    }

    void search()
    {
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0),
                       Member(QStringLiteral("20001"), 2, 0, QStringLiteral("张三")),
                       Member(QStringLiteral("20002"), 2, 0, QStringLiteral("李四"))});
        w->retrievalMemberList(QStringLiteral("张"));
        QVERIFY(!w->IsTableMode());
        QListWidget *list = w->SearchList()->GetListWidget();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("20001"));
        list->setCurrentRow(0);
        // While the results are up, the current id comes from the result list and not from the
        // table.
        QCOMPARE(w->GetCurVVId(false), QStringLiteral("20001"));
        w->TablistRightMenu(QPoint(5, 5));
        // The own role is master here, which would offer removal in the table; the result list
        // leaves that entry out.
        QVERIFY(!w->menu.contains(QStringLiteral("从群中删除")));
        w->SearchList()->showUserChat(list->item(0));
        QCOMPARE(w->ChosenSearchId(), QStringLiteral("20001"));
        QVERIFY(m_main->GetChatDlg(QStringLiteral("20001")));
        w->retrievalMemberList(QStringLiteral("无此人"));
        // The list pointer taken before the first search is still used here: a new search refills
        // the same widget.
        QCOMPARE(list->count(), 0);
        w->ClearSearchText();
        QVERIFY(w->IsTableMode());
        QVERIFY(w->ChosenSearchId().isEmpty());
    }

    // With the search's results over the table, the keys the search field
    // passes on move through them and Return opens the row; a press on the
    // window hides them and the table is the list again.
    void searchListKeysAndPress()
    {
        auto w = Open({Member(QString::fromLatin1(kOwn), 0, 0),
                       Member(QStringLiteral("20001"), 2, 0, QStringLiteral("张三")),
                       Member(QStringLiteral("20002"), 2, 0, QStringLiteral("张五"))});
        w->show();
        // Key and mouse events below go to real widgets, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->on_btSearch_clicked();
        w->ActivateInputLineEdit();
        auto *field = w->findChild<QLineEdit *>(QStringLiteral("lineEdit_search"));
        // The character has no key of its own, so the event is built by hand with Key_unknown and
        // the text it would type.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("张"));
        QApplication::sendEvent(field, &typed);
        QVERIFY(!w->IsTableMode());
        QListWidget *list = w->SearchList()->GetListWidget();
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(0);
        // The id is read from the list instead of being written out, so the test does not depend
        // on the order of the two results.
        const QString second = list->item(1)->data(Qt::UserRole).toString();
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(m_main->GetChatDlg(second));
        QCOMPARE(w->ChosenSearchId(), second);
        QVERIFY(w->SearchList()->isVisible());
        // A press near the top middle of the window, outside the results. Return alone had left
        // them open.
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, 20));
        QVERIFY(!w->SearchList()->isVisible());
        QVERIFY(w->IsTableMode());
    }

    // The result list's choice shows as "name(id)" in the search field.
    void searchSelection()
    {
        auto w = Open({Member(QStringLiteral("20001"), 2, 0, QStringLiteral("张三"))});
        w->SetSearchSelection(QStringLiteral("20001"), QStringLiteral("张三"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("lineEdit_search"))->text(),
                 QStringLiteral("张三(20001)"));
        QCOMPARE(w->ChosenSearchId(), QStringLiteral("20001"));
    }

    void headPicturePainting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("online") << 0 << false << true;
        QTest::newRow("busy") << 3 << false << true;
        QTest::newRow("hidden self") << 1 << true << true;
        QTest::newRow("hidden other") << 1 << false << false;
        QTest::newRow("offline") << 2 << false << false;
    }

    void headPicturePainting()
    {
        QFETCH(int, status);
        QFETCH(bool, own);
        QFETCH(bool, coloured);
        QTemporaryDir dir;
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("head.png"));
        QVERIFY(red.save(path));
        QImage canvas(40, 40, QImage::Format_ARGB32);
        // White is neither the picture's red nor an accepted result, so a paint that draws nothing
        // is noticed.
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            TableIcon().paint(&painter, QRect(0, 0, 30, 30), QPalette(), path, status,
                              own ? QString::fromLatin1(kOwn) : QStringLiteral("20001"));
        }
        const QColor centre = canvas.pixelColor(13, 13);
        QCOMPARE(centre.red() > 200 && centre.green() < 80, coloured);
        // Without this, the uncoloured cases would also pass on an untouched canvas, as white has
        // a green value of 255 and fails the red test too.
        QVERIFY(centre != QColor(Qt::white));
    }
};

QTEST_MAIN(TestRoomMembers)
#include "tst_roommembers.moc"
