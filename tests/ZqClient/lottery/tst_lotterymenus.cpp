// The lottery tree's menus and operations against answers written field by
// field: what each menu offers, the reminder switch, group, removal and move
// operations with their answers (a refused one is put back), the kind
// manager and the play explanation.
#include "lotterymenudriver.h"
#include "lotterytreefixture.h"

#include "lottery/lotterytickettree.h"
#include "lottery/lotterywinprompt.h"

#include "LotteryWindows/lotterymanagedlg.h"
#include "LotteryWindows/lotterytypewidget.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "chat/createnewgroup.h"

#include "capturedlog.h"
#include "window/dialogwatch.h"
#include "window/noticerecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lotterytest;

namespace {

// The kinds Follow() announces to the tree. The tests follow 101 and sometimes 102, which leaves
// 103 free to be picked in the kind manager.
const QList<Kind> kKinds = {{101, QStringLiteral("晨光球")},
                            {102, QStringLiteral("云海乐")},
                            {103, QStringLiteral("星河码")},
                            {104, QStringLiteral("青竹码")}};

// Builds the 56-byte answer to a group operation: 12 leading bytes, three 32-bit fields and a
// 32-byte name. The tests use operation 0 for creating, 1 for deleting and 2 for renaming, sent as
// messages 4260, 4261 and 4262. Result 0 accepts, another value refuses.
QByteArray GroupOperBody(quint32 operation, quint32 groupId, quint32 result, const QString &name)
{
    return LeWriter().zeros(12).u32(operation).u32(groupId).u32(result).text(name, 32).data();
}

// Builds the answer to a removal (4264) or a move (4266). value is the kind; value2 is the target
// group of a move and stays 0 for a removal.
QByteArray ResultIdBody(quint32 result, quint32 value, quint32 value2 = 0)
{
    return LeWriter().zeros(12).u32(result).u32(value).u32(value2).data();
}

// The fields are packed without padding: the single byte at 24 puts the next 32-bit value at 25.
// The id must name a kind the tree knows from Follow() for the answer to match the row that asked.
QByteArray PlayExplainBody(quint32 id, const QString &address)
{
    return LeWriter()
        .zeros(12)
        .u32(0)
        .u32(id)            // 16 LotteryId
        .u32(1)             // 20 LotteryType
        .u8(0)              // 24 ExitVideo
        .u32(0)             // 25 HotValue
        .text("k", 32)      // 29 name
        .text("q", 32)      // 61 query key
        .text(address, 256) // 93 play explanation
        .data();
}

// Gives null for a missing row as well as for a row whose widget is of another class, so a test
// that is unsure of the row checks it first.
LotteryTicketLabel *Label(QTreeWidget &tree, QTreeWidgetItem *item)
{
    return item ? qobject_cast<LotteryTicketLabel *>(tree.itemWidget(item, 0)) : nullptr;
}

} // namespace

class TestLotteryMenus : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so versions, database and recorded
    // messages of one case don't reach the next.
    void init();
    void cleanup();

    void menus_offerTheirActions();
    void leftPress_opensNoMenu();
    void remind_checkMarkAndSwitch();
    void createGroup_emptyNameAndRowWithTheAnswer();
    void deleteGroup_refusedForDefaultAndNonEmpty();
    void groupAnswer_unknownOperationStillCounts();
    void groupAnswer_unknownOperationEndsAWaitingRename();
    void refusedRename_putsBackNameAndRow();
    void refusedGroupDeletion_putsBackTheRow();
    void removal_refusedIsPutBack_acceptedShowsRecommendations();
    void removal_blockedByHistoryPageOpenedFromTheRow_data();
    void removal_blockedByHistoryPageOpenedFromTheRow();
    void move_refusedGoesBack();
    void refusedKind_whoseGroupWentComesBackUnderAGroupThatIsThere_data();
    void refusedKind_whoseGroupWentComesBackUnderAGroupThatIsThere();
    void manager_followedOnlySendsNothing_checkedSends167();
    void manager_leavesAWinPromptClosable();
    void playExplanation_onlyWebAddresses_data();
    void playExplanation_onlyWebAddresses();
    void malformedAnswers_changeNothing_data();
    void malformedAnswers_changeNothing();
    void rowGoneDuringConfirmation_endsWithALogLine();

