// The contact tree: row data and sort keys, the group counters, the unread
// badge of room rows, folding and double clicks, unknown and stranger
// groups, rebuilding over existing rows, and ending the Brimle program it
// started. The trees are the main window's own, driven through their
// operations.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "platform/desktop/recordingdesktopplatform.h"

#include "mainwindowfixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// An empty nick falls back to the id, which is why tests can expect "20002" as the name of friend
// 20002. The caller gets a raw pointer: most tests put it in m_friends so that cleanup() deletes
// it. Of the status values, 0 is online, 1 hidden, 2 offline and 3 busy.
Friend *MakeFriend(const QString &id, qint16 groupId, int status, const QString &nick = QString())
{
    return MainWindowFixture::NewFriend({id, nick.isEmpty() ? id : nick, {}, status, groupId});
}

UserGroupItem *MakeGroup(qint16 id, const QString &name)
{
    return MainWindowFixture::NewGroup(id, name);
}

// Ids of the child rows in the order the tree shows them. A null group row gives an empty list, so
// a group that was not built ends in a failed comparison instead of a crash.
QStringList ChildIds(QTreeWidgetItem *groupRow)
{
    QStringList ids;
    for (int i = 0; groupRow && i < groupRow->childCount(); ++i)
        ids << groupRow->child(i)->data(0, QTreeWidgetOwn::RoleId).toString();
    return ids;
}

void SetGroupItemExpandedAll(QTreeWidgetOwn *tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->SetGroupItemExpanded(tree->topLevelItem(i), true);
}

// The receive mode is set after the fixture has filled the record, so it replaces whatever the
// fixture put there.
_STROOMINFOOFUSER_RESP_ Room(int id, int level, int recvMode = 0)
{
    _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(id, level);
    room.nRecvMode = recvMode;
    return room;
}

} // namespace

// Each test gets a new window and starts with empty record maps. The trees are filled from these
// maps, so the records have to live as long as the window that shows them.
class TestQTreeWidgetOwn : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void friendRows_listedByStatus();
    void roomRows_listedByLevel();
    void groupCounts_data();
    void groupCounts();
    void badge_countsTo99PlusAndClears();
    void rightPressThenActivation_doesNotFold();
    void doubleClick_friendEmitsOnceGroupFolds();
    void unknownGroup_getsUnnamedGroupRow();
    void strangerFromWire_landsUnderTheOneConstant();
    void rebuild_leavesNoRowBehind();
    void largeList_widgetsOnlyForRowsOnScreen();
    void brimleProgram_endedOnlyThroughTheKit();
    void friendPage_threeChineseGroups();

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_window;
    // Owned here and deleted in cleanup(). The tree can add records of its own: InitFriendRows
    // inserts a group for an id it does not find, and that one is freed along with the others.
    QMap<qint16, UserGroupItem *> m_groups;
    QMap<QString, Friend *> m_friends;
};

void TestQTreeWidgetOwn::init()
{
    m_fx.SetUp();
    m_window = m_fx.MakeWindow();
}

void TestQTreeWidgetOwn::cleanup()
{
    // The window goes before the records its rows were built from, and before the fixture is torn
    // down. A test that has already reset the window is fine, since resetting an empty pointer
    // does nothing.
    m_window.reset();
    qDeleteAll(m_friends);
    m_friends.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    m_fx.TearDown();
}

