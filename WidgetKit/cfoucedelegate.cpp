#include "cfoucedelegate.h"

#include <QPainter>

namespace ZqClient {

FouceDelegate::FouceDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

FouceDelegate::~FouceDelegate() = default;

void FouceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    if (!(option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, QColor::fromRgba(kSelectedBackground));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(9);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, 2));
    painter->drawText(QRectF(option.rect), QLatin1Char(' ') + index.data(Qt::DisplayRole).toString(),
                      QTextOption());
    painter->restore();
}

} // namespace ZqClient
