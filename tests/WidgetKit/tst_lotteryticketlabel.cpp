// The row widget of the trees: eliding of name and second text by the row's
// kind and width, the unread badge, and the draw line of lottery rows
// (number balls, rows of eleven, playing cards, the empty draw state).

#include "headpiclabel.h"
#include "lotteryticketlabel.h"
#include "widgethelpers.h"
#include "iwidgetkitowner.h"

#include <QBoxLayout>
#include <QMovie>
#include <QtTest>

namespace {

// 25 characters, too wide for the widths used in these tests, so the name must come out elided;
// the cases that need that check it rather than trust the font.
const QString kLongName = QStringLiteral("一个非常非常长的好友名字用来测试省略的效果是否正确");
const QString kShortName = QStringLiteral("张三");
const QString kSignature = QStringLiteral("今天天气很好，适合出去走走，顺便买一张彩票试试手气");

// Reduces the row's balls to their object names in order, so that one comparison covers number,
// colour and sequence. The names also serve the style sheets as selectors, which makes them part
// of the row's contract.
QStringList BallNames(const LotteryTicketLabel &row)
{
    QStringList names;
    for (QLabel *ball : row.Balls())
        names << ball->objectName();
    return names;
}

} // namespace

class TestLotteryTicketLabel : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the rows are built after the kit's resources are set up;
    // the last test needs a movie that really loads.
    void initTestCase() { WidgetKit::InitResources(); }

    void contactRow_nameFitsOrNot_data();
    void contactRow_nameFitsOrNot();
    void groupRow_withAddButtonKeepsCountAt34();
    void groupRow_withoutAddButtonElidesBesideTheCount();
    void resize_onlyWiderThan240WithBothTexts();
    void texts_emptyRemarkKeptEmptyBadgeZero();
    void draw_ballsByRule_data();
    void draw_ballsByRule();
    void draw_notANumberGivesTheEmptyState();
    void draw_twentyTwoNumbersInTwoRows();
    void draw_card601IsSuit6RankA();
    void winMovie_playsOnlyWhileSeen();
};

void TestLotteryTicketLabel::contactRow_nameFitsOrNot_data()
{
    // The second column says on which side of the limit the name falls. The test body checks it
    // against the real font before relying on it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("fits") << kShortName << true;
    QTest::newRow("too long") << kLongName << false;
}

void TestLotteryTicketLabel::contactRow_nameFitsOrNot()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);

    // The row takes over the head picture, as the parent check in
    // texts_emptyRemarkKeptEmptyBadgeZero shows, so nothing here deletes it.
    LotteryTicketLabel row(new HeadPicLabel(22, 22), 1, 30, 0);
    row.SetRemarkText(kSignature);
    row.SetNameText(name);
    const int width = LotteryTicketLabel::kInitialElideWidth;
    QLabel *nameLabel = row.NameLabel();
    // A separate label in the same font gives the natural width of the whole name. The row's own
    // label can't be measured for this, as it may already hold the elided text.
    QLabel probe;
    probe.setFont(nameLabel->font());
    probe.setText(name);
    probe.adjustSize();
    // 51 px of the row are not available to the name. This comparison checks the test data: if the
    // font put a sample name on the wrong side of the limit, it would fail here and not in a
    // puzzling way further down.
    QCOMPARE(width < probe.width() + 51, !fits);
    if (fits) {
        QCOMPARE(nameLabel->text(), name);
        QVERIFY(!row.RemarkLabel()->isHidden());
        // The second text gets what the whole name leaves over. With a width of 240 and a name of
        // 24 px that is 240 - 24 - 51 = 165 px, used both as the label's maximum and as the
        // eliding width.
        const int room = width - probe.width() - 51;
        QCOMPARE(row.RemarkLabel()->maximumWidth(), room);
        QCOMPARE(row.RemarkLabel()->text(), ElideTextToWidget(kSignature, row.RemarkLabel(), room));
        QVERIFY(row.RemarkLabel()->text() != kSignature); // the signature is too long for the rest
    } else {
        // A name that does not fit takes all of the room, and the second text is hidden rather
        // than squeezed in beside it.
        QCOMPARE(nameLabel->text(), ElideTextToWidget(name, nameLabel, width - 51));
        QVERIFY(nameLabel->text() != name);
        QVERIFY(row.RemarkLabel()->isHidden());
    }
    // Eliding touches only the label: the getter and the tool tip still give the whole name in
    // both cases.
    QCOMPARE(row.GetNameText(), name);
    QCOMPARE(nameLabel->toolTip(), name);
}

