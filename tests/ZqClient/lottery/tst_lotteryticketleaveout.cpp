// The omitted-numbers panel: rows, titles and cells from answers written
// field by field, the draw's balls and cards, cascading and both modes.
#include "lotterytreefixture.h"

#include "lottery/lotteryticketleaveout.h"

#include "capturedlog.h"
#include "window/markupbait.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace lotterytest;

namespace {

// Sends the values through the real body writer and reader, so the panel gets a reply just as the
// tree would hand it over, with its count and fixed-width texts. Q_UNUSED keeps builds quiet in
// which Q_ASSERT expands to nothing.
LotteryReplies::OmitNumsReply Reply(quint32 id, const QString &red, const QString &blue,
                                    const QList<Omit> &entries)
{
    LotteryReplies::OmitNumsReply reply;
    const bool ok =
        LotteryReplies::ReadOmitNums(OmitBody(0, id, QStringLiteral("2026340"), red, blue, entries), reply);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
    return reply;
}

// Matches by prefix because a row's name varies: the last one gets "Last" and hover mode adds
// "Move". The search starts at the parent of the rows area and goes down recursively, and
// findChildren gives no promise about the order on screen, hence the sort.
QList<QWidget *> Rows(const LotteryTicketLeaveOut &panel)
{
    QList<QWidget *> rows;
    for (QWidget *w : panel.RowsArea()->parentWidget()->findChildren<QWidget *>())
        if (w->objectName().startsWith(QLatin1String("rowWidget")))
            rows << w;
    // In the order they stand in.
    std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return rows;
}

QString RowTitle(QWidget *row)
{
    QLabel *title = row->findChild<QLabel *>(QStringLiteral("labRowTitle"));
    return title ? title->text() : QStringLiteral("<none>");
}

// Counts number labels, one per cell. The prefix covers labNumComm and labNumSpec with or without
// "Cur", while the value labels begin with labValue and so do not count twice.
int Cells(QWidget *row)
{
    int n = 0;
    for (QLabel *label : row->findChildren<QLabel *>())
        n += label->objectName().startsWith(QLatin1String("labNum")) ? 1 : 0;
    return n;
}

/** @brief The lines of balls (object names) of the draw, as laid out. */
QList<QStringList> BallLines(QWidget *numbers)
{
    // The draw is a column of line layouts. Items of the column that are no layouts, and items of
    // a line that are no widgets, such as spacers, are passed over. No layout at all gives an
    // empty list.
    QList<QStringList> lines;
    QLayout *column = numbers->layout();
    for (int i = 0; column && i < column->count(); ++i) {
        QLayout *line = column->itemAt(i)->layout();
        if (!line)
            continue;
        QStringList names;
        for (int j = 0; j < line->count(); ++j)
            if (QWidget *w = line->itemAt(j)->widget())
                names << w->objectName();
        lines << names;
    }
    return lines;
}

} // namespace

// Each test gets a fresh world from init and builds its own panel on the world's page. The panels
// are locals and are gone before cleanup resets the world, so none is left with a pointer to a
// destroyed page.
class TestLotteryTicketLeaveOut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longGroupSplitsIntoRowsOfFifteen();
    void groupsOrderedAsTexts();
    void zeroValueOfBlueZoneIsCurrentSpecialCell();
    void untitledTypeDroppedWithLog();
    void allTitles();
    void secondReplyChangesNothing();
    void ballsInLinesOfEleven_data();
    void ballsInLinesOfEleven();
    void pokerCards();
    void pokerRankText_data();
    void pokerRankText();
    void cascade_data();
    void cascade();
    void fewNumberKindsStartLower();
    void hoverModeHidesBarsAndRenames();
    void buttonsCloseAndOpenPages();
    void pictureOfTheProgramFolder();
    void serverTextsShowAsWritten();

private:
    std::unique_ptr<LotteryTicketLeaveOut> Panel(int mode, int id);
    std::unique_ptr<LotteryWorld> m_world;
};

void TestLotteryTicketLeaveOut::init()
{
    m_world = std::make_unique<LotteryWorld>();
    CapturedLog::Install();
    CapturedLog::Clear();
}

void TestLotteryTicketLeaveOut::cleanup()
{
    CapturedLog::Uninstall();
    m_world.reset();
}