private:
    std::unique_ptr<LotteryTicketTree> MakeTree();
    void Feed(LotteryTicketTree &tree, quint32 msgId, const QByteArray &body);
    void Follow(LotteryTicketTree &tree, const QList<quint32> &ids);
    /** @brief Moves a kind to @p groupId through its row's menu. */
    bool MoveKind(LotteryTicketTree &tree, quint32 lotteryId, int groupId);

    std::unique_ptr<LotteryWorld> m_world;
};

void TestLotteryMenus::init()
{
    m_world = std::make_unique<LotteryWorld>();
    CapturedLog::Install();
    CapturedLog::Clear();
}

// Each test keeps its tree in a local variable, so the tree is gone before the world is reset.
// That order matters because the tree holds a pointer to the world's page and an opener that
// writes into the world.
void TestLotteryMenus::cleanup()
{
    CapturedLog::Uninstall();
    m_world.reset();
}

// Polling and the prompt's closing are put off by 3600 * 1000 ms, one hour, so neither timer fires
// in the middle of a test and adds messages or closes a window.
std::unique_ptr<LotteryTicketTree> TestLotteryMenus::MakeTree()
{
    LotteryTreeTiming timing;
    timing.pollMs = 3600 * 1000;
    timing.prompt.closeAfterMs = 3600 * 1000;
    auto tree = std::make_unique<LotteryTicketTree>(nullptr, nullptr, timing);
    tree->SetPageHost(&m_world->page);
    // Addresses are collected in a list instead of being opened, which lets a test compare them
    // and keeps a browser from starting.
    tree->SetUrlOpener([this](const QUrl &url) { m_world->opened << url; });
    tree->resize(280, 600);
    tree->show();
    return tree;
}

// Hands the message straight to the tree without a connection. Rows and maps can be checked as
// soon as this returns; database contents are waited for with the QTRY macros instead.
void TestLotteryMenus::Feed(LotteryTicketTree &tree, quint32 msgId, const QByteArray &body)
{
    tree.HandleMessage(Message(msgId, body));
}

// Brings the tree to its starting state in the order connection, groups, kinds, followed items.
// Group 1 is the one group and takes all the kinds in ids, each under a name such as k101.
void TestLotteryMenus::Follow(LotteryTicketTree &tree, const QList<quint32> &ids)
{
    Feed(tree, 4256, ConnectBody(0));
    Feed(tree, 4257, GroupBody(0, {{1, QStringLiteral("开奖号码")}}));
    Feed(tree, 4269, KindsBody(0, kKinds));
    QList<Item> items;
    for (quint32 id : ids)
        items << Item{id, QStringLiteral("k%1").arg(id), QStringLiteral("1,2"), QString(),
                      QStringLiteral("7")};
    Feed(tree, 4258, ItemsBody(0, items));
    // Drops what the setup itself caused, so that later counts and page switches stem from the
    // test's own steps. The page's calls and the opened addresses are not cleared here.
    m_world->sent.clear();
    m_world->page.shown.clear();
}

// The move slot works on the current row, which opening the menu sets, so it is called from inside
// the menu callback. A local action carries the target group in its data, as a menu entry would.
// The result is false if no menu opened.
bool TestLotteryMenus::MoveKind(LotteryTicketTree &tree, quint32 lotteryId, int groupId)
{
    QAction move;
    move.setData(groupId);
    return WithMenu(tree, tree.LotteryRow(lotteryId), [&tree, &move](MyMenu *menu) {
        menu->hide();
        tree.moveTicketLottery(&move);
    });
}

