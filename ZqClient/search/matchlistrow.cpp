/*
 * A self-painting row whose two text widths are measured once, in the constructor. NameRect,
 * SecondRect and sizeHint derive from these widths, and paintEvent draws into the same rectangles.
 * Only the head picture can change afterwards.
 */
#include "matchlistrow.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {

const QColor kSecondColour(0x6f, 0x6f, 0x6f);

} // namespace

MatchListRow::MatchListRow(const QString &name, const QString &second, const QFont &font, QWidget *parent)
    : QWidget(parent), m_name(name), m_second(second), m_font(font)
{
    // The font is the painter's, not the widget's: setting a widget font costs a round of events.
    const QFontMetrics metrics(m_font);
    // Name, second text and font have no setters, so these widths stay valid for the row's life.
    m_nameWidth = metrics.horizontalAdvance(m_name);
    m_secondWidth = metrics.horizontalAdvance(m_second);
}

void MatchListRow::SetHeadPic(const QPixmap &head)
{
    m_head = head;
    // A repaint is enough: the picture's space is reserved even without one, so neither the texts
    // nor the size hint move.
    update();
}

QRect MatchListRow::NameRect() const
{
    return QRect(kLeft + kHeadSize + kSpacing, 0, m_nameWidth, height());
}

QRect MatchListRow::SecondRect() const
{
    return QRect(NameRect().right() + 1 + kSpacing, 0, m_secondWidth, height());
}

QSize MatchListRow::sizeHint() const
{
    // With texts 50 and 40 wide: 3 + 20 + 3 + 50 + 3 + 40 = 119.
    return QSize(kLeft + kHeadSize + kSpacing + m_nameWidth + kSpacing + m_secondWidth,
                 qMax(kHeadSize, QFontMetrics(m_font).height()));
}

void MatchListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int top = (height() - kHeadSize) / 2;
    if (!m_head.isNull()) {
        // The picture fills a rounded square, outlined in its own colours.
        painter.save();
        // The brush texture begins at the painter's origin, so the origin moves to the square's
        // corner; restore() brings it back before the texts, whose rectangles are in row
        // coordinates.
        painter.translate(kLeft, top);
        const QBrush brush(m_head);
        painter.setBrush(brush);
        painter.setPen(QPen(brush, 0));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRect(0, 0, kHeadSize, kHeadSize), 4, 4, Qt::AbsoluteSize);
        painter.restore();
    }
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(NameRect(), Qt::AlignLeft | Qt::AlignVCenter, m_name);
    painter.setPen(kSecondColour);
    painter.drawText(SecondRect(), Qt::AlignLeft | Qt::AlignVCenter, m_second);
}
