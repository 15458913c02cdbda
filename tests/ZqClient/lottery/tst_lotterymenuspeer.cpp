// The lottery tree's menus and operations over the real lottery link against
// the loopback lottery server: group, removal and move operations accepted
// and refused by the server, the kind manager and the play explanation.
#include "lotterymenudriver.h"
#include "lotterytreefixture.h"

#include "lottery/lotterytickettree.h"

#include "core/cbuildmessage.h"
#include "core/linkfactory.h"

#include "LotteryWindows/lotterymanagedlg.h"
#include "LotteryWindows/lotterytypewidget.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/noticedialog.h"
#include "chat/createnewgroup.h"

#include "capturedlog.h"
#include "httppeer.h"
#include "lotterypeer.h"
#include "window/noticerecorder.h"

#include <QtTest>

using namespace lotterytest;

namespace {

// Gives null for a null item, and also for a row whose column 0 widget is absent or of another
// type, since qobject_cast then yields null.
LotteryTicketLabel *Label(QTreeWidget &tree, QTreeWidgetItem *item)
{
    return item ? qobject_cast<LotteryTicketLabel *>(tree.itemWidget(item, 0)) : nullptr;
}

// Keeps the order in which the peer recorded the requests, so last() on the result is the newest
// one of that command and size() can serve as a before/after counter.
QList<LotteryPeer::Request> RequestsOf(const LotteryPeer &peer, quint32 command)
{
    QList<LotteryPeer::Request> out;
    for (const LotteryPeer::Request &r : peer.Requests())
        if (r.command == command)
            out << r;
    return out;
}

// Joins both label parts into one string such as "开奖号码( 7 )", so one comparison covers the name
// and the count. A missing row gives an empty string, which makes the comparison fail instead of
// crashing.
QString GroupText(QTreeWidget &tree, QTreeWidgetItem *row)
{
    LotteryTicketLabel *label = Label(tree, row);
    return label ? label->GetNameText() + label->GetRemarkText() : QString();
}

} // namespace

// Each test runs against its own world and peer, made in init() and dropped in cleanup(), so peer
// answers changed by one test do not reach the next. The tests change the peer's data, drive the
// tree's menus and then compare four places: the rows, the tree's maps, the database and the
// requests the peer has recorded.
class TestLotteryMenusPeer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groups_createRenameDelete();
    void kinds_removeMoveAndFollow();
    void playExplanation_data();
    void playExplanation();

private:
    std::unique_ptr<LotteryTicketTree> ConnectedTree();
    QStringList KindsInDb();
    /**
     * @brief What @p look says when the peer takes the next request @p command,
     * that is, before the answer reaches the tree.
     */
    std::shared_ptr<QString> WhenPeerTakes(quint32 command, std::function<QString()> look);
    /** @brief The followed list as the peer now answers it, asked for again. */
    void AskForTheLists(LotteryTicketTree &tree);

    // Declared before m_world, which receives its address, so it is destroyed after it. It is the
    // one member shared by all tests of the run.
    LinkFactory m_factory;
    std::unique_ptr<LotteryWorld> m_world;
    std::unique_ptr<LotteryPeer> m_peer;
};

void TestLotteryMenusPeer::init()
{
    m_world = std::make_unique<LotteryWorld>(&m_factory);
    m_peer = std::make_unique<LotteryPeer>();
    m_peer->UseLotteryData();
    QVERIFY(m_peer->Listen());
    CapturedLog::Install();
    // Tests search the whole captured text, so lines left from an earlier test must not be there
    // to match.
    CapturedLog::Clear();
}

void TestLotteryMenusPeer::cleanup()
{
    CapturedLog::Uninstall();
    // Has to come first: the scheduler is reached through m_world, and the links go while both the
    // world and the peer they talk to still exist.
    m_world->scheduler->DeleteLinkObjs();
    m_world.reset();
    m_peer.reset();
}