// Reads the texts while the menu is open and hides it at once so that the test can go on. The
// lists are compared whole, so a missing, extra or reordered entry fails.
void TestLotteryMenus::menus_offerTheirActions()
{
    auto tree = MakeTree();
    Follow(*tree, {101, 102});
    QStringList groupMenu;
    QVERIFY(WithMenu(*tree, tree->GroupRow(1), [&groupMenu](MyMenu *menu) {
        groupMenu = MenuTexts(menu);
        menu->hide();
    }));
    QCOMPARE(groupMenu, QStringList{QStringLiteral("修改组名")});
    QStringList kindMenu;
    QVERIFY(WithMenu(*tree, tree->LotteryRow(101), [&kindMenu](MyMenu *menu) {
        kindMenu = MenuTexts(menu);
        menu->hide();
    }));
    QCOMPARE(kindMenu,
             (QStringList{QStringLiteral("玩法介绍"), QStringLiteral("历史奖号"), QStringLiteral("走势图"),
                          QStringLiteral("开奖提醒 › 开启提醒"), QStringLiteral("移除彩种")}));
    // History and trend open the pages of the row's kind, opened from the row.
    QVERIFY(Choose(*tree, tree->LotteryRow(102), QStringLiteral("走势图")));
    QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("历史奖号")));
    // Comparing the complete list checks the order of the two calls too, and that nothing else was
    // opened.
    QCOMPARE(m_world->page.calls,
             (QStringList{QStringLiteral("trend 1 102 1"), QStringLiteral("history 1 101 1")}));
}

// WithMenu() reports whether a menu came up, so false is the wanted outcome. The callback still
// hides the menu, in case one opens, so that it doesn't stay on screen.
void TestLotteryMenus::leftPress_opensNoMenu()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    QVERIFY(!WithMenu(
        *tree, tree->LotteryRow(101), [](MyMenu *menu) { menu->hide(); }, Qt::LeftButton));
}

// The check mark is the entry's icon: an icon means the reminder is on. Choosing the entry flips
// sound and pop-up together, so the test goes from 1 to 0 and back to 1 and waits for the database
// each time.
void TestLotteryMenus::remind_checkMarkAndSwitch()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    // Following a kind sets both switches.
    QTRY_COMPARE_WITH_TIMEOUT(m_world->db->GetLotterySound(101), 1, 5000);
    bool checked = false;
    QVERIFY(WithMenu(*tree, tree->LotteryRow(101), [&checked](MyMenu *menu) {
        checked = !FindAction(menu, QStringLiteral("开启提醒"))->icon().isNull();
        menu->hide();
    }));
    QVERIFY(checked);
    QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("开启提醒")));
    QTRY_COMPARE_WITH_TIMEOUT(m_world->db->GetLotterySound(101), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_world->db->GetLotteryPop(101), 0, 5000);
    // checked is still true from the first look, so it only turns false if this callback really
    // runs and finds no icon.
    QVERIFY(WithMenu(*tree, tree->LotteryRow(101), [&checked](MyMenu *menu) {
        checked = !FindAction(menu, QStringLiteral("开启提醒"))->icon().isNull();
        menu->hide();
    }));
    QVERIFY(!checked);
    QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("开启提醒")));
    QTRY_COMPARE_WITH_TIMEOUT(m_world->db->GetLotterySound(101), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_world->db->GetLotteryPop(101), 1, 5000);
}

// Accepting the dialog without a name sends the placeholder name in message 164. The row isn't
// added on sending: group 5 appears only with the answer, which supplies its id.
void TestLotteryMenus::createGroup_emptyNameAndRowWithTheAnswer()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    QVERIFY(RunHandlerExec<CreateNewGroup>([&tree]() { tree->createCroup(); },
                                           [](CreateNewGroup *dialog) {
                                               QCOMPARE(dialog->Mode(), 3);
                                               dialog->done(1);
                                           }));
    const QList<Sent> sent = m_world->SentOf(164);
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().body.contains(QStringLiteral("未命名").toUtf8()));
    QVERIFY(!tree->GroupRow(5));
    // Read just before the answer, so the difference of one belongs to that single accepted
    // operation.
    const int groupVer = m_world->config->GetLotteryGroupVer();
    Feed(*tree, 4260, GroupOperBody(0, 5, 0, QStringLiteral("未命名")));
    QVERIFY(tree->GroupRow(5));
    QCOMPARE(Label(*tree, tree->GroupRow(5))->GetNameText(), QStringLiteral("未命名"));
    QCOMPARE(m_world->config->GetLotteryGroupVer(), groupVer + 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_world->GroupsInDb().contains(QStringLiteral("5:未命名")), 5000);
    // The current group stays.
    QCOMPARE(tree->GetCurGroupId(), 1);
}

