// The lottery tree against answers written field by field: the connect
// decisions, cache, group, list and kind answers, rows, pushes, prompts and
// the omitted-numbers panels.
#include "lotterytreefixture.h"

#include "lottery/lotteryticketleaveout.h"
#include "lottery/lotterytickettree.h"
#include "lottery/lotterywinprompt.h"

#include "WidgetKit/labelcontent.h"
#include "WidgetKit/lotteryticketlabel.h"

#include "capturedlog.h"
#include "sqlfilecheck.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <thread>

using namespace lotterytest;

namespace {

// The kinds the server offers in these tests. Just 106 has the video flag. 104 and 999 are missing
// on purpose: other tests use them as a kind that is not followed and as one that is unknown.
const QList<Kind> kKinds = {{101, QStringLiteral("晨光球")}, {102, QStringLiteral("云海乐")},
                            {103, QStringLiteral("星河码")}, {106, QStringLiteral("翠微彩"), 1},
                            {113, QStringLiteral("满天星")}, {115, QStringLiteral("锦绣牌局")}};

// Gives null for a missing item and for a row without such a widget. ShowsText accepts that null,
// so a row that is not there fails a check instead of crashing the run.
LotteryTicketLabel *Label(QTreeWidget &tree, QTreeWidgetItem *item)
{
    return item ? qobject_cast<LotteryTicketLabel *>(tree.itemWidget(item, 0)) : nullptr;
}

// Compares the whole text of a single label, so a text spread over several labels or a mere part
// of one does not match.
bool ShowsText(QWidget *widget, const QString &text)
{
    if (!widget)
        return false;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->text() == text)
            return true;
    return false;
}

// Texts instead of numbers, so that the ids can be compared with the string lists of the test data
// and a failure prints them.
QStringList Ids(const QList<quint32> &ids)
{
    QStringList out;
    for (quint32 id : ids)
        out << QString::number(id);
    return out;
}

} // namespace

// Most tests hand a body straight to the tree and then look at four places: the rows, the tree's
// maps, the requests recorded in the world, and the database or settings. The world is rebuilt for
// each test. A tree is a local of its test and goes before cleanup resets the world it points
// into.
class TestLotteryTicketTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectAnswerDecidesTheRequests_data();
    void connectAnswerDecidesTheRequests();
    void connectRefusedChangesNothing();
    void cacheEmptyGivesTheDefaultGroup();
    void cacheFollowedKindsShowDashDraws();
    void cacheRefusedWhenTheServerGroupCameFirst();
    void groupAnswerOfSeveralGroupsKeepsOneRow();
    void groupAnswerWithAnotherIdMovesTheKinds();
    void groupAnswerIdAboveRangeMakesNoRow();
    void groupAnswerRenamesWithZeroCount();
    void attentionAnswerRebuildsRowsAndSettingsOnce();
    void managerAnswerSkipsUnknownKinds();
    void kindListAndVersion();
    void mailboxOneMessagePerTick();
    void mailboxPollRunsOnlyWhileMessagesWait();
    void rowsOfSpecialKinds();
    void emptyIssueShowsLoading();
    void pushNewIssueRingsOnce();
    void pushNumbersOpenOnePrompt();
    void pushSwitchesOffOpenNoPrompt_data();
    void pushSwitchesOffOpenNoPrompt();
    void pushPromptLinkOfVideoKind_data();
    void pushPromptLinkOfVideoKind();
    void pushEmptyIssueAndUnfollowedKind();
    void latestDrawsFillRowsAndEntries();
    void promptClosedByItsButtonLeavesTheMap();
    void doubleClickReplacesThePanel();
    void hoverPanelPlacedBesideTheRow();
    void hoverAnswerForAnotherIdDropped();
    void malformedAnswersChangeNothing_data();
    void malformedAnswersChangeNothing();
    void destroyedWithOpenPromptsAndPanels();

private:
    std::unique_ptr<LotteryTicketTree> MakeTree();
    void Feed(LotteryTicketTree &tree, quint32 msgId, const QByteArray &body);
    /** @brief Connect, one group, the kind list and @p items followed. */
    void Follow(LotteryTicketTree &tree, const QList<Item> &items);
    void SeedCache(bool group, const QList<quint32> &followed, bool kinds);

    std::unique_ptr<LotteryWorld> m_world;
};

void TestLotteryTicketTree::init()
{
    m_world = std::make_unique<LotteryWorld>();
    CapturedLog::Install();
    CapturedLog::Clear();
}

void TestLotteryTicketTree::cleanup()
{
    CapturedLog::Uninstall();
    m_world.reset();
}

// Builds a tree in which nothing happens by time: an hour for the poll and for closing a prompt is
// longer than a test lasts, and a slide of 1 ms ends at once. Work area and link opener are
// replaced, so positions do not depend on the screen and no browser starts.
std::unique_ptr<LotteryTicketTree> TestLotteryTicketTree::MakeTree()
{
    LotteryTreeTiming timing;
    timing.pollMs = 3600 * 1000; // the tests tick by hand
    timing.prompt.closeAfterMs = 3600 * 1000;
    timing.prompt.slideMs = 1;
    auto tree = std::make_unique<LotteryTicketTree>(nullptr, nullptr, timing);
    tree->SetPageHost(&m_world->page);
    tree->SetWorkArea([] { return QRect(0, 0, 1280, 1000); });
    // The lambda reaches the world through this at the moment of the call, so the world has to
    // exist as long as a prompt can be clicked.
    tree->SetUrlOpener([this](const QUrl &url) { m_world->opened << url; });
    tree->resize(280, 600);
    return tree;
}

// Goes around the mailbox and the poll, so the message has been handled completely when the call
// returns. The mailbox itself has its own two tests.
void TestLotteryTicketTree::Feed(LotteryTicketTree &tree, quint32 msgId, const QByteArray &body)
{
    tree.HandleMessage(Message(msgId, body));
}

// The order matters. The connect answer brings the server's versions, which are stored as the
// lists arrive; the group must exist before rows can hang under it; and the kinds come before the
// list that refers to them.
void TestLotteryTicketTree::Follow(LotteryTicketTree &tree, const QList<Item> &items)
{
    Feed(tree, 4256, ConnectBody(0));
    Feed(tree, 4257, GroupBody(0, {{1, QStringLiteral("开奖号码")}}));
    Feed(tree, 4269, KindsBody(0, kKinds));
    Feed(tree, 4258, ItemsBody(0, items));
    // Forgets the requests and page switches of the preparation, so a test sees what its own
    // messages caused.
    m_world->sent.clear();
    m_world->page.shown.clear();
}

