// The main window's friend groups and friends with their rows: the cache of
// a temporary DBChat.db (one cached friend's group is not cached), the
// server's packs, adding friends and strangers with the group counters, the
// friend limit, and a window that holds a friend's id while a pack replaces
// the friend's record.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include "capturedlog.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Drives a real MainWindow against a temporary chat database and reads back what changed: the
// contact maps, the tree rows, the "( online/members )" counters, the stored list version, the
// database count and the captured log. Contacts reach the window by three ways: the cached rows,
// the server's numbered packs, and single calls that add or remove a friend or stranger. The
// fixture is shared by the tests and set up anew around each test row, while windows are locals of
// the test functions. Cached data has to be inserted and flushed before a window loads it, since a
// load into filled maps changes nothing.
Friend *NewFriend(const QString &id, qint16 groupId, int status, const QString &nick = QString())
{
    return MainWindowFixture::NewFriend(
        {id, nick.isEmpty() ? QStringLiteral("nick") + id : nick, {}, status, groupId});
}

// A chat window as the chat issue will make it, reduced to what matters here:
// it keeps its partner's id and looks the record up whenever it shows it.
class StandInChatWindow : public QLabel
{
public:
    // Refresh() runs here once, so the label already has its text before a test calls Refresh()
    // itself.
    StandInChatWindow(MainWindow *main, const QString &peerId) : m_main(main), m_peerId(peerId) { Refresh(); }
    void Refresh()
    {
        // The record is looked up by id at each refresh and the pointer is not kept, so a friend
        // that has left the list gives null here and the label falls back to the bare id.
        Friend *peer = m_main->GetFriendById(m_peerId);
        setText(peer ? peer->getBascInfo()->GetShowName() : m_peerId);
    }

private:
    // Not owned. The window has to outlive this label, which holds in the lifetime test because
    // the label is declared after the window and so destroyed before it.
    MainWindow *m_main;
    QString m_peerId;
};

} // namespace

// QtTest runs init() and cleanup() around each data row, not just around each function. The
// windows are locals of the tests, so they are gone before cleanup() tears down the configuration
// and database they use.
class TestMainWindowFriends : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cache_fillsTheTreeOnceAndLeavesFilledMaps();
    void cache_emptyDatabaseLeavesEmptyMaps();
    void packs_addBeforeTheFirstAndRefuseBadNumbers_data();
    void packs_addBeforeTheFirstAndRefuseBadNumbers();
    void addFriend_countsByStatus_data();
    void addFriend_countsByStatus();
    void addFriend_refusedChangesNothing_data();
    void addFriend_refusedChangesNothing();
    void addFriend_displayNameZqShowsTheNickName();
    void addFriend_againInAnotherGroupMovesTheCount();
    void strangers_firstMakesTheGroupLastRemovesIt();
    void friendLimit_noticeAbove300_data();
    void friendLimit_noticeAbove300();
    void lifetime_packReplacesTheRecordOfAnOpenWindow();

private:
    std::unique_ptr<MainWindow> MakeWindow() { return m_fx.MakeWindow(); }
    void CacheTwoGroupsAndTwoFriends();
    static QString CountText(MainWindow &window, qint16 groupId);
    int StoredFriends();

    MainWindowFixture m_fx;
};

// The log is cleared after it is installed, so that tests which count or search its lines start
// from an empty text.
void TestMainWindowFriends::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    CapturedLog::Install();
    CapturedLog::Clear();
}

// The log capture is removed first, then the fixture is torn down, the reverse of init().
void TestMainWindowFriends::cleanup()
{
    CapturedLog::Uninstall();
    m_fx.TearDown();
}