// Returns a tree that has already logged in and received its lists. Anything in the peer's data
// that should shape the first answers has to be set before this call.
std::unique_ptr<LotteryTicketTree> TestLotteryMenusPeer::ConnectedTree()
{
    LotteryTreeTiming timing;
    // Answers are handled on the tree's poll, so a short interval keeps the waits short. The
    // prompt's closing time of 3600 * 1000 ms is one hour, so no prompt closes by itself during a
    // test.
    timing.pollMs = 10;
    timing.prompt.closeAfterMs = 3600 * 1000;
    auto tree = std::make_unique<LotteryTicketTree>(nullptr, nullptr, timing);
    // The tree gets the address of an object inside m_world. The tests hold the tree in a local
    // variable, so it is gone before cleanup() resets the world.
    tree->SetPageHost(&m_world->page);
    // Addresses are collected in the world instead of being opened, which lets playExplanation()
    // compare them.
    tree->SetUrlOpener([this](const QUrl &url) { m_world->opened << url; });
    tree->resize(280, 700);
    tree->show();
    m_world->scheduler->SetLoginUserId(QString::fromLatin1(kOwnId));
    // The port is known because init() has already made the peer listen. User id and server
    // address are set before the connect request is built.
    m_world->scheduler->InitLotterySever(QStringLiteral("127.0.0.1"), m_peer->Port());
    CBuildMessage::BuildLotteryConnect(QString::fromLatin1(kOwnId));
    // A list stored for this user wins over the common one. With {101, 102} inserted for kOwnId
    // the wait below expects 2 rows, otherwise the size of the common list.
    const int followed = m_peer->Data().followedOf.value(kOwnId, m_peer->Data().followed).size();
    // The QTRY macros contain a plain return, which does not compile in a function returning a
    // value, hence the lambda around each. A timeout therefore leaves just the lambda: the test is
    // marked failed, but the tree is still returned.
    [&]() { QTRY_COMPARE_WITH_TIMEOUT(tree->LotteryRowCount(), followed, 10000); }();
    [&]() { QTRY_COMPARE_WITH_TIMEOUT(tree->GetLotteryClassMap().size(), 15, 10000); }();
    return tree;
}

// Gives entries such as "102@5" for kind 102 in group 5.
QStringList TestLotteryMenusPeer::KindsInDb()
{
    // The marker entry matches no expected list, so a failed flush shows up in the comparison as
    // itself and not as an empty table.
    if (!m_world->db->Flush())
        return {QStringLiteral("not flushed")};
    QList<QStringList> rows;
    m_world->db->SelectLotteryList(rows);
    QStringList out;
    for (const QStringList &row : rows)
        out << row.value(0) + QLatin1Char('@') + row.value(2); // id @ group
    // Makes comparisons independent of the order in which the database returns its rows.
    out.sort();
    return out;
}

// Used to catch the state between sending and answering: the tree changes its rows at once and
// undoes that when the server refuses. The returned string stays empty until the request is taken,
// so a later comparison with "0" also proves that the look took place. Whatever the callable
// captures by reference must live until then.
std::shared_ptr<QString> TestLotteryMenusPeer::WhenPeerTakes(quint32 command, std::function<QString()> look)
{
    auto seen = std::make_shared<QString>();
    // The slot has to disconnect itself, but its connection exists only after connect() has
    // returned. The shared holder is captured first and filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_peer.get(), &LotteryPeer::requestReceived, this,
                          [seen, connection, command, look](quint32 taken) {
                              if (taken != command)
                                  return;
                              *seen = look();
                              // One look per call: a later request with the same command must not
                              // overwrite what was seen.
                              disconnect(*connection);
                          });
    return seen;
}

void TestLotteryMenusPeer::AskForTheLists(LotteryTicketTree &tree)
{
    // Counted before asking, so that requests from the login do not satisfy the wait.
    const int before = RequestsOf(*m_peer, 4).size();
    CBuildMessage::BuildGetAttentionLottery(QString::fromLatin1(kOwnId));
    QTRY_COMPARE_WITH_TIMEOUT(RequestsOf(*m_peer, 4).size(), before + 1, 10000);
    // The answer is handled on a later tick of the tree's poll.
    QTest::qWait(300);
    Q_UNUSED(tree);
}