// Fills the database as an earlier session would have left it. It has to run before
// InitLotteryTree, and the flush ends the pending writes so that the tree's reading finds the
// rows.
void TestLotteryTicketTree::SeedCache(bool group, const QList<quint32> &followed, bool kinds)
{
    if (group)
        m_world->db->InsertLotteryGroup(1, QStringLiteral("开奖号码"));
    for (quint32 id : followed)
        m_world->db->SaveLotteryList(qint32(id), 1, 0, QStringLiteral("彩%1").arg(id));
    if (kinds)
        for (const Kind &k : kKinds)
            m_world->db->InsertLotteryClass(qint32(k.id), 1, k.video, 0, k.name, QString(), QString());
    QVERIFY(m_world->db->Flush());
}

// ---- Connect answer ------------------------------------------------------------

void TestLotteryTicketTree::connectAnswerDecidesTheRequests_data()
{
    QTest::addColumn<bool>("cacheGroup");
    QTest::addColumn<bool>("cacheFollowed");
    QTest::addColumn<bool>("cacheKinds");
    QTest::addColumn<bool>("groupVerEqual");
    QTest::addColumn<bool>("listVerEqual");
    QTest::addColumn<bool>("classVerEqual");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("treeShown");
    // Without a cache read nothing is known: every list is asked for.
    QTest::newRow("nothing known") << false << false << false << true << true << true
                                   << QStringList{"161", "162", "173"} << false;
    QTest::newRow("all known, all equal")
        << true << true << true << true << true << true << QStringList{"180"} << true;
    QTest::newRow("group version differs")
        << true << true << true << false << true << true << QStringList{"161", "180"} << true;
    QTest::newRow("list version differs")
        << true << true << true << true << false << true << QStringList{"162"} << false;
    QTest::newRow("kind version differs")
        << true << true << true << true << true << false << QStringList{"180", "173"} << true;
    QTest::newRow("no followed kinds")
        << true << false << true << true << true << true << QStringList{"162"} << false;
    QTest::newRow("no kinds cached") << true << true << false << true << true << true
                                     << QStringList{"180", "173"} << true;
    QTest::newRow("all differ") << true << true << true << false << false << false
                                << QStringList{"161", "162", "173"} << false;
}

void TestLotteryTicketTree::connectAnswerDecidesTheRequests()
{
    QFETCH(bool, cacheGroup);
    QFETCH(bool, cacheFollowed);
    QFETCH(bool, cacheKinds);
    QFETCH(bool, groupVerEqual);
    QFETCH(bool, listVerEqual);
    QFETCH(bool, classVerEqual);
    QFETCH(QStringList, requests);
    QFETCH(bool, treeShown);

    // The ids are seeded out of order, 115, 101, 113, so that the ascending order checked at the
    // end cannot come from the input.
    SeedCache(cacheGroup, cacheFollowed ? QList<quint32>{115, 101, 113} : QList<quint32>{}, cacheKinds);
    // A stored version that is one higher counts as different too: what matters is equality with
    // the server's number, not which one is newer.
    m_world->StoreVersions(int(kServerGroupVer) + (groupVerEqual ? 0 : 1),
                           int(kServerListVer) + (listVerEqual ? 0 : 1),
                           int(kServerClassVer) + (classVerEqual ? 0 : 1));
    auto tree = MakeTree();
    // Without this call the cache stays unread. The stored versions are equal in the first row,
    // yet equal versions are worth nothing without the lists they belong to, so everything is
    // requested.
    if (cacheGroup)
        tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    // Reading the cache has already chosen a page. Clearing the list leaves the choice made by the
    // connect answer.
    m_world->page.shown.clear();

    Feed(*tree, 4256, ConnectBody(0));
    QCOMPARE(Ids(m_world->SentIds()), requests);
    for (const Sent &s : m_world->sent)
        QCOMPARE(s.link, 8u);
    QCOMPARE(m_world->page.shown, QList<bool>{treeShown});
    // Rows that request 162 send no 180, so the list is empty there and the body check is passed
    // over.
    const QList<Sent> draws = m_world->SentOf(180);
    if (!draws.isEmpty()) {
        // The followed ids, ascending, behind the account id and the count.
        LeReader r(draws.first().body, 12);
        QCOMPARE(r.u32(), 3u);
        // The three reads stand in a braced list, which C++ evaluates from left to right; as plain
        // function arguments their order would be open.
        QCOMPARE(QList<quint32>({r.u32(), r.u32(), r.u32()}), QList<quint32>({101, 113, 115}));
    }
}

// A result other than 0 ends the handling before any list is requested or a page is chosen, and
// leaves a line in the log.
void TestLotteryTicketTree::connectRefusedChangesNothing()
{
    auto tree = MakeTree();
    Feed(*tree, 4256, ConnectBody(3));
    QVERIFY(m_world->sent.isEmpty());
    QVERIFY(m_world->page.shown.isEmpty());
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("业务连接失败:")));
}

// ---- Cache ------------------------------------------------------------------------

void TestLotteryTicketTree::cacheEmptyGivesTheDefaultGroup()
{
    auto tree = MakeTree();
    tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    // Role 256 is Qt::UserRole and holds the group id, on group rows and on kind rows alike. On a
    // kind row 257 holds the kind's id as text and 258 the path of its picture.
    QCOMPARE(group->data(0, 256).toInt(), 1);
    QCOMPARE(Label(*tree, group)->GetNameText(), QStringLiteral("开奖号码"));
    QCOMPARE(Label(*tree, group)->GetRemarkText(), QStringLiteral("( 0 )"));
    QVERIFY(group->isExpanded());
    QCOMPARE(m_world->page.shown, QList<bool>{false});
    // The default group is written, so it is the cache's from now on.
    QVERIFY(m_world->db->Flush());
    const QList<QVariantList> rows =
        QueryFile(m_world->dbPath, QStringLiteral("SELECT GroupId, GroupName FROM LotteryGroup"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(0).toInt(), 1);
    QCOMPARE(rows.first().value(1).toString(), QStringLiteral("开奖号码"));
}

// The cache keeps which kinds are followed but not their draws. The entries therefore start with
// "-" for both numbers and an empty issue, and the row shows the loading text until a draw comes.
// The names come from the followed list, since no kinds are cached here.
void TestLotteryTicketTree::cacheFollowedKindsShowDashDraws()
{
    SeedCache(true, {102, 101}, false);
    auto tree = MakeTree();
    tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    QCOMPARE(m_world->page.shown, QList<bool>{true});
    const QMap<int, LotteryMapEntry> followed = tree->GetLotteryMap();
    QCOMPARE(followed.keys(), QList<int>({101, 102}));
    QCOMPARE(fixedfield::Utf8(followed.value(101).Record.RedBoll), QStringLiteral("-"));
    QCOMPARE(fixedfield::Utf8(followed.value(101).Record.BlueBoll), QStringLiteral("-"));
    QCOMPARE(fixedfield::Utf8(followed.value(101).Record.TimeIssue), QString());
    QCOMPARE(fixedfield::Utf8(followed.value(102).Record.LotteryName), QStringLiteral("彩102"));
    QCOMPARE(tree->LotteryRowCount(), 2);
    QCOMPARE(Label(*tree, tree->topLevelItem(0))->GetRemarkText(), QStringLiteral("( 2 )"));
    QVERIFY(ShowsText(Label(*tree, tree->LotteryRow(101)), QStringLiteral("期号加载中...")));
}

// Loading the cache after a server answer would bring old groups back beside the new one. So once
// a group has arrived, InitLotteryTree only logs: group 9 stays alone, and kind 101 of the cache
// does not appear.
void TestLotteryTicketTree::cacheRefusedWhenTheServerGroupCameFirst()
{
    SeedCache(true, {101}, true);
    auto tree = MakeTree();
    Feed(*tree, 4257, GroupBody(0, {{9, QStringLiteral("服务器组")}}));
    tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("如果消息先到则不加载本地的数据！")));
    QCOMPARE(tree->GetGroupNameMap().keys(), QList<int>{9});
    QVERIFY(tree->GetLotteryMap().isEmpty());
    QCOMPARE(tree->topLevelItemCount(), 1);
}