// Groups 1 "朋友" and 2 "同学"; friend 20001 in group 2, 20002 in group 9, which is not cached.
void TestMainWindowFriends::CacheTwoGroupsAndTwoFriends()
{
    m_fx.Db().InsertFriendGroup(1, QStringLiteral("朋友"));
    m_fx.Db().InsertFriendGroup(2, QStringLiteral("同学"));
    // The third argument is what the contact is shown as: the lifetime test expects 老王 for this
    // friend, not the 王 given last.
    m_fx.Db().InsertFriend(2, QStringLiteral("20001"), QStringLiteral("老王"), QStringLiteral("签名"),
                           QStringLiteral("7"), QStringLiteral("王"));
    m_fx.Db().InsertFriend(9, QStringLiteral("20002"), QString(), QString(), QStringLiteral("3"),
                           QStringLiteral("李"));
    // The rows have to be in the database before the window under test reads its cache, hence the
    // flush at the end.
    QVERIFY(m_fx.Db().Flush());
}

// Reads the counter as the user sees it, from the row's widget rather than from the group record.
// A group without a row widget gives "<no row>", so a comparison fails with a readable text
// instead of a null pointer being followed.
QString TestMainWindowFriends::CountText(MainWindow &window, qint16 groupId)
{
    QTreeWidgetOwn *tree = window.FriendTree();
    LotteryTicketLabel *widget = tree->RowWidget(tree->GetGroupRow(groupId));
    return widget ? widget->GetRemarkText() : QStringLiteral("<no row>");
}

// Flushes before counting, so that inserts still waiting to be written are part of the number.
// Tests take it before and after a call and compare the difference.
int TestMainWindowFriends::StoredFriends()
{
    m_fx.Db().Flush();
    return m_fx.Db().CountFriends();
}

void TestMainWindowFriends::cache_fillsTheTreeOnceAndLeavesFilledMaps()
{
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    QTreeWidgetOwn *tree = window->FriendTree();
    // QMap hands out its keys in ascending order, so the expected list does not depend on the
    // order of loading.
    QCOMPARE(window->GetFriendListMap().keys(), (QStringList{"20001", "20002"}));
    QCOMPARE(tree->GetFriendRow(QStringLiteral("20001"))->parent(), tree->GetGroupRow(2));
    // The friend of the uncached group still has a row, under a group of its own.
    QVERIFY(tree->GetFriendRow(QStringLiteral("20002")));
    QCOMPARE(tree->GetFriendRow(QStringLiteral("20002"))->parent(), tree->GetGroupRow(9));
    QCOMPARE(CountText(*window, 2), QStringLiteral("( 0/1 )")); // cached friends are offline
    // The keep-alive echo waits for the login answer: the cache is no sign of being online.
    QVERIFY(!window->KeepAliveTimer().isActive());

    // A second server-list answer: both maps hold entries, so nothing changes, rows included.
    const QMap<QString, Friend *> friends = window->GetFriendListMap();
    const QMap<qint16, UserGroupItem *> groups = window->GetGroupListMap();
    QTreeWidgetItem *row = tree->GetFriendRow(QStringLiteral("20001"));
    // One more friend and one more group go into the database after the first load. If the second
    // load read the tables again, 20003 or group 3 would turn up in the maps.
    m_fx.Db().InsertFriend(1, QStringLiteral("20003"), QString(), QString(), QStringLiteral("1"),
                           QStringLiteral("x"));
    m_fx.Db().InsertFriendGroup(3, QStringLiteral("家人"));
    QVERIFY(m_fx.Db().Flush());
    // False means that nothing was loaded, because the map already held entries.
    QVERIFY(!window->LoadGroupsFromDb());
    QVERIFY(!window->LoadFriendsFromDb());
    window->LoadContactCache();
    // The maps hold pointers, so equality here means the same record objects and not just equal
    // ids. The row pointer is compared below for the same reason.
    QCOMPARE(window->GetFriendListMap(), friends);
    QCOMPARE(window->GetGroupListMap(), groups);
    QCOMPARE(tree->GetFriendRow(QStringLiteral("20001")), row);

    // Filled by the server first, the friend map keeps the server's list.
    auto second = MakeWindow();
    QMap<QString, Friend *> fromServer;
    fromServer.insert(QStringLiteral("30003"), NewFriend(QStringLiteral("30003"), 1, 0));
    second->HandleSaveFriendListMap(fromServer, 4);
    second->LoadContactCache();
    // The database holds three friends by now, yet none of them is mixed into the server's list.
    QCOMPARE(second->GetFriendListMap().keys(), QStringList{"30003"});
    // The two maps are judged separately: the group map was still empty, so it is filled from the
    // database, group 3 included, although the friend map was not.
    QCOMPARE(second->GetGroupListMap().keys(), (QList<qint16>{1, 2, 3}));
    // The friend arrived before its group was loaded and still ends up under the row of group 1.
    QCOMPARE(second->FriendTree()->GetFriendRow(QStringLiteral("30003"))->parent(),
             second->FriendTree()->GetGroupRow(1));
}

