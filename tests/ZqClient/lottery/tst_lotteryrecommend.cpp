// The recommendations page over a lottery tree fed field by field: rows in
// id order, refreshing, the add button's request, the hover request and the
// switch back to the tree once a kind is followed.
#include "lotterytreefixture.h"

#include "lottery/lotteryrecommenddialog.h"
#include "lottery/lotterytickettree.h"

#include "capturedlog.h"
#include "window/markupbait.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace lotterytest;

// Works without a server: bodies are handed straight to the tree, and requests are read back from
// the world's list of sent messages. Only the page's own timers need waiting for.
class TestLotteryRecommend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsInIdOrder_refreshGivesTheSameRows();
    void pollsOnlyWhileShown();
    void addButton_sends167AndShowsTheMark();
    void hover_requestsAfterTheTimerOnly();
    void leavingBeforeTheReply_showsNoPanel();
    void groupIdZero_logsAndAddsNothing();
    void followingAKind_showsTheTree();
    void nameShowsAsWritten();

private:
    std::unique_ptr<LotteryTicketTree> MakeTree(const QList<Kind> &kinds, quint32 groupId = 1);
    // Bypasses the link and the poll: the message goes through HandleMessage() during this call.
    void Feed(LotteryTicketTree &tree, quint32 msgId, const QByteArray &body)
    {
        tree.HandleMessage(Message(msgId, body));
    }
    // Returns the ids in the page's own order, unsorted, because that order is what the tests
    // check.
    QList<int> Rows(const LotteryRecommendDialog &page)
    {
        QList<int> ids;
        for (LotteryRecommendItem *item : page.Items())
            ids << item->LotteryId();
        return ids;
    }

    std::unique_ptr<LotteryWorld> m_world;
};

void TestLotteryRecommend::init()
{
    m_world = std::make_unique<LotteryWorld>();
    CapturedLog::Install();
    CapturedLog::Clear();
}

void TestLotteryRecommend::cleanup()
{
    CapturedLog::Uninstall();
    m_world.reset();
}

std::unique_ptr<LotteryTicketTree> TestLotteryRecommend::MakeTree(const QList<Kind> &kinds, quint32 groupId)
{
    LotteryTreeTiming timing;
    // One hour, so the tree's poll does not fire during a test and the fed messages are its input.
    timing.pollMs = 3600 * 1000;
    auto tree = std::make_unique<LotteryTicketTree>(nullptr, nullptr, timing);
    tree->SetPageHost(&m_world->page);
    // Plays a login in order: connect, groups, kinds, then an empty followed list. With nothing
    // followed, the kinds are there for the recommendations page to offer.
    Feed(*tree, 4256, ConnectBody(0));
    Feed(*tree, 4257, GroupBody(0, {{groupId, QStringLiteral("开奖号码")}}));
    Feed(*tree, 4269, KindsBody(0, kinds));
    Feed(*tree, 4258, ItemsBody(0, {}));
    // Drops what the login itself sent and showed, so a test sees just the effects of its own
    // steps.
    m_world->sent.clear();
    m_world->page.shown.clear();
    return tree;
}

void TestLotteryRecommend::rowsInIdOrder_refreshGivesTheSameRows()
{
    // The ids are fed as 5, 2, 9, so the expected 2, 5, 9 cannot result from keeping the order of
    // arrival.
    auto tree =
        MakeTree({{5, QStringLiteral("五号")}, {2, QStringLiteral("二号")}, {9, QStringLiteral("九号")}});
    LotteryRecommendDialog page(nullptr, tree.get());
    page.show();
    page.Refresh();
    QTRY_COMPARE_WITH_TIMEOUT(Rows(page), (QList<int>{2, 5, 9}), 5000);
    QCOMPARE(page.Items().at(1)->Name(), QStringLiteral("五号"));
    // Polling ends once rows exist; it serves to wait for kinds that have not arrived.
    QVERIFY(!page.PollTimer().isActive());
    // Two refreshes in a row must replace the rows and not append to them. The widget's own count
    // below would reveal leftovers that Items() does not list.
    page.Refresh();
    page.Refresh();
    QTRY_COMPARE_WITH_TIMEOUT(Rows(page), (QList<int>{2, 5, 9}), 5000);
    QCOMPARE(page.findChild<QListWidget *>(QStringLiteral("listWidgetLottery"))->count(), 3);
}

void TestLotteryRecommend::pollsOnlyWhileShown()
{
    auto tree = MakeTree({});
    LotteryRecommendDialog page(nullptr, tree.get());
    // A refresh of a hidden page must not start the timer. Showing the page does.
    page.Refresh();
    QVERIFY(!page.PollTimer().isActive());
    page.show();
    QVERIFY(page.PollTimer().isActive()); // no kinds yet: it keeps polling
    page.hide();
    QVERIFY(!page.PollTimer().isActive());
}