void TestLotteryTicketLabel::groupRow_withAddButtonKeepsCountAt34()
{
    QWidget window;
    // The window owns the row and deletes it at the end of the test.
    auto *row = new LotteryTicketLabel(0, &window);
    row->SetAddButtonVisible(true, nullptr);
    QCOMPARE(row->AddButton()->size(), QSize(51, 24));
    // This first size comes before the texts and before the window is shown. The change to 310
    // below is therefore a real resize of a visible row with both texts set, which is what makes
    // the eliding width follow.
    row->resize(300, 25);
    window.resize(300, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    row->SetRemarkText(QStringLiteral("( 3 )"));
    row->SetNameText(kLongName);
    row->resize(310, 25);
    QCOMPARE(row->ElideWidth(), 310);
    // With the add button 160 px are set aside, so the name is elided to 310 - 160 = 150 px.
    QCOMPARE(row->NameLabel()->text(), ElideTextToWidget(kLongName, row->NameLabel(), 310 - 160));
    QVERIFY(row->NameLabel()->text() != kLongName);
    // The count keeps a fixed 34 px and its full text, however long the name is.
    QCOMPARE(row->RemarkLabel()->width(), 34);
    QCOMPARE(row->RemarkLabel()->text(), QStringLiteral("( 3 )"));

    // A short name is left whole.
    row->SetNameText(kShortName);
    QCOMPARE(row->NameLabel()->text(), kShortName);
}

void TestLotteryTicketLabel::groupRow_withoutAddButtonElidesBesideTheCount()
{
    LotteryTicketLabel row(0);
    // The spaces around the count are trimmed before it is shown, so they take no width from the
    // name.
    row.SetRemarkText(QStringLiteral("  ( 3/10 )  "));
    row.SetNameText(kLongName);
    QCOMPARE(row.RemarkLabel()->text(), QStringLiteral("( 3/10 )"));
    // Without the add button the count is as wide as its text, so the name's room depends on it: a
    // count of 50 px would leave 240 - 50 - 38 = 152 px.
    const int r = row.RemarkLabel()->width();
    QCOMPARE(row.NameLabel()->text(), ElideTextToWidget(kLongName, row.NameLabel(), 240 - r - 38));
    QVERIFY(!row.RemarkLabel()->isHidden());
}

void TestLotteryTicketLabel::resize_onlyWiderThan240WithBothTexts()
{
    LotteryTicketLabel row(new HeadPicLabel(22, 22), 1, 30, 0);
    row.show(); // resize events reach a shown row
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    row.SetNameText(kLongName);
    // Ignored although it is wide enough, because the eliding width follows a resize only once
    // both texts are set.
    row.resize(400, 30); // no second text yet
    QCOMPARE(row.ElideWidth(), 240);
    row.SetRemarkText(kSignature);
    // The limit is strict: 240 changes nothing, 241 is the first width taken over, and going back
    // to 200 leaves the 241 in place.
    row.resize(240, 30);
    QCOMPARE(row.ElideWidth(), 240);
    row.resize(241, 30);
    QCOMPARE(row.ElideWidth(), 241);
    row.resize(200, 30);
    QCOMPARE(row.ElideWidth(), 241);
}

void TestLotteryTicketLabel::texts_emptyRemarkKeptEmptyBadgeZero()
{
    LotteryTicketLabel row(new HeadPicLabel(22, 22), 2, 30, 0);
    row.SetRemarkText(QStringLiteral("签名"));
    // An empty second text does not clear the old one. A caller can't use it to remove a
    // signature.
    row.SetRemarkText(QString());
    QCOMPARE(row.GetRemarkText(), QStringLiteral("签名"));
    row.SetMsgCount(QStringLiteral("7"));
    QCOMPARE(row.GetMsgCountText(), QStringLiteral("7"));
    // The row is not shown in this test, so isVisible() would be false throughout. isVisibleTo()
    // tells whether the badge would appear if the row did.
    QVERIFY(row.BadgeLabel()->isVisibleTo(&row));
    // An empty count hides the badge and reads back as "0", so callers get a number even without
    // unread messages.
    row.SetMsgCount(QString());
    QCOMPARE(row.GetMsgCountText(), QStringLiteral("0"));
    QVERIFY(!row.BadgeLabel()->isVisibleTo(&row));
    // The dot uses the same badge label, shrunk to 6 by 6 px, and brings it back after the empty
    // count has hidden it.
    row.SetBrimleDot();
    QCOMPARE(row.BadgeLabel()->size(), QSize(6, 6));
    QVERIFY(row.BadgeLabel()->isVisibleTo(&row));
    // The head picture is the row's, placed 5 px down.
    QCOMPARE(row.GetHeadPicLabel()->parentWidget(), &row);
    QCOMPARE(row.GetHeadPicLabel()->pos(), QPoint(0, 5));
}

void TestLotteryTicketLabel::draw_ballsByRule_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("specials");
    QTest::addColumn<QStringList>("balls");

    const QString orange = QStringLiteral("labNum");
    const QString blue = QStringLiteral("labNumSpecial");
    QTest::newRow("three and a special")
        << QStringList{"03", "15", "7"} << QStringList{"09"} << QStringList{orange, orange, orange, blue};
    // A number of three characters is left out while the others stay, unlike a first number that
    // is not numeric, which empties the whole draw.
    QTest::newRow("three characters skipped")
        << QStringList{"03", "123"} << QStringList{} << QStringList{orange};
    // The bad special "x9" costs the valid "09" as well: no special ball is made, but the plain
    // numbers are not affected.
    QTest::newRow("specials not numeric")
        << QStringList{"01"} << QStringList{"x9", "09"} << QStringList{orange};
}

