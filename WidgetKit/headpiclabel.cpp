/*
 * Shows a picture in a label of fixed size and turns a left press into a signal. Setting a picture
 * stores it with a drawing mode and schedules a repaint; paintEvent() then draws from the stored
 * values. The hover handlers change the cursor if that option is on.
 */
#include "headpiclabel.h"

#include <QBrush>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

HeadPicLabel::HeadPicLabel(int width, int height, QWidget *parent)
    : QLabel(parent), m_width(width), m_height(height)
{
    setFixedSize(width, height);
}

void HeadPicLabel::setHeadPic(const QPixmap &pixmap)
{
    setHeadPic(pixmap, 0);
}

void HeadPicLabel::setHeadPic(const QPixmap &pixmap, int mode)
{
    m_pixmap = pixmap;
    m_mode = mode;
    update();
}

void HeadPicLabel::setBorderColor(const QColor &color, int value)
{
    m_borderColor = color;
    m_borderValue = value;
}

void HeadPicLabel::setOption(bool handCursor)
{
    m_handCursor = handCursor;
}

void HeadPicLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit CLickLab();
    QLabel::mousePressEvent(event);
}

void HeadPicLabel::enterEvent(QEvent *event)
{
    if (m_handCursor)
        setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void HeadPicLabel::leaveEvent(QEvent *event)
{
    if (m_handCursor)
        setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

void HeadPicLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    // Filling with the picture as a texture brush is what rounds its corners, at a radius of 4 px.
    // A null picture bypasses scaled(), which would log a warning.
    if (m_mode == 0) {
        // A scaled copy is drawn; the kept picture stays sharp for later sizes.
        const QPixmap scaled =
            m_pixmap.isNull() ? QPixmap() : m_pixmap.scaled(m_width, m_height, Qt::KeepAspectRatio);
        const QBrush brush(scaled);
        painter.setBrush(brush);
        // The outline uses the picture's own texture, so no coloured frame shows.
        painter.setPen(QPen(brush, 0));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRect(0, 0, m_width, m_height), 4, 4, Qt::AbsoluteSize);
    } else if (!m_pixmap.isNull()) {
        painter.drawPixmap(QRect(0, 0, m_width, m_height), m_pixmap);
    }
    painter.restore();
}
