/*
 * Paints table cells that hold a head picture or a small picture with a text. The delegate picks
 * the kind of cell from the item's user roles and leaves other cells to the default painting. Head
 * pictures are rendered by HeadPixmap into a cache shared by all tables, so a repaint usually
 * copies a finished pixmap.
 */
#include "tableicon.h"

#include "core/loginuserconfig.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSide = 16;
constexpr int kInset = 5;
constexpr int kMaxCached = 512;

// Head pictures are few and shared by many rows: each path and look is read
// once. The GUI thread alone paints, so no lock is needed.
QHash<QString, QPixmap> &Cache()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

QPixmap HeadPixmap(const QString &path, bool grey)
{
    const QString key = (grey ? QStringLiteral("g:") : QStringLiteral("n:")) + path;
    QHash<QString, QPixmap> &cache = Cache();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    const QIcon icon(path);
    // An icon may give a pixmap smaller than asked for; scaling it to the full 16 x 16 keeps the
    // brush below from tiling it.
    const QPixmap picture = icon.pixmap(kSide, kSide, grey ? QIcon::Disabled : QIcon::Normal, QIcon::Off)
                                .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap canvas(kSide, kSide);
    canvas.fill(Qt::transparent);
    // A path without a picture leaves the canvas transparent, and that is cached too, so the path
    // is not tried again at each repaint.
    if (!picture.isNull()) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(picture));
        // Relative radii are percentages of half the side: 25 percent of 8 gives corners of 2
        // pixels.
        p.drawRoundedRect(QRect(0, 0, kSide, kSide), 25, 25, Qt::RelativeSize);
    }
    // Emptied as a whole before the insert, so the cache holds 512 entries at most; pictures still
    // in use are read again when next painted.
    if (cache.size() >= kMaxCached)
        cache.clear();
    cache.insert(key, canvas);
    return canvas;
}

} // namespace

void TableIcon::paint(QPainter *painter, const QRect &rect, const QPalette &palette, const QString &path,
                      int status, const QString &memberId) const
{
    Q_UNUSED(palette)
    if (!painter)
        return;
    const bool normal =
        status == 0 || status == 3 || (status == 1 && memberId == LoginUserConfig::CurrentAccountId());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPixmap(QRect(rect.topLeft() + QPoint(kInset, kInset), QSize(kSide, kSide)),
                        HeadPixmap(path, !normal));
    painter->restore();
}

int TableIcon::CachedPictures()
{
    return Cache().size();
}

void TableIconDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The type of this value must be tested first, because the next roles change meaning with it:
    // UserRole + 1 is the picture path of a head-picture cell but the number 1 in a
    // picture-and-text cell, and + 3 is the status in one and the text in the other.
    const QVariant icon = index.data(Qt::UserRole);
    if (icon.canConvert<TableIcon>()) {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, QColor(index.data(Qt::UserRole + 2).toString()));
        icon.value<TableIcon>().paint(
            painter, option.rect, option.palette, index.data(Qt::UserRole + 1).toString(),
            index.data(Qt::UserRole + 3).toInt(), index.data(Qt::UserRole + 4).toString());
        return;
    }
    if (index.data(Qt::UserRole + 1).toInt() == 1) {
        painter->save();
        const QPixmap picture = QPixmap(index.data(Qt::UserRole + 2).toString())
                                    .scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(picture));
        painter->drawRoundedRect(QRect(option.rect.left(), option.rect.top() + 5, 24, 24), 2, 2);
        painter->setFont(QFont(QStringLiteral("微软雅黑"), 9));
        painter->setPen(
            QPen(QColor(QStringLiteral("#565656")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The text starts 25 pixels in: the 24 of the picture and one of space.
        painter->drawText(QRect(option.rect.left() + 25, option.rect.top() + 5, option.rect.width() - 25,
                                option.rect.height()),
                          index.data(Qt::UserRole + 3).toString(), QTextOption());
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}