// ---- Group answer --------------------------------------------------------------------

void TestLotteryTicketTree::groupAnswerOfSeveralGroupsKeepsOneRow()
{
    auto tree = MakeTree();
    Feed(*tree, 4256, ConnectBody(0));
    Feed(*tree, 4257,
         GroupBody(0, {{1, QStringLiteral("甲")}, {2, QStringLiteral("乙")}, {3, QStringLiteral("丙")}}));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->GetGroupNameMap().keys(), QList<int>{1});
    QCOMPARE(tree->GetCurGroupId(), 1);
    // The answer itself carries no version. The stored number is the one the connect answer gave,
    // which is why 4256 is fed first here.
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryGroupVer")), QString::number(kServerGroupVer));
    // The same answer again: still one row.
    Feed(*tree, 4257, GroupBody(0, {{1, QStringLiteral("甲")}, {2, QStringLiteral("乙")}}));
    QCOMPARE(tree->topLevelItemCount(), 1);
}

// A new group id replaces the group row, and the child rows go with it. The tree has to build them
// again from its followed map and renew its record of which item belongs to which kind; an item
// kept from before would point to freed memory.
void TestLotteryTicketTree::groupAnswerWithAnotherIdMovesTheKinds()
{
    SeedCache(true, {101, 102}, true);
    auto tree = MakeTree();
    tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    // A QPointer turns null when its widget is destroyed, so it can tell a rebuilt row from one
    // that was merely moved.
    QPointer<LotteryTicketLabel> oldRowWidget = Label(*tree, tree->LotteryRow(101));
    QVERIFY(oldRowWidget);

    Feed(*tree, 4257, GroupBody(0, {{7, QStringLiteral("新分组")}}));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    QCOMPARE(group->data(0, 256).toInt(), 7);
    QCOMPARE(tree->GetGroupNameMap().keys(), QList<int>{7});
    QCOMPARE(tree->GetCurGroupId(), 7);
    // The followed kinds reappear under the new group with their count.
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(tree->LotteryRow(101)->parent(), group);
    QCOMPARE(tree->LotteryRow(102)->parent(), group);
    QCOMPARE(tree->LotteryRow(101)->data(0, 256).toInt(), 7);
    QCOMPARE(Label(*tree, group)->GetRemarkText(), QStringLiteral("( 2 )"));
    QCOMPARE(tree->GetGroupNameMap().value(7).Count, 2);
    QVERIFY(!oldRowWidget); // the old row's widget went with its row
    // A draw for the kind lands on the new row (a stale row would crash under ASan).
    Feed(*tree, 4276,
         LatestBody({DrawRecord(101, QStringLiteral("2026001"), QStringLiteral("01,02"), QString())}));
    QVERIFY(ShowsText(Label(*tree, tree->LotteryRow(101)), QStringLiteral("[第2026001期]")));
}

// The id 70000 is not accepted for a row, but the former group is given up all the same: group,
// child rows and the name map are empty afterwards. A later draw for 101 must cope with the
// missing row, which it does by logging.
void TestLotteryTicketTree::groupAnswerIdAboveRangeMakesNoRow()
{
    SeedCache(true, {101}, true);
    auto tree = MakeTree();
    tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    Feed(*tree, 4257, GroupBody(0, {{70000, QStringLiteral("越界")}}));
    QCOMPARE(tree->topLevelItemCount(), 0);
    QCOMPARE(tree->LotteryRowCount(), 0);
    QVERIFY(tree->GetGroupNameMap().isEmpty());
    // No row is left to update.
    Feed(*tree, 4276,
         LatestBody({DrawRecord(101, QStringLiteral("2026001"), QStringLiteral("01"), QString())}));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("更新奖号和期号时Id为101的彩种节点获取错误")));
}

// With an unchanged id the row stays and gets the new name, and the kind's row under it survives.
// The number behind the name starts again from 0, unlike the answer with another id, which counts
// the kinds anew. In the database the name is overwritten in place, so there is still one group.
void TestLotteryTicketTree::groupAnswerRenamesWithZeroCount()
{
    SeedCache(true, {101}, true);
    auto tree = MakeTree();
    tree->InitLotteryTree(QString::fromLatin1(kOwnId));
    QCOMPARE(Label(*tree, tree->topLevelItem(0))->GetRemarkText(), QStringLiteral("( 1 )"));
    Feed(*tree, 4257, GroupBody(0, {{1, QStringLiteral("改过的名")}}));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(Label(*tree, tree->topLevelItem(0))->GetNameText(), QStringLiteral("改过的名"));
    QCOMPARE(Label(*tree, tree->topLevelItem(0))->GetRemarkText(), QStringLiteral("( 0 )"));
    QCOMPARE(tree->LotteryRowCount(), 1);
    QVERIFY(m_world->db->Flush());
    QCOMPARE(QueryFile(m_world->dbPath, QStringLiteral("SELECT GroupName FROM LotteryGroup")),
             QList<QVariantList>{{QStringLiteral("改过的名")}});
}

// ---- Lists ---------------------------------------------------------------------------

