/*
 * Draws contact and session rows straight from the item roles, without widgets. paint() reads
 * RoleRow and hands the row to PaintContact or PaintSession, which work in row coordinates with
 * the origin at the row's top left. Measured widths, elided names, session layouts and session
 * pictures pass through KeptOrMade into mutable hashes, so the const paint path can fill them.
 * ShownName and ShownSecondText use the same helpers as painting and so report the text that is
 * drawn.
 */
#include "matchlistdelegate.h"

#include "search/keptvalues.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kSecondColour(0x6f, 0x6f, 0x6f);
// Enough for every text of a few hundred rows; emptied when full rather than grown.
constexpr int kMaxKept = 2048;

} // namespace

MatchListDelegate::MatchListDelegate(const QFont &rowFont, const QFont &elideFont, HeadPicture headPicture,
                                     QObject *parent)
    : QStyledItemDelegate(parent), m_rowFont(rowFont), m_elideFont(elideFont),
      m_headPicture(std::move(headPicture))
{
}

void MatchListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The item's own look first (its background when hovered or selected), the row over it.
    QStyledItemDelegate::paint(painter, option, index);
    // A row without RoleRow reads as 0, which is neither kind, so it keeps just the base painting.
    const int kind = index.data(RoleRow).toInt();
    if (kind != RowContact && kind != RowSession)
        return;
    // Elision and layout follow the width of the whole list; the row's own width stands in when
    // the option carries no widget.
    const int listWidth = option.widget ? option.widget->width() : option.rect.width();
    painter->save();
    // Intersecting keeps the clip already set on the painter and cuts off texts that run past the
    // row.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->translate(option.rect.topLeft());
    if (kind == RowContact)
        PaintContact(*painter, QRect(QPoint(0, 0), option.rect.size()), option.palette, index, listWidth);
    else
        PaintSession(*painter, index, listWidth);
    painter->restore();
}

int MatchListDelegate::TextWidth(const QString &text) const
{
    // The key is the text alone because m_rowFont stays as constructed; a font that could change
    // would have to empty this hash or join the key.
    return KeptOrMade(m_widths, text, kMaxKept,
                      [this, &text] { return QFontMetrics(m_rowFont).horizontalAdvance(text); });
}

QString MatchListDelegate::ShownName(const QModelIndex &index, int listWidth) const
{
    const QString name = index.data(RoleName).toString();
    // Friend-search contacts and rows of other kinds give the full name; the rest are elided.
    if (index.data(RoleRow).toInt() != RowContact || index.data(RoleAsFriend).toBool())
        return name;
    // A 300 wide list leaves 120 for the name; below 180 the width stops at 0 instead of going
    // negative.
    const int width = qMax(0, listWidth - kNameReserve);
    const QString key = QString::number(width) + QLatin1Char(' ') + name;
    return KeptOrMade(m_elided, key, kMaxKept, [this, &name, width] {
        return QFontMetrics(m_elideFont).elidedText(name, Qt::ElideRight, width);
    });
}

QString MatchListDelegate::ShownSecondText(const QModelIndex &index, int listWidth) const
{
    // The preview comes from the layout that PaintSession draws, so both elide alike.
    if (index.data(RoleRow).toInt() == RowSession)
        return SessionLook(index, listWidth).shownSecondLine;
    return index.data(RoleSecond).toString();
}

void MatchListDelegate::PaintContact(QPainter &painter, const QRect &rect, const QPalette &palette,
                                     const QModelIndex &index, int listWidth) const
{
    // An empty std::function throws when called, hence the check; a null picture leaves its space
    // blank.
    const QPixmap head = m_headPicture ? m_headPicture(index) : QPixmap();
    if (!head.isNull()) {
        // The picture fills a rounded square, outlined in its own colours.
        painter.save();
        // A textured brush starts at the painter's origin, so moving the origin to the square
        // lines the picture up with it. In a 30 high row the top is 5.
        painter.translate(kLeft, (rect.height() - kHeadSize) / 2);
        const QBrush brush(head);
        painter.setBrush(brush);
        painter.setPen(QPen(brush, 0));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRect(0, 0, kHeadSize, kHeadSize), 4, 4, Qt::AbsoluteSize);
        painter.restore();
    }
    const QString name = ShownName(index, listWidth);
    const QString second = index.data(RoleSecond).toString();
    const QRect nameRect(kLeft + kHeadSize + kSpacing, 0, TextWidth(name), rect.height());
    // QRect::right() is the last column inside, hence the + 1: a name 50 wide covers 26 to 75 and
    // the second text starts at 79.
    const QRect secondRect(nameRect.right() + 1 + kSpacing, 0, TextWidth(second), rect.height());
    painter.setFont(m_rowFont);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setPen(kSecondColour);
    painter.drawText(secondRect, Qt::AlignLeft | Qt::AlignVCenter, second);
}

DrawItemContent::MessageLook MatchListDelegate::SessionLook(const QModelIndex &index, int listWidth) const
{
    const QString title = index.data(RoleName).toString();
    const QString time = index.data(RoleTime).toString();
    const QString preview = index.data(RoleSecond).toString();
    // Lengths first: the three texts cannot run into each other.
    const QString key =
        QStringLiteral("%1 %2 %3 %4 ").arg(listWidth).arg(title.size()).arg(time.size()).arg(preview.size()) +
        title + time + preview;
    // Title "ab" with time "c" gives "300 2 1 0 abc", while "a" with "bc" gives "300 1 2 0 abc".
    return KeptOrMade(m_sessionLooks, key, kMaxKept,
                      [&] { return DrawItemContent::LayOutMessage(listWidth, title, time, preview); });
}

QPixmap MatchListDelegate::SessionPicture(const QString &path) const
{
    // Keyed by path alone: the first result for a path is reused until the hash is emptied.
    return KeptOrMade(m_sessionPictures, path, kMaxKept,
                      [&path] { return DrawItemContent::MessagePicture(path); });
}

void MatchListDelegate::PaintSession(QPainter &painter, const QModelIndex &index, int listWidth) const
{
    const DrawItemContent::MessageLook look = SessionLook(index, listWidth);
    DrawItemContent::PaintMessage(painter, look, SessionPicture(index.data(RolePicture).toString()),
                                  index.data(RoleName).toString(), index.data(RoleTime).toString());
}
