// The painted list row, laid out against an injected width and grabbed
// offscreen: balls, wrapping and the row's height, cards, the drawing text
// and the elided message line.
#include "lottery/drawitemcontent.h"

#include "capturedlog.h"

#include <QListWidget>
#include <QtTest>

namespace {

// Holds one list row with everything it depends on. The list owns item, and setItemWidget() hands
// it content too, so neither raw pointer is deleted here. Members are destroyed in reverse order:
// list goes first and takes content along, while sizeWidget, which content was given for its
// width, is still there.
struct Row
{
    QWidget sizeWidget;
    QListWidget list;
    QListWidgetItem *item = nullptr;
    DrawItemContent *content = nullptr;

    Row(int width, int kind)
    {
        sizeWidget.resize(width, 100);
        item = new QListWidgetItem(&list);
        content = new DrawItemContent(nullptr, &sizeWidget, kind);
        // The item is attached before a test sets data, because the tests read the computed height
        // back from item->sizeHint().
        content->SetListItem(item);
        list.setItemWidget(item, content);
        // grab() paints a widget at its current size, so the content gets the same width its
        // layout was given.
        content->resize(width, 100);
    }
};

QColor At(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

// Allows each channel to differ by less than 40, so smoothed edges and small shade changes still
// match. Against 0x0d, 0xaf, 0xef a white pixel fails on red alone: 255 - 13 = 242.
bool Near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestDrawItemContent : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first and then runs its namesake once per row.
    void noRedNumbers_showDrawingText_data();
    void noRedNumbers_showDrawingText();
    void emptyNumber_emptyBall();
    void width200_wrapsAfterTheSeventhBall();
    void widthChange_laysOutAgain();
    void cards_suitAndColour_data();
    void cards_suitAndColour();
    void badSuit_logsAndSkips();
    void messageRow_longLineEndsWithEllipsis();
};

void TestDrawItemContent::noRedNumbers_showDrawingText_data()
{
    QTest::addColumn<QString>("red");
    QTest::newRow("dash") << QStringLiteral("-");
    QTest::newRow("empty") << QString();
}

void TestDrawItemContent::noRedNumbers_showDrawingText()
{
    QFETCH(QString, red);
    Row row(300, 0);
    row.content->SetLotteryData(QString(), QStringLiteral("晨光球"), QStringLiteral("第7期"), red, QString());
    QVERIFY(row.content->RedNumbers().isEmpty());
    QVERIFY(row.content->Balls().isEmpty());
    // 50 is also the height of a row whose balls fit on one line, so the text makes the row no
    // taller.
    QCOMPARE(row.item->sizeHint().height(), 50);
    // The text is painted in its blue where the balls would stand.
    const QImage picture = row.content->grab().toImage();
    // Where glyph pixels fall depends on the font, so an area is searched instead of one point. It
    // starts at x 51, the left edge of the first ball, and both loops stop at the first match.
    bool blue = false;
    for (int x = 51; x < 150 && !blue; ++x)
        for (int y = 20; y < 50 && !blue; ++y)
            blue = Near(At(picture, QPoint(x, y)), QColor(0x0d, 0xaf, 0xef));
    QVERIFY(blue);
}

void TestDrawItemContent::emptyNumber_emptyBall()
{
    Row row(300, 0);
    row.content->SetLotteryData(QString(), QStringLiteral("晨光球"), QString(), QStringLiteral("1,,3"),
                                QString());
    const QList<DrawItemContent::Ball> balls = row.content->Balls();
    QCOMPARE(balls.size(), 3);
    QCOMPARE(balls.at(1).text, QString());
    // 69 is 51 + 18, one ball step to the right: the empty entry between the two commas keeps its
    // place instead of being dropped.
    QCOMPARE(balls.at(1).rect.x(), 69);
    const QImage picture = row.content->grab().toImage();
    QVERIFY(Near(At(picture, balls.at(1).rect.center() + QPoint(0, 5)), QColor(0xff, 0x4e, 0x00)));
}

// Balls start at x 51 and stand 18 apart, so the seventh is at 51 + 6 * 18 = 159. Fifteen numbers
// split into lines of 7, 7 and 1, which puts index 14 alone on the third line, 36 below the first.
void TestDrawItemContent::width200_wrapsAfterTheSeventhBall()
{
    Row row(200, 0);
    row.content->SetLotteryData(QString(), QStringLiteral("满天星"), QString(),
                                QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"), QString());
    const QList<DrawItemContent::Ball> balls = row.content->Balls();
    QCOMPARE(balls.size(), 15);
    const int top = balls.first().rect.y();
    QCOMPARE(balls.at(6).rect.topLeft(), QPoint(159, top));
    QCOMPARE(balls.at(7).rect.topLeft(), QPoint(51, top + 18));
    QCOMPARE(balls.at(14).rect.topLeft(), QPoint(51, top + 36));
    // Two wraps: the row is 18 higher per extra line than after the first.
    QCOMPARE(row.item->sizeHint(), QSize(200, top + 18 + 38));
    Row one(200, 0);
    one.content->SetLotteryData(QString(), QStringLiteral("满天星"), QString(),
                                QStringLiteral("1,2,3,4,5,6,7,8"), QString());
    QCOMPARE(one.item->sizeHint(), QSize(200, top + 38));
    const QImage picture = row.content->grab().toImage();
    QVERIFY(Near(At(picture, balls.at(6).rect.center() + QPoint(0, 5)), QColor(0xff, 0x4e, 0x00)));
}

// At 600 the eighth ball fits at 51 + 7 * 18 = 177 and the row stays 50 high. Only sizeWidget is
// resized afterwards, so the new layout has to come from the injected widget and not from a resize
// of the content.
void TestDrawItemContent::widthChange_laysOutAgain()
{
    Row row(600, 0);
    row.content->SetLotteryData(QString(), QStringLiteral("满天星"), QString(),
                                QStringLiteral("1,2,3,4,5,6,7,8"), QString());
    QCOMPARE(row.item->sizeHint().height(), 50);
    row.sizeWidget.show(); // a shown widget hears of its new size at once
    row.sizeWidget.resize(200, 100);
    QCOMPARE(row.content->Balls().at(7).rect.x(), 51);
    QVERIFY(row.item->sizeHint().height() > 50);
}

// The first digit picks the suit and the rest the face: 901 is suit 9 with 01, shown as A, and 705
// is suit 7 with 05, shown as 5.
void TestDrawItemContent::cards_suitAndColour_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("901 hearts A") << "901"
                                  << "A" << QColor(Qt::red);
    QTest::newRow("705 spade 5") << "705"
                                 << "5" << QColor(Qt::black);
}

void TestDrawItemContent::cards_suitAndColour()
{
    QFETCH(QString, number);
    QFETCH(QString, face);
    QFETCH(QColor, colour);
    Row row(300, 0);
    row.content->SetLotteryData(QString(), QStringLiteral("锦绣牌局"), QString(), number, QString());
    QCOMPARE(row.content->Balls().size(), 1);
    const DrawItemContent::Ball card = row.content->Balls().first();
    QVERIFY(card.card);
    QCOMPARE(card.text, face);
    QCOMPARE(card.cardColour, colour);
    QVERIFY(!card.suit.isNull());
    QColor expected;
    // Both pixmaps are turned into images because QPixmap has no comparison by content.
    QCOMPARE(card.suit.toImage(), QPixmap(getLotteryImage(number.left(1).toInt(), expected)).toImage());
}

void TestDrawItemContent::badSuit_logsAndSkips()
{
    // Capturing starts before the row gets its data, since the error is logged while the numbers
    // are laid out.
    CapturedLog::Scope log;
    Row row(300, 0);
    row.content->SetLotteryData(QString(), QStringLiteral("锦绣牌局"), QString(), QStringLiteral("513,901"),
                                QString());
    QCOMPARE(row.content->Balls().size(), 1);
    QCOMPARE(row.content->Balls().first().rect.x(), 51); // the bad card takes no place
    QVERIFY(log.Contains(QStringLiteral("快乐扑克类型5错误")));
    // Green is neither card colour, so a write to the reference would show. For an unknown suit
    // the function returns an empty path and leaves the caller's colour alone.
    QColor unchanged(Qt::green);
    QVERIFY(getLotteryImage(5, unchanged).isEmpty());
    QCOMPARE(unchanged, QColor(Qt::green));
}

void TestDrawItemContent::messageRow_longLineEndsWithEllipsis()
{
    Row row(240, 1);
    const QString longLine(80, QLatin1Char('w'));
    row.content->SetMessageData(QStringLiteral("标题"), QStringLiteral("12:00"), QString(), longLine);
    QVERIFY(row.content->ShownSecondLine().endsWith(QChar(0x2026)));
    QVERIFY(row.content->ShownSecondLine().size() < longLine.size());
    // Setting data again on the same row replaces the elided line, and a text that fits comes back
    // whole, without an ellipsis.
    row.content->SetMessageData(QStringLiteral("标题"), QStringLiteral("12:00"), QString(),
                                QStringLiteral("短"));
    QCOMPARE(row.content->ShownSecondLine(), QStringLiteral("短"));
}

QTEST_MAIN(TestDrawItemContent)
#include "tst_drawitemcontent.moc"