// The work area is passed in as a fixed 1200 x 800, which keeps the positions independent of the
// screen the tests run on. Mode 0 is the window panel and mode 1 the hover panel. There is no
// parent, so the returned pointer is the sole owner.
std::unique_ptr<LotteryTicketLeaveOut> TestLotteryTicketLeaveOut::Panel(int mode, int id)
{
    return std::make_unique<LotteryTicketLeaveOut>(mode, id, QStringLiteral("星河码"), &m_world->page,
                                                   nullptr, [] { return QRect(0, 0, 1200, 800); });
}

// 23 entries of one type make a row of 15 and a row of 8. The numbers repeat (0 to 9 twice, then 0
// to 2), so equal numbers must keep separate cells. The title stands on the first row alone, the
// last row has its own object name, and at 50 pixels a row the height is 100.
void TestLotteryTicketLeaveOut::longGroupSplitsIntoRowsOfFifteen()
{
    auto panel = Panel(0, 103);
    QVERIFY(panel->IsWaiting());
    QList<Omit> entries;
    for (int i = 0; i < 23; ++i)
        entries << Omit{8, quint8(i % 10), quint32(i + 1)};
    const auto reply = Reply(103, QStringLiteral("4,7,1"), QString(), entries);
    QVERIFY(panel->showLeaveOut(&reply));
    QVERIFY(!panel->IsWaiting());
    const QList<QWidget *> rows = Rows(*panel);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(RowTitle(rows.at(0)), QStringLiteral("个   位"));
    QCOMPARE(Cells(rows.at(0)), 15);
    QCOMPARE(RowTitle(rows.at(1)), QString());
    QCOMPARE(Cells(rows.at(1)), 8);
    QCOMPARE(rows.at(0)->objectName(), QStringLiteral("rowWidget"));
    QCOMPARE(rows.at(1)->objectName(), QStringLiteral("rowWidgetLast"));
    QCOMPARE(panel->RowsHeight(), 100);
    QCOMPARE(panel->minimumHeight(), 350);
    QCOMPARE(panel->windowTitle(), QStringLiteral("星河码"));
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("labelIssuse"))->text() ==
            QStringLiteral("期号：第2026340期"));
}

// The types are sent as 8, 51, 11, 2. By number the rows would come as 2, 8, 11, 51; the order
// checked here is that of a map with text keys, and a change to integer keys would reorder the
// panel.
void TestLotteryTicketLeaveOut::groupsOrderedAsTexts()
{
    auto panel = Panel(0, 103);
    const auto reply =
        Reply(103, QStringLiteral("4"), QString(), {{8, 1, 3}, {51, 2, 4}, {11, 3, 5}, {2, 4, 6}});
    panel->showLeaveOut(&reply);
    QStringList titles;
    for (QWidget *row : Rows(*panel))
        titles << RowTitle(row);
    // "11" < "2" < "51" < "8" as texts.
    QCOMPARE(titles, QStringList({QStringLiteral("第一位"), QStringLiteral("百万位"),
                                  QStringLiteral("奖号分布"), QStringLiteral("个   位")}));
}

// Two things choose the cell's name: type 33 belongs to the blue zones and gives Spec while 21
// gives Comm, and a value of 0 adds Cur. So {33, 5, 0} becomes labNumSpecCur with 5, {33, 6, 2}
// labNumSpec with 6, and {21, 7, 0} labNumCommCur with 7.
void TestLotteryTicketLeaveOut::zeroValueOfBlueZoneIsCurrentSpecialCell()
{
    auto panel = Panel(0, 101);
    const auto reply =
        Reply(101, QStringLiteral("03"), QStringLiteral("07"), {{33, 5, 0}, {33, 6, 2}, {21, 7, 0}});
    panel->showLeaveOut(&reply);
    QLabel *num = panel->findChild<QLabel *>(QStringLiteral("labNumSpecCur"));
    QLabel *value = panel->findChild<QLabel *>(QStringLiteral("labValueSpecCur"));
    QVERIFY(num && value);
    QCOMPARE(num->text(), QStringLiteral("5"));
    QCOMPARE(value->text(), QStringLiteral("0"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("labNumSpec"))->text(), QStringLiteral("6"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("labValueSpec"))->text(), QStringLiteral("2"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("labNumCommCur"))->text(), QStringLiteral("7"));
}

