// Dragging friends between the groups of the friend tree: the press that
// records the source, synthetic drag and drop events on the tree's viewport,
// the move (request 20 read back with the test's own reader, rows, counts,
// database row, FriendListVer), the stranger and delete paths, the fold and
// restore of groups around a drag, and rows that go while a drag runs.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include "capturedlog.h"
#include "lereader.h"
#include "mainwindowfixture.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QtTest>

#include <memory>

namespace {

using LogScope = CapturedLog::Scope;
using Sent = MainWindowFixture::Sent;

// A tree of its own kind 1 over the window, so the drag's exec and the two
// paths that belong to the friend menus can be observed.
class DragTree : public QTreeWidgetOwn
{
public:
    using QTreeWidgetOwn::QTreeWidgetOwn;
    using QTreeWidgetOwn::startDrag;
    // Runs where the drag's own loop would run, with startDrag still on the stack, so a test can
    // inspect the folded tree or change its rows in mid-drag. Left empty, the drag simply ends.
    std::function<void(QDrag *)> duringDrag;
    // Gets one entry per delete the drop asked for, in call order. An empty list therefore means
    // the delete path was not taken.
    QStringList paths;

protected:
    Qt::DropAction ExecDrag(QDrag *drag) override
    {
        if (duringDrag)
            duringDrag(drag);
        // A real QDrag::exec blocks until the user lets go. Returning at once lets startDrag carry
        // on to the step that unfolds the groups again.
        return Qt::MoveAction;
    }
    void DropStartsDeleteFriend() override
    {
        // The base method is not called, so the friend stays in its group. Taking the number from
        // currentItem() also checks that the dragged friend's row is the current one when the
        // delete path starts.
        paths << QStringLiteral("delete ") +
                     (currentItem() ? currentItem()->data(0, RoleId).toString() : "-");
    }
};

} // namespace

class TestFriendDrag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drop_onAnotherGroupMovesTheFriend();
    void drop_ignored_data();
    void drop_ignored();
    void drop_strangerStartsTheAddPath();
    void drop_friendOnStrangersStartsTheDelete();
    void pressOnAGroupRowStartsNoDrag();
    void startDrag_foldsAndRestoresGroupsAndRendersTheFriend();
    void rowsGoneDuringTheDrag_nothingDangles();

private:
    std::unique_ptr<MainWindow> MakeWindow() { return m_fx.MakeWindow(); }
    /** The window's own friend tree with groups 1, 2 unfolded, friends 20001 (group 1), 20002 (group 2). */
    QTreeWidgetOwn *ShowTree(MainWindow &window);
    void Press(QTreeWidgetOwn *tree, QTreeWidgetItem *row);
    /** Enter, move and drop at the middle of @p row (or @p at when given). */
    void DragTo(QTreeWidgetOwn *tree, QTreeWidgetItem *row);
    QString StoredGroup(const QString &zqId);

    MainWindowFixture m_fx;
    // The synthetic events hold just a pointer to this object, so it has to outlive them. As a
    // member it does.
    QMimeData m_mime;
};

void TestFriendDrag::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    // The data is empty on purpose: the format name alone marks the drag as a friend drag, and the
    // tree finds the friend through DragSource().
    m_mime.setData(QLatin1String(QTreeWidgetOwn::kDragMimeType), QByteArray());
}

void TestFriendDrag::cleanup()
{
    m_fx.TearDown();
}