void TestLotteryTicketTree::attentionAnswerRebuildsRowsAndSettingsOnce()
{
    auto tree = MakeTree();
    Feed(*tree, 4256, ConnectBody(0));
    Feed(*tree, 4257, GroupBody(0, {{1, QStringLiteral("开奖号码")}}));
    const QList<Item> items = {{103, QStringLiteral("星河码"), "4,7,1", "", "2026340", 0, 9},
                               {101, QStringLiteral("晨光球"), "03,11", "07", "2026145"}};
    for (int round = 0; round < 2; ++round) {
        m_world->page.shown.clear();
        Feed(*tree, 4258, ItemsBody(0, items));
        QCOMPARE(tree->LotteryRowCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(Label(*tree, tree->topLevelItem(0))->GetRemarkText(), QStringLiteral("( 2 )"));
        QCOMPARE(m_world->page.shown, QList<bool>{true});
    }
    // The record's group is the tree's current group.
    QCOMPARE(tree->GetLotteryMap().value(103).Record.GroupId, 1u);
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryListVer")), QString::number(kServerListVer));
    QVERIFY(m_world->db->Flush());
    QCOMPARE(CountRows(m_world->dbPath, QStringLiteral("LotterySet")), 2);
    QCOMPARE(CountRows(m_world->dbPath, QStringLiteral("LotteryList")), 2);
    // Kinds without a stored setting get sound and pop-up switched on. The pushes read these
    // values, so the lines must exist as soon as a kind is followed.
    QCOMPARE(m_world->db->GetLotterySound(103), 1);
    QCOMPARE(m_world->db->GetLotteryPop(101), 1);

    // An empty list shows the recommendations.
    m_world->page.shown.clear();
    Feed(*tree, 4258, ItemsBody(0, {}));
    QCOMPARE(tree->LotteryRowCount(), 0);
    QCOMPARE(m_world->page.shown, QList<bool>{false});
}

// Unlike 4258, which replaces the list, 4263 adds to it. Kind 999 is not among the known kinds and
// is passed over without stopping the answer, so 106 behind it is still taken.
void TestLotteryTicketTree::managerAnswerSkipsUnknownKinds()
{
    auto tree = MakeTree();
    Follow(*tree, {});
    // Comes after Follow because the list answer there stores the server's version. From 5 the
    // three records of the answer lead to 8, which the check below expects.
    m_world->StoreVersions(0, 5, 0);
    Feed(*tree, 4263,
         ItemsBody(0, {{101, QString(), "01", "", "2026145", 0, 1},
                       {999, QStringLiteral("不存在"), "01", "", "1"},
                       {106, QStringLiteral("翠微彩"), "02", "", "2026088"}}));
    QCOMPARE(tree->GetLotteryMap().keys(), QList<int>({101, 106}));
    // An empty name is the kind's, the video flag always the kind's.
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(101).Record.LotteryName), QStringLiteral("晨光球"));
    QCOMPARE(tree->GetLotteryMap().value(106).Record.ExitVideo, quint8(1));
    QCOMPARE(tree->LotteryRowCount(), 2);
    // One sound for the answer as a whole, not one per added kind.
    QCOMPARE(m_world->player.played, QStringList{"5.wav"});
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryListVer")), QStringLiteral("8"));
    QCOMPARE(m_world->page.shown, QList<bool>{true});

    // A kind that is followed already keeps its one row and the group its count.
    Feed(*tree, 4263, ItemsBody(0, {{101, QString(), "05", "", "2026146", 0, 1}}));
    QCOMPARE(tree->LotteryRowCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(Label(*tree, tree->topLevelItem(0))->GetRemarkText(), QStringLiteral("( 2 )"));
    QVERIFY(ShowsText(Label(*tree, tree->LotteryRow(101)), QStringLiteral("[第2026146期]")));
}

// A full kind list is stored together with the version from the connect answer. 4275 brings just a
// version at offset 16: if it differs, it is stored at once and the list is requested, so the
// repeated 40 sends nothing more.
void TestLotteryTicketTree::kindListAndVersion()
{
    auto tree = MakeTree();
    Feed(*tree, 4256, ConnectBody(0));
    Feed(*tree, 4269, KindsBody(0, kKinds));
    QCOMPARE(tree->GetLotteryClassMap().size(), kKinds.size());
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryClassMap().value(113).LotteryName), QStringLiteral("满天星"));
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryClassVer")), QString::number(kServerClassVer));
    QVERIFY(m_world->db->Flush());
    QCOMPARE(CountRows(m_world->dbPath, QStringLiteral("LotteryClass")), qint64(kKinds.size()));

    // The kind-list version: equal asks nothing, another version is stored and asks for the list.
    m_world->sent.clear();
    Feed(*tree, 4275, LeWriter().zeros(12).u32(0).u32(kServerClassVer).data());
    QVERIFY(m_world->sent.isEmpty());
    Feed(*tree, 4275, LeWriter().zeros(12).u32(0).u32(40).data());
    QCOMPARE(Ids(m_world->SentIds()), QStringList{"173"});
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryClassVer")), QStringLiteral("40"));
    Feed(*tree, 4275, LeWriter().zeros(12).u32(0).u32(40).data());
    QCOMPARE(m_world->sent.size(), 1);
    // Only the version keys change: a setting another window saved stays.
    QVERIFY(m_world->config->WriteKey(QStringLiteral("IsShake"), false));
    Feed(*tree, 4275, LeWriter().zeros(12).u32(0).u32(41).data());
    QCOMPARE(m_world->StoredKey(QStringLiteral("IsShake")), QStringLiteral("false"));
}

// One call of HandleRecvMsg takes one message, in the order of arrival: the first tick answers the
// connect and leaves the group waiting, the second makes the group row. The message for user 999
// is neither counted as pending nor handled.
void TestLotteryTicketTree::mailboxOneMessagePerTick()
{
    auto tree = MakeTree();
    m_world->scheduler->DispatchRecvMsg(13, QString::fromLatin1(kOwnId), Message(4256, ConnectBody(0)));
    m_world->scheduler->DispatchRecvMsg(13, QString::fromLatin1(kOwnId),
                                        Message(4257, GroupBody(0, {{1, QStringLiteral("开奖号码")}})));
    // Another user's message is not the tree's.
    m_world->scheduler->DispatchRecvMsg(13, QStringLiteral("999"), Message(4256, ConnectBody(0)));
    tree->HandleRecvMsg();
    QCOMPARE(Ids(m_world->SentIds()), QStringList({"161", "162", "173"}));
    QCOMPARE(tree->topLevelItemCount(), 0);
    QCOMPARE(tree->PendingMessageCount(), 1);
    tree->HandleRecvMsg();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->PendingMessageCount(), 0);
    // A tick with an empty mailbox changes nothing: still the three requests of the connect
    // answer.
    tree->HandleRecvMsg();
    QCOMPARE(m_world->sent.size(), 3);
}