// With nothing cached, loading makes neither records nor rows, so the tree has no placeholder
// group.
void TestMainWindowFriends::cache_emptyDatabaseLeavesEmptyMaps()
{
    auto window = MakeWindow();
    window->LoadContactCache();
    QVERIFY(window->GetFriendListMap().isEmpty());
    QVERIFY(window->GetGroupListMap().isEmpty());
    QCOMPARE(window->FriendTree()->topLevelItemCount(), 0);
}

// The numbers are the pack numbers passed along with the friends. 1 to 4 are accepted, with or
// without a leading 1; the other tests use 4 to hand over a whole list in one call.
void TestMainWindowFriends::packs_addBeforeTheFirstAndRefuseBadNumbers_data()
{
    QTest::addColumn<QList<int>>("packs");
    QTest::addColumn<int>("friends");
    QTest::addColumn<int>("refused");
    QTest::newRow("2 then 3, no 1") << QList<int>{2, 3} << 2 << 0;
    QTest::newRow("3 alone") << QList<int>{3} << 1 << 0;
    QTest::newRow("1, 2, 3") << QList<int>{1, 2, 3} << 3 << 0;
    // Traced: F0 comes with pack 4 and is kept, F1 with 0 and F2 with 5 are refused, which leaves
    // 1 friend and 2 log lines.
    QTest::newRow("0 and 5 refused") << QList<int>{4, 0, 5} << 1 << 2;
}

void TestMainWindowFriends::packs_addBeforeTheFirstAndRefuseBadNumbers()
{
    QFETCH(QList<int>, packs);
    QFETCH(int, friends);
    QFETCH(int, refused);
    auto window = MakeWindow();
    QMap<qint16, UserGroupItem *> groups;
    auto *group = new UserGroupItem;
    group->SetGroupInfo(1, QStringLiteral("朋友"));
    groups.insert(1, group);
    // Group 1 is handed over before the friends, so that their rows have a known group to go
    // under.
    window->HandleSaveGroupListMap(groups);
    for (int i = 0; i < packs.size(); ++i) {
        QMap<QString, Friend *> pack;
        const QString id = QStringLiteral("F%1").arg(i);
        // The id comes from the loop index, so no two packs carry the same friend and the final
        // size equals the number of accepted packs.
        pack.insert(id, NewFriend(id, 1, i % 2 == 0 ? 0 : 2));
        window->HandleSaveFriendListMap(pack, packs.at(i));
    }
    QCOMPARE(window->GetFriendListMap().size(), friends);
    // A refused pack is expected to log this line once, so the count also shows that accepted
    // packs log none.
    QCOMPARE(CapturedLog::Text().count(QStringLiteral("FriendList is Empty or FriendList Pack is Error")),
             refused);
    // The tree shows the list once it has ended, or after a quiet moment.
    QTRY_COMPARE(window->FriendTree()->FriendRowCount(), friends);
    // The friends all sit under group 1, so its child count has to match the row count of the
    // whole tree.
    QCOMPARE(window->FriendTree()->GetGroupRow(1)->childCount(), friends);
}

// Statuses 0 and 3 raise both numbers of the counter. 1 and 2 raise the member count alone, so a
// hidden friend is counted like an offline one.
void TestMainWindowFriends::addFriend_countsByStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("counter");
    QTest::newRow("0 online") << 0 << "( 1/1 )";
    QTest::newRow("3 busy") << 3 << "( 1/1 )";
    QTest::newRow("1 hidden") << 1 << "( 0/1 )";
    QTest::newRow("2 offline") << 2 << "( 0/1 )";
}

