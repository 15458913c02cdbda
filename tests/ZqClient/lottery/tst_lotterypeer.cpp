// The lottery tree over the real lottery link against the loopback lottery
// server, whose answers are built field by field from its own data.
#include "lotterytreefixture.h"

#include "lottery/lotteryticketleaveout.h"
#include "lottery/lotterytickettree.h"
#include "lottery/lotterywinprompt.h"

#include "core/cbuildmessage.h"
#include "core/linkfactory.h"

#include "WidgetKit/labelcontent.h"
#include "WidgetKit/lotteryticketlabel.h"

#include "lotterypeer.h"

#include <QtTest>

using namespace lotterytest;

namespace {

// Looks through labels at any depth below the widget and needs the whole text to match, not a part
// of it. A null widget counts as not showing the text.
bool ShowsText(QWidget *widget, const QString &text)
{
    if (!widget)
        return false;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->text() == text)
            return true;
    return false;
}

// The start index counts all recorded requests, echoes included, so callers take it from
// Requests().size() and not from an earlier result of this function.
QList<quint32> CommandsSince(const LotteryPeer &peer, int from)
{
    QList<quint32> out;
    const QList<LotteryPeer::Request> requests = peer.Requests();
    for (int i = from; i < requests.size(); ++i)
        if (requests.at(i).command != 80) // echoes come when they come
            out << requests.at(i).command;
    return out;
}

} // namespace

// Covers the receiving side over a real socket: what the tree shows and stores after login,
// reconnect and pushed draws, and what it keeps when answers are refused or cut short. Every test
// starts with a new world and peer.
class TestLotteryPeer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loginReconnectPushAndPanel();
    void malformedAnswersOfThePeer();

private:
    std::unique_ptr<LotteryTicketTree> ConnectedTree();

    LinkFactory m_factory;
    std::unique_ptr<LotteryWorld> m_world;
    std::unique_ptr<LotteryPeer> m_peer;
};

void TestLotteryPeer::init()
{
    m_world = std::make_unique<LotteryWorld>(&m_factory);
    m_peer = std::make_unique<LotteryPeer>();
    m_peer->UseLotteryData();
    QVERIFY(m_peer->Listen());
}

void TestLotteryPeer::cleanup()
{
    // Links go first, while the scheduler in m_world and the peer at the other end still exist.
    m_world->scheduler->DeleteLinkObjs();
    m_world.reset();
    m_peer.reset();
}

std::unique_ptr<LotteryTicketTree> TestLotteryPeer::ConnectedTree()
{
    LotteryTreeTiming timing;
    timing.pollMs = 10;
    // A slide of 1 ms keeps the prompt's animation from holding up the test. The fixed work area
    // further down makes its placement independent of the real screen.
    timing.prompt.slideMs = 1;
    auto tree = std::make_unique<LotteryTicketTree>(nullptr, nullptr, timing);
    tree->SetPageHost(&m_world->page);
    tree->SetWorkArea([] { return QRect(0, 0, 1280, 1000); });
    tree->resize(280, 700);
    m_world->scheduler->SetLoginUserId(QString::fromLatin1(kOwnId));
    m_world->scheduler->InitLotterySever(QStringLiteral("127.0.0.1"), m_peer->Port());
    // Returns right after asking for the connection. No answer has been handled yet, so each test
    // starts with its own waits.
    CBuildMessage::BuildLotteryConnect(QString::fromLatin1(kOwnId));
    return tree;
}