// An empty tick stops the poll; a message filed by a link thread starts it
// again, and it stops once a tick finds nothing more. A tree that is gone is
// no longer woken.
void TestLotteryTicketTree::mailboxPollRunsOnlyWhileMessagesWait()
{
    auto tree = MakeTree();
    QVERIFY(tree->PollTimer().isActive()); // takes what waited before the tree
    tree->HandleRecvMsg();
    QVERIFY(!tree->PollTimer().isActive());

    // The message is filed from another thread, as the link does it. A QTimer can be started only
    // in the thread it lives in, so the wake-up has to pass through the tree's event loop; that is
    // why the check after join waits with QTRY_VERIFY.
    std::thread link([this] {
        m_world->scheduler->DispatchRecvMsg(13, QString::fromLatin1(kOwnId), Message(4256, ConnectBody(0)));
    });
    link.join();
    QTRY_VERIFY(tree->PollTimer().isActive());
    // The interval is an hour in these tests, so the restarted timer does not fire by itself and
    // the ticks are made by hand.
    tree->HandleRecvMsg();
    QCOMPARE(Ids(m_world->SentIds()), QStringList({"161", "162", "173"}));
    tree->HandleRecvMsg();
    QVERIFY(!tree->PollTimer().isActive());

    // Another user's message wakes it for one empty tick.
    m_world->scheduler->DispatchRecvMsg(13, QStringLiteral("999"), Message(4256, ConnectBody(0)));
    QTRY_VERIFY(tree->PollTimer().isActive());
    tree->HandleRecvMsg();
    QVERIFY(!tree->PollTimer().isActive());
    QCOMPARE(m_world->sent.size(), 3);

    // After the tree is gone, a further message must find no receiver. The processEvents call
    // gives a wake-up that is still queued the chance to do harm, so without it the test would
    // prove less.
    tree.reset();
    m_world->scheduler->DispatchRecvMsg(13, QString::fromLatin1(kOwnId), Message(4256, ConnectBody(0)));
    QCoreApplication::processEvents();
}

// ---- Rows ------------------------------------------------------------------------------

void TestLotteryTicketTree::rowsOfSpecialKinds()
{
    QVERIFY(m_world->appDir.WriteFile(QStringLiteral("images/lotteryPic/101.png"), QByteArray("png")));
    auto tree = MakeTree();
    const QString twentyTwo =
        QStringLiteral("01,03,05,08,11,14,17,20,23,26,29,32,35,38,41,44,47,50,53,56,59,62");
    Follow(*tree, {{113, QStringLiteral("满天星"), twentyTwo, "", "2026341"},
                   {115, QStringLiteral("锦绣牌局"), "613,712,901", "05", "2026512"},
                   {101, QStringLiteral("晨光球"), "03,11,17", "07", "2026145"}});
    tree->show();
    // The ball positions compared below exist only after the layout has run, so the tree must
    // really be on screen.
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    QCoreApplication::processEvents();

    QTreeWidgetItem *wrapped = tree->LotteryRow(113);
    QCOMPARE(wrapped->sizeHint(0).height(), 68);
    LotteryTicketLabel *wrappedRow = Label(*tree, wrapped);
    QCOMPARE(wrappedRow->Balls().size(), 22);
    // A set of heights leaves one entry per line. The balls may have different parents, so their
    // positions are first mapped to the row; 22 numbers at eleven a line give two.
    QSet<int> lines;
    for (QLabel *ball : wrappedRow->Balls())
        lines.insert(ball->mapTo(wrappedRow, QPoint(0, 0)).y());
    QCOMPARE(lines.size(), 2); // two lines of eleven

    LotteryTicketLabel *cards = Label(*tree, tree->LotteryRow(115));
    // A card consists of more than one label, so just the suit labels are counted. Of
    // "613,712,901" the middle one is suit 7 with rank 12, which is the Q looked for below.
    int suits = 0;
    for (QLabel *ball : cards->Balls())
        suits += ball->objectName() == QLatin1String("pLabType") ? 1 : 0;
    QCOMPARE(suits, 3); // the special number of the poker kind is not shown
    QVERIFY(ShowsText(cards, QStringLiteral("Q")));

    LotteryTicketLabel *plain = Label(*tree, tree->LotteryRow(101));
    // Three red numbers and one blue, each a ball of its own.
    QCOMPARE(plain->Balls().size(), 4);
    QVERIFY(ShowsText(plain, QStringLiteral("[第2026145期]")));
    QCOMPARE(tree->LotteryRow(101)->data(0, 257).toString(), QStringLiteral("101"));
    // The kind's picture of the program folder, the built-in one without it.
    QCOMPARE(tree->LotteryRow(101)->data(0, 258).toString(),
             m_world->appDir.FilePath("images/lotteryPic/101.png"));
    QCOMPARE(tree->LotteryRow(113)->data(0, 258).toString(), QStringLiteral(":/images/lotteryTicker/12.png"));
}

// Without an issue the numbers are held back too, although 05,12 and 02 are present: a draw that
// cannot be assigned to an issue is not shown.
void TestLotteryTicketTree::emptyIssueShowsLoading()
{
    auto tree = MakeTree();
    Follow(*tree, {{102, QStringLiteral("云海乐"), "05,12", "02", ""}});
    LotteryTicketLabel *row = Label(*tree, tree->LotteryRow(102));
    QVERIFY(ShowsText(row, QStringLiteral("期号加载中...")));
    QVERIFY(ShowsText(row, QStringLiteral("奖号加载中...")));
    QVERIFY(row->Balls().isEmpty());
}

// ---- Pushes ------------------------------------------------------------------------------

void TestLotteryTicketTree::pushNewIssueRingsOnce()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "03,11", "07", "2026145"}});
    // The sound and pop-up settings were written while the list was handled. They must have
    // reached the database before the push looks them up.
    QVERIFY(m_world->db->Flush());
    const QByteArray announce =
        PushBody({DrawRecord(101, QStringLiteral("2026146"), QStringLiteral("-"), QString())});
    Feed(*tree, 181, announce);
    QCOMPARE(m_world->player.played, QStringList{"1.wav"});
    QVERIFY(!tree->WinPrompt(101));
    Feed(*tree, 181, announce);
    QCOMPARE(m_world->player.played, QStringList{"1.wav"});
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(101).Record.TimeIssue), QStringLiteral("2026146"));
    // The kind's sound switch off: a further new issue is silent.
    m_world->db->UpdateLotterySound(0, 101);
    QVERIFY(m_world->db->Flush());
    Feed(*tree, 181, PushBody({DrawRecord(101, QStringLiteral("2026147"), QStringLiteral("-"), QString())}));
    QCOMPARE(m_world->player.played.size(), 1);
}

