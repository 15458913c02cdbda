#pragma once

#include <QPoint>
#include <QPushButton>

class QDrag;
class QListWidgetItem;

/**
 * @brief The client's push button: a pointing-hand cursor, a switch that
 * makes it ignore presses, the list row it belongs to, and a drag mode in
 * which moving it drags its picture with the "Drag-Icon" payload.
 */
class MyPushButton : public QPushButton
{
    Q_OBJECT

public:
    /** @brief MIME format of the drag payload: the press point (QPoint), then the mode (int). */
    static const char *const kDragFormat;

    explicit MyPushButton(QWidget *parent = nullptr);
    MyPushButton(QString text, QWidget *parent = nullptr);
    MyPushButton(QIcon icon, QString text, QWidget *parent = nullptr);

    /** @brief Picture shown while dragging and the mode; a mode other than 1 turns dragging on. */
    void SetDragInfo(QString picturePath, int mode);
    void SetListItem(QListWidgetItem *item) { m_listItem = item; }
    QListWidgetItem *GetListItem() const { return m_listItem; }
    /** @brief false: presses are ignored and the cursor stays an arrow. */
    void SetClickable(bool clickable) { m_clickable = clickable; }
    bool IsClickable() const { return m_clickable; }
    int DragMode() const { return m_mode; }

    /** @brief The payload a drag carries: @p pressPoint then @p mode, in QDataStream's default form. */
    static QByteArray DragPayload(const QPoint &pressPoint, int mode);

signals:
    /** @brief A drag is about to run; tests and owners may look at the data. */
    void dragStarting(const QByteArray &payload);

public slots:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

protected:
    /** @brief Runs the drag; the seam lets tests see it without a nested loop. Returns the action. */
    virtual Qt::DropAction RunDrag(QDrag *drag);

private:
    QPoint m_pressPos;
    QString m_dragPicture;
    int m_mode = 1;
    QListWidgetItem *m_listItem = nullptr;
    bool m_clickable = true;
};