void TestLotteryMenus::deleteGroup_refusedForDefaultAndNonEmpty()
{
    auto tree = MakeTree();
    Follow(*tree, {101, 102});
    // Set up before either deletion is tried, so both refusals land in the one recorder and can be
    // compared in order.
    NoticeRecorder notices;
    // The delete slot runs on the current row, which only a menu sets.
    QVERIFY(WithMenu(*tree, tree->GroupRow(1), [&tree](MyMenu *menu) {
        menu->hide();
        tree->deleteGroup();
    }));
    // Group 5 comes from an accepted answer alone, without a dialog. Kind 102 is then moved into
    // it, which makes it a group that is not the default and still not empty.
    Feed(*tree, 4260, GroupOperBody(0, 5, 0, QStringLiteral("五组")));
    QVERIFY(MoveKind(*tree, 102, 5));
    QCOMPARE(tree->LotteryRow(102)->parent(), tree->GroupRow(5));
    QVERIFY(WithMenu(*tree, tree->GroupRow(5), [&tree](MyMenu *menu) {
        menu->hide();
        tree->deleteGroup();
    }));
    QCOMPARE(notices.Texts(), (QStringList{QStringLiteral("默认分组不能删除！"),
                                           QStringLiteral("请移动或移除该组彩种再执行此操作！")}));
    // Both refusals are decided locally, so no deletion request may have left the tree.
    QVERIFY(m_world->SentOf(166).isEmpty());
    QVERIFY(tree->GroupRow(5));
}

// Operation 7 is none of the known ones. The tree logs it, yet because the result is 0 the group
// version still goes up by one.
void TestLotteryMenus::groupAnswer_unknownOperationStillCounts()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    const int groupVer = m_world->config->GetLotteryGroupVer();
    Feed(*tree, 4260, GroupOperBody(7, 1, 0, QString()));
    QCOMPARE(m_world->config->GetLotteryGroupVer(), groupVer + 1);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("该彩票模块组操作不存在OperId = [7]")));
}

void TestLotteryMenus::groupAnswer_unknownOperationEndsAWaitingRename()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    // Armed before the menu entry is chosen, because the naming dialog opens and closes within
    // Choose(); set up afterwards, nothing would answer it.
    QPointer<QTimer> naming = WhenShown<CreateNewGroup>([](CreateNewGroup *dialog) {
        dialog->SetGroupName(QStringLiteral("新名字"));
        dialog->done(1);
    });
    QVERIFY(Choose(*tree, tree->GroupRow(1), QStringLiteral("修改组名")));
    QCOMPARE(tree->PendingOperationCount(), 1);
    // The answer to the rename carries operation 7 in place of 2. It must still end the wait,
    // otherwise the first rename's old name would stay remembered and be restored by the next
    // refusal.
    Feed(*tree, 4262, GroupOperBody(7, 1, 0, QString()));
    QCOMPARE(tree->PendingOperationCount(), 0);
    // A later rename the server refuses goes back to the name before it, not to one before the first.
    QPointer<QTimer> again = WhenShown<CreateNewGroup>([](CreateNewGroup *dialog) {
        dialog->SetGroupName(QStringLiteral("第三名"));
        dialog->done(1);
    });
    QVERIFY(Choose(*tree, tree->GroupRow(1), QStringLiteral("修改组名")));
    NoticeRecorder notices;
    // The second rename is refused. The name to return to is the one from the first rename, not
    // the name Follow() gave the group.
    Feed(*tree, 4262, GroupOperBody(2, 1, 9, QString()));
    QCOMPARE(Label(*tree, tree->GroupRow(1))->GetNameText(), QStringLiteral("新名字"));
    QCOMPARE(tree->GetGroupNameMap().value(1).GroupName, QStringLiteral("新名字"));
}