// Here the issue is known already and the numbers are what is new, so a prompt opens and no sound
// plays. It has no link because kind 101 has no video. While it is open, further numbers for the
// kind leave it in place.
void TestLotteryTicketTree::pushNumbersOpenOnePrompt()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "-", "", "2026146"}});
    QVERIFY(m_world->db->Flush());
    Feed(*tree, 181,
         PushBody(
             {DrawRecord(101, QStringLiteral("2026146"), QStringLiteral("01,02,03"), QStringLiteral("07"))}));
    LotteryWinPrompt *prompt = tree->WinPrompt(101);
    QVERIFY(prompt);
    QVERIFY(prompt->isVisible());
    QCOMPARE(prompt->ContentLabel()->text(), QStringLiteral("晨光球开奖啦"));
    QVERIFY(prompt->Link().isEmpty());
    QVERIFY(m_world->player.played.isEmpty());
    QVERIFY(ShowsText(Label(*tree, tree->LotteryRow(101)), QStringLiteral("[第2026146期]")));
    // Other numbers while it is open: no second prompt.
    Feed(*tree, 181,
         PushBody(
             {DrawRecord(101, QStringLiteral("2026146"), QStringLiteral("04,05,06"), QStringLiteral("08"))}));
    QCOMPARE(tree->WinPrompt(101), prompt);
    // The map holds one prompt per kind and could not show a second one that was left over, so the
    // windows of the application are counted as well.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<LotteryWinPrompt *>(w) != nullptr; }),
             1);
}

void TestLotteryTicketTree::pushSwitchesOffOpenNoPrompt_data()
{
    QTest::addColumn<bool>("kindPop");
    QTest::addColumn<bool>("userPop");
    QTest::newRow("kind's pop-up off") << false << true;
    QTest::newRow("user's pop-up off") << true << false;
}

// Two switches must both be on for a prompt: the kind's own in the database and the user's in the
// settings. Each row turns off one of them, so neither can be ignored unnoticed.
void TestLotteryTicketTree::pushSwitchesOffOpenNoPrompt()
{
    QFETCH(bool, kindPop);
    QFETCH(bool, userPop);
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "-", "", "2026146"}});
    m_world->db->UpdateLotteryPop(kindPop ? 1 : 0, 101);
    QVERIFY(m_world->db->Flush());
    m_world->config->SetIsLotteryPop(userPop);
    Feed(*tree, 181,
         PushBody({DrawRecord(101, QStringLiteral("2026146"), QStringLiteral("01,02"), QString())}));
    QVERIFY(!tree->WinPrompt(101));
    // The draw is shown all the same.
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(101).Record.RedBoll), QStringLiteral("01,02"));
}

// The template contains %1 for the kind's id and also %20, which is an encoded space. QString::arg
// replaces the lowest marker, so 106 goes in for %1 and "%20x" remains. A template that is not
// http gives an empty link.
void TestLotteryTicketTree::pushPromptLinkOfVideoKind_data()
{
    QTest::addColumn<QString>("urlTemplate");
    QTest::addColumn<QString>("link");
    QTest::newRow("http template") << QStringLiteral("https://lottery.example.org/video?id=%1&t=%20x")
                                   << QStringLiteral("https://lottery.example.org/video?id=106&t=%20x");
    QTest::newRow("not http") << QStringLiteral("file:///etc/%1") << QString();
}

void TestLotteryTicketTree::pushPromptLinkOfVideoKind()
{
    QFETCH(QString, urlTemplate);
    QFETCH(QString, link);
    // Stored before the push, since the prompt gets its link while it is being opened.
    m_world->db->SaveClientUrl(8, urlTemplate, QStringLiteral("1"), 0, QString());
    auto tree = MakeTree();
    Follow(*tree, {{106, QStringLiteral("翠微彩"), "-", "", "2026088", 1}});
    QVERIFY(m_world->db->Flush());
    Feed(*tree, 181,
         PushBody(
             {DrawRecord(106, QStringLiteral("2026088"), QStringLiteral("02,08"), QStringLiteral("11"))}));
    LotteryWinPrompt *prompt = tree->WinPrompt(106);
    QVERIFY(prompt);
    QCOMPARE(prompt->Link(), link);
    // isHidden asks whether the button was hidden itself, which does not depend on whether the
    // prompt is visible yet.
    QCOMPARE(prompt->LookButton()->isHidden(), link.isEmpty());
    if (!link.isEmpty()) {
        QTest::mouseClick(prompt->LookButton(), Qt::LeftButton);
        QCOMPARE(m_world->opened, QList<QUrl>{QUrl(link)});
    }
}

// An empty issue is taken over like any other value: the entry loses 2026145 and the row returns
// to the loading text. Neither sound nor prompt follows, although numbers came along. Kind 104 is
// not followed, so its record leaves no entry and no prompt.
void TestLotteryTicketTree::pushEmptyIssueAndUnfollowedKind()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "03,11", "07", "2026145"}});
    QVERIFY(m_world->db->Flush());
    Feed(*tree, 181,
         PushBody({DrawRecord(101, QString(), QStringLiteral("09,10"), QString()),
                   DrawRecord(104, QStringLiteral("1"), QStringLiteral("01"), QString())}));
    const LotteryItemRecord entry = tree->GetLotteryMap().value(101).Record;
    QCOMPARE(fixedfield::Utf8(entry.TimeIssue), QString());
    QCOMPARE(fixedfield::Utf8(entry.RedBoll), QStringLiteral("09,10"));
    QCOMPARE(fixedfield::Utf8(entry.BlueBoll), QString());
    QVERIFY(ShowsText(Label(*tree, tree->LotteryRow(101)), QStringLiteral("期号加载中...")));
    QVERIFY(m_world->player.played.isEmpty());
    QVERIFY(!tree->WinPrompt(101));
    QVERIFY(!tree->WinPrompt(104));
    QVERIFY(!tree->GetLotteryMap().contains(104));
    // A push of no draws changes nothing.
    Feed(*tree, 181, PushBody({}));
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(101).Record.RedBoll), QStringLiteral("09,10"));
}