void TestQTreeWidgetOwn::friendRows_listedByStatus()
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    m_groups.insert(1, MakeGroup(1, QStringLiteral("我的好友")));
    // In map order the ids 20000 to 20003 get offline, online, busy and hidden. Unsorted rows
    // would therefore start with 20000, which has to come last.
    const int statuses[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) {
        const QString id = QStringLiteral("2000%1").arg(i);
        m_friends.insert(id, MakeFriend(id, 1, statuses[i]));
    }
    tree->InitGroupRows(m_groups);
    QVERIFY(tree->InitFriendRows(m_friends, m_groups));

    QTreeWidgetItem *group = tree->GetGroupRow(1);
    // Online, busy, hidden, offline.
    QCOMPARE(ChildIds(group), (QStringList{"20001", "20002", "20003", "20000"}));
    // Column 1 holds the sort key as text. Status 0 gives A, 3 gives B, 1 gives C and 2 gives D,
    // so the key order differs from the numeric order of the statuses.
    QStringList keys;
    for (int i = 0; i < group->childCount(); ++i)
        keys << group->child(i)->text(1);
    QCOMPARE(keys, (QStringList{"A", "B", "C", "D"}));
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20002"));
    QCOMPARE(row->data(0, QTreeWidgetOwn::RoleGroupId).toInt(), 1);
    QCOMPARE(row->data(0, QTreeWidgetOwn::RoleName).toString(), QStringLiteral("20002"));
    QCOMPARE(tree->RowWidget(row)->GetNameText(), QStringLiteral("20002"));
    QVERIFY(tree->RowWidget(row)->GetHeadPicLabel());
    // The first group is unfolded; counts of 4 with 2 online (status 0 and 3).
    QVERIFY(group->isExpanded());
    QCOMPARE(tree->RowWidget(group)->GetRemarkText(), QStringLiteral("( 2/4 )"));
}

void TestQTreeWidgetOwn::roomRows_listedByLevel()
{
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{501, Room(501, 0)}, {502, Room(502, 3)}, {503, Room(503, 2)}};
    m_window->HandleSaveTarnelMap(rooms);
    QTreeWidgetOwn *tree = m_window->RoomTree();
    QTreeWidgetItem *group = tree->GetRoomGroupItem(1);
    QVERIFY(group);
    // Level 2 comes first, then level 3, and the ordinary level 0 last: neither the order of the
    // ids nor that of the levels.
    QCOMPARE(ChildIds(group), (QStringList{"503", "502", "501"}));
    QTreeWidgetItem *row = tree->GetRoomItem(501);
    // A room row carries the stranger constant as its group id, although it sits under room group
    // 1.
    QCOMPARE(row->data(0, QTreeWidgetOwn::RoleGroupId).toInt(), int(kStrangerGroupId));
    QCOMPARE(tree->RowWidget(row)->GetNameText(), QStringLiteral("群501"));
    // Room groups show one total, unlike friend groups with their online/total pair.
    QCOMPARE(tree->RowWidget(group)->GetRemarkText(), QStringLiteral("( 3 )"));
    // A room that left the list takes its row along.
    rooms.remove(502);
    m_window->HandleSaveTarnelMap(rooms);
    QVERIFY(!tree->GetRoomItem(502));
    // The group pointer from before the second update is used again here, so the update has to
    // keep the group row and remove just the row of room 502.
    QCOMPARE(ChildIds(group), (QStringList{"503", "501"}));
    QCOMPARE(tree->RowWidget(group)->GetRemarkText(), QStringLiteral("( 2 )"));
}

void TestQTreeWidgetOwn::groupCounts_data()
{
    // The total and online columns are the counts before the change; status belongs to the friend
    // who is added or removed.
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("online");
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // Status 0 and status 3 both count as online. From 3 of 10, adding either gives 4 of 11, while
    // adding an offline friend raises the total alone, to 3 of 11.
    QTest::newRow("add online") << 10 << 3 << true << 0 << "( 4/11 )";
    QTest::newRow("add busy") << 10 << 3 << true << 3 << "( 4/11 )";
    QTest::newRow("add offline") << 10 << 3 << true << 2 << "( 3/11 )";
    // Taking an online friend from a group with none online would give -1. The online count stops
    // at 0 while the total still falls from 5 to 4.
    QTest::newRow("remove online from none online") << 5 << 0 << false << 0 << "( 0/4 )";
    QTest::newRow("remove from an empty group") << 0 << 0 << false << 0 << "( 0/0 )";
    QTest::newRow("remove online") << 5 << 2 << false << 3 << "( 1/4 )";
}