// An entry whose type has no title is left out and logged with the kind's id, and the others still
// get their rows. Of the types 9, 21 and 61 one row remains.
void TestLotteryTicketLeaveOut::untitledTypeDroppedWithLog()
{
    auto panel = Panel(0, 101);
    const auto reply = Reply(101, QStringLiteral("03"), QString(), {{9, 1, 3}, {21, 2, 4}, {61, 3, 5}});
    panel->showLeaveOut(&reply);
    QCOMPARE(Rows(*panel).size(), 1);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("彩种的Id = 101，遗漏值类型为9")));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("彩种的Id = 101，遗漏值类型为61")));
}

// 58 titles fit the types 1 to 60 without 9 and 10. The absent keys matter as much as the present
// ones, because a missing title is what makes the panel drop a type. The samples lie across the
// range, so a title slipped in or out shifts at least one of them.
void TestLotteryTicketLeaveOut::allTitles()
{
    const QMap<int, QString> titles = LotteryTicketLeaveOut::OmitTypeTitles();
    QCOMPARE(titles.size(), 58);
    for (int none : {0, 9, 10, 61})
        QVERIFY(!titles.contains(none));
    QCOMPARE(titles.value(4), QStringLiteral("万   位"));
    QCOMPARE(titles.value(20), QStringLiteral("第十位"));
    QCOMPARE(titles.value(29), QStringLiteral("红球九区"));
    QCOMPARE(titles.value(31), QStringLiteral("蓝球一区"));
    QCOMPARE(titles.value(45), QStringLiteral("五   区"));
    QCOMPARE(titles.value(52), QStringLiteral("飞盘分布"));
    QCOMPARE(titles.value(56), QStringLiteral("方   块"));
    QCOMPARE(titles.value(60), QStringLiteral("后   区"));
}

// The first reply is final for a panel. A later one is answered with true as well but adds no rows
// and no balls: one row and the two balls of "4,7" stay. Fresh numbers therefore need a new panel.
void TestLotteryTicketLeaveOut::secondReplyChangesNothing()
{
    auto panel = Panel(0, 103);
    const auto first = Reply(103, QStringLiteral("4,7"), QString(), {{8, 1, 3}});
    const auto second = Reply(103, QStringLiteral("9,9,9"), QString(), {{8, 1, 3}, {7, 2, 2}, {6, 3, 1}});
    QVERIFY(panel->showLeaveOut(&first));
    QVERIFY(panel->showLeaveOut(&second));
    QCOMPARE(Rows(*panel).size(), 1);
    QCOMPARE(BallLines(panel->NumbersWidget()).value(0).size(), 2);
}

// A line takes eleven normal balls, and the special ones join the last line without counting
// towards the eleven: 12 + 2 gives 11 and then 1 with 2 special, and exactly 11 with 1 special
// still is one line. If the normal text is "-", nothing is drawn, not even a valid special number.
void TestLotteryTicketLeaveOut::ballsInLinesOfEleven_data()
{
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<QList<int>>("normalPerLine");
    QTest::addColumn<QList<int>>("specialPerLine");
    QTest::newRow("12 + 2") << QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12")
                            << QStringLiteral("01,02") << QList<int>{11, 1} << QList<int>{0, 2};
    QTest::newRow("1 + 2") << QStringLiteral("05") << QStringLiteral("01,02") << QList<int>{1}
                           << QList<int>{2};
    QTest::newRow("11 exactly") << QStringLiteral("1,2,3,4,5,6,7,8,9,10,11") << QStringLiteral("3")
                                << QList<int>{11} << QList<int>{1};
    QTest::newRow("not numbers") << QStringLiteral("-") << QStringLiteral("01") << QList<int>{}
                                 << QList<int>{};
    QTest::newRow("special not numbers")
        << QStringLiteral("01,02") << QStringLiteral("-") << QList<int>{2} << QList<int>{0};
}

void TestLotteryTicketLeaveOut::ballsInLinesOfEleven()
{
    QFETCH(QString, red);
    QFETCH(QString, blue);
    QFETCH(QList<int>, normalPerLine);
    QFETCH(QList<int>, specialPerLine);
    auto panel = Panel(0, 101);
    const auto reply = Reply(101, red, blue, {{21, 1, 1}});
    panel->showLeaveOut(&reply);
    // One value per line in both lists, zeros included, so a special ball that lands on the wrong
    // line shows as a difference and not just a wrong total.
    QList<int> normal, special;
    for (const QStringList &line : BallLines(panel->NumbersWidget())) {
        normal << int(line.count(QStringLiteral("labNum")));
        special << int(line.count(QStringLiteral("labNumSpecial")));
    }
    QCOMPARE(normal, normalPerLine);
    QCOMPARE(special, specialPerLine);
}