void TestLotteryTicketLabel::draw_ballsByRule()
{
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, specials);
    QFETCH(QStringList, balls);

    LotteryTicketLabel row(1);
    row.SetDrawNumbers(numbers, specials);
    QCOMPARE(BallNames(row), balls);
    // Holds for the data above because each case begins with a valid number; a skipped first one
    // would shift the balls.
    QCOMPARE(row.Balls().first()->text(), numbers.first());
    QVERIFY(!row.RunLotteryLabel()->isVisibleTo(&row));
    QVERIFY(!row.VideoButton()->isVisibleTo(&row));
    // Balls, then one stretch.
    QCOMPARE(row.DrawLine()->count(), balls.size() + 1);
    QVERIFY(row.DrawLine()->itemAt(row.DrawLine()->count() - 1)->spacerItem());

    // A new draw replaces the old balls.
    row.SetDrawNumbers({"05"}, {});
    QCOMPARE(BallNames(row), QStringList{QStringLiteral("labNum")});
}

void TestLotteryTicketLabel::draw_notANumberGivesTheEmptyState()
{
    LotteryTicketLabel row(1);
    // Fills the row first, so that the next call has to remove balls and not merely add none.
    row.SetDrawNumbers({"03", "15"}, {});
    // The first number is not numeric, so the valid "15" and the special "09" are dropped too and
    // the row falls back to its empty state.
    row.SetDrawNumbers({"x1", "15"}, {"09"});
    QVERIFY(row.Balls().isEmpty());
    QVERIFY(row.RunLotteryLabel()->isVisibleTo(&row));
    QVERIFY(row.ContentLabel()->isVisibleTo(&row));
    QVERIFY(!row.VideoButton()->isVisibleTo(&row));
    QCOMPARE(row.RunLotteryLabel()->text(), QString());

    // The empty state offers the video button only with a fitting lottery id: it was hidden above,
    // before an id was set.
    row.SetLotteryId(113);
    row.SetDrawNumbers({}, {});
    QVERIFY(row.VideoButton()->isVisibleTo(&row));

    // Loading shares the label with the empty state but fills it with text, and hides the video
    // button and the content that the empty draw has just shown.
    row.ShowNumbersLoading();
    QCOMPARE(row.RunLotteryLabel()->text(), QStringLiteral("奖号加载中..."));
    QVERIFY(!row.VideoButton()->isVisibleTo(&row));
    QVERIFY(!row.ContentLabel()->isVisibleTo(&row));
}