void TestLotteryPeer::loginReconnectPushAndPanel()
{
    auto tree = ConnectedTree();
    // After the connect the tree shows the server's kinds and draws and the versions are stored.
    QTRY_COMPARE_WITH_TIMEOUT(tree->LotteryRowCount(), 8, 8000);
    QTRY_COMPARE_WITH_TIMEOUT(tree->GetLotteryClassMap().size(), 15, 8000);
    QVERIFY(m_peer->Requests().first().keyMatches);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    auto *groupRow = qobject_cast<LotteryTicketLabel *>(tree->itemWidget(group, 0));
    QCOMPARE(groupRow->GetNameText(), QStringLiteral("开奖号码"));
    QCOMPARE(groupRow->GetRemarkText(), QStringLiteral("( 8 )"));
    // Fetches the label anew on each call, so the checks after a push look at the widget the row
    // has by then.
    auto row = [&](int id) {
        return qobject_cast<LotteryTicketLabel *>(tree->itemWidget(tree->LotteryRow(id), 0));
    };
    QVERIFY(ShowsText(row(101), QStringLiteral("[第2026145期]")));
    // With 22 balls the row has to grow, so the height is checked together with the count.
    QCOMPARE(row(113)->Balls().size(), 22);
    QCOMPARE(tree->LotteryRow(113)->sizeHint(0).height(), 68);
    QVERIFY(ShowsText(row(115), QStringLiteral("Q")));
    QCOMPARE(fixedfield::Utf8(tree->GetLotteryClassMap().value(113).LotteryName),
             QStringLiteral("满天星二十二"));
    QCOMPARE(tree->GetLotteryClassMap().value(106).ExitVideo, quint8(1));
    // 11, 22 and 33 are the peer's versions at this point. Being stored is what lets the reconnect
    // below skip the lists.
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryGroupVer")), QStringLiteral("11"));
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryListVer")), QStringLiteral("22"));
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryClassVer")), QStringLiteral("33"));
    QCOMPARE(m_world->page.shown.last(), true);

    // A reconnect with equal versions asks for the draws only.
    const int before = m_peer->Requests().size();
    CBuildMessage::BuildLotteryConnect(QString::fromLatin1(kOwnId));
    QTRY_VERIFY_WITH_TIMEOUT(CommandsSince(*m_peer, before).contains(12u), 8000);
    // Leaves time for a superfluous list request to arrive; without the pause the exact comparison
    // could pass too early.
    QTest::qWait(200);
    // Command 2 is the connect itself and 12 the request for draws. The index was taken before
    // connecting, so the first login's requests are not counted.
    QCOMPARE(CommandsSince(*m_peer, before), QList<quint32>({2, 12}));

    // A push sequence: the new issue rings, its numbers pop the prompt.
    QVERIFY(m_world->db->Flush());
    // A "-" in place of the numbers announces an issue that is not drawn yet: it plays the sound.
    // The next push carries the same issue with its numbers and brings up the prompt.
    m_peer->SendDraws({{101, "2026146", "-", ""}});
    QTRY_COMPARE_WITH_TIMEOUT(m_world->player.played, QStringList{"1.wav"}, 10000);
    m_peer->SendDraws({{101, "2026146", "04,09,13,21,27,30", "05"}});
    QTRY_VERIFY_WITH_TIMEOUT(tree->WinPrompt(101), 10000);
    QCOMPARE(tree->WinPrompt(101)->ContentLabel()->text(), QStringLiteral("晨光球开奖啦"));
    QVERIFY(ShowsText(row(101), QStringLiteral("[第2026146期]")));
    // Six numbers from the first field and one from the second make seven balls.
    QCOMPARE(row(101)->Balls().size(), 7);

    // A double-click shows the server's omitted numbers.
    tree->onDoubleClicked(tree->LotteryRow(103), 0);
    // The panel exists as soon as the row is double-clicked and waits for its data, so its
    // contents are checked after IsWaiting() has turned false.
    QVERIFY(tree->WindowPanel(103));
    QTRY_VERIFY_WITH_TIMEOUT(!tree->WindowPanel(103)->IsWaiting(), 10000);
    LotteryTicketLeaveOut *panel = tree->WindowPanel(103);
    QCOMPARE(panel->RowsHeight(), 4 * 50); // "51", "6", "7", "8" with ten numbers each
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("labelIssuse"))->text(),
             QStringLiteral("期号：第2026340期"));

    // Pictures of the lottery page's windows for a look (scripts run them under Xvfb).
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    // Skipped unless the variable names a directory. The hover panel is requested here because
    // nothing earlier in the test opens one.
    if (!shots.isEmpty()) {
        tree->RequestHoverLeaveOut(101);
        QTRY_VERIFY_WITH_TIMEOUT(tree->HoverPanel(), 8000);
        tree->move(700, 80);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        QTest::qWait(300);
        QVERIFY(tree->grab().save(shots + "/lottery-tree.png"));
        QVERIFY(panel->grab().save(shots + "/lottery-leaveout-panel.png"));
        QVERIFY(tree->HoverPanel()->grab().save(shots + "/lottery-hover-panel.png"));
        QVERIFY(tree->WinPrompt(101)->grab().save(shots + "/lottery-win-prompt.png"));
    }
}