// In the numbers of this kind the last two digits are the rank and what stands before is the suit:
// 413 is suit 4 with rank 13 (K), 613 is suit 6 with K, 910 is suit 9 with 10. The suit chooses
// picture and colour; the unknown suit 4 is logged and drawn in black.
void TestLotteryTicketLeaveOut::pokerCards()
{
    auto panel = Panel(0, 115);
    const auto reply =
        Reply(115, QStringLiteral("413,613,910"), QStringLiteral("01"), {{53, 1, 0}, {55, 13, 4}});
    panel->showLeaveOut(&reply);
    QList<QLabel *> ranks = panel->NumbersWidget()->findChildren<QLabel *>(QStringLiteral("pLabNum"));
    QCOMPARE(ranks.size(), 3);
    QCOMPARE(ranks.at(0)->text(), QStringLiteral("K"));
    QVERIFY(ranks.at(0)->styleSheet().contains(QStringLiteral("#000000")));
    QCOMPARE(ranks.at(1)->text(), QStringLiteral("K"));
    QVERIFY(ranks.at(1)->styleSheet().contains(QStringLiteral("#ff0000")));
    QCOMPARE(ranks.at(2)->text(), QStringLiteral("10"));
    QVERIFY(ranks.at(2)->styleSheet().contains(QStringLiteral("#ff0000")));
    // Three cards were drawn but the one of suit 4 sets no border image, so filtering by style
    // leaves the pictures of suits 6 and 9, in that order.
    QList<QLabel *> suits;
    for (QLabel *label : panel->NumbersWidget()->findChildren<QLabel *>(QStringLiteral("pLabType")))
        if (label->styleSheet().contains(QLatin1String("border-image")))
            suits << label;
    QCOMPARE(suits.size(), 2); // suit 4 has no picture
    QVERIFY(suits.at(0)->styleSheet().contains(QStringLiteral("redside.png")));
    QVERIFY(suits.at(1)->styleSheet().contains(QStringLiteral("hearts.png")));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("快乐扑克类型4错误")));
    // The special numbers of the poker kind are not drawn; the cells show card ranks.
    QVERIFY(panel->NumbersWidget()->findChildren<QLabel *>(QStringLiteral("labNumSpecial")).isEmpty());
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("labNumCommCur"))->text(), QStringLiteral("A"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("labNumComm"))->text(), QStringLiteral("K"));
}

// Ranks run from 1 to 13. Anything else, including an empty text and letters, gives "0"; a leading
// zero is lost because the text goes through a number, so "02" becomes "2".
void TestLotteryTicketLeaveOut::pokerRankText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QStringLiteral("0");
    QTest::newRow("14") << QStringLiteral("14") << QStringLiteral("0");
    QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("letters") << QStringLiteral("x") << QStringLiteral("0");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("A");
    QTest::newRow("02") << QStringLiteral("02") << QStringLiteral("2");
    QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("10");
    QTest::newRow("11") << QStringLiteral("11") << QStringLiteral("J");
    QTest::newRow("12") << QStringLiteral("12") << QStringLiteral("Q");
    QTest::newRow("13") << QStringLiteral("13") << QStringLiteral("K");
}

void TestLotteryTicketLeaveOut::pokerRankText()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QCOMPARE(LotteryTicketLeaveOut::GetPokerNumText(number), text);
}

// Each open panel shifts the next by 10 pixels both ways. The first five start from x = 400, so
// four open ones give 400 + 40 and 200 + 40. From the sixth on x starts at 240, hence 240 + 50 and
// 200 + 50. With ten open the count begins anew.
void TestLotteryTicketLeaveOut::cascade_data()
{
    QTest::addColumn<int>("open");
    QTest::addColumn<QPoint>("position");
    // Work area 1200 x 800: W / 3 = 400, W / 5 = 240, H / 4 = 200.
    QTest::newRow("first") << 0 << QPoint(400, 200);
    QTest::newRow("fifth") << 4 << QPoint(440, 240);
    QTest::newRow("sixth") << 5 << QPoint(290, 250);
    QTest::newRow("eleventh") << 10 << QPoint(400, 200);
}

void TestLotteryTicketLeaveOut::cascade()
{
    QFETCH(int, open);
    QFETCH(QPoint, position);
    auto panel = Panel(0, 101);
    // Placing the panel must move it without resizing it, so the size is taken before.
    const QSize size = panel->size();
    panel->SetCascadePos(open);
    QCOMPARE(panel->pos(), position);
    QCOMPARE(panel->size(), size);
}

