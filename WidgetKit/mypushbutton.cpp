#include "mypushbutton.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

const char *const MyPushButton::kDragFormat = "Drag-Icon";

MyPushButton::MyPushButton(QWidget *parent) : QPushButton(parent) {}

MyPushButton::MyPushButton(QString text, QWidget *parent) : QPushButton(text, parent) {}

MyPushButton::MyPushButton(QIcon icon, QString text, QWidget *parent) : QPushButton(icon, text, parent) {}

void MyPushButton::SetDragInfo(QString picturePath, int mode)
{
    m_dragPicture = picturePath;
    m_mode = mode;
}

QByteArray MyPushButton::DragPayload(const QPoint &pressPoint, int mode)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << pressPoint << mode;
    return data;
}

void MyPushButton::enterEvent(QEvent *event)
{
    setCursor(m_clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QPushButton::enterEvent(event);
}

void MyPushButton::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QPushButton::leaveEvent(event);
}

void MyPushButton::mousePressEvent(QMouseEvent *event)
{
    if (m_mode == 1) {
        if (m_clickable)
            QPushButton::mousePressEvent(event);
        else
            event->accept(); // dropped: no press shown, no clicked()
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        emit clicked(false);
    }
    QPushButton::mousePressEvent(event);
}

void MyPushButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mode == 1 || !(event->buttons() & Qt::LeftButton) ||
        (event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    const QByteArray payload = DragPayload(m_pressPos - rect().topLeft(), m_mode);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kDragFormat), payload);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setHotSpot(event->pos());
    drag->setPixmap(QPixmap(m_dragPicture));
    emit dragStarting(payload);
    // A button that was moved away closes itself; otherwise it stays.
    if (RunDrag(drag) == Qt::MoveAction)
        close();
    else
        show();
}

Qt::DropAction MyPushButton::RunDrag(QDrag *drag)
{
    return drag->exec(Qt::MoveAction);
}