void TestLotteryPeer::malformedAnswersOfThePeer()
{
    // Counts beyond the records: the records present are shown.
    m_peer->Data().extraCount = 4;
    // The inflated count is set before the connection, so it already affects the first lists.
    // Still 8 rows and 15 kinds must come out, as with correct counts.
    auto tree = ConnectedTree();
    QTRY_COMPARE_WITH_TIMEOUT(tree->LotteryRowCount(), 8, 8000);
    QTRY_COMPARE_WITH_TIMEOUT(tree->GetLotteryClassMap().size(), 15, 8000);

    // A refused list and short answers change nothing.
    m_peer->Data().extraCount = 0;
    m_peer->Data().listResult = 9;
    // Each version is one above the stored 11, 22 and 33. With equal versions the tree would ask
    // for the draws alone and the faulty answers would never be sent.
    m_peer->Data().groupVer = 12;
    m_peer->Data().listVer = 23;
    m_peer->Data().classVer = 34;
    const int before = m_peer->Requests().size();
    CBuildMessage::BuildLotteryConnect(QString::fromLatin1(kOwnId));
    QTRY_VERIFY_WITH_TIMEOUT(CommandsSince(*m_peer, before).contains(21u), 8000);
    QTest::qWait(300);
    QCOMPARE(tree->LotteryRowCount(), 8);
    QCOMPARE(tree->GetLotteryClassMap().size(), 15);
    // Still 22 and not 23: storing the version of a refused list would make the next login take
    // the old list for current.
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryListVer")), QStringLiteral("22"));

    m_peer->Data().listResult = 0;
    // The versions still differ from the stored ones, so the lists are requested again, this time
    // with bodies that are too short.
    m_peer->Data().shortBodies = true;
    const int again = m_peer->Requests().size();
    CBuildMessage::BuildLotteryConnect(QString::fromLatin1(kOwnId));
    QTRY_VERIFY_WITH_TIMEOUT(CommandsSince(*m_peer, again).contains(21u), 8000);
    QTest::qWait(300);
    QCOMPARE(tree->LotteryRowCount(), 8);
    QCOMPARE(tree->GetLotteryClassMap().size(), 15);
    // The class version stays at 33, so a later login asks for the classes once more.
    QCOMPARE(m_world->StoredKey(QStringLiteral("LotteryClassVer")), QStringLiteral("33"));

    // A second group: the first one counts, the kinds move under it.
    m_peer->Data().shortBodies = false;
    m_peer->Data().groups = {{5, "第二组"}, {6, "第三组"}};
    // Asks for the groups alone. The 8 kinds are not sent again, so finding them under group 5
    // shows that the existing rows were moved.
    CBuildMessage::BuildGetLotteryGroup(QString::fromLatin1(kOwnId));
    QTRY_COMPARE_WITH_TIMEOUT(tree->GetCurGroupId(), 5, 10000);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 8);
}

QTEST_MAIN(TestLotteryPeer)
#include "tst_lotterypeer.moc"
