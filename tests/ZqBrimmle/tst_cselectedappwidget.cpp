// The chosen application tile of the application manager's row: a chosen
// place (icon, name, delete button over the icon's corner) and an empty
// place (only the free-place picture), the icon with its fallback, the name
// elided with its tool tip, and the delete signal as the tile's last act.
#include "plancentre/plancentrefixture.h"

#include "ui/cselectedappwidget.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

using namespace PlanCentreTest;

// Every slot builds its own tile, so no case depends on what another one left behind. The first
// two slots wait until the tile is exposed, because isVisible() is false for any child of a window
// that is not shown, whatever the tile itself decided; the later ones read only texts, sheets and
// signals and never show the tile.
class TestSelectedAppWidget : public QObject
{
    Q_OBJECT

private slots:
    void aChosenPlaceShowsIconNameAndDeleteButton()
    {
        CSelectedAppWidget tile(true, Plan(5, 2, QStringLiteral("计算")));
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.size(), QSize(58, 92));
        QCOMPARE(tile.Background()->objectName(), QStringLiteral("BackGroundWidget"));
        QCOMPARE(tile.Background()->size(), QSize(56, 56));
        QVERIFY(tile.IconLabel()->isVisible());
        QVERIFY(tile.NameLabel()->isVisible());
        QCOMPARE(tile.NameLabel()->text(), QStringLiteral("计算"));
        QVERIFY(tile.DeleteButton()->isVisible());
        // The button ends flush with the tile's right edge: 42 + 16 = 58, the width checked above.
        // It covers y 13 to 28 and so starts 2 pixels above the column's top margin of 15. The
        // point (50, 20) probed next lies inside both the button and the icon's area.
        QCOMPARE(tile.DeleteButton()->geometry(), QRect(42, 13, 16, 16));
        // The button lies over the icon, so it must be drawn above the column.
        QCOMPARE(tile.childAt(50, 20), tile.DeleteButton());
        QCOMPARE(tile.ColumnLayout()->contentsMargins().top(), 15);
    }

    void anEmptyPlaceShowsOnlyTheFreePicture()
    {
        CSelectedAppWidget tile(false, BMQ_RecommendPlanInfo_PRO());
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.Background()->objectName(), QStringLiteral("SetAppWidget"));
        QCOMPARE(tile.Background()->size(), QSize(54, 54));
        QVERIFY(tile.Background()->isVisible());
        // These negative checks mean something only because Background() was just found visible;
        // in a window not yet shown they would pass for every child.
        QVERIFY(!tile.IconLabel()->isVisible());
        QVERIFY(!tile.DeleteButton()->isVisible());
        QVERIFY(!tile.NameLabel()->isVisible());
        // The margin balances the smaller picture: 17 + 54 = 71, the same as 15 + 56 for a chosen
        // place, so the picture ends at the same height in both kinds of tile.
        QCOMPARE(tile.ColumnLayout()->contentsMargins().top(), 17);
        // Its picture comes from the tile's style sheet.
        QVERIFY(tile.styleSheet().contains(QStringLiteral(":/image/AddApplication/SetAppPic.png")));
        // Qt ignores a style sheet image that cannot be found, so the path in the sheet proves
        // nothing until the resource itself is looked up.
        QVERIFY(QFile::exists(QStringLiteral(":/image/AddApplication/SetAppPic.png")));
    }

    void theIconFallsBackToPictureOne_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("file");
        QTest::newRow("present") << 30 << "30.png";
        QTest::newRow("missing") << 77 << "1.png";
    }
    void theIconFallsBackToPictureOne()
    {
        QFETCH(int, picture);
        QFETCH(QString, file);
        // Declared before the tile so that it outlives it; its folder is also the root of the
        // expected picture path.
        Fixture f;
        CSelectedAppWidget tile(true, Plan(5, 1));
        tile.SetAppIcon(picture);
        const QString expected = f.folder.FilePath(QStringLiteral("images/ApplicationIcon/") + file);
        QCOMPARE(tile.IconLabel()->styleSheet(),
                 QStringLiteral("QLabel{border-image:url(%1);}").arg(expected));
    }

    void wideNamesAreElidedWithTheirToolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "ab" << false;
        QTest::newRow("wide") << "一个名字非常非常长的应用程序" << true;
        QTest::newRow("markup") << "<b>粗体字的很长很长的应用名</b>" << true;
    }
    void wideNamesAreElidedWithTheirToolTip()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        CSelectedAppWidget tile(true, Plan(5, 0, name));
        const QLabel *label = tile.NameLabel();
        if (!elided) {
            QCOMPARE(label->text(), name);
            QVERIFY(label->toolTip().isEmpty());
            return;
        }
        QVERIFY(label->text() != name);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        // With the ellipsis U+2026 chopped off, the rest must be an unchanged beginning of the
        // name, so the elision cuts at the right end only.
        QVERIFY(name.startsWith(label->text().chopped(1)));
        const QFontMetrics metrics(QFont(QStringLiteral("宋体"), 12));
        QVERIFY(metrics.horizontalAdvance(label->text()) <= label->width() - 21);
        // The tip is parsed as rich text and read back as plain text. For the markup row this
        // gives the full name only if the angle brackets were escaped in the tip; otherwise the
        // tags would vanish and the comparison would fail.
        QTextDocument tip;
        tip.setHtml(label->toolTip());
        QCOMPARE(tip.toPlainText(), name);
    }

    void deleteHandsOutTheRecordAndTheReceiverMayDeleteTheTile()
    {
        auto *tile = new CSelectedAppWidget(true, Plan(12, 2, QStringLiteral("工具"), 4));
        QPointer<CSelectedAppWidget> watch(tile);
        QList<BMQ_RecommendPlanInfo_PRO> received;
        // The receiver deletes the sender inside its own signal, so the tile must not touch a
        // member after emitting. The record is copied first, because the reference may point into
        // the tile that is about to go.
        QObject::connect(tile, &CSelectedAppWidget::SignalDeleteApplication,
                         [&](const BMQ_RecommendPlanInfo_PRO &plan) {
                             received << plan;
                             delete tile;
                         });
        tile->DeleteButton()->click();
        QVERIFY(watch.isNull());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().planid(), 12u);
        QCOMPARE(received.first().picture_id(), 4u);
        QCOMPARE(received.first().type(), e_RecommendType_PRO(2));
    }
};

QTEST_MAIN(TestSelectedAppWidget)
#include "tst_cselectedappwidget.moc"
