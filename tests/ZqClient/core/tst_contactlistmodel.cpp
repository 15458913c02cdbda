// The friend groups and friends of the client core: server lists in packs,
// the cache, the counters, single changes and the friend limit. Records are
// checked by address too: a record that a list names again keeps its address,
// so a window's pointer never reads freed memory (ASan shows it otherwise).

#include "core/contactlistmodel.h"

#include "capturedlog.h"

#include <QtTest>

namespace {

// The status defaults to 2, which the counters below treat as offline, and an empty nick becomes
// "nick" plus the id, so "a" is called "nicka". The caller owns the record until a pack or a smart
// pointer takes it.
Friend *NewFriend(const QString &id, qint16 groupId, int status = 2, const QString &nick = QString())
{
    auto *buddy = new Friend;
    buddy->getBascInfo()->SetZqId(id);
    buddy->getBascInfo()->SetStatus(status);
    buddy->getBascInfo()->SetNickName(nick.isEmpty() ? QStringLiteral("nick") + id : nick);
    buddy->setGroupId(groupId);
    return buddy;
}

// A pack of friends: ids as given, all in group 1.
QMap<QString, Friend *> Pack(const QStringList &ids)
{
    // The ids must be distinct: a second insert under the same key replaces the pointer, and the
    // first record would be lost with nobody left to free it.
    QMap<QString, Friend *> pack;
    for (const QString &id : ids)
        pack.insert(id, NewFriend(id, 1));
    return pack;
}

// The id is stored in the item itself; callers that put it in a map must use the same number as
// key.
UserGroupItem *NewGroup(qint16 id, const QString &name)
{
    auto *group = new UserGroupItem;
    group->SetGroupInfo(id, name);
    return group;
}

} // namespace