void TestLotteryMenusPeer::groups_createRenameDelete()
{
    auto tree = ConnectedTree();
    QVERIFY(m_world->GroupsInDb().contains(QStringLiteral("1:开奖号码")));
    NoticeRecorder notices;

    // A new group without a name goes out as "未命名"; its row comes with the answer.
    QVERIFY(RunHandlerExec<CreateNewGroup>([&tree]() { tree->createCroup(); },
                                           [](CreateNewGroup *dialog) { dialog->done(1); }));
    // Checked without waiting: closing the dialog alone has added no row yet.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(tree->GroupRow(5), 10000);
    QCOMPARE(LeReader(RequestsOf(*m_peer, 6).last().plainBody, 20).text(32),
             QStringLiteral("未命名").toUtf8());
    QCOMPARE(GroupText(*tree, tree->GroupRow(5)), QStringLiteral("未命名( 0 )"));
    QTRY_VERIFY_WITH_TIMEOUT(m_world->GroupsInDb().contains(QStringLiteral("5:未命名")), 10000);

    // The default group and a group holding a kind are not deleted.
    QAction move;
    // The action carries the target group's id as its data. The same action is used again further
    // down with 1 to bring the kind back.
    move.setData(5);
    QVERIFY(OnRow(*tree, tree->LotteryRow(102), [&] { tree->moveTicketLottery(&move); }));
    QTRY_VERIFY_WITH_TIMEOUT(KindsInDb().contains(QStringLiteral("102@5")), 10000);
    QVERIFY(OnRow(*tree, tree->GroupRow(1), [&] { tree->deleteGroup(); }));
    QVERIFY(OnRow(*tree, tree->GroupRow(5), [&] { tree->deleteGroup(); }));
    // Both refusals come from the tree itself, in the order of the two calls, and the check below
    // shows that no delete request (command 8) went out.
    QCOMPARE(notices.Texts(), (QStringList{QStringLiteral("默认分组不能删除！"),
                                           QStringLiteral("请移动或移除该组彩种再执行此操作！")}));
    QVERIFY(RequestsOf(*m_peer, 8).isEmpty());

    // A refused rename puts back the label, the map and the database row.
    m_peer->Data().groupResults.insert(2, 9);
    // Set up before the menu entry is chosen, because the dialog appears and is answered while
    // Choose() is still running.
    QPointer<QTimer> naming = WhenShown<CreateNewGroup>([](CreateNewGroup *dialog) {
        dialog->SetGroupName(QStringLiteral("新名字"));
        dialog->done(1);
    });
    // The count is 7 because kind 102 was moved to group 5 above. The look shows the new name
    // already on the row while the answer is still to come.
    auto renaming = WhenPeerTakes(7, [&] { return GroupText(*tree, tree->GroupRow(1)); });
    QVERIFY(Choose(*tree, tree->GroupRow(1), QStringLiteral("修改组名")));
    QTRY_COMPARE_WITH_TIMEOUT(*renaming, QStringLiteral("新名字( 7 )"), 10000);
    // The 9 is the result set for operation 2 above. Its notice marks that the refusal was
    // handled, so the checks after it need no waiting.
    QTRY_COMPARE_WITH_TIMEOUT(notices.ErrorCodes(), QList<int>{9}, 10000);
    QCOMPARE(GroupText(*tree, tree->GroupRow(1)), QStringLiteral("开奖号码( 7 )"));
    QCOMPARE(tree->GetGroupNameMap().value(1).GroupName, QStringLiteral("开奖号码"));
    QVERIFY(m_world->GroupsInDb().contains(QStringLiteral("1:开奖号码")));
    QCOMPARE(m_peer->Data().groups.first().second, QByteArray("开奖号码"));

    // An answer naming an operation the tree does not know still counts as a group change.
    m_peer->Data().groupResults.clear();
    // Makes the peer answer with operation 7 whatever was asked. The group version is read before
    // the request so that exactly one step up can be expected.
    m_peer->Data().answeredOperation = 7;
    const int groupVer = m_world->config->GetLotteryGroupVer();
    QVERIFY(RunHandlerExec<CreateNewGroup>([&tree]() { tree->createCroup(); },
                                           [](CreateNewGroup *dialog) {
                                               dialog->SetGroupName(QStringLiteral("第六组"));
                                               dialog->done(1);
                                           }));
    QTRY_COMPARE_WITH_TIMEOUT(m_world->config->GetLotteryGroupVer(), groupVer + 1, 10000);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("该彩票模块组操作不存在OperId = [7]")));
    // Ends the override, as the deletions below need answers that name their real operation.
    m_peer->Data().answeredOperation = -1;

    // Group 5 emptied again; a refused deletion brings back its row, an accepted one takes it.
    move.setData(1);
    // Group 5 must be empty first, or deleteGroup() would stop at the notice seen above and send
    // nothing.
    QVERIFY(OnRow(*tree, tree->LotteryRow(102), [&] { tree->moveTicketLottery(&move); }));
    QTRY_VERIFY2_WITH_TIMEOUT(KindsInDb().contains(QStringLiteral("102@1")),
                              qPrintable(KindsInDb().join(' ')), 10000);
    // Operation 1 is the deletion, as 2 was the rename; this time the peer answers with result 4.
    m_peer->Data().groupResults.insert(1, 4);
    QPointer<QTimer> confirm = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    // Gives "1" while the row exists and "0" once it is gone. Seeing "0" shows that the row was
    // taken away before the answer, so its return below is a real restoration.
    auto deleting = WhenPeerTakes(8, [&] { return QString::number(tree->GroupRow(5) != nullptr); });
    QVERIFY(OnRow(*tree, tree->GroupRow(5), [&] { tree->deleteGroup(); }));
    QTRY_COMPARE_WITH_TIMEOUT(*deleting, QStringLiteral("0"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(tree->GroupRow(5), 10000);
    QCOMPARE(GroupText(*tree, tree->GroupRow(5)), QStringLiteral("未命名( 0 )"));
    QVERIFY(m_world->GroupsInDb().contains(QStringLiteral("5:未命名")));
    // A refused operation must not stay in the list of those waiting for an answer.
    QCOMPARE(tree->PendingOperationCount(), 0);

    m_peer->Data().groupResults.clear();
    QPointer<QTimer> confirm2 = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(OnRow(*tree, tree->GroupRow(5), [&] { tree->deleteGroup(); }));
    // Waits for the database row, then checks the tree and the peer without further waiting.
    QTRY_VERIFY_WITH_TIMEOUT(!m_world->GroupsInDb().contains(QStringLiteral("5:未命名")), 10000);
    QVERIFY(!tree->GroupRow(5));
    QCOMPARE(m_peer->Data().groups.first().first, 1u);
    for (const auto &group : m_peer->Data().groups)
        QVERIFY(group.first != 5);

    // The tree goes while a rename waits for its answer.
    QPointer<QTimer> naming3 = WhenShown<CreateNewGroup>([](CreateNewGroup *dialog) {
        dialog->SetGroupName(QStringLiteral("走了"));
        dialog->done(1);
    });
    // The rename request has to reach the peer although the tree is destroyed right after the menu
    // choice. The pause at the end lets the answer arrive with no tree left to receive it.
    const int renames = RequestsOf(*m_peer, 7).size();
    QVERIFY(Choose(*tree, tree->GroupRow(1), QStringLiteral("修改组名")));
    tree.reset();
    QTRY_COMPARE_WITH_TIMEOUT(RequestsOf(*m_peer, 7).size(), renames + 1, 10000);
    QTest::qWait(200);
}

void TestLotteryMenusPeer::kinds_removeMoveAndFollow()
{
    // Has to precede ConnectedTree(), which takes its expected row count from this list. Two kinds
    // keep the counts below small.
    m_peer->Data().followedOf.insert(kOwnId, {101, 102});
    auto tree = ConnectedTree();
    QTRY_COMPARE_WITH_TIMEOUT(KindsInDb(), (QStringList{"101@1", "102@1"}), 10000);
    NoticeRecorder notices;

    // A kind whose history page was opened from its row stays; one opened from the chooser does not block.
    m_world->page.historyOpen = {1, 102};
    QPointer<QTimer> confirm = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(Choose(*tree, tree->LotteryRow(102), QStringLiteral("移除彩种")));
    QCOMPARE(notices.Texts(), QStringList{QStringLiteral("请先关闭此彩种的历史奖号后，再移除该彩种")});
    QVERIFY(tree->LotteryRow(102));
    // The same kind with 0 in first place no longer blocks, so the removals below go ahead.
    m_world->page.historyOpen = {0, 102};

    // A refused removal puts back the row, the count and the map; the database keeps its row.
    m_peer->Data().deleteResult = 3;
    QPointer<QTimer> confirm2 = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    // Row present, group count and map entry in one string. "0 1 0" means that the row is gone,
    // the count went from 2 to 1 and the map has lost kind 102, all before the answer.
    auto removing = WhenPeerTakes(16, [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(tree->LotteryRow(102) != nullptr)
            .arg(tree->GetGroupNameMap().value(1).Count)
            .arg(tree->GetLotteryMap().contains(102));
    });
    QVERIFY(Choose(*tree, tree->LotteryRow(102), QStringLiteral("移除彩种")));
    QTRY_COMPARE_WITH_TIMEOUT(*removing, QStringLiteral("0 1 0"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(tree->LotteryRow(102), 10000);
    QCOMPARE(tree->GetGroupNameMap().value(1).Count, 2);
    QCOMPARE(GroupText(*tree, tree->GroupRow(1)), QStringLiteral("开奖号码( 2 )"));
    QVERIFY(tree->GetLotteryMap().contains(102));
    QCOMPARE(KindsInDb(), (QStringList{"101@1", "102@1"}));

    // A refused move goes back under its group.
    m_peer->Data().groupResults.clear();
    // Creates group 5 as the target for the move; the peer accepts this, as no group result is
    // set.
    QVERIFY(RunHandlerExec<CreateNewGroup>([&tree]() { tree->createCroup(); },
                                           [](CreateNewGroup *dialog) { dialog->done(1); }));
    QTRY_VERIFY_WITH_TIMEOUT(tree->GroupRow(5), 10000);
    m_peer->Data().moveResult = 2;
    QAction move;
    move.setData(5);
    // Reads the text of the row above kind 101. "未命名( 1 )" shows it already under group 5 with
    // that count raised. A missing kind gives an empty text.
    auto moving = WhenPeerTakes(18, [&] {
        return GroupText(*tree, tree->LotteryRow(101) ? tree->LotteryRow(101)->parent() : nullptr);
    });
    QVERIFY(OnRow(*tree, tree->LotteryRow(101), [&] { tree->moveTicketLottery(&move); }));
    QTRY_COMPARE_WITH_TIMEOUT(*moving, QStringLiteral("未命名( 1 )"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(tree->LotteryRow(101)->parent(), tree->GroupRow(1), 10000);
    QCOMPARE(tree->GetLotteryMap().value(101).Record.GroupId, 1u);
    QCOMPARE(GroupText(*tree, tree->GroupRow(5)), QStringLiteral("未命名( 0 )"));
    QCOMPARE(KindsInDb(), (QStringList{"101@1", "102@1"}));
    QCOMPARE(tree->PendingOperationCount(), 0);

    // Followed kinds alone in the manager send nothing; a checked one is followed.
    QVERIFY(RunHandlerExec<LotteryManageDlg>([&tree]() { tree->mamageLottery(); },
                                             [](LotteryManageDlg *dialog) { dialog->on_btnOK_clicked(); }));
    // Nothing can be waited for when no request is expected, so the pause gives an unwanted one
    // time to arrive before the check.
    QTest::qWait(200);
    QVERIFY(RequestsOf(*m_peer, 9).isEmpty());
    QVERIFY(RunHandlerExec<LotteryManageDlg>([&tree]() { tree->mamageLottery(); },
                                             [](LotteryManageDlg *dialog) {
                                                 for (LotteryTypeWidget *tile : dialog->Tiles())
                                                     if (tile->LotteryId() == 104)
                                                         tile->SetSelected(true);
                                                 dialog->on_btnOK_clicked();
                                             }));
    QTRY_VERIFY_WITH_TIMEOUT(tree->LotteryRow(104), 10000);
    // Kinds 101 and 102 were followed already and appear once each: confirming the manager adds
    // 104 without repeating them.
    QCOMPARE(m_peer->Data().followedOf.value(kOwnId), (QList<quint32>{101, 102, 104}));

    // Accepted removals: the server's later list agrees, and the last one shows the recommendations.
    m_peer->Data().deleteResult = 0;
    // Kind 101 goes last and leaves the tree empty, which is what switches the page. Each round
    // waits for the database before the next removal starts.
    for (int id : {102, 104, 101}) {
        QPointer<QTimer> yes = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
        QVERIFY(Choose(*tree, tree->LotteryRow(id), QStringLiteral("移除彩种")));
        QTRY_VERIFY_WITH_TIMEOUT(!KindsInDb().join(',').contains(QString::number(id)), 10000);
    }
    QCOMPARE(m_world->page.shown.last(), false);
    QVERIFY(m_peer->Data().followedOf.value(kOwnId).isEmpty());
    // The peer's list for this user is now empty. Asking again must neither bring rows back nor
    // switch the page to the tree.
    AskForTheLists(*tree);
    QCOMPARE(tree->LotteryRowCount(), 0);
    QCOMPARE(m_world->page.shown.last(), false);
}

void TestLotteryMenusPeer::playExplanation_data()
{
    // The enum travels as an int, which the data table can store without a registered metatype;
    // playExplanation() casts it back.
    QTest::addColumn<int>("explain");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web page") << int(LotteryPeer::LotteryData::Explain::Web) << true;
    QTest::newRow("file") << int(LotteryPeer::LotteryData::Explain::File) << false;
    QTest::newRow("script") << int(LotteryPeer::LotteryData::Explain::Script) << false;
}

void TestLotteryMenusPeer::playExplanation()
{
    QFETCH(int, explain);
    QFETCH(bool, opened);
    // Declared before the tree, so the page server outlives it.
    HttpPeer pages;
    QVERIFY(pages.Start());
    m_peer->Data().explainBase = pages.BaseUrl();
    m_peer->Data().explain = LotteryPeer::LotteryData::Explain(explain);
    auto tree = ConnectedTree();
    QVERIFY(Choose(*tree, tree->LotteryRow(103), QStringLiteral("玩法介绍")));
    QTRY_COMPARE_WITH_TIMEOUT(RequestsOf(*m_peer, 19).size(), 1, 10000);
    if (opened) {
        QTRY_COMPARE_WITH_TIMEOUT(
            m_world->opened, QList<QUrl>{QUrl(QString::fromLatin1(pages.BaseUrl() + "/explain/103"))}, 10000);
    } else {
        // Waiting for the log line first gives the empty list below its meaning: the answer has
        // been handled and refused, not merely delayed.
        QTRY_VERIFY_WITH_TIMEOUT(
            CapturedLog::Text().contains(QStringLiteral("play explanation address refused")), 10000);
        QVERIFY(m_world->opened.isEmpty());
    }
}

QTEST_MAIN(TestLotteryMenusPeer)
#include "tst_lotterymenuspeer.moc"