void TestQTreeWidgetOwn::groupCounts()
{
    QFETCH(int, total);
    QFETCH(int, online);
    QFETCH(bool, add);
    QFETCH(int, status);
    QFETCH(QString, text);

    QTreeWidgetOwn *tree = m_window->FriendTree();
    m_groups.insert(3, MakeGroup(3, QStringLiteral("同事")));
    tree->InitGroupRows(m_groups);
    // A group row that has not been counted yet reads "(0/0)" without inner spaces. The counting
    // operations write the form with spaces, so the two texts tell an untouched row from an
    // updated one.
    QCOMPARE(tree->RowWidget(tree->GetGroupRow(3))->GetRemarkText(), QStringLiteral("(0/0)"));
    // The counts are written straight into the record, behind the tree's back. The text checked
    // below can be right only if the tree counts from the record in the map and not from what the
    // row showed.
    m_groups.value(3)->memberCount = total;
    m_groups.value(3)->onlineCount = online;
    if (add)
        tree->IncGroupCount(3, status, m_groups);
    else
        tree->DecGroupCount(3, status, m_groups);
    QCOMPARE(tree->RowWidget(tree->GetGroupRow(3))->GetRemarkText(), text);
    // The rule behind the texts, for every data row: 0 <= online <= total.
    QVERIFY(m_groups.value(3)->onlineCount >= 0);
    QVERIFY(m_groups.value(3)->onlineCount <= m_groups.value(3)->memberCount);
}

void TestQTreeWidgetOwn::badge_countsTo99PlusAndClears()
{
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{501, Room(501, 0)}};
    m_window->HandleSaveTarnelMap(rooms);
    QTreeWidgetOwn *tree = m_window->RoomTree();
    // The widget is fetched once and used to the end, so the counting has to update this same
    // widget and must not replace it.
    LotteryTicketLabel *row = tree->RowWidget(tree->GetRoomItem(501));
    QCOMPARE(row->GetMsgCountText(), QStringLiteral("0"));
    // The window is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo(row) tells whether the badge itself was hidden.
    QVERIFY(!row->BadgeLabel()->isVisibleTo(row));
    // Passing false adds one message and passing true clears the count. The texts run from "1" to
    // "99", and the hundredth message turns the text into "99+".
    for (int i = 1; i <= 99; ++i) {
        tree->SetRoomMsgCount(501, false);
        QCOMPARE(row->GetMsgCountText(), QString::number(i));
    }
    QVERIFY(row->BadgeLabel()->isVisibleTo(row));
    tree->SetRoomMsgCount(501, false);
    QCOMPARE(row->GetMsgCountText(), QStringLiteral("99+"));
    // Once the limit is reached, further messages leave the text as it is; "99+" must not be read
    // back as a number and counted on.
    tree->SetRoomMsgCount(501, false);
    QCOMPARE(row->GetMsgCountText(), QStringLiteral("99+"));
    tree->SetRoomMsgCount(501, true);
    QCOMPARE(row->GetMsgCountText(), QStringLiteral("0"));
    QVERIFY(!row->BadgeLabel()->isVisibleTo(row));
    // Counting starts again from 1 after a clear, so nothing of the earlier hundred messages is
    // kept.
    tree->SetRoomMsgCount(501, false);
    QCOMPARE(row->GetMsgCountText(), QStringLiteral("1"));
    // A room without a row changes nothing.
    tree->SetRoomMsgCount(999, false);
}

void TestQTreeWidgetOwn::rightPressThenActivation_doesNotFold()
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    m_groups.insert(1, MakeGroup(1, QStringLiteral("我的好友")));
    tree->InitGroupRows(m_groups);
    m_window->show(); // the friend page is the first page shown
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(tree->isVisible());
    QTreeWidgetItem *group = tree->GetGroupRow(1);
    // Building the group rows alone leaves them folded. The first group is unfolded when friend
    // rows are built, which this test does not do, so the starting state is known.
    QVERIFY(!group->isExpanded());
    // visualItemRect() works in viewport coordinates, which is why the mouse events below go to
    // the viewport and not to the tree.
    const QPoint at = tree->visualItemRect(group).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The activation is emitted by hand, so the order of right press and activation does not
    // depend on the platform's click settings. The group has to stay folded.
    emit tree->itemActivated(group, 0);
    QVERIFY(!group->isExpanded());
    // The left click that follows does unfold the group, so an earlier right press does not block
    // later activations.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(group->isExpanded());
}