QTreeWidgetOwn *TestFriendDrag::ShowTree(MainWindow &window)
{
    m_fx.Db().InsertFriendGroup(1, QStringLiteral("朋友"));
    m_fx.Db().InsertFriendGroup(2, QStringLiteral("同学"));
    m_fx.Db().InsertFriend(1, QStringLiteral("20001"), QStringLiteral("老王"), QStringLiteral("签名"),
                           QStringLiteral("7"), QString());
    m_fx.Db().InsertFriend(2, QStringLiteral("20002"), QStringLiteral("小李"), QString(), QStringLiteral("3"),
                           QString());
    // The inserts have to be in the database before LoadContactCache reads the groups and friends
    // back from it.
    m_fx.Db().Flush();
    window.LoadContactCache();
    QTreeWidgetOwn *tree = window.FriendTree();
    // Without a parent the tree is a window of its own and can be laid out while the main window
    // stays hidden. Changing the parent hides a widget, so show() has to come after this.
    tree->setParent(nullptr);
    tree->resize(300, 500);
    tree->show();
    // Friend rows under a folded group have no rectangle to aim at, so both groups are opened
    // before a test presses on a friend.
    for (qint16 group : {1, 2})
        tree->SetGroupItemExpanded(tree->GetGroupRow(group), true);
    return tree;
}

void TestFriendDrag::Press(QTreeWidgetOwn *tree, QTreeWidgetItem *row)
{
    // The row must be visible when this is called, or the press misses it. The release does not
    // clear the recorded source, which is why tests can read DragSource() after Press returns.
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

void TestFriendDrag::DragTo(QTreeWidgetOwn *tree, QTreeWidgetItem *row)
{
    const QPoint at = tree->visualItemRect(row).center();
    // The three events follow the order of a real drag: enter, then the move that updates the
    // hover target, then the drop. sendEvent delivers before it returns, so stack objects are
    // enough and the result can be checked right after the call.
    QDragEnterEvent enter(at, Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
}

QString TestFriendDrag::StoredGroup(const QString &zqId)
{
    // The value comes back as text, for example "2". With no matching row the list is empty and
    // value(0) gives an empty string, which equals no group number.
    return m_fx.DbColumn(QStringLiteral("SELECT groupid FROM friendList WHERE zqid = '%1';").arg(zqId))
        .value(0);
}

void TestFriendDrag::drop_onAnotherGroupMovesTheFriend()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = ShowTree(*window);
    const int version = m_fx.Config().GetFriendListVer();
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20001"));
    Press(tree, row);
    QCOMPARE(tree->DragSource(), row);

    DragTo(tree, tree->GetGroupRow(2));
    const QList<Sent> sent = m_fx.SentOf(20);
    QCOMPARE(sent.size(), 1);
    // The reader moves on with each call, so the calls must follow the field order: own number at
    // 0, friend at 12, old group at 24, new group at 26, name at 28 and status at 60.
    LeReader body(sent.first().body);
    QCOMPARE(body.text(12), QByteArray("10001"));
    QCOMPARE(body.text(12), QByteArray("20001"));
    QCOMPARE(body.u16(), quint16(1));
    QCOMPARE(body.u16(), quint16(2));
    QCOMPARE(body.text(32), QStringLiteral("老王").toUtf8());
    QCOMPARE(body.u8(), quint8(2)); // the friend's status (offline)

    // The row is looked up again and not reused from before the drop, so the check also holds if
    // the move replaces the row.
    QTreeWidgetItem *moved = tree->GetFriendRow(QStringLiteral("20001"));
    QVERIFY(moved);
    QCOMPARE(moved->parent(), tree->GetGroupRow(2));
    QCOMPARE(tree->GetGroupRow(1)->childCount(), 0);
    QCOMPARE(tree->GetGroupRow(2)->childCount(), 2);
    // The counts in the group records are kept apart from the tree's child counts, so both are
    // checked: one friend in each group before, none and two after.
    QCOMPARE(window->GetGroupListMap().value(1)->memberCount, 0);
    QCOMPARE(window->GetGroupListMap().value(2)->memberCount, 2);
    QCOMPARE(window->GetFriendById(QStringLiteral("20001"))->getGroupId(), qint16(2));
    QCOMPARE(StoredGroup(QStringLiteral("20001")), QStringLiteral("2"));
    QCOMPARE(m_fx.Config().GetFriendListVer(), version + 1);
    // A finished move clears the source. The drops that change nothing keep it, as drop_ignored
    // checks.
    QVERIFY(!tree->DragSource());
}

void TestFriendDrag::drop_ignored_data()
{
    QTest::addColumn<QString>("onto");
    QTest::newRow("a friend row of another group") << "friend";
    QTest::newRow("its own group") << "own group";
    QTest::newRow("empty space") << "nowhere";
}

void TestFriendDrag::drop_ignored()
{
    QFETCH(QString, onto);
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = ShowTree(*window);
    const int version = m_fx.Config().GetFriendListVer();
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20001"));
    Press(tree, row);
    if (onto == QLatin1String("nowhere")) {
        // Three pixels above the bottom edge lies below the two groups and their two friends in a
        // tree 500 high. The itemAt check guards this, since a drop that hit a row would test
        // something else.
        const QPoint at(10, tree->viewport()->height() - 3);
        QVERIFY(!tree->itemAt(at));
        QDropEvent drop(at, Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &drop);
    } else {
        // The friend row case lands in group 2 but on a friend, not on the group's own row, and
        // only the latter moves anything. Its own group, 1, is a valid row but no change.
        DragTo(tree, onto == QLatin1String("friend") ? tree->GetFriendRow(QStringLiteral("20002"))
                                                     : tree->GetGroupRow(1));
    }
    QVERIFY(m_fx.SentOf(20).isEmpty());
    QCOMPARE(tree->GetFriendRow(QStringLiteral("20001"))->parent(), tree->GetGroupRow(1));
    QCOMPARE(m_fx.Config().GetFriendListVer(), version);
    // Nothing moved, so the source stays recorded.
    QCOMPARE(tree->DragSource(), row);
    if (onto == QLatin1String("friend"))
        QCOMPARE(tree->DropTarget(), tree->GetGroupRow(2)); // the hover showed the friend's group
}

void TestFriendDrag::drop_strangerStartsTheAddPath()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = ShowTree(*window);
    Friend *stranger = nullptr;
    QVERIFY(window->AddStranger(QStringLiteral("30003"), stranger));
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("30003"));
    QVERIFY(row);
    // The stranger's row needs an open group to have a place on screen. ShowTree opened just
    // groups 1 and 2.
    tree->SetGroupItemExpanded(row->parent(), true);
    Press(tree, row);
    // The count is taken after AddStranger, so that look-ups made while adding the stranger are
    // not mistaken for the one the drop has to start.
    const int before = MainWindowFixture::Lookups(*window);
    DragTo(tree, tree->GetGroupRow(2));
    QCOMPARE(MainWindowFixture::Lookups(*window), before + 1);
    QCOMPARE(MainWindowFixture::LastLookup(*window), QStringLiteral("30003|0|0|"));
    QVERIFY(m_fx.SentOf(20).isEmpty());
    QCOMPARE(tree->GetFriendRow(QStringLiteral("30003"))->parent(), row->parent());
}