// The answer to 180 fills in what the cache could not supply. It handles the records by id, not by
// place: 102 comes before 101, and the record with id 0 between them is passed over without ending
// the loop. No sound plays, since this is no news but a catching up.
void TestLotteryTicketTree::latestDrawsFillRowsAndEntries()
{
    auto tree = MakeTree();
    Follow(*tree,
           {{101, QStringLiteral("晨光球"), "-", "-", ""}, {102, QStringLiteral("云海乐"), "-", "-", ""}});
    // A text that fills its 128 bytes with three-byte characters keeps whole characters.
    const QString longRed = QString(50, QChar(0x4E00));
    Feed(
        *tree, 4276,
        LatestBody({DrawRecord(102, QStringLiteral("2026146"), QStringLiteral("05,12"), QStringLiteral("02")),
                    DrawRecord(0, QStringLiteral("x"), QStringLiteral("1"), QString()),
                    DrawRecord(101, QStringLiteral("2026145"), longRed, QString())}));
    QVERIFY(ShowsText(Label(*tree, tree->LotteryRow(102)), QStringLiteral("[第2026146期]")));
    QCOMPARE(Label(*tree, tree->LotteryRow(102))->Balls().size(), 3);
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(102).Record.BlueBoll), QStringLiteral("02"));
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(101).Record.RedBoll), QString(42, QChar(0x4E00)));
    QVERIFY(m_world->player.played.isEmpty());
}

// Closing removes the prompt from the map at once, while the object itself is deleted later by the
// event loop. If the map kept it, the next draw would find a prompt supposedly open and show
// nothing.
void TestLotteryTicketTree::promptClosedByItsButtonLeavesTheMap()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "-", "", "2026146"}});
    QVERIFY(m_world->db->Flush());
    Feed(*tree, 181, PushBody({DrawRecord(101, QStringLiteral("2026146"), QStringLiteral("01"), QString())}));
    QPointer<LotteryWinPrompt> prompt = tree->WinPrompt(101);
    QVERIFY(prompt);
    QTest::mouseClick(prompt->CloseButton(), Qt::LeftButton);
    QVERIFY(!tree->WinPrompt(101));
    QTRY_VERIFY(!prompt);
    // The next draw opens a new one.
    Feed(*tree, 181, PushBody({DrawRecord(101, QStringLiteral("2026147"), QStringLiteral("02"), QString())}));
    QVERIFY(tree->WinPrompt(101));
}

// ---- Panels --------------------------------------------------------------------------------

void TestLotteryTicketTree::doubleClickReplacesThePanel()
{
    auto tree = MakeTree();
    Follow(*tree, {{103, QStringLiteral("星河码"), "4,7,1", "", "2026340"}});
    tree->onDoubleClicked(tree->topLevelItem(0), 0); // the group row
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("彩种的Id = 0 非法")));
    QCOMPARE(tree->WindowPanelCount(), 0);

    tree->onDoubleClicked(tree->LotteryRow(103), 0);
    QPointer<LotteryTicketLeaveOut> first = tree->WindowPanel(103);
    QVERIFY(first);
    QVERIFY(first->IsWaiting());
    QCOMPARE(Ids(m_world->SentIds()), QStringList{"182"});
    LeReader request(m_world->sent.first().body);
    // The request is the account id in 12 bytes, followed by the kind's id.
    QCOMPARE(request.text(12), QByteArray(kOwnId));
    QCOMPARE(request.u32(), 103u);

    tree->onDoubleClicked(tree->LotteryRow(103), 0);
    QVERIFY(tree->WindowPanel(103));
    // The old panel is deleted by the event loop and not inside the double-click, so it can still
    // exist here beside its successor.
    QVERIFY(tree->WindowPanel(103) != first.data());
    QCOMPARE(Ids(m_world->SentIds()), QStringList({"182", "182"}));
    QTRY_VERIFY(!first);

    Feed(*tree, 4278,
         OmitBody(0, 103, QStringLiteral("2026340"), QStringLiteral("4,7,1"), QString(),
                  {{8, 4, 0}, {8, 5, 3}}));
    QVERIFY(!tree->WindowPanel(103)->IsWaiting());
    QCOMPARE(tree->WindowPanel(103)->RowsHeight(), 50);

    // Its own close button: out of the map at once.
    QPointer<LotteryTicketLeaveOut> panel = tree->WindowPanel(103);
    // Emits the panel's signal directly in place of a click. The tree must not delete the sender
    // while its signal is being delivered, which is why the map is empty at once but the pointer
    // turns null later.
    emit panel->CloseLeaveOut(103);
    QCOMPARE(tree->WindowPanelCount(), 0);
    QTRY_VERIFY(!panel);
}

// A hover request opens nothing yet; it notes the id, and the answer creates the panel. The panel
// goes 25 pixels left of the row if there is room, otherwise 15 pixels right of it. At x = 800 it
// fits on the left, at x = 0 it does not.
void TestLotteryTicketTree::hoverPanelPlacedBesideTheRow()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "03,11", "07", "2026145"},
                   {103, QStringLiteral("星河码"), "4,7,1", "", "2026340"}});
    tree->move(800, 100);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    const QList<Omit> entries = {{21, 1, 4}, {31, 2, 0}};

    tree->RequestHoverLeaveOut(101);
    QCOMPARE(tree->PendingHoverId(), 101);
    Feed(*tree, 4278,
         OmitBody(0, 101, QStringLiteral("2026145"), QStringLiteral("03,11"), QStringLiteral("07"), entries));
    QPointer<LotteryTicketLeaveOut> hover = tree->HoverPanel();
    QVERIFY(hover);
    QCOMPARE(hover->Mode(), 1);
    // The item's rectangle is relative to the viewport, not to the tree, so it is the viewport
    // that maps it to the screen.
    const QRect row = tree->visualItemRect(tree->LotteryRow(101));
    const QPoint rowTopLeft = tree->viewport()->mapToGlobal(row.topLeft());
    QCOMPARE(hover->x(), rowTopLeft.x() - hover->width() - 25);
    QCOMPARE(hover->y(), rowTopLeft.y());

    // A new request closes it; with the row at the left edge the panel goes right of the row.
    tree->move(0, 100);
    QCoreApplication::processEvents();
    tree->RequestHoverLeaveOut(103);
    QVERIFY(!tree->HoverPanel());
    QTRY_VERIFY(!hover);
    Feed(*tree, 4278,
         OmitBody(0, 103, QStringLiteral("2026340"), QStringLiteral("4,7,1"), QString(), entries));
    QVERIFY(tree->HoverPanel());
    const QRect row103 = tree->visualItemRect(tree->LotteryRow(103));
    const QPoint right = tree->viewport()->mapToGlobal(row103.topRight());
    QCOMPARE(tree->HoverPanel()->x(), right.x() + 15);

    // A double-click closes the hover panel and opens the window panel.
    hover = tree->HoverPanel();
    tree->onDoubleClicked(tree->LotteryRow(103), 0);
    QVERIFY(!tree->HoverPanel());
    QVERIFY(tree->WindowPanel(103));
    QTRY_VERIFY(!hover);
}