void TestQTreeWidgetOwn::doubleClick_friendEmitsOnceGroupFolds()
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    m_groups.insert(1, MakeGroup(1, QStringLiteral("我的好友")));
    m_friends.insert(QStringLiteral("20001"), MakeFriend(QStringLiteral("20001"), 1, 0));
    tree->InitGroupRows(m_groups);
    tree->InitFriendRows(m_friends, m_groups);
    m_window->show(); // the friend page is the first page shown
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(tree->isVisible());
    QList<QTreeWidgetItem *> opened;
    connect(tree, &QTreeWidgetOwn::QTreeDbCliek, this,
            [&opened](QTreeWidgetItem *item, int) { opened << item; });
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20001"));
    // The rectangle of a row is valid only once its group is unfolded and the row laid out, so the
    // test waits for it before taking the point to click.
    QTRY_VERIFY(tree->visualItemRect(row).isValid());
    const QPoint at = tree->visualItemRect(row).center();
    // A double click is a press and release, then the second press as a double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // One signal for the whole sequence of click and double click. A second entry would mean that
    // the chat is opened twice.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first(), row);

    // On a group row the double click's own press emits nothing.
    QTreeWidgetItem *group = tree->GetGroupRow(1);
    const bool before = group->isExpanded();
    // The slot is called directly, so the group folds or unfolds exactly once here. With real
    // mouse events the single click before it would change the state as well.
    tree->disItemDoubClicked(group, 0);
    QCOMPARE(group->isExpanded(), !before);
    QCOMPARE(opened.count(), 1);
    // The expected warning has to be announced before the call that logs it. QTest also fails the
    // test if the warning does not come, so this checks that a null item is reported.
    QTest::ignoreMessage(QtWarningMsg, "The Tree Double Click is Error");
    tree->disItemDoubClicked(nullptr, 0);
}

void TestQTreeWidgetOwn::unknownGroup_getsUnnamedGroupRow()
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    m_groups.insert(1, MakeGroup(1, QStringLiteral("我的好友")));
    // Group 12 is not in the map, which holds group 1 alone.
    m_friends.insert(QStringLiteral("20001"), MakeFriend(QStringLiteral("20001"), 12, 0));
    tree->InitGroupRows(m_groups);
    QVERIFY(tree->InitFriendRows(m_friends, m_groups));
    // InitFriendRows adds the record to the caller's map, not just a row to the tree, and counts
    // the friend in it. Later lookups by id 12 then find a real group.
    QVERIFY(m_groups.contains(12));
    QCOMPARE(m_groups.value(12)->groupName, QStringLiteral("未命名分组"));
    QCOMPARE(m_groups.value(12)->memberCount, 1);
    QTreeWidgetItem *group = tree->GetGroupRow(12);
    QVERIFY(group);
    QCOMPARE(tree->RowWidget(group)->GetNameText(), QStringLiteral("未命名分组"));
    QCOMPARE(ChildIds(group), QStringList{QStringLiteral("20001")});
    QCOMPARE(tree->RowWidget(group)->GetRemarkText(), QStringLiteral("( 1/1 )"));
    // Empty maps build nothing.
    QMap<QString, Friend *> none;
    QVERIFY(!tree->InitFriendRows(none, m_groups));
}

