/*
 * Paints items without focus the standard way and draws the focused one by hand.
 */
#include "foucedelegate.h"

#include <QPainter>

namespace Sievo {

FouceDelegate::FouceDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void FouceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem copy(option);
    if (!(option.state & QStyle::State_HasFocus)) {
        QStyledItemDelegate::paint(painter, copy, index);
        return;
    }
    // The focused item bypasses the base class, so only its display text is drawn: no icon, check
    // mark or selection colours.
    const QString text = QLatin1Char(' ') + index.data(Qt::DisplayRole).toString();
    painter->fillRect(option.rect, QColor::fromRgba(kFocusBackground));
    // save() and restore() keep the font and pen from leaking into the next item.
    painter->save();
    painter->setFont(QFont(QStringLiteral("微软雅黑")));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(255, 255, 255, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawText(QRectF(option.rect), text, QTextOption());
    painter->restore();
}

} // namespace Sievo