// The cases build their models and records locally, so they can run alone or in any order. What
// they share is the captured log, which is renewed around every run.
class TestContactListModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again for each data row. Without the
    // clearing, the log counts would include messages of earlier rows.
    void init()
    {
        CapturedLog::Install();
        CapturedLog::Clear();
    }
    // Runs after a failed case too, so the log capture doesn't outlast the case that needed it.
    void cleanup() { CapturedLog::Uninstall(); }

    // Packs in a row: each given as "pack:id,id" ("pack:" an empty pack).
    void friendPacks_data()
    {
        // "packs" is applied in order to one model, "ids" is what the map holds at the end, and
        // "refused" counts both the false returns and the log messages.
        QTest::addColumn<QStringList>("packs");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("refused");
        // Adding needs no pack 1 first: a and b enter an empty map, then c joins them.
        QTest::newRow("2 before any 1 adds")
            << QStringList{"2:a,b", "2:c"} << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("3 before any 1 adds") << QStringList{"3:a", "3:b"} << QStringList{"a", "b"} << 0;
        // Pack 1 drops "old", which pack 4 had brought; 2 and 3 then add to what pack 1 left,
        // giving a, b, c.
        QTest::newRow("1 replaces, 2 and 3 add")
            << QStringList{"4:old", "1:a", "2:b", "3:c"} << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("4 replaces") << QStringList{"4:a,b", "4:c"} << QStringList{"c"} << 0;
        // A refused pack must change nothing: a stays and b must not appear.
        QTest::newRow("0 refused") << QStringList{"4:a", "0:b"} << QStringList{"a"} << 1;
        QTest::newRow("5 refused") << QStringList{"4:a", "5:b"} << QStringList{"a"} << 1;
        QTest::newRow("-1 refused") << QStringList{"4:a", "-1:b"} << QStringList{"a"} << 1;
        // The pack number is valid here, so the refusal comes from the empty list alone. Taking it
        // as a replacement would wipe the friends already held.
        QTest::newRow("empty refused, even as 1") << QStringList{"4:a", "1:"} << QStringList{"a"} << 1;
    }
    void friendPacks()
    {
        QFETCH(QStringList, packs);
        QFETCH(QStringList, ids);
        QFETCH(int, refused);
        ContactListModel model;
        int refusals = 0;
        for (const QString &step : packs) {
            // The text before the first colon is the number, the rest the ids: "4:a,b" gives 4 and
            // "a,b", "-1:b" gives -1 and "b".
            const int pack = step.section(QLatin1Char(':'), 0, 0).toInt();
            const QString list = step.section(QLatin1Char(':'), 1);
            // Splitting an empty string yields one empty entry, not none. Without the check, "1:"
            // would send a friend with an empty id instead of an empty pack.
            QMap<QString, Friend *> given =
                Pack(list.isEmpty() ? QStringList() : list.split(QLatin1Char(',')));
            if (!model.TakeFriendPack(given, pack))
                ++refusals;
            QVERIFY(given.isEmpty()); // taken or freed, never left to the caller
        }
        // QMap returns its keys in ascending order, so the expected ids in the table must be
        // sorted too.
        QCOMPARE(model.Friends().keys(), ids);
        QCOMPARE(refusals, refused);
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("FriendList is Empty or FriendList Pack is Error")),
                 refused);
    }

    // A list that names a known id again updates its record in place: the
    // pointer a window took stays valid and shows the new data. An id left
    // out of pack 1 but sent again in pack 2 gets its old record back.
    void replacingPack_updatesRecordsInPlace()
    {
        ContactListModel model;
        QMap<QString, Friend *> first = Pack({"a", "b"});
        model.TakeFriendPack(first, 4);
        Friend *heldA = model.FriendById(QStringLiteral("a"));
        Friend *heldB = model.FriendById(QStringLiteral("b"));

        QMap<QString, Friend *> pack1;
        // A new object with the same id but another group, status and nick. The model has to copy
        // these into the record it already holds, since the next check compares addresses.
        pack1.insert(QStringLiteral("a"), NewFriend(QStringLiteral("a"), 2, 0, QStringLiteral("新名字")));
        model.TakeFriendPack(pack1, 1);
        QCOMPARE(model.FriendById(QStringLiteral("a")), heldA);
        QCOMPARE(heldA->getBascInfo()->GetNickName(), QStringLiteral("新名字"));
        QCOMPARE(int(heldA->getGroupId()), 2);
        // b is gone from the map, yet heldB is expected back after pack 3, so the model must keep
        // the dropped record alive somewhere outside the map.
        QVERIFY(!model.FriendById(QStringLiteral("b")));

        QMap<QString, Friend *> pack3 = Pack({"b"});
        model.TakeFriendPack(pack3, 3);
        QCOMPARE(model.FriendById(QStringLiteral("b")), heldB);
        QCOMPARE(heldB->getBascInfo()->GetZqId(), QStringLiteral("b"));
    }

    void replacingPack_keepsStrangers()
    {
        ContactListModel model;
        bool created = false;
        model.StrangerGroup(created);
        Friend stranger;
        stranger.getBascInfo()->SetZqId(QStringLiteral("s"));
        stranger.setGroupId(kStrangerGroupId);
        // The local record stays with the test; the returned pointer is the one the map must still
        // give after the list is replaced.
        Friend *held = model.PutFriend(stranger);
        QMap<QString, Friend *> pack = Pack({"a"});
        model.TakeFriendPack(pack, 4);
        QCOMPARE(model.Friends().keys(), (QStringList{"a", "s"}));
        QCOMPARE(model.FriendById(QStringLiteral("s")), held);
        // The map has two entries but the count is 1: strangers aren't counted as friends.
        QCOMPARE(model.FriendCount(), 1);
    }

    void groupList_keepsKnownRecordsAndStrangers()
    {
        ContactListModel model;
        ContactListModel::GroupMap first;
        first.insert(1, NewGroup(1, QStringLiteral("朋友")));
        first.insert(2, NewGroup(2, QStringLiteral("同学")));
        QVERIFY(model.TakeGroupList(first));
        QVERIFY(first.isEmpty());
        UserGroupItem *held = model.GroupById(1);
        bool created = false;
        model.StrangerGroup(created);
        // The flag tells that this call made the group, as the list taken before held only 1 and
        // 2.
        QVERIFY(created);

        ContactListModel::GroupMap second;
        second.insert(1, NewGroup(1, QStringLiteral("好友")));
        second.insert(3, NewGroup(3, QStringLiteral("家人")));
        QVERIFY(model.TakeGroupList(second));
        // Group 2 is dropped, 3 is new, and the stranger group survives although the list doesn't
        // name it.
        QCOMPARE(model.Groups().keys(), (QList<qint16>{kStrangerGroupId, 1, 3}));
        QCOMPARE(model.GroupById(1), held);
        QCOMPARE(held->groupName, QStringLiteral("好友"));

        ContactListModel::GroupMap empty;
        // An empty list is refused rather than read as "no groups", so the three groups stay.
        QVERIFY(!model.TakeGroupList(empty));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("FriendGroup is Empty")));
        QCOMPARE(model.Groups().size(), 3);
    }

    // Rows as DBChat.db gives them: friendGroup (id, GroupId, GroupName),
    // friendList (id, zqid, alias, signature, groupid, headpic, nickname).
    void cache_loadsOnlyIntoEmptyMaps()
    {
        ContactListModel model;
        // The key comes from the second column, not the row id: row 3 becomes group 2. 70000
        // doesn't fit a qint16, whose maximum is 32767, so that row is left out instead of
        // wrapping to another id.
        const QList<QStringList> groupRows{
            {"1", "1", "朋友"}, {"2", "70000", "too wide"}, {"3", "2", "同学"}};
        // Rows 1 and 3 share the id a. Row 4 has a group that is no number and row 5 too few
        // columns; both are skipped without failing the load.
        const QList<QStringList> friendRows{{"1", "a", "老王", "sig", "1", "7", "王"},
                                            {"2", "b", "", "", "9", "3", "nick-b"},
                                            {"3", "a", "", "", "2", "4", "王二"},
                                            {"4", "c", "", "", "x", "1", "bad group"},
                                            {"5", "d", "short row"}};
        QVERIFY(model.LoadGroupRows(groupRows));
        QCOMPARE(model.Groups().keys(), (QList<qint16>{1, 2}));
        QVERIFY(model.LoadFriendRows(friendRows));
        // The group of "b" is not cached: it still enters the map.
        QCOMPARE(model.Friends().keys(), (QStringList{"a", "b"}));
        Friend *a = model.FriendById(QStringLiteral("a"));
        QCOMPARE(a->getBascInfo()->GetNickName(), QStringLiteral("王二")); // the later row wins
        QCOMPARE(int(a->getGroupId()), 2);
        QCOMPARE(a->getBascInfo()->GetHeadPic(), QStringLiteral("4"));
        // The rows carry no status, so a cached friend starts at 2, offline.
        QCOMPARE(a->getBascInfo()->GetStatus(), 2);
        QCOMPARE(int(model.FriendById(QStringLiteral("b"))->getGroupId()), 9);

        // Filled maps stay as they are.
        QVERIFY(!model.LoadGroupRows({{"9", "5", "x"}}));
        QVERIFY(!model.LoadFriendRows({{"9", "z", "", "", "1", "1", "z"}}));
        QCOMPARE(model.Groups().keys(), (QList<qint16>{1, 2}));
        QCOMPARE(model.Friends().keys(), (QStringList{"a", "b"}));
    }

    void counters_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("online");
        QTest::newRow("0 online") << 0 << 1;
        QTest::newRow("3 busy") << 3 << 1;
        QTest::newRow("1 hidden") << 1 << 0;
        QTest::newRow("2 offline") << 2 << 0;
    }
    void counters()
    {
        QFETCH(int, status);
        QFETCH(int, online);
        UserGroupItem group;
        ContactListModel::AddToGroupCount(&group, status);
        QCOMPARE(group.memberCount, 1);
        QCOMPARE(group.onlineCount, online);
        ContactListModel::RemoveFromGroupCount(&group, status);
        // One removal more than was added: both counters must stop at 0 and not turn negative.
        ContactListModel::RemoveFromGroupCount(&group, status);
        QCOMPARE(group.memberCount, 0);
        QCOMPARE(group.onlineCount, 0);
    }

    void onlineCount_neverExceedsCount()
    {
        ContactListModel model;
        bool created = false;
        UserGroupItem *group = model.StrangerGroup(created);
        // Statuses 2 and 1 both add a member but nobody online, so the group starts at two members
        // and 0 online.
        ContactListModel::AddToGroupCount(group, 2);
        ContactListModel::AddToGroupCount(group, 1);
        // Five increments all succeed, but the count stops at the member count of 2.
        for (int i = 0; i < 5; ++i)
            QVERIFY(model.IncGroupOnlineCount(kStrangerGroupId));
        QCOMPARE(group->onlineCount, 2);
        // There is no group 4 in this model, so the call reports false.
        QVERIFY(!model.IncGroupOnlineCount(4));
        model.ResetGroupOnlineCounts();
        QCOMPARE(group->onlineCount, 0);
        QCOMPARE(group->memberCount, 2);
    }

    void updateFriendList_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("inMapAfter");
        // Type 0 adds, 1 changes and 2 removes. Adding needs an absent id, the other two a present
        // one; a refused call leaves the map as it was.
        QTest::newRow("0 add absent") << 0 << false << true << true;
        QTest::newRow("0 add present") << 0 << true << false << true;
        QTest::newRow("1 change present") << 1 << true << true << true;
        QTest::newRow("1 change absent") << 1 << false << false << false;
        QTest::newRow("2 remove present") << 2 << true << true << false;
        QTest::newRow("2 remove absent") << 2 << false << false << false;
        QTest::newRow("3 unknown") << 3 << true << false << true;
    }
    void updateFriendList()
    {
        QFETCH(int, type);
        QFETCH(bool, present);
        QFETCH(bool, accepted);
        QFETCH(bool, inMapAfter);
        ContactListModel model;
        const QString id = QStringLiteral("a");
        if (present) {
            QMap<QString, Friend *> pack = Pack({id});
            model.TakeFriendPack(pack, 4);
        }
        Friend *before = model.FriendById(id);
        // Group 5, status 0 and the nick differ from what Pack gives, so it shows whether the
        // change was applied. The test keeps ownership.
        std::unique_ptr<Friend> change(NewFriend(id, 5, 0, QStringLiteral("changed")));
        QCOMPARE(model.UpdateFriendList(id, *change, type), accepted);
        // The message is expected on every refusal, also when the type is known but the id is
        // present or absent at the wrong time.
        QCOMPARE(CapturedLog::Text().contains(QStringLiteral("UpdateFriendList iType Is Error")), !accepted);
        QCOMPARE(model.Friends().contains(id), inMapAfter);
        if (present && inMapAfter)
            QCOMPARE(model.FriendById(id), before); // same record, changed or not
        // An accepted add or change shows the new nick; a refused one must leave the old group 1,
        // not 5.
        if (accepted && inMapAfter)
            QCOMPARE(model.FriendById(id)->getBascInfo()->GetNickName(), QStringLiteral("changed"));
        else if (inMapAfter)
            QCOMPARE(int(model.FriendById(id)->getGroupId()), 1);
    }

    void relation()
    {
        ContactListModel model;
        QMap<QString, Friend *> pack = Pack({"f"});
        model.TakeFriendPack(pack, 4);
        Friend stranger;
        stranger.getBascInfo()->SetZqId(QStringLiteral("s"));
        stranger.setGroupId(kStrangerGroupId);
        model.PutFriend(stranger);
        // Put into the map directly to reach the case of an id whose record is null, which gives
        // relation 3 where an unknown id gives 2.
        model.Friends().insert(QStringLiteral("n"), nullptr);
        QCOMPARE(model.GetFriendRelation(QStringLiteral("f")), 0);
        QCOMPARE(model.GetFriendRelation(QStringLiteral("s")), 1);
        QCOMPARE(model.GetFriendRelation(QStringLiteral("x")), 2);
        QCOMPARE(model.GetFriendRelation(QStringLiteral("n")), 3);
        // An existing friend isn't removed this way; only the stranger is, and its relation then
        // falls from 1 to 2.
        QVERIFY(!model.RemoveStranger(QStringLiteral("f")));
        QVERIFY(model.RemoveStranger(QStringLiteral("s")));
        QCOMPARE(model.GetFriendRelation(QStringLiteral("s")), 2);
    }

    void friendLimit_data()
    {
        QTest::addColumn<int>("friends");
        QTest::addColumn<int>("strangers");
        QTest::addColumn<bool>("full");
        // The list counts as full only above 300: 300 friends still pass, 301 don't, and five
        // strangers on top of 300 change nothing.
        QTest::newRow("300") << 300 << 0 << false;
        QTest::newRow("301") << 301 << 0 << true;
        QTest::newRow("300 and strangers") << 300 << 5 << false;
    }
    void friendLimit()
    {
        QFETCH(int, friends);
        QFETCH(int, strangers);
        QFETCH(bool, full);
        ContactListModel model;
        QMap<QString, Friend *> pack;
        for (int i = 0; i < friends; ++i)
            pack.insert(QString::number(i), NewFriend(QString::number(i), 1));
        model.TakeFriendPack(pack, 4);
        for (int i = 0; i < strangers; ++i) {
            // The "s" keeps these ids apart from the friends' plain numbers. The record is freed
            // at the end of each pass, so the model needs its own copy.
            std::unique_ptr<Friend> stranger(NewFriend(QStringLiteral("s%1").arg(i), kStrangerGroupId));
            model.PutFriend(*stranger);
        }
        QCOMPARE(model.IsFriendListFull(), full);
    }

    void groupMaintenance()
    {
        ContactListModel model;
        QVERIFY(model.InsertGroupItem(4, NewGroup(4, QStringLiteral("旧"))));
        // A refused item stays with the caller, so a smart pointer holds it; the item accepted
        // above belongs to the model.
        auto duplicate = std::make_unique<UserGroupItem>();
        QVERIFY(!model.InsertGroupItem(4, duplicate.get()));
        QVERIFY(!model.InsertGroupItem(5, nullptr));
        UserGroupItem renamed;
        renamed.SetGroupInfo(4, QStringLiteral("新"));
        // The replacement lives on the stack, so its data must be copied; the model can neither
        // keep nor delete this pointer.
        QVERIFY(model.ReplaceGroupItem(4, &renamed));
        QVERIFY(!model.ReplaceGroupItem(6, &renamed));
        QCOMPARE(model.GroupById(4)->groupName, QStringLiteral("新"));
        QMap<int, QString> names;
        bool created = false;
        // The stranger group is created so that the name list below can show that it leaves this
        // group out.
        model.StrangerGroup(created);
        model.GetFriendGroupList(names);
        QCOMPARE(names, (QMap<int, QString>{{4, QStringLiteral("新")}}));
        QVERIFY(model.RemoveGroupItem(4));
        QVERIFY(!model.RemoveGroupItem(4));
    }
};

// This main starts a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestContactListModel)

#include "tst_contactlistmodel.moc"