void TestMainWindowFriends::addFriend_countsByStatus()
{
    QFETCH(int, status);
    QFETCH(QString, counter);
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    // Version and stored count are read before the call, so the checks below test a step of one
    // and not a fixed value.
    const int version = m_fx.Config().GetFriendListVer();
    const int stored = StoredFriends();
    // AddFriend() takes a reference and the window keeps its own record, so the test stays owner
    // of this one and frees it.
    std::unique_ptr<Friend> buddy(NewFriend(QStringLiteral("30001"), 1, status));
    window->AddFriend(*buddy);
    QCOMPARE(CountText(*window, 1), counter);
    const UserGroupItem *group = window->GetGroupListMap().value(1);
    QCOMPARE(group->memberCount, 1);
    QVERIFY(group->onlineCount <= group->memberCount);
    QVERIFY(window->GetFriendById(QStringLiteral("30001")));
    QVERIFY(window->GetFriendById(QStringLiteral("30001")) != buddy.get()); // a copy, owned by the window
    QCOMPARE(window->FriendTree()->GetFriendRow(QStringLiteral("30001"))->parent(),
             window->FriendTree()->GetGroupRow(1));
    QCOMPARE(m_fx.Config().GetFriendListVer(), version + 1);
    QCOMPARE(StoredFriends(), stored + 1);
}

// The three ways a group can be unusable, each told apart by its own log text: number 0, a number
// not in the group map, and a group that is in the map but has no tree row.
void TestMainWindowFriends::addFriend_refusedChangesNothing_data()
{
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("log");
    QTest::newRow("group 0") << 0 << "AddFriend---The GroupId is 0";
    QTest::newRow("unknown group") << 7 << "GroupId is NoExist";
    QTest::newRow("group without row") << 5 << "Group is Exist, TreeItem Is NULL";
}

void TestMainWindowFriends::addFriend_refusedChangesNothing()
{
    QFETCH(int, groupId);
    QFETCH(QString, log);
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    auto *rowless = new UserGroupItem;
    rowless->SetGroupInfo(5, QStringLiteral("无行"));
    // Puts group 5 into the map without making a row for it, which is the state the third data row
    // needs. The pointer is read again at the end to see that its member count stayed 0.
    window->InsertGroupItem(5, rowless);
    const QStringList before = window->GetFriendListMap().keys();
    const int version = m_fx.Config().GetFriendListVer();
    const int stored = StoredFriends();
    const int rows = window->FriendTree()->FriendRowCount();
    std::unique_ptr<Friend> buddy(NewFriend(QStringLiteral("30001"), qint16(groupId), 0));
    // Status 0 would count as online, so a refusal that came too late would show in the map, the
    // rows, the version, the database or the counters checked below.
    window->AddFriend(*buddy);
    QVERIFY2(CapturedLog::Text().contains(log), qPrintable(CapturedLog::Text()));
    QCOMPARE(window->GetFriendListMap().keys(), before);
    QCOMPARE(window->FriendTree()->FriendRowCount(), rows);
    QCOMPARE(m_fx.Config().GetFriendListVer(), version);
    QCOMPARE(StoredFriends(), stored);
    QCOMPARE(rowless->memberCount, 0);
}

// A remark of exactly "Zq" does not count as a display name: the row falls back to the nickname.
// An ordinary remark is shown in place of the nickname, as the lifetime test has it.
void TestMainWindowFriends::addFriend_displayNameZqShowsTheNickName()
{
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    std::unique_ptr<Friend> buddy(NewFriend(QStringLiteral("30001"), 1, 0, QStringLiteral("小张")));
    buddy->getBascInfo()->SetRemark(QStringLiteral("Zq"));
    window->AddFriend(*buddy);
    QTreeWidgetItem *row = window->FriendTree()->GetFriendRow(QStringLiteral("30001"));
    QCOMPARE(row->data(0, QTreeWidgetOwn::RoleName).toString(), QStringLiteral("小张"));
}

