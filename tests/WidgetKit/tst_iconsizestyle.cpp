#include "iconsizestyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTest>

namespace {

const QRgb kText = QColor(IconSizeStyle::kTextColour).rgb();
const QRgb kHover = QColor(IconSizeStyle::kHoverColour).rgb();
const QRgb kWhite = QColor(IconSizeStyle::kSeparatorColour).rgb();
constexpr QRgb kGround = 0xff202020;

// A large font without smoothing, so the text's pixels carry the pen's exact colour.
QFont PlainFont()
{
    QFont font;
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QStyleOptionMenuItem Item(const QString &text, QStyle::State state,
                          QStyleOptionMenuItem::MenuItemType type = QStyleOptionMenuItem::Normal)
{
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 240, 32);
    option.state = state;
    option.text = text;
    option.menuItemType = type;
    option.font = PlainFont();
    option.fontMetrics = QFontMetrics(option.font);
    option.maxIconWidth = 0;
    option.tabWidth = 0;
    option.direction = Qt::LeftToRight;
    option.palette = QApplication::palette();
    return option;
}

QImage Draw(const IconSizeStyle &style, const QStyleOptionMenuItem &option)
{
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(kGround);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_MenuItem, &option, &painter);
    return image;
}

int Count(const QImage &image, QRgb colour, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class TestIconSizeStyle : public QObject
{
    Q_OBJECT

private slots:
    void metricsOfTheMenu()
    {
        IconSizeStyle style;
        QMenu menu;
        menu.setObjectName("mainMenu");
        menu.setStyle(&style);
        QCOMPARE(menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), 24);
        QCOMPARE(menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu), 0);
        QCOMPARE(style.pixelMetric(QStyle::PM_ButtonMargin),
                 style.baseStyle()->pixelMetric(QStyle::PM_ButtonMargin));
        QCOMPARE(style.pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu),
                 style.baseStyle()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu));
        // Without a panel frame the first item starts at the menu's margin.
        QAction *first = menu.addAction(QStringLiteral("在线"));
        menu.addAction(QStringLiteral("离开"));
        menu.ensurePolished();
        menu.adjustSize();
        QCOMPARE(menu.actionGeometry(first).left(),
                 style.pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu));
    }

    void hoverBandOnlyUnderEnabledItems_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void hoverBandOnlyUnderEnabledItems()
    {
        QFETCH(bool, enabled);
        IconSizeStyle style;
        QStyle::State state = QStyle::State_Selected;
        if (enabled)
            state |= QStyle::State_Enabled;
        const QImage image = Draw(style, Item(QStringLiteral("隐身 Hidden"), state));
        if (enabled)
            QVERIFY(Count(image, kHover) > image.width() * image.height() / 2);
        else
            QCOMPARE(Count(image, kHover), 0);
        // The text keeps the client's blue, disabled or not.
        QVERIFY(Count(image, kText) > 20);
        const QColor disabledText = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        if (disabledText.rgb() != kText)
            QCOMPARE(Count(image, disabledText.rgb()), 0);
    }

    void separators_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("titled") << QStringLiteral("状态");
        QTest::newRow("plain") << QString();
    }
    void separators()
    {
        QFETCH(QString, title);
        IconSizeStyle style;
        const QStyleOptionMenuItem option =
            Item(title, QStyle::State_Enabled, QStyleOptionMenuItem::Separator);
        const QImage image = Draw(style, option);
        const int y = (option.rect.top() + option.rect.bottom()) / 2;
        const int titleWidth = title.isEmpty() ? 0 : QFontMetrics(option.font).horizontalAdvance(title) + 5;
        const int from = 5 + titleWidth;
        const int to = option.rect.right() - 5;
        // One white line from just after the title to 5 pixels before the right edge.
        QCOMPARE(image.pixel(from, y), kWhite);
        QCOMPARE(image.pixel(to, y), kWhite);
        QVERIFY(image.pixel(to + 1, y) != kWhite);
        QVERIFY(image.pixel(from - 1, y) != kWhite);
        QCOMPARE(Count(image, kWhite, QRect(from, y, to - from + 1, 1)), to - from + 1);
        QCOMPARE(Count(image, kWhite), to - from + 1);
        // The title stands at the left, before the line.
        const int titlePixels = Count(image, kGround, QRect(5, 0, qMax(1, titleWidth - 5), image.height()));
        if (title.isEmpty())
            QCOMPARE(Count(image, kGround, QRect(0, 0, 5, image.height())), 5 * image.height());
        else
            QVERIFY(titlePixels < (titleWidth - 5) * image.height());
    }

    void shortcutAfterATabStandsAtTheRight()
    {
        IconSizeStyle style;
        QStyleOptionMenuItem withTab = Item(QStringLiteral("退出\tCtrl+Q"), QStyle::State_Enabled);
        withTab.tabWidth = 80;
        QStyleOptionMenuItem withoutTab = withTab;
        withoutTab.text = QStringLiteral("退出");
        const int tabColumn = withTab.rect.width() - withTab.tabWidth - 1;
        const QRect right(tabColumn, 0, withTab.rect.width() - tabColumn, withTab.rect.height());
        const QRect left(0, 0, tabColumn, withTab.rect.height());

        const QImage tabbed = Draw(style, withTab);
        const QImage plain = Draw(style, withoutTab);
        QVERIFY(Count(tabbed, kText, right) > 20);
        QCOMPARE(Count(plain, kText, right), 0);
        // The label before the tab looks as it does without a shortcut.
        QCOMPARE(tabbed.copy(left), plain.copy(left));
    }
};

QTEST_MAIN(TestIconSizeStyle)
#include "tst_iconsizestyle.moc"