void TestQTreeWidgetOwn::strangerFromWire_landsUnderTheOneConstant()
{
    qint16 fromWire = 0;
    // 0xFFFF and -1 are the same 16 bits read without and with a sign. Both spellings have to
    // arrive at the one constant, or strangers would be split over two groups.
    QVERIFY(GroupIdFromWire(0xFFFF, fromWire));
    QCOMPARE(fromWire, kStrangerGroupId);
    QVERIFY(GroupIdFromWire(-1, fromWire));
    QCOMPARE(fromWire, kStrangerGroupId);
    // 0x10000 needs a 17th bit and -40000 lies below the smallest 16-bit value, -32768. Cutting
    // either down to 16 bits would give the id of some other group, so both are refused.
    QVERIFY(!GroupIdFromWire(0x10000, fromWire));
    QVERIFY(!GroupIdFromWire(-40000, fromWire));

    QTreeWidgetOwn *tree = m_window->FriendTree();
    m_groups.insert(kStrangerGroupId, MakeGroup(kStrangerGroupId, QStringLiteral("陌生人")));
    m_groups.insert(1, MakeGroup(1, QStringLiteral("我的好友")));
    // Converted again because the test does not check what the refused calls left in the variable.
    QVERIFY(GroupIdFromWire(0xFFFF, fromWire));
    m_friends.insert(QStringLiteral("20005"), MakeFriend(QStringLiteral("20005"), fromWire, 2));
    tree->InitGroupRows(m_groups);
    QVERIFY(tree->InitFriendRows(m_friends, m_groups));
    // The stranger group was already in the map, so a third entry would mean that the converted id
    // did not match it and an unnamed group was made.
    QCOMPARE(m_groups.size(), 2);
    QCOMPARE(ChildIds(tree->GetGroupRow(kStrangerGroupId)), QStringList{QStringLiteral("20005")});
    QCOMPARE(tree->GetGroupRow(kStrangerGroupId)->data(0, QTreeWidgetOwn::RoleGroupId).toInt(),
             int(kStrangerGroupId));
    QVERIFY(m_friends.value(QStringLiteral("20005"))->isStranger());
}

void TestQTreeWidgetOwn::rebuild_leavesNoRowBehind()
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    QSignalSpy removed(tree, &QTreeWidgetOwn::RowRemoving);
    for (qint16 g = 1; g <= 3; ++g)
        m_groups.insert(g, MakeGroup(g, QStringLiteral("组%1").arg(g)));
    // Three friends per group: 30000, 30003 and 30006 go to group 1, the next ids to groups 2 and
    // 3 in turn.
    for (int i = 0; i < 9; ++i) {
        const QString id = QStringLiteral("3000%1").arg(i);
        m_friends.insert(id, MakeFriend(id, qint16(1 + i % 3), i % 4));
    }
    tree->InitGroupRows(m_groups);
    QVERIFY(tree->InitFriendRows(m_friends, m_groups));
    QVERIFY(tree->InitFriendRows(m_friends, m_groups)); // over existing rows
    QCOMPARE(removed.count(), 9);
    tree->InitGroupRows(m_groups);
    tree->InitGroupRows(m_groups); // twice
    // The second friend build removed 9 rows. The first group rebuild then removed 9 friend rows
    // and 3 group rows, the second one the 3 new group rows: 24 in all.
    QCOMPARE(removed.count(), 9 + 9 + 3 + 3);
    QCOMPARE(tree->FriendRowCount(), 0);
    QCOMPARE(tree->topLevelItemCount(), 3);
    QVERIFY(tree->InitFriendRows(m_friends, m_groups));
    QCOMPARE(tree->FriendRowCount(), 9);
    // Every row the tree still points at is one of its own, under its group.
    for (auto it = m_friends.cbegin(); it != m_friends.cend(); ++it) {
        QTreeWidgetItem *row = tree->GetFriendRow(it.key());
        QVERIFY(row);
        // Checks the lookup by id against the real tree: a row kept from before the rebuild would
        // fail the owner or the parent test.
        QCOMPARE(row->treeWidget(), tree);
        QCOMPARE(row->parent(), tree->GetGroupRow(it.value()->getGroupId()));
    }
    // A record that goes takes its row along once.
    QVERIFY(tree->RemoveFriendRow(QStringLiteral("30000")));
    QVERIFY(!tree->RemoveFriendRow(QStringLiteral("30000")));
    QCOMPARE(tree->FriendRowCount(), 8);
}