void TestMainWindowFriends::addFriend_againInAnotherGroupMovesTheCount()
{
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    std::unique_ptr<Friend> buddy(NewFriend(QStringLiteral("30001"), 1, 0));
    window->AddFriend(*buddy);
    // Taken between the two calls, to show that the second one updates this record instead of
    // making a new one.
    Friend *record = window->GetFriendById(QStringLiteral("30001"));
    buddy->setGroupId(2);
    window->AddFriend(*buddy);
    QCOMPARE(window->GetFriendById(QStringLiteral("30001")), record);
    QCOMPARE(int(record->getGroupId()), 2);
    // Traced: the first call gives group 1 "( 1/1 )". The second takes the friend out of both
    // numbers there and adds it to group 2, which goes from "( 0/1 )" to "( 1/2 )".
    QCOMPARE(CountText(*window, 1), QStringLiteral("( 0/0 )"));
    QCOMPARE(CountText(*window, 2), QStringLiteral("( 1/2 )"));
    QCOMPARE(window->FriendTree()->GetFriendRow(QStringLiteral("30001"))->parent(),
             window->FriendTree()->GetGroupRow(2));
}

void TestMainWindowFriends::strangers_firstMakesTheGroupLastRemovesIt()
{
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    QTreeWidgetOwn *tree = window->FriendTree();
    // Taken after the cache is loaded, so that the stranger group shows as exactly one more
    // top-level row and its removal as a return to this number.
    const int groupRows = tree->topLevelItemCount();

    Friend *first = nullptr;
    QVERIFY(window->AddStranger(QStringLiteral("s1"), first));
    QVERIFY(first);
    QCOMPARE(first, window->GetFriendById(QStringLiteral("s1")));
    QTreeWidgetItem *strangerRow = tree->GetGroupRow(kStrangerGroupId);
    QVERIFY(strangerRow);
    QCOMPARE(tree->RowWidget(strangerRow)->GetNameText(), QStringLiteral("陌生人"));
    QCOMPARE(window->GetGroupListMap().value(kStrangerGroupId)->groupName, QStringLiteral("陌生人"));
    QCOMPARE(tree->topLevelItemCount(), groupRows + 1);
    // A stranger lives in the same map as the friends, so being found by id does not make it one;
    // the relation value 1 tells them apart.
    QCOMPARE(window->GetFriendRelation(QStringLiteral("s1")), 1);

    Friend *again = first;
    QVERIFY(window->AddStranger(QStringLiteral("s1"), again)); // a record already: nothing happens
    QCOMPARE(again, first);
    Friend *second = nullptr;
    QVERIFY(window->AddStranger(QStringLiteral("s2"), second));
    QCOMPARE(tree->GetGroupRow(kStrangerGroupId), strangerRow);
    // Both strangers count as online, and the repeated call for s1 has not raised the counter.
    QCOMPARE(CountText(*window, kStrangerGroupId), QStringLiteral("( 2/2 )"));
    // Strangers are no friends: the limit does not count them.
    QCOMPARE(window->Contacts().FriendCount(), 2);

    // The result reads the other way round from what one might expect: true when there was no
    // stranger to remove, false when one was taken out.
    QVERIFY(window->RemoveFromStrangers(QStringLiteral("20001"))); // a friend: nothing to remove
    QVERIFY(window->RemoveFromStrangers(QStringLiteral("nobody")));
    QVERIFY(!window->RemoveFromStrangers(QStringLiteral("s1")));
    QCOMPARE(CountText(*window, kStrangerGroupId), QStringLiteral("( 1/1 )"));
    QVERIFY(!tree->GetFriendRow(QStringLiteral("s1")));
    QVERIFY(!window->RemoveFromStrangers(QStringLiteral("s2")));
    // With its last member the group leaves both the tree and the group map. If one of the two
    // stayed behind, the next stranger would meet a half-existing group.
    QVERIFY(!tree->GetGroupRow(kStrangerGroupId));
    QVERIFY(!window->GetGroupListMap().contains(kStrangerGroupId));
    QCOMPARE(window->GetFriendListMap().keys(), (QStringList{"20001", "20002"}));
    QCOMPARE(tree->topLevelItemCount(), groupRows);

    // The next stranger makes the group again.
    Friend *third = nullptr;
    QVERIFY(window->AddStranger(QStringLiteral("s3"), third));
    QCOMPARE(CountText(*window, kStrangerGroupId), QStringLiteral("( 1/1 )"));
}

