/*
 * Supplies what frameless windows must do for themselves: load a style sheet, paint a shadow rim
 * with a body inside it, follow the mouse and decide which keys to hold back. The functions keep
 * no state; a DragMover remembers the last mouse position between press and release, so each
 * window needs its own and must pass it all three kinds of mouse event.
 */
#include "lotterywindowframe.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace LotteryWindowFrame {

void SetDialogStyle(QWidget *widget, const QString &path)
{
    if (!widget || path.isEmpty() || !QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    widget->setStyleSheet(QString::fromUtf8(file.readAll()));
}

// To be called from the widget's paintEvent, as it opens a painter on the widget. The corners keep
// the rim's size, and the edge pictures are stretched over the length between them.
void PaintShadowFrame(QWidget *widget, bool separator)
{
    const int w = widget->width();
    const int h = widget->height();
    const QString base = QStringLiteral(":/images/shadow/%1.png");
    QPainter painter(widget);
    painter.drawPixmap(QRect(0, 0, kRim, kRim), QPixmap(base.arg(QStringLiteral("lefttop"))));
    painter.drawPixmap(QRect(w - kRim, 0, kRim, kRim), QPixmap(base.arg(QStringLiteral("righttop"))));
    painter.drawPixmap(QRect(0, h - kRim, kRim, kRim), QPixmap(base.arg(QStringLiteral("leftbottom"))));
    painter.drawPixmap(QRect(w - kRim, h - kRim, kRim, kRim),
                       QPixmap(base.arg(QStringLiteral("rightbottom"))));
    painter.drawPixmap(QRect(0, kRim, kRim, h - 2 * kRim), QPixmap(base.arg(QStringLiteral("left"))));
    painter.drawPixmap(QRect(w - kRim, kRim, kRim, h - 2 * kRim), QPixmap(base.arg(QStringLiteral("right"))));
    painter.drawPixmap(QRect(kRim, 0, w - 2 * kRim, kRim), QPixmap(base.arg(QStringLiteral("top"))));
    painter.drawPixmap(QRect(kRim, h - kRim, w - 2 * kRim, kRim),
                       QPixmap(base.arg(QStringLiteral("bottom"))));

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::transparent, 1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(QStringLiteral("#2E81C1")));
    // QRect built from two points includes both, hence the extra -1. A window of 500 by 400 gets a
    // body from (6, 6) to (493, 393), which is 488 by 388.
    painter.drawRoundedRect(QRect(QPoint(kRim, kRim), QPoint(w - kRim - 1, h - kRim - 1)), 4, 4,
                            Qt::AbsoluteSize);

    if (separator) {
        painter.setPen(QPen(QColor(QStringLiteral("#e6e6e6")), 1, Qt::SolidLine, Qt::RoundCap));
        // Fixed coordinates that do not follow the widget's size, so the flag suits only a window
        // laid out for them.
        painter.drawLine(QPoint(50, 718), QPoint(706, 719));
    }
}

void DragMover::Press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global coordinates are needed because the window moves under the mouse, which would shift
    // local ones.
    m_origin = event->globalPos();
    m_dragging = true;
}

void DragMover::Move(QWidget *window, QMouseEvent *event)
{
    // Also checks the buttons held now, so a release that never reached the window does not leave
    // it stuck to the mouse.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint now = event->globalPos();
    window->move(window->pos() + (now - m_origin));
    // Each step starts from the last position. From (100, 100) to (110, 105) the window moves by
    // (10, 5), and the next step counts from (110, 105).
    m_origin = now;
}

void DragMover::Release(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

// Only answers the question; the caller has to drop the event. In a QDialog, Escape would
// otherwise reject it and Return or Enter could press the default button.
bool SwallowsKey(const QKeyEvent *event, bool backspace)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Backspace:
        return backspace;
    default:
        return false;
    }
}

} // namespace LotteryWindowFrame