void TestQTreeWidgetOwn::largeList_widgetsOnlyForRowsOnScreen()
{
    // 5,000 friends in two groups: the rows all exist with their data, but
    // only those on screen hold a widget, and a row given back shows its
    // latest data when it comes into view again.
    QTreeWidgetOwn *tree = m_window->FriendTree();
    QSignalSpy removed(tree, &QTreeWidgetOwn::RowRemoving);
    m_groups.insert(1, MakeGroup(1, QStringLiteral("我的好友")));
    m_groups.insert(2, MakeGroup(2, QStringLiteral("同事")));
    constexpr int kFriends = 5000;
    for (int i = 0; i < kFriends; ++i) {
        const QString id = QString::number(300000 + i);
        // Even numbers go to group 1 and get status 0 or 2, odd ones go to group 2 with 1 or 3.
        // Group 1 thus has 1250 online among its 2500 friends.
        m_friends.insert(id, MakeFriend(id, qint16(1 + i % 2), i % 4));
    }
    tree->InitGroupRows(m_groups);
    QVERIFY(tree->InitFriendRows(m_friends, m_groups));
    QCOMPARE(tree->FriendRowCount(), kFriends);
    QTreeWidgetItem *first = tree->GetGroupRow(1);
    QCOMPARE(first->childCount(), kFriends / 2);
    QCOMPARE(tree->RowWidget(first)->GetRemarkText(), QStringLiteral("( 1250/2500 )"));
    // Sorted once per group: every status block in order, map order inside it.
    QStringList keys;
    for (int i = 0; i < first->childCount(); ++i)
        keys << first->child(i)->text(1);
    // Sorting a copy and finding it unchanged proves that the keys were already in ascending
    // order, without listing 2500 of them.
    QStringList sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end());
    QCOMPARE(keys, sorted);
    QCOMPARE(first->child(0)->data(0, QTreeWidgetOwn::RoleId).toString(), QStringLiteral("300000"));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(first->isExpanded());
    // One row per 30 pixels of height, plus two for rows cut off at the edges: a viewport of 600
    // pixels allows 22 widgets.
    const int perScreen = tree->viewport()->height() / 30 + 2;
    QTRY_VERIFY(tree->FriendRowWidgetCount() > 0);
    QVERIFY(tree->FriendRowWidgetCount() <= perScreen);
    QTreeWidgetItem *top = first->child(0);
    QVERIFY(tree->itemWidget(top, 0));
    QCOMPARE(tree->RowWidget(top)->GetNameText(), QStringLiteral("300000"));

    // Scrolled to the end: the top rows give their widgets back.
    tree->scrollToItem(first->child(first->childCount() - 1));
    QTRY_VERIFY(!tree->itemWidget(top, 0));
    QVERIFY(tree->itemWidget(first->child(first->childCount() - 1), 0));
    QVERIFY(tree->FriendRowWidgetCount() <= perScreen);

    // A change while the row has no widget is shown once it has one again.
    Friend *buddy = m_friends.value(QStringLiteral("300000"));
    buddy->getBascInfo()->SetNickName(QStringLiteral("改名了"));
    buddy->getBascInfo()->SetSignature(QStringLiteral("新签名"));
    // The row is off screen and has no widget now. Its item data must change at once, because the
    // widget made after scrolling back takes its texts from there.
    tree->SetFriendItemState(top, buddy, 0, true);
    QCOMPARE(top->data(0, QTreeWidgetOwn::RoleName).toString(), QStringLiteral("改名了"));
    tree->scrollToTop();
    QTRY_VERIFY(tree->itemWidget(top, 0));
    QCOMPARE(tree->RowWidget(top)->GetNameText(), QStringLiteral("改名了"));
    QCOMPARE(tree->RowWidget(top)->GetRemarkText(), QStringLiteral("新签名"));

    // Folded: no friend row is on screen, none holds a widget.
    tree->SetGroupItemExpanded(first, false);
    QTRY_COMPARE(tree->FriendRowWidgetCount(), 0);

    // Removing them all announces each row once and leaves no widget behind.
    tree->SetGroupItemExpanded(first, true);
    QTRY_VERIFY(tree->FriendRowWidgetCount() > 0);
    tree->RemoveAllFriendRows();
    // Widgets were given back several times above, yet the count is exactly one per friend: losing
    // a widget does not count as removing the row.
    QCOMPARE(removed.count(), kFriends);
    QCOMPARE(tree->FriendRowCount(), 0);
    QCOMPARE(tree->FriendRowWidgetCount(), 0);
    QCOMPARE(first->childCount(), 0);
}