// A rename takes effect before the server answers: label, map and database change at once and
// message 165 goes out. A refusal has to undo all three and leave no pending operation behind.
void TestLotteryMenus::refusedRename_putsBackNameAndRow()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    // Waits until the original name is stored, so that finding it again at the end shows it was
    // put back and not merely written late.
    QTRY_VERIFY_WITH_TIMEOUT(m_world->GroupsInDb().contains(QStringLiteral("1:开奖号码")), 5000);
    QPointer<QTimer> naming = WhenShown<CreateNewGroup>([](CreateNewGroup *dialog) {
        QCOMPARE(dialog->Mode(), 5);
        dialog->SetGroupName(QStringLiteral("新名字"));
        dialog->done(1);
    });
    QVERIFY(Choose(*tree, tree->GroupRow(1), QStringLiteral("修改组名")));
    QCOMPARE(Label(*tree, tree->GroupRow(1))->GetNameText(), QStringLiteral("新名字"));
    QCOMPARE(m_world->SentOf(165).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_world->GroupsInDb().contains(QStringLiteral("1:新名字")), 5000);
    NoticeRecorder notices;
    // Taken after the local rename, so the comparison at the end covers the refused answer alone,
    // which must not raise the version.
    const int groupVer = m_world->config->GetLotteryGroupVer();
    // The refusal carries an empty name, so the old one has to come from what the tree kept. Its
    // result 9 is also the code the notice shows.
    Feed(*tree, 4262, GroupOperBody(2, 1, 9, QString()));
    QCOMPARE(Label(*tree, tree->GroupRow(1))->GetNameText(), QStringLiteral("开奖号码"));
    QCOMPARE(tree->GetGroupNameMap().value(1).GroupName, QStringLiteral("开奖号码"));
    QTRY_VERIFY_WITH_TIMEOUT(m_world->GroupsInDb().contains(QStringLiteral("1:开奖号码")), 5000);
    QCOMPARE(notices.ErrorCodes(), QList<int>{9});
    QCOMPARE(m_world->config->GetLotteryGroupVer(), groupVer);
    QCOMPARE(tree->PendingOperationCount(), 0);
}

// A confirmed deletion takes the row away before the answer. Result 4 refuses it, and since the
// answer has no name, row, map entry and database record must be rebuilt from the tree's own copy.
// The second round is accepted and the group stays away.
void TestLotteryMenus::refusedGroupDeletion_putsBackTheRow()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    Feed(*tree, 4260, GroupOperBody(0, 5, 0, QStringLiteral("五组")));
    // Stands in for the user: as soon as the confirmation box is shown it is closed with 1, which
    // counts as agreement.
    QPointer<QTimer> confirm = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(WithMenu(*tree, tree->GroupRow(5), [&tree](MyMenu *menu) {
        menu->hide();
        tree->deleteGroup();
    }));
    QVERIFY(!tree->GroupRow(5));
    QCOMPARE(m_world->SentOf(166).size(), 1);
    NoticeRecorder notices;
    Feed(*tree, 4261, GroupOperBody(1, 5, 4, QString()));
    QVERIFY(tree->GroupRow(5));
    QCOMPARE(Label(*tree, tree->GroupRow(5))->GetNameText(), QStringLiteral("五组"));
    QVERIFY(tree->GetGroupNameMap().contains(5));
    QTRY_VERIFY_WITH_TIMEOUT(m_world->GroupsInDb().contains(QStringLiteral("5:五组")), 5000);
    // Accepted, the group leaves the database too.
    QPointer<QTimer> again = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(WithMenu(*tree, tree->GroupRow(5), [&tree](MyMenu *menu) {
        menu->hide();
        tree->deleteGroup();
    }));
    Feed(*tree, 4261, GroupOperBody(1, 5, 0, QString()));
    QVERIFY(!tree->GroupRow(5));
    QTRY_VERIFY_WITH_TIMEOUT(!m_world->GroupsInDb().contains(QStringLiteral("5:五组")), 5000);
}

