/*
 * Draws menu items by hand and leaves other controls to the base style. drawControl() diverts menu
 * items to DrawMenuItem(), which paints from back to front: hover band, check box or icon, text
 * with shortcut, submenu arrow. Separators take a short path of their own and return early.
 * Positions are computed for left-to-right layouts and mirrored by visualRect(). Sizes and
 * primitives are asked for through proxy(), so the overrides here, such as the icon size, also
 * apply to the hand-drawn items.
 */
#include "iconsizestyle.h"

#include <QComboBox>
#include <QFontInfo>
#include <QPainter>
#include <QStyleOptionMenuItem>

const char *const IconSizeStyle::kTextColour = "#0dafef";
const char *const IconSizeStyle::kSeparatorColour = "#ffffff";
const char *const IconSizeStyle::kHoverColour = "#ebebeb";

// With a null base QProxyStyle wraps the default native style, so what is not overridden keeps the
// platform's look.
IconSizeStyle::IconSizeStyle() : QProxyStyle(static_cast<QStyle *>(nullptr)) {}

void IconSizeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void IconSizeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        DrawMenuItem(option, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int IconSizeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_SmallIconSize:
        return 24;
    case PM_MenuPanelWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void IconSizeStyle::DrawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // The cast gives null for a null option or one of another type, and then nothing is drawn.
    const auto *menuItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!menuItem)
        return;
    // Both ways out below, the separator's and the normal one, have to restore the painter.
    painter->save();
    const QPen textPen{QColor(QString::fromLatin1(kTextColour))};
    painter->setPen(textPen);

    const QRect rect = menuItem->rect;
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    const int width = rect.width();
    const int height = rect.height();

    if (menuItem->menuItemType == QStyleOptionMenuItem::Separator) {
        // Space the title takes from the line, including a 5 px gap. With left 0, right 99 and a
        // title 30 px wide it is 35, so the line runs from 40 to 94; without a title it starts at
        // 5.
        int textWidth = 0;
        if (!menuItem->text.isEmpty()) {
            painter->setFont(menuItem->font);
            proxy()->drawItemText(painter, QRect(QPoint(left + 5, top), QPoint(right - 5, bottom)),
                                  Qt::AlignLeft | Qt::AlignVCenter, menuItem->palette,
                                  menuItem->state & State_Enabled, menuItem->text, QPalette::Text);
            textWidth = QFontMetrics(menuItem->font).horizontalAdvance(menuItem->text) + 5;
        }
        painter->setPen(QColor(QString::fromLatin1(kSeparatorColour)));
        const int y = (top + bottom) / 2;
        if (menuItem->direction == Qt::LeftToRight)
            painter->drawLine(left + 5 + textWidth, y, right - 5, y);
        else
            painter->drawLine(left + 5, y, right - 5 - textWidth, y);
        painter->restore();
        return;
    }

    const bool enabled = menuItem->state & State_Enabled;
    // A disabled item under the mouse counts as not selected, so it gets neither the band nor the
    // active icon.
    const bool selected = (menuItem->state & State_Selected) && enabled;
    const bool checked = menuItem->checkType != QStyleOptionMenuItem::NotCheckable && menuItem->checked;
    if (selected)
        painter->fillRect(rect, QBrush(QColor(QString::fromLatin1(kHoverColour))));

    const bool combo = qobject_cast<const QComboBox *>(widget) != nullptr;
    // Width of the column before the text. A menu keeps at least 24 px even without icons, so the
    // texts of its items line up; an entry of a combo box without an icon gives the column up.
    int checkcol = qMax(menuItem->maxIconWidth, 24);
    if (combo)
        checkcol = menuItem->icon.isNull() ? 0 : menuItem->maxIconWidth;

    // For right-to-left menus the rectangle is mirrored inside the item: in an item spanning 0 to
    // 199, a column from 1 to 24 moves to 175 to 198.
    const QRect checkRect =
        visualRect(menuItem->direction, rect, QRect(QPoint(left + 1, top), QPoint(left + checkcol, bottom)));

    // A checkable item with an icon gets no box; its checked state shows as a sunken panel behind
    // the icon further down.
    if (!combo && menuItem->checkType == QStyleOptionMenuItem::NonExclusive && menuItem->icon.isNull()) {
        const int midY = (top + bottom) / 2;
        QStyleOptionButton box;
        // Takes over just the part common to all style options, such as palette and direction; the
        // rectangle and state are replaced next.
        box.QStyleOption::operator=(*menuItem);
        box.rect = visualRect(menuItem->direction, rect,
                              QRect(QPoint(left + 7, midY - 6), QPoint(left + 20, midY + 7)));
        // The old on flag is cleared first, so that exactly one of on and off reaches the
        // primitive.
        box.state = (menuItem->state & ~State_On) | (checked ? State_On : State_Off);
        proxy()->drawPrimitive(PE_IndicatorCheckBox, &box, painter, widget);
    }

    if (!menuItem->icon.isNull()) {
        QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        if (selected)
            mode = QIcon::Active;
        // In a combo box the box's own icon size replaces the menu metric.
        int iconSize = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        if (const auto *box = qobject_cast<const QComboBox *>(widget))
            iconSize = box->iconSize().width();
        const QPixmap pixmap =
            menuItem->icon.pixmap(QSize(iconSize, iconSize), mode, checked ? QIcon::On : QIcon::Off);
        if (checked && menuItem->checkType != QStyleOptionMenuItem::NotCheckable) {
            QStyleOptionMenuItem sunken = *menuItem;
            sunken.rect = checkRect;
            sunken.state |= State_Sunken;
            if (menuItem->state & State_Selected)
                sunken.palette.setBrush(QPalette::Button, textPen.color());
            painter->setPen(textPen);
            proxy()->drawPrimitive(PE_PanelButtonCommand, &sunken, painter, widget);
        }
        // The pixmap's size is in device pixels: 48 px at a ratio of 2 covers 24 logical px, and
        // centring needs the logical size.
        QRect pixmapRect(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio());
        pixmapRect.moveCenter(checkRect.center());
        painter->drawPixmap(pixmapRect.topLeft(), pixmap);
    }

    // Set again because the primitives above used the same painter.
    painter->setPen(textPen);
    QString text = menuItem->text;
    if (!text.isEmpty()) {
        // The text stops short of the shortcut column. With left 0, a 24 px icon column, width 200
        // and tabWidth 50 it runs from 35 to 149.
        const QRect textRect =
            visualRect(menuItem->direction, rect,
                       QRect(QPoint(left + checkcol + 11, top + 2),
                             QPoint(left + width - menuItem->tabWidth - 1, top + height - 3)));
        int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!proxy()->styleHint(SH_UnderlineShortcut, menuItem, widget))
            flags |= Qt::TextHideMnemonic;
        flags |= Qt::AlignLeft;
        const bool etched = !enabled && !(menuItem->state & State_Selected) &&
                            proxy()->styleHint(SH_EtchDisabledText, option, widget);

        // A tab splits label and shortcut: "Open\tCtrl+O" gives "Open" and "Ctrl+O". The shortcut
        // is painted before the font is set below, so a default item's bold weight does not reach
        // it.
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            const QRect shortcutRect = visualRect(
                menuItem->direction, rect, QRect(textRect.topRight(), QPoint(right, textRect.bottom())));
            const QString shortcut = text.mid(tab + 1);
            if (etched)
                painter->drawText(shortcutRect.adjusted(1, 1, 1, 1), flags, shortcut);
            painter->drawText(shortcutRect, flags, shortcut);
            text = text.left(tab);
        }
        QFont font = menuItem->font;
        // Pinned so that a font given in pixels keeps its size once made bold.
        font.setPointSizeF(QFontInfo(menuItem->font).pointSizeF());
        if (menuItem->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(75);
        painter->setFont(font);
        if (etched)
            painter->drawText(textRect.adjusted(1, 1, 1, 1), flags, text);
        painter->drawText(textRect, flags, text);
    }

    if (menuItem->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // At a height of 24 the arrow is 10 px square and starts 7 px below the top.
        const int dim = (height - 4) / 2;
        const PrimitiveElement arrow =
            menuItem->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight;
        const QRect arrowRect = visualRect(menuItem->direction, rect,
                                           QRect(right - 2 - dim, top + height / 2 - dim / 2, dim, dim));
        QStyleOptionMenuItem arrowOption = *menuItem;
        arrowOption.rect = arrowRect;
        arrowOption.palette.setColor(QPalette::ButtonText, QColor(QString::fromLatin1(kTextColour)));
        proxy()->drawPrimitive(arrow, &arrowOption, painter, widget);
    }
    painter->restore();
}