void TestQTreeWidgetOwn::brimleProgram_endedOnlyThroughTheKit()
{
    RecordingDesktopPlatform desktop;
    // Process 4242 runs the program, 4343 something else. The tree has to look at the name and not
    // trust a stored id, which the system may have given to another process.
    desktop.processes = {{4242, QStringLiteral("ZqBrimle")}, {4343, QStringLiteral("bash")}};
    DesktopPlatform::SetCurrent(&desktop);
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{501, Room(501, 0)}, {502, Room(502, 3)}};
    m_window->HandleSaveTarnelMap(rooms);
    QTreeWidgetOwn *tree = m_window->RoomTree();

    // An ordinary current room: nothing ends.
    tree->SetBrimleProcessId(4242);
    tree->ManagerRoom(501);
    tree->KillBrimleProcess();
    QCOMPARE(desktop.CallsStartingWith(QStringLiteral("terminate")), QStringList{});
    tree->ManagerRoom(502);
    tree->KillBrimleProcess();
    QCOMPARE(desktop.CallsStartingWith(QStringLiteral("terminate")),
             QStringList{QStringLiteral("terminate 4242")});
    // The id is cleared after the kill, so a later call or the destructor cannot end the same id a
    // second time.
    QCOMPARE(tree->BrimleProcessId(), 0u);

    // The destructor ends only a process that still runs the program.
    tree->SetBrimleProcessId(4343);
    // The window is destroyed here and not in cleanup(), while the recording platform is still
    // current and can note what the destructor does.
    m_window.reset();
    QCOMPARE(desktop.CallsStartingWith(QStringLiteral("terminate")),
             QStringList{QStringLiteral("terminate 4242")});
    // The platform object is local, so the global pointer to it has to be cleared before it goes
    // out of scope.
    DesktopPlatform::SetCurrent(nullptr);
}

void TestQTreeWidgetOwn::friendPage_threeChineseGroups()
{
    // The main window's maps, filled as the server's lists fill them; the
    // tree builds its rows through its own operations. With
    // ZQ_SCREENSHOT_DIR set the page is saved as friend-page.png.
    QMap<qint16, UserGroupItem *> groups;
    const QStringList names{QStringLiteral("我的好友"), QStringLiteral("彩票同好"), QStringLiteral("家人")};
    for (int i = 0; i < names.size(); ++i)
        groups.insert(qint16(i + 1), MakeGroup(qint16(i + 1), names.at(i)));
    // The groups go in first. Friends that arrive before their groups would get rows under unnamed
    // groups.
    m_window->HandleSaveGroupListMap(groups);
    const struct
    {
        const char *id;
        qint16 group;
        int status;
        const char *nick;
        const char *signature;
    } people[] = {{"20001", 1, 0, "王小明", "今天买了双色球"},
                  {"20002", 1, 3, "李华", "忙碌中，稍后回复"},
                  {"20003", 1, 2, "赵六", ""},
                  {"20004", 2, 0, "彩民老张", "大乐透必中"},
                  {"20005", 2, 1, "陈静", ""},
                  {"20006", 3, 0, "妈妈", "早点回家吃饭"}};
    QMap<QString, Friend *> friends;
    for (const auto &p : people) {
        Friend *buddy = MakeFriend(QLatin1String(p.id), p.group, p.status, QString::fromUtf8(p.nick));
        buddy->getBascInfo()->SetSignature(QString::fromUtf8(p.signature));
        friends.insert(QLatin1String(p.id), buddy);
    }
    // 4 is the number of people above with status 0 or 3: 20001, 20002, 20004 and 20006.
    m_window->HandleSaveFriendListMap(friends, 4);

    QTreeWidgetOwn *tree = m_window->FriendTree();
    QCOMPARE(tree->topLevelItemCount(), 3);
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        shown << tree->RowWidget(tree->topLevelItem(i))->GetNameText();
    QCOMPARE(shown, names);
    QCOMPARE(tree->RowWidget(tree->GetGroupRow(1))->GetRemarkText(), QStringLiteral("( 2/3 )"));
    SetGroupItemExpandedAll(tree);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        // An exposed window may still have painting to do, so the event loop runs for another 200
        // ms before the picture is taken.
        QTest::qWait(200);
        QVERIFY(m_window->grab().save(shots + QStringLiteral("/friend-page.png")));
    }
}

QTEST_MAIN(TestQTreeWidgetOwn)
#include "tst_qtreewidgetown.moc"