// Removing the kind drops the row and the group's count at once, from 1 to 0. Result 3 brings both
// back; result 0 makes the removal final.
void TestLotteryMenus::removal_refusedIsPutBack_acceptedShowsRecommendations()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    QPointer<QTimer> confirm = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("移除彩种")));
    QVERIFY(!tree->LotteryRow(101));
    QCOMPARE(m_world->SentOf(168).size(), 1);
    QCOMPARE(Label(*tree, tree->GroupRow(1))->findChildren<QLabel *>().isEmpty(), false);
    QCOMPARE(tree->GetGroupNameMap().value(1).Count, 0);
    Feed(*tree, 4264, ResultIdBody(3, 101));
    QVERIFY(tree->LotteryRow(101));
    QVERIFY(tree->GetLotteryMap().contains(101));
    QCOMPARE(tree->GetGroupNameMap().value(1).Count, 1);
    // Follow() emptied this record, so a false in it could only come from this test. A refused
    // removal must not switch the page over to the recommendations.
    QVERIFY(!m_world->page.shown.contains(false));

    const int listVer = m_world->config->GetLotteryListVer();
    QPointer<QTimer> again = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("移除彩种")));
    Feed(*tree, 4264, ResultIdBody(0, 101));
    QVERIFY(!tree->LotteryRow(101));
    // With the accepted removal the last followed kind is gone, and the most recent switch is the
    // one to the recommendations.
    QCOMPARE(m_world->page.shown.last(), false);
    QCOMPARE(m_world->config->GetLotteryListVer(), listVer + 1);
}

// Only a history page opened from the row (type 1) holds up the removal. The same page opened from
// the chooser (type 0) doesn't.
void TestLotteryMenus::removal_blockedByHistoryPageOpenedFromTheRow_data()
{
    QTest::addColumn<int>("openType");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("opened from the row") << 1 << true;
    QTest::newRow("opened from the chooser") << 0 << false;
}

void TestLotteryMenus::removal_blockedByHistoryPageOpenedFromTheRow()
{
    QFETCH(int, openType);
    QFETCH(bool, blocked);
    auto tree = MakeTree();
    Follow(*tree, {101, 102});
    m_world->page.historyOpen = {openType, 102};
    NoticeRecorder notices;
    QPointer<QTimer> confirm = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(Choose(*tree, tree->LotteryRow(102), QStringLiteral("移除彩种")));
    // One flag is the expected value of three checks: when blocked, the row stays, no removal
    // request is sent and the notice appears; otherwise all three are the other way round.
    QCOMPARE(tree->LotteryRow(102) != nullptr, blocked);
    QCOMPARE(m_world->SentOf(168).isEmpty(), blocked);
    QCOMPARE(notices.Texts().contains(QStringLiteral("请先关闭此彩种的历史奖号后，再移除该彩种")), blocked);
}

// The row moves to group 5 at once and request 170 goes out. The refusal, result 2, names the
// target group, not the old one, so the tree must remember group 1 itself. Counts return to 2 and
// 0, and the stored record's group id goes back as well.
void TestLotteryMenus::move_refusedGoesBack()
{
    auto tree = MakeTree();
    Follow(*tree, {101, 102});
    Feed(*tree, 4260, GroupOperBody(0, 5, 0, QStringLiteral("五组")));
    QVERIFY(MoveKind(*tree, 102, 5));
    QCOMPARE(m_world->SentOf(170).size(), 1);
    QCOMPARE(tree->LotteryRow(102)->parent(), tree->GroupRow(5));
    Feed(*tree, 4266, ResultIdBody(2, 102, 5));
    QCOMPARE(tree->LotteryRow(102)->parent(), tree->GroupRow(1));
    QCOMPARE(tree->GetGroupNameMap().value(1).Count, 2);
    QCOMPARE(tree->GetGroupNameMap().value(5).Count, 0);
    QCOMPARE(tree->GetLotteryMap().value(102).Record.GroupId, 1u);
    QCOMPARE(tree->PendingOperationCount(), 0);
}

void TestLotteryMenus::refusedKind_whoseGroupWentComesBackUnderAGroupThatIsThere_data()
{
    QTest::addColumn<bool>("removal"); // else a move
    QTest::newRow("refused removal") << true;
    QTest::newRow("refused move") << false;
}