void TestFriendDrag::drop_friendOnStrangersStartsTheDelete()
{
    auto window = MakeWindow();
    DragTree tree(window.get(), QTreeWidgetOwn::KindFriends);
    // These records are put straight into the window's maps, with no contact cache loaded, so the
    // tree holds exactly one friend and the two groups that the drop needs.
    QMap<qint16, UserGroupItem *> &groups = window->GetGroupListMap();
    auto *friends = new UserGroupItem;
    friends->SetGroupInfo(1, QStringLiteral("朋友"));
    auto *strangers = new UserGroupItem;
    strangers->SetGroupInfo(kStrangerGroupId, QStringLiteral("陌生人"));
    groups.insert(1, friends);
    groups.insert(kStrangerGroupId, strangers);
    window->GetFriendListMap().insert(
        QStringLiteral("20001"),
        MainWindowFixture::NewFriend({QStringLiteral("20001"), QStringLiteral("老王"), {}, 0, 1}));
    // Group rows come first because the friend rows are hung beneath them.
    tree.InitGroupRows(groups);
    tree.InitFriendRows(window->GetFriendListMap(), groups);
    tree.resize(300, 400);
    tree.show();
    tree.SetGroupItemExpanded(tree.GetGroupRow(1), true);
    Press(&tree, tree.GetFriendRow(QStringLiteral("20001")));
    DragTo(&tree, tree.GetGroupRow(kStrangerGroupId));
    // The list holds one entry, so the drop asked for the delete once. The row stays in group 1
    // because the override replaces the real delete.
    QCOMPARE(tree.paths, QStringList({QStringLiteral("delete 20001")}));
    QVERIFY(m_fx.SentOf(20).isEmpty());
    QCOMPARE(tree.GetFriendRow(QStringLiteral("20001"))->parent(), tree.GetGroupRow(1));
}