void TestLotteryTicketLabel::draw_twentyTwoNumbersInTwoRows()
{
    LotteryTicketLabel row(1);
    QStringList numbers;
    // Gives "01" to "22", padded to two characters as the draw data is.
    for (int i = 1; i <= 22; ++i)
        numbers << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    row.SetDrawNumbersInRows(numbers, {"08"});
    QCOMPARE(row.height(), 68);
    // In this form the first item of the draw line is a nested layout with one line per eleven
    // numbers, not a ball.
    auto *rows = row.DrawLine()->itemAt(0)->layout();
    QVERIFY(rows);
    QCOMPARE(rows->count(), 2);
    for (int r = 0; r < 2; ++r) {
        QLayout *line = rows->itemAt(r)->layout();
        int orange = 0;
        int blue = 0;
        for (int i = 0; i < line->count(); ++i) {
            // Spacers have no widget and are passed over; a widget that is not an orange ball
            // counts as blue.
            if (QWidget *w = line->itemAt(i)->widget())
                (w->objectName() == QLatin1String("labNum") ? orange : blue) += 1;
        }
        QCOMPARE(orange, 11);
        QCOMPARE(blue, r == 1 ? 1 : 0);
    }
    // The special number follows the last number, then 16 px.
    QLayout *last = rows->itemAt(1)->layout();
    // Items 0 to 10 are the eleven numbers of the second line, which puts the special at 11 and
    // the gap at 12.
    QCOMPARE(last->itemAt(11)->widget()->objectName(), QStringLiteral("labNumSpecial"));
    QCOMPARE(last->itemAt(12)->spacerItem()->sizeHint().width(), 16);
}

void TestLotteryTicketLabel::draw_card601IsSuit6RankA()
{
    LotteryTicketLabel row(1);
    // The first digit is the suit and the other two are the rank: "601" is suit 6 with rank 1, a
    // red A, and "713" is suit 7 with rank 13, a K of spades. Each card makes two labels, the suit
    // picture and then the rank, so two cards give four.
    row.SetPokerNumbers({"601", "713"});
    QCOMPARE(row.Balls().size(), 4);
    QCOMPARE(row.Balls().at(0)->objectName(), QStringLiteral("pLabType"));
    QVERIFY(row.Balls().at(0)->styleSheet().contains(QLatin1String("redside.png")));
    QCOMPARE(row.Balls().at(1)->text(), QStringLiteral("A"));
    QVERIFY(row.Balls().at(1)->styleSheet().contains(QLatin1String("#ff0000")));
    QVERIFY(row.Balls().at(2)->styleSheet().contains(QLatin1String("spade.png")));
    QCOMPARE(row.Balls().at(3)->text(), QStringLiteral("K"));
}

// The win movie plays only while its label can be seen: a row on a hidden
// page or in a hidden window does not wake the thread for its frames.
void TestLotteryTicketLabel::winMovie_playsOnlyWhileSeen()
{
    QWidget window;
    auto *row = new LotteryTicketLabel(1, &window);
    QLabel *content = row->findChild<QLabel *>(QStringLiteral("labelContent"));
    QVERIFY(content && content->movie());
    QMovie *movie = content->movie();
    QVERIFY(movie->isValid());
    // Paused, not NotRunning: the row has already started the movie and holds it until the label
    // is seen. The last step of this test depends on that difference.
    QCOMPARE(movie->state(), QMovie::Paused);

    // Show and hide events are delivered within the calls themselves, so the state can be read at
    // once, without waiting for the window to be exposed.
    window.show();
    QVERIFY(content->isVisible());
    QCOMPARE(movie->state(), QMovie::Running);
    window.hide();
    QCOMPARE(movie->state(), QMovie::Paused);
    window.show();
    QCOMPARE(movie->state(), QMovie::Running);

    // Hidden by the row itself while the numbers load, and back with the empty draw.
    row->ShowNumbersLoading();
    QCOMPARE(movie->state(), QMovie::Paused);
    row->ShowNoNumbers();
    QCOMPARE(movie->state(), QMovie::Running);

    // A movie stopped by someone else is not started by a show.
    window.hide();
    // Stopped while hidden, the movie is NotRunning when the window returns. Showing resumes only
    // a paused movie.
    movie->stop();
    window.show();
    QCOMPARE(movie->state(), QMovie::NotRunning);
}

// Supplies a main() with a QApplication, which the widgets need. The moc file is included below it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLotteryTicketLabel)
#include "tst_lotteryticketlabel.moc"