// An answer opens the hover panel if its id is the pending one, its result is 0 and it has
// entries. Each step breaks one of these: id 102 instead of 101, result 5, an empty list. The last
// one is a valid answer, but the request has been cleared before.
void TestLotteryTicketTree::hoverAnswerForAnotherIdDropped()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "03,11", "07", "2026145"}});
    tree->RequestHoverLeaveOut(101);
    Feed(*tree, 4278, OmitBody(0, 102, QStringLiteral("1"), QStringLiteral("1"), QString(), {{21, 1, 4}}));
    QVERIFY(!tree->HoverPanel());
    // A failed or empty answer is only logged.
    Feed(*tree, 4278, OmitBody(5, 101, QStringLiteral("1"), QStringLiteral("1"), QString(), {{21, 1, 4}}));
    Feed(*tree, 4278, OmitBody(0, 101, QStringLiteral("1"), QStringLiteral("1"), QString(), {}));
    QVERIFY(!tree->HoverPanel());
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("获取彩种遗漏值失败：")));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("获取彩种遗漏值失败 ticketId = 101：")));
    // The pending request cleared (the user logged out meanwhile): the late answer finds nothing.
    tree->CloseHoverLeaveOut(101);
    Feed(*tree, 4278, OmitBody(0, 101, QStringLiteral("1"), QStringLiteral("1"), QString(), {{21, 1, 4}}));
    QVERIFY(!tree->HoverPanel());
}

// The short bodies are one byte below the minimum of their reader, for example 31 of 32 or 348 of
// 349. A negative count needs care in the tree: the reader clamps it to 0 items and succeeds, and
// taken for an empty list it would remove the followed rows.
void TestLotteryTicketTree::malformedAnswersChangeNothing_data()
{
    QTest::addColumn<int>("msgId");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("4256 short") << 4256 << ConnectBody(0).left(31);
    QTest::newRow("4257 short") << 4257 << GroupBody(0, {{9, QStringLiteral("x")}}).left(23);
    QTest::newRow("4257 no group") << 4257 << GroupBody(0, {});
    QTest::newRow("4258 short") << 4258 << ItemsBody(0, {}).left(19);
    QTest::newRow("4258 negative count") << 4258 << ItemsBody(0, {}, -3);
    QTest::newRow("4263 negative count") << 4263 << ItemsBody(0, {}, -1);
    QTest::newRow("4258 refused") << 4258 << ItemsBody(7, {});
    QTest::newRow("4269 refused") << 4269 << KindsBody(7, {});
    QTest::newRow("4269 negative count") << 4269 << KindsBody(0, {}, -1);
    QTest::newRow("4269 short") << 4269 << QByteArray(19, '\0');
    QTest::newRow("4275 short") << 4275 << QByteArray(19, '\0');
    QTest::newRow("4276 short") << 4276 << QByteArray(15, '\0');
    QTest::newRow("181 short") << 181 << QByteArray(3, '\0');
    QTest::newRow("4278 short") << 4278 << QByteArray(211, '\0');
    QTest::newRow("4264 short") << 4264 << QByteArray(19, '\0');
    QTest::newRow("4267 short") << 4267 << QByteArray(348, '\0');
    QTest::newRow("unknown id") << 4259 << QByteArray(40, '\0');
}

// The tree is filled first, so that there is something to lose: row, entry, kinds, group, issue
// and stored versions must survive the message.
void TestLotteryTicketTree::malformedAnswersChangeNothing()
{
    QFETCH(int, msgId);
    QFETCH(QByteArray, body);
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "03,11", "07", "2026145"}});
    const QString before = m_world->StoredKey(QStringLiteral("LotteryListVer")) +
                           m_world->StoredKey(QStringLiteral("LotteryClassVer"));
    // Cleared after the preparation, so the line found afterwards comes from the message under
    // test.
    CapturedLog::Clear();
    Feed(*tree, quint32(msgId), body);
    QVERIFY(!CapturedLog::Text().isEmpty());
    QVERIFY(m_world->sent.isEmpty());
    QCOMPARE(tree->LotteryRowCount(), 1);
    QCOMPARE(tree->GetLotteryMap().keys(), QList<int>{101});
    QCOMPARE(tree->GetLotteryClassMap().size(), kKinds.size());
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryMap().value(101).Record.TimeIssue), QStringLiteral("2026145"));
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryListVer")) +
                 m_world->StoredKey(QStringLiteral("LotteryClassVer")),
             before);
    QVERIFY(m_world->page.shown.isEmpty());
}

// The tree owns its prompts and panels although they are windows of their own, and its destructor
// has to delete them directly. No event loop runs between reset and the checks, so a deletion that
// was merely scheduled would be seen here.
void TestLotteryTicketTree::destroyedWithOpenPromptsAndPanels()
{
    auto tree = MakeTree();
    Follow(*tree, {{101, QStringLiteral("晨光球"), "-", "", "2026146"},
                   {102, QStringLiteral("云海乐"), "1", "", "1"},
                   {103, QStringLiteral("星河码"), "4", "", "1"}});
    QVERIFY(m_world->db->Flush());
    Feed(*tree, 181, PushBody({DrawRecord(101, QStringLiteral("2026146"), QStringLiteral("01"), QString())}));
    tree->onDoubleClicked(tree->LotteryRow(103), 0);
    tree->onDoubleClicked(tree->LotteryRow(101), 0);
    // Comes after the double-clicks because a double-click closes the hover panel.
    tree->RequestHoverLeaveOut(102);
    Feed(*tree, 4278, OmitBody(0, 102, QStringLiteral("1"), QStringLiteral("4"), QString(), {{8, 4, 0}}));
    QPointer<LotteryWinPrompt> prompt = tree->WinPrompt(101);
    QPointer<LotteryTicketLeaveOut> panel = tree->WindowPanel(101);
    QPointer<LotteryTicketLeaveOut> hover = tree->HoverPanel();
    QVERIFY(prompt && panel && hover);
    // One of them closes itself and the tree goes before the event loop runs again.
    QPointer<LotteryTicketLeaveOut> closing = tree->WindowPanel(103);
    // This panel has left the tree's map and waits for its delayed deletion when the tree goes. It
    // must be deleted exactly once even so, although the map no longer leads to it.
    QTest::mouseClick(closing->findChild<QPushButton *>(QStringLiteral("pushButtonClose_2")), Qt::LeftButton);
    tree.reset();
    QVERIFY(!prompt);
    QVERIFY(!panel);
    QVERIFY(!hover);
    QVERIFY(!closing);
}

QTEST_MAIN(TestLotteryTicketTree)
#include "tst_lotterytickettree.moc"
