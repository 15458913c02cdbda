#include "cheadpiclabel.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPen>

namespace {

constexpr qreal kCornerRadius = 2.0;

} // namespace

CHeadPicLabel::CHeadPicLabel(QWidget *parent, int shape) : QLabel(parent), m_shape(shape) {}

QString CHeadPicLabel::RoomHeadPicPath(int number)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/images/roomIcon/") +
                         QStringLiteral("%1.png").arg(number);
    if (QFileInfo::exists(path))
        return path;
    return QStringLiteral(":/image/PublicImage/RoomHeadPic.png");
}

QPixmap CHeadPicLabel::RoomHeadPicPixmap(int number, int width, int height, const QColor &borderColour,
                                         int borderWidth)
{
    if (width <= 0 || height <= 0)
        return QPixmap();
    QPixmap canvas(width, height);
    canvas.fill(Qt::transparent);
    const QPixmap picture = QPixmap(RoomHeadPicPath(number))
                                .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.save();
    painter.setBrush(QBrush(picture));
    if (borderWidth > 0)
        painter.setPen(QPen(QBrush(borderColour), borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    else
        painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(borderWidth, borderWidth, width - 2.0 * borderWidth, height - 2.0 * borderWidth);
    painter.drawRoundedRect(area, kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
    painter.restore();
    return canvas;
}