void TestFriendDrag::pressOnAGroupRowStartsNoDrag()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *tree = ShowTree(*window);
    Press(tree, tree->GetFriendRow(QStringLiteral("20001")));
    QVERIFY(tree->DragSource());
    // A left press elsewhere forgets the source; a right press keeps it.
    Press(tree, tree->GetGroupRow(1));
    QVERIFY(!tree->DragSource());
    tree->SetGroupItemExpanded(tree->GetGroupRow(1), true); // the click folded it
    Press(tree, tree->GetFriendRow(QStringLiteral("20001")));
    // The right press aims at a group row too, so what keeps the source here is the button and not
    // the place pressed.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {},
                      tree->visualItemRect(tree->GetGroupRow(2)).center());
    QVERIFY(tree->DragSource());
    Press(tree, tree->GetGroupRow(2));
    // The event carries the accepted mime format, so what makes the tree refuse it is the missing
    // source. The position does not matter here.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
}

void TestFriendDrag::startDrag_foldsAndRestoresGroupsAndRendersTheFriend()
{
    auto window = MakeWindow();
    // The group is queued before ShowTree, whose flush and cache load then pick it up with groups
    // 1 and 2.
    m_fx.Db().InsertFriendGroup(3, QStringLiteral("家人"));
    QTreeWidgetOwn *treeOfWindow = ShowTree(*window);
    QMap<qint16, UserGroupItem *> &groups = window->GetGroupListMap();
    DragTree tree(window.get(), QTreeWidgetOwn::KindFriends);
    tree.InitGroupRows(groups);
    tree.InitFriendRows(window->GetFriendListMap(), groups);
    tree.resize(300, 400);
    tree.show();
    tree.SetGroupItemExpanded(tree.GetGroupRow(1), true);
    // One group is folded on purpose while the other two are open. A restore that simply opened
    // everything after the drag would fail on group 2.
    tree.SetGroupItemExpanded(tree.GetGroupRow(2), false);
    tree.SetGroupItemExpanded(tree.GetGroupRow(3), true);
    Press(&tree, tree.GetFriendRow(QStringLiteral("20001")));
    QStringList duringFolds;
    QSize picture;
    QPoint hotSpot;
    // A failed QCOMPARE in here leaves just the lambda; the test function goes on after startDrag
    // returns, with the failure already recorded.
    tree.duringDrag = [&](QDrag *drag) {
        for (qint16 group : {1, 2, 3})
            duringFolds << QString::number(tree.GetGroupRow(group)->isExpanded());
        picture = drag->pixmap().size();
        hotSpot = drag->hotSpot();
        QCOMPARE(drag->mimeData()->formats(), QStringList({QStringLiteral("image/ItemMimeData")}));
        QVERIFY(drag->mimeData()->data(QStringLiteral("image/ItemMimeData")).isEmpty());
    };
    tree.startDrag(Qt::MoveAction);
    QCOMPARE(duringFolds, QStringList({"0", "0", "0"}));
    QCOMPARE(picture, QSize(200, 25));
    // The hot spot is the middle of the picture in whole numbers: 200 / 2 = 100 and 25 / 2 = 12.
    QCOMPARE(hotSpot, QPoint(100, 12));
    QVERIFY(tree.GetGroupRow(1)->isExpanded());
    QVERIFY(!tree.GetGroupRow(2)->isExpanded());
    QVERIFY(tree.GetGroupRow(3)->isExpanded());
    // BuildDragWidget gives the label this object name, so a label left under the tree after the
    // drag would be found here.
    QVERIFY(!tree.findChild<QLabel *>(QStringLiteral("suspensionLabel")));
    Q_UNUSED(treeOfWindow)

    // The drag's label: the friend's picture and name.
    QLabel label;
    label.setFixedSize(200, 25);
    tree.BuildDragWidget(&label, QStringLiteral("20001"), tree.GetFriendShowName(QStringLiteral("20001")),
                         24);
    QCOMPARE(label.objectName(), QStringLiteral("suspensionLabel"));
    QLabel *title = label.findChild<QLabel *>(QStringLiteral("moveWidgetTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("老王"));
    QLabel unknown;
    // An unknown number must leave the label without children, and its shown name is empty, so
    // neither call may rely on finding the friend.
    tree.BuildDragWidget(&unknown, QStringLiteral("99999"), QString(), 24);
    QVERIFY(unknown.children().isEmpty());
    QVERIFY(tree.GetFriendShowName(QStringLiteral("99999")).isEmpty());
}

void TestFriendDrag::rowsGoneDuringTheDrag_nothingDangles()
{
    auto window = MakeWindow();
    QTreeWidgetOwn *treeOfWindow = ShowTree(*window);
    Q_UNUSED(treeOfWindow)
    QMap<qint16, UserGroupItem *> &groups = window->GetGroupListMap();
    DragTree tree(window.get(), QTreeWidgetOwn::KindFriends);
    tree.InitGroupRows(groups);
    tree.InitFriendRows(window->GetFriendListMap(), groups);
    tree.resize(300, 400);
    tree.show();
    tree.SetGroupItemExpanded(tree.GetGroupRow(1), true);
    tree.SetGroupItemExpanded(tree.GetGroupRow(2), true);
    Press(&tree, tree.GetFriendRow(QStringLiteral("20001")));
    tree.duringDrag = [&](QDrag *) {
        // Hovering group 2, then a new friend list replaces every row and group 2 goes.
        QVERIFY(tree.DragSource());
        // The point is worked out inside the drag because the groups are folded by then, which
        // moves group 2 up. A position taken before startDrag would point at another place.
        const QPoint over = tree.visualItemRect(tree.GetGroupRow(2)).center();
        QVERIFY2(tree.itemAt(over) == tree.GetGroupRow(2),
                 qPrintable(QStringLiteral("%1,%2").arg(over.x()).arg(over.y())));
        QDragEnterEvent enter(over, Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &enter);
        QDragMoveEvent move(over, Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &move);
        QCOMPARE(tree.DropTarget(), tree.GetGroupRow(2));
        // The two recorded rows are cleared by different removals: the source goes with the friend
        // rows, the hover target with the row of group 2. Either pointer kept would refer to a
        // deleted item.
        tree.RemoveAllFriendRows();
        QVERIFY(!tree.DragSource());
        tree.RemoveGroupRow(2);
        QVERIFY(!tree.DropTarget());
        // A drop now finds no source and changes nothing.
        QDropEvent drop(QPoint(5, 5), Qt::MoveAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &drop);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(tree.viewport(), &leave);
    };
    // After the lambda returns, startDrag still has to unfold the groups it folded. Group 1 must
    // open again, and group 2, open before the drag, must be passed over because its row no longer
    // exists.
    tree.startDrag(Qt::MoveAction);
    QVERIFY(m_fx.SentOf(20).isEmpty());
    QVERIFY(tree.GetGroupRow(1)->isExpanded());
    QVERIFY(!tree.GetGroupRow(2));
}

QTEST_MAIN(TestFriendDrag)
#include "tst_frienddrag.moc"