// The kinds 110 and 111 start at 256 instead of the 400 of kind 101, and this holds in the window
// mode as well as in hover mode.
void TestLotteryTicketLeaveOut::fewNumberKindsStartLower()
{
    QCOMPARE(Panel(0, 110)->minimumHeight(), 256);
    QCOMPARE(Panel(1, 111)->minimumHeight(), 256);
    QCOMPARE(Panel(0, 101)->minimumHeight(), 400);
}

// Hover mode hides the title and button bars and gives the widgets other object names, so that
// style rules by name can tell the two modes apart. The names of the rows change too, which is why
// rows are looked up by prefix in these tests. isHidden works here although the panel was never
// shown.
void TestLotteryTicketLeaveOut::hoverModeHidesBarsAndRenames()
{
    auto panel = Panel(1, 101);
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("widget"))->isHidden());
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("widget_5"))->isHidden());
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("widgetMove_2")));
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("widgetMove_4")));
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("labelMoveIssuse")));
    QVERIFY(panel->windowFlags().testFlag(Qt::Tool));
    const auto reply = Reply(101, QStringLiteral("03"), QString(), {{21, 1, 1}, {22, 2, 2}});
    panel->showLeaveOut(&reply);
    const QList<QWidget *> rows = Rows(*panel);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->objectName(), QStringLiteral("rowWidgetMove"));
    QCOMPARE(rows.at(1)->objectName(), QStringLiteral("rowWidgetLastMove"));
}

// The two page buttons go to the page host with the kind's id and leave the panel open: the spy
// has counted one signal at the end, and that one comes from the close button. The signal carries
// the id, so a receiver can find the panel by it.
void TestLotteryTicketLeaveOut::buttonsCloseAndOpenPages()
{
    auto panel = Panel(0, 103);
    panel->show();
    QSignalSpy closed(panel.get(), &LotteryTicketLeaveOut::CloseLeaveOut);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("pushButtonTrendPic")), Qt::LeftButton);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("pushButtonHistoryNum")),
                      Qt::LeftButton);
    QCOMPARE(m_world->page.calls,
             QStringList({QStringLiteral("trend 1 103 1"), QStringLiteral("history 1 103 1")}));
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("pushButtonClose")), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toInt(), 103);
    QVERIFY(!panel->isVisible());
    QCOMPARE(panel->findChild<QPushButton *>(QStringLiteral("pushButtonClose_2"))->text(),
             QStringLiteral("关 闭"));
}

// The order shows both branches: without a file the built-in picture is used, and once the file
// exists the next call finds it, so the path is not remembered between calls. The panel is built
// last because it sets its icon while being constructed.
void TestLotteryTicketLeaveOut::pictureOfTheProgramFolder()
{
    QCOMPARE(LotteryTicketLeaveOut::GetLotteryPicPath(104), QStringLiteral(":/images/lotteryTicker/12.png"));
    QVERIFY(m_world->appDir.WriteFile(QStringLiteral("images/lotteryPic/104.png"), QByteArray("png")));
    QCOMPARE(LotteryTicketLeaveOut::GetLotteryPicPath(104),
             m_world->appDir.FilePath("images/lotteryPic/104.png"));
    auto panel = Panel(0, 104);
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("labelTicketIcon"))
                ->styleSheet()
                .contains(m_world->appDir.FilePath("images/lotteryPic/104.png")));
}

// The kind's name and the drawn numbers come from the lottery server: markup
// in them naming a local picture shows as written and opens nothing.
void TestLotteryTicketLeaveOut::serverTextsShowAsWritten()
{
    MarkupBait bait;
    QVERIFY(bait.IsReady());
    LotteryTicketLeaveOut panel(0, 101, bait.Text(), &m_world->page, nullptr,
                                [] { return QRect(0, 0, 1200, 800); });
    const auto reply =
        Reply(101, QStringLiteral("1") + bait.Text(), QStringLiteral("2") + bait.Text(), {{21, 1, 1}});
    panel.showLeaveOut(&reply);
    panel.show();
    MarkupBait::Look(&panel);
    QVERIFY(!bait.Opened());
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("labelTitle"))->text(), bait.Text());
    QCOMPARE(panel.windowTitle(), bait.Text());
}

// The panels are widgets, so these tests need the full application object.
QTEST_MAIN(TestLotteryTicketLeaveOut)
#include "tst_lotteryticketleaveout.moc"