// Kind 101 is settled in group 5, then removed or moved to group 1 with the answer outstanding.
// Group 5 is deleted meanwhile, so the refusal can't restore the old place and the kind ends up in
// group 1.
void TestLotteryMenus::refusedKind_whoseGroupWentComesBackUnderAGroupThatIsThere()
{
    QFETCH(bool, removal);
    auto tree = MakeTree();
    Follow(*tree, {101});
    Feed(*tree, 4260, GroupOperBody(0, 5, 0, QStringLiteral("五组")));
    QVERIFY(MoveKind(*tree, 101, 5));
    // This first move has to be accepted, so that group 5, not group 1, is the place a later
    // refusal would go back to.
    Feed(*tree, 4266, ResultIdBody(0, 101, 5));
    QCOMPARE(tree->LotteryRow(101)->parent(), tree->GroupRow(5));
    if (removal) {
        QPointer<QTimer> confirm = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
        QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("移除彩种")));
        QVERIFY(!tree->LotteryRow(101));
    } else {
        QVERIFY(MoveKind(*tree, 101, 1));
        QCOMPARE(tree->LotteryRow(101)->parent(), tree->GroupRow(1));
    }
    // Group 5, empty now, is deleted before the refusal comes.
    QPointer<QTimer> confirmDeletion = WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); });
    QVERIFY(WithMenu(*tree, tree->GroupRow(5), [&tree](MyMenu *menu) {
        menu->hide();
        tree->deleteGroup();
    }));
    Feed(*tree, 4261, GroupOperBody(1, 5, 0, QString()));
    QVERIFY(!tree->GroupRow(5));
    QVERIFY(!tree->GetGroupNameMap().contains(5));
    // Both refusals name kind 101: result 3 for the removal, and result 2 for the move together
    // with its target, group 1.
    if (removal)
        Feed(*tree, 4264, ResultIdBody(3, 101));
    else
        Feed(*tree, 4266, ResultIdBody(2, 101, 1));
    QVERIFY(tree->LotteryRow(101));
    QCOMPARE(tree->LotteryRow(101)->parent(), tree->GroupRow(1));
    QVERIFY(tree->GetLotteryMap().contains(101));
    QCOMPARE(tree->GetLotteryMap().value(101).Record.GroupId, 1u);
    // In the move case the row is already in group 1 when the refusal comes, so a count of 1 also
    // shows that the kind isn't added a second time.
    QCOMPARE(tree->GetGroupNameMap().value(1).Count, 1);
    QCOMPARE(tree->PendingOperationCount(), 0);
}

// Pressing OK with nothing newly checked sends no request, although 101 is already followed.
// Checking 103 as well sends request 167.
void TestLotteryMenus::manager_followedOnlySendsNothing_checkedSends167()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    QVERIFY(RunHandlerExec<LotteryManageDlg>([&tree]() { tree->mamageLottery(); },
                                             [](LotteryManageDlg *dialog) {
                                                 QCOMPARE(dialog->Type(), 0);
                                                 dialog->on_btnOK_clicked();
                                             }));
    QVERIFY(m_world->SentOf(167).isEmpty());
    QVERIFY(RunHandlerExec<LotteryManageDlg>([&tree]() { tree->mamageLottery(); },
                                             [](LotteryManageDlg *dialog) {
                                                 for (LotteryTypeWidget *tile : dialog->Tiles())
                                                     if (tile->LotteryId() == 103)
                                                         tile->SetSelected(true);
                                                 dialog->on_btnOK_clicked();
                                             }));
    const QList<Sent> sent = m_world->SentOf(167);
    QCOMPARE(sent.size(), 1);
    // Behind the 12-byte account id: the count and one record (id, group, 0).
    QCOMPARE(sent.first().body.mid(12), LeWriter().u32(1).u32(103).u32(1).u32(0).data());
}