void TestLotteryRecommend::addButton_sends167AndShowsTheMark()
{
    auto tree = MakeTree({{101, QStringLiteral("晨光球")}, {102, QStringLiteral("云海乐")}});
    LotteryRecommendDialog page(nullptr, tree.get());
    page.show();
    QTRY_COMPARE_WITH_TIMEOUT(page.Items().size(), 2, 5000);
    // Rows are in id order, so index 1 is kind 102, the id expected in the request below.
    LotteryRecommendItem *row = page.Items().at(1);
    auto *add = row->findChild<QPushButton *>(QStringLiteral("pushButtonAdd"));
    auto *added = row->findChild<QPushButton *>(QStringLiteral("pushButtonAddFinish"));
    // isVisible() is true only while the parents are shown too, so the page must have been shown
    // before this check.
    QVERIFY(add->isVisible() && !added->isVisible());
    add->click();
    QVERIFY(!add->isVisible());
    QVERIFY(added->isVisible());
    const QList<Sent> sent = m_world->SentOf(167);
    QCOMPARE(sent.size(), 1);
    // Compares the complete body, so field order and widths count: the user id in a field of 12,
    // then four 32-bit numbers, the second of which is the kind.
    QCOMPARE(sent.first().body,
             LeWriter().text(QString::fromLatin1(kOwnId), 12).u32(1).u32(102).u32(1).u32(0).data());
}

void TestLotteryRecommend::hover_requestsAfterTheTimerOnly()
{
    auto tree = MakeTree({{101, QStringLiteral("晨光球")}});
    LotteryRecommendDialog page(nullptr, tree.get());
    page.show();
    QTRY_COMPARE_WITH_TIMEOUT(page.Items().size(), 1, 5000);
    LotteryRecommendItem *row = page.Items().first();
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns, so the timer can be checked on the next line without
    // a real mouse.
    QApplication::sendEvent(row, &enter);
    QVERIFY(row->HoverTimer().isActive());
    QCOMPARE(row->HoverTimer().interval(), 1000);
    QApplication::sendEvent(row, &leave); // before the second is up
    QVERIFY(!row->HoverTimer().isActive());
    QVERIFY(m_world->SentOf(182).isEmpty());
    QApplication::sendEvent(row, &enter);
    QTRY_COMPARE_WITH_TIMEOUT(m_world->SentOf(182).size(), 1, 5000);
    QVERIFY(!row->HoverTimer().isActive()); // stopped before the request: once
    // The tree remembers which kind the hover request was for; the reply is matched against this
    // id.
    QCOMPARE(tree->PendingHoverId(), 101);
}

void TestLotteryRecommend::leavingBeforeTheReply_showsNoPanel()
{
    auto tree = MakeTree({{101, QStringLiteral("晨光球")}});
    LotteryRecommendDialog page(nullptr, tree.get());
    page.show();
    QTRY_COMPARE_WITH_TIMEOUT(page.Items().size(), 1, 5000);
    LotteryRecommendItem *row = page.Items().first();
    // Called directly to skip the hover delay: the request is under way and the pointer leaves
    // before the reply.
    row->ShowLotteryLeaveOut();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    // Leaving resets the remembered id to 0, so the reply for kind 101 fed below finds nobody
    // waiting and opens no panel.
    QCOMPARE(tree->PendingHoverId(), 0);
    Feed(*tree, 4278, OmitBody(0, 101, QStringLiteral("7"), QStringLiteral("1,2"), QString(), {{8, 1, 3}}));
    QVERIFY(!tree->HoverPanel());
}

void TestLotteryRecommend::groupIdZero_logsAndAddsNothing()
{
    auto tree = MakeTree({{101, QStringLiteral("晨光球")}}, 0);
    // The case needs a tree whose current group is 0. If the tree does not take that id, there is
    // nothing to test.
    if (tree->GetCurGroupId() != 0)
        QSKIP("the tree keeps no group 0");
    LotteryRecommendDialog page(nullptr, tree.get());
    page.show();
    // The log line shows that the page has tried to fill itself, so the empty list below is a
    // decision and not a matter of timing.
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("彩种默认的分组Id为0!")), 5000);
    QVERIFY(page.Items().isEmpty());
}

void TestLotteryRecommend::followingAKind_showsTheTree()
{
    auto tree = MakeTree({{101, QStringLiteral("晨光球")}});
    Feed(*tree, 4263,
         ItemsBody(0, {Item{101, QStringLiteral("晨光球"), QStringLiteral("-"), QString(), QString()}}));
    // MakeTree() cleared this list, so an entry can only come from the message just fed. The check
    // also keeps last() from being called on an empty list.
    QVERIFY(!m_world->page.shown.isEmpty());
    QCOMPARE(m_world->page.shown.last(), true);
}

// A kind's name comes from the lottery server: markup in it naming a local
// picture shows as written and opens nothing.
void TestLotteryRecommend::nameShowsAsWritten()
{
    MarkupBait bait;
    QVERIFY(bait.IsReady());
    auto tree = MakeTree({{5, bait.Text()}});
    LotteryRecommendDialog page(nullptr, tree.get());
    page.show();
    page.Refresh();
    QTRY_COMPARE_WITH_TIMEOUT(Rows(page), (QList<int>{5}), 5000);
    // Both the page and the row are looked at before asking whether the picture was opened.
    MarkupBait::Look(&page);
    MarkupBait::Look(page.Items().at(0));
    QVERIFY(!bait.Opened());
    // QLabel::text() returns the string as it was set, whatever the text format. This shows the
    // name was not altered, while the check above shows the markup was not followed.
    QCOMPARE(page.Items().at(0)->findChild<QLabel *>(QStringLiteral("labelLotteryName"))->text(),
             bait.Text());
}

QTEST_MAIN(TestLotteryRecommend)
#include "tst_lotteryrecommend.moc"
