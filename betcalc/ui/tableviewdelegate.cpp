#include "tableviewdelegate.h"

#include <QPainter>

namespace {

const QColor kEvenBand(0xff, 0xff, 0xff);
const QColor kOddBand(0xf8, 0xf8, 0xf8);
const QColor kDarkText(0x56, 0x56, 0x56);
const QColor kGreyText(0x80, 0x80, 0x80);
const QColor kGridLine(0xd2, 0xd2, 0xd2);

QFont SongFont()
{
    QFont font(QStringLiteral("新宋体"));
    font.setPointSize(9);
    return font;
}

QFont NumberFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

} // namespace

TableViewDelegate::TableViewDelegate(QObject *parent) : QItemDelegate(parent) {}

QPair<QString, QString> TableViewDelegate::SplitUnit(int column, const QString &text)
{
    if (column < 4 || column > 6 || text.isEmpty())
        return {text, QString()};
    return {text.left(text.size() - 1), column == 6 ? QStringLiteral("%") : QStringLiteral("元")};
}

void TableViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    const QStyleOptionViewItem opt = setOptions(index, option);
    const QRect r = option.rect;
    const int row = index.row();
    const int column = index.column();

    // The band is 23 pixels high whatever the row's height.
    const QRect band(QPoint(r.x(), r.y()), QPoint(r.right(), r.y() + 22));
    painter->fillRect(band, row % 2 == 0 ? kEvenBand : kOddBand);
    drawBackground(painter, opt, index);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (column <= 3) {
        painter->setPen(column == 0 ? kDarkText : kGreyText);
        painter->setFont(SongFont());
        painter->drawText(band, Qt::AlignCenter, text);
    } else if (column <= 6) {
        const QPair<QString, QString> parts = SplitUnit(column, text);
        const int unitWidth = column == 6 ? 16 : 30;
        const int x = r.x();
        const int y = r.y();
        const int w = r.width();
        const int h = r.height();
        if (!parts.first.isEmpty()) {
            painter->setPen(kDarkText);
            painter->setFont(NumberFont());
            painter->drawText(QRect(QPoint(x - 20, y + 5), QPoint(x + w - unitWidth - 21, y + h + 4)),
                              Qt::AlignRight | Qt::AlignTop, parts.first);
        }
        painter->setPen(kGreyText);
        painter->setFont(SongFont());
        painter->drawText(
            QRect(QPoint(x + w - unitWidth - 20, y + 5), QPoint(x + 2 * w - unitWidth - 21, y + h + 4)),
            Qt::AlignLeft | Qt::AlignTop, parts.second);
    }

    painter->setPen(QPen(kGridLine, 1));
    if (column == 0)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (column == 6)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}