// The limit itself is still allowed: 300 friends are not full, 301 are.
void TestMainWindowFriends::friendLimit_noticeAbove300_data()
{
    QTest::addColumn<int>("friends");
    QTest::addColumn<bool>("full");
    QTest::newRow("300") << 300 << false;
    QTest::newRow("301") << 301 << true;
}

void TestMainWindowFriends::friendLimit_noticeAbove300()
{
    QFETCH(int, friends);
    QFETCH(bool, full);
    // Created before the window, so that a notice raised at any point of the test is recorded.
    NoticeRecorder notices;
    auto window = MakeWindow();
    QMap<QString, Friend *> list;
    for (int i = 0; i < friends; ++i)
        list.insert(QString::number(40000 + i), NewFriend(QString::number(40000 + i), 1, 2));
    // The whole list comes in one call as pack 4.
    window->HandleSaveFriendListMap(list, 4);
    // Counted in memory: the chat database holds none of them.
    QCOMPARE(StoredFriends(), 0);
    QCOMPARE(window->IsFriendListFull(), full);
    // At 301 the notice has to appear exactly once, at 300 not at all.
    QCOMPARE(notices.Texts(), full ? QStringList{"你的好友已达最大上限人数"} : QStringList());
}

// Under ASan: the record a window took before a replacing pack is the record
// after it (updated in place), and a window whose friend left the list finds
// no record by its id instead of a freed one.
void TestMainWindowFriends::lifetime_packReplacesTheRecordOfAnOpenWindow()
{
    CacheTwoGroupsAndTwoFriends();
    auto window = MakeWindow();
    window->LoadContactCache();
    Friend *taken = window->GetFriendById(QStringLiteral("20001"));
    StandInChatWindow chat(window.get(), QStringLiteral("20001"));
    QCOMPARE(chat.text(), QStringLiteral("老王"));

    QMap<QString, Friend *> pack;
    Friend *renamed = NewFriend(QStringLiteral("20001"), 1, 0, QStringLiteral("新王"));
    renamed->getBascInfo()->SetRemark(QStringLiteral("王老师"));
    pack.insert(QStringLiteral("20001"), renamed);
    pack.insert(QStringLiteral("20004"), NewFriend(QStringLiteral("20004"), 1, 0));
    window->HandleSaveFriendListMap(pack, 4);
    // Compares addresses: the pack brought its own object for 20001, but the window goes on with
    // the record it had and takes over the new values.
    QCOMPARE(window->GetFriendById(QStringLiteral("20001")), taken);
    QCOMPARE(taken->getBascInfo()->GetNickName(), QStringLiteral("新王"));
    // The cached record was in group 2, so the pack moves the friend as well as renaming it.
    QCOMPARE(int(taken->getGroupId()), 1);
    chat.Refresh();
    QCOMPARE(chat.text(), QStringLiteral("王老师"));
    QCOMPARE(window->FriendTree()->GetFriendRow(QStringLiteral("20001"))->parent(),
             window->FriendTree()->GetGroupRow(1));

    // A list without the friend: the window shows the bare id.
    QMap<QString, Friend *> without;
    without.insert(QStringLiteral("20004"), NewFriend(QStringLiteral("20004"), 1, 0));
    // 20001 is missing from this list and its record goes away, so the pointer taken above must
    // not be followed from here on. The label copes because it asks by id.
    window->HandleSaveFriendListMap(without, 4);
    chat.Refresh();
    QCOMPARE(chat.text(), QStringLiteral("20001"));
    QVERIFY(!window->FriendTree()->GetFriendRow(QStringLiteral("20001")));
}

// Supplies main() with an application object, which the widgets need. The class with Q_OBJECT is
// defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestMainWindowFriends)

#include "tst_mainwindowfriends.moc"