void TestLotteryMenus::manager_leavesAWinPromptClosable()
{
    auto tree = MakeTree();
    Follow(*tree, {101});
    // Carries the outcome out of the callback. A failing QVERIFY inside the lambda would return
    // from the lambda only, so the result is checked once the manager has closed.
    bool closed = false;
    QVERIFY(RunHandlerExec<LotteryManageDlg>(
        [&tree]() { tree->mamageLottery(); },
        [&closed](LotteryManageDlg *dialog) {
            // A draw comes while the manager is open.
            LotteryWinPromptTiming timing;
            // With automatic closing an hour away, a prompt that disappears within the 5 seconds
            // can only have been closed by the click.
            timing.closeAfterMs = 3600 * 1000;
            timing.slideMs = 20;
            LotteryWinPrompt prompt(101, QStringLiteral("晨光球开奖啦"), QString(), nullptr, timing);
            prompt.show();
            // Clicked as a user does, through the window, where a
            // modal window turns clicks away.
            if (QTest::qWaitForWindowExposed(&prompt)) {
                QPushButton *button = prompt.CloseButton();
                // The click goes to the window, so the button's centre is converted into the
                // prompt's coordinates first. Clicking the button widget directly would pass by
                // the modal check under test.
                QTest::mouseClick(prompt.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  button->mapTo(&prompt, button->rect().center()));
                closed = QTest::qWaitFor([&prompt] { return !prompt.isVisible(); }, 5000);
            }
            // Ends the manager's own event loop without accepting, which is why no request 167 may
            // be found afterwards.
            dialog->reject();
        }));
    QVERIFY2(closed, "the win prompt did not close while the kind manager was open");
    QVERIFY(m_world->SentOf(167).isEmpty());
}

void TestLotteryMenus::playExplanation_onlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << QStringLiteral("http://127.0.0.1:9/explain/101") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("script") << QStringLiteral("javascript:x") << false;
}

// Choosing the menu entry only sends request 171; the address arrives with answer 4267. A web
// address is opened exactly once, while a file or script address leaves the list empty and writes
// a log line.
void TestLotteryMenus::playExplanation_onlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    auto tree = MakeTree();
    Follow(*tree, {101});
    QVERIFY(Choose(*tree, tree->LotteryRow(101), QStringLiteral("玩法介绍")));
    QCOMPARE(m_world->SentOf(171).size(), 1);
    Feed(*tree, 4267, PlayExplainBody(101, address));
    QCOMPARE(m_world->opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    QCOMPARE(CapturedLog::Text().contains(QStringLiteral("play explanation address refused")), !opened);
}

// The answers of four operations that would otherwise change versions, rows or opened addresses.
void TestLotteryMenus::malformedAnswers_changeNothing_data()
{
    QTest::addColumn<int>("msgId");
    QTest::newRow("group") << 4262;
    QTest::newRow("removal") << 4264;
    QTest::newRow("move") << 4266;
    QTest::newRow("play explanation") << 4267;
}

void TestLotteryMenus::malformedAnswers_changeNothing()
{
    QFETCH(int, msgId);
    auto tree = MakeTree();
    Follow(*tree, {101});
    const int groupVer = m_world->config->GetLotteryGroupVer();
    const int listVer = m_world->config->GetLotteryListVer();
    // 14 bytes are the 12 leading ones plus two, too few for even the first 32-bit field. The zero
    // filling matters: a field read anyway could look like result 0, an accepted operation.
    Feed(*tree, quint32(msgId), QByteArray(14, '\0'));
    QCOMPARE(m_world->config->GetLotteryGroupVer(), groupVer);
    QCOMPARE(m_world->config->GetLotteryListVer(), listVer);
    QVERIFY(tree->LotteryRow(101));
    QVERIFY(m_world->opened.isEmpty());
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("shorter than")));
}

// The box runs its own event loop, so a message can delete the row whose removal is being
// confirmed. After the user agrees, the tree must look the kind up again, send no request 168 and
// only log that it is gone.
void TestLotteryMenus::rowGoneDuringConfirmation_endsWithALogLine()
{
    auto tree = MakeTree();
    Follow(*tree, {101, 102});
    // A list answer without 102 comes while the box is open.
    QPointer<QTimer> confirm = WhenShown<NoticeDialog>([this, &tree](NoticeDialog *dialog) {
        // Fed before the box is accepted, so that row 102 is already missing when the removal goes
        // on.
        Feed(*tree, 4258,
             ItemsBody(0, {Item{101, QStringLiteral("k101"), QStringLiteral("1"), QString(),
                                QStringLiteral("7")}}));
        dialog->done(1);
    });
    QVERIFY(Choose(*tree, tree->LotteryRow(102), QStringLiteral("移除彩种")));
    QVERIFY(m_world->SentOf(168).isEmpty());
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("went before its removal was confirmed")));
}

QTEST_MAIN(TestLotteryMenus)
#include "tst_lotterymenus.moc"
