/*
 * Loads numbered pictures in colour or greyed, and draws a small state icon onto a head picture.
 */
#include "headpicpixmap.h"

#include "core/picturepath.h"

#include <QIcon>
#include <QPainter>

QPixmap GetPicPixmap(int number, int state, QSize size, int kind)
{
    QIcon icon;
    icon.addFile(GetPicPath(number, kind), QSize(), QIcon::Normal, QIcon::Off);
    const bool colour = kind == PicKindRoom || state == 0 || (state == 3 && kind == PicKindUser);
    // Only a Normal picture was added, so Qt derives the greyed Disabled one from it.
    return icon.pixmap(size, colour ? QIcon::Normal : QIcon::Disabled);
}

QPixmap GetPicPixmap(int number, int state, int width, int height, int kind)
{
    return GetPicPixmap(number, state, QSize(width, height), kind);
}

QPixmap AddStateIconToHeadPic(const QPixmap &headPic, const QPixmap &stateIcon)
{
    QPixmap result = headPic;
    if (result.isNull() || stateIcon.isNull())
        return result;
    const QImage icon = stateIcon.scaled(10, 10, Qt::KeepAspectRatio).toImage();
    QPainter painter(&result);
    // One pixel stays free at the right and bottom: on a 40 x 40 head, a 10 x 10 icon starts at
    // (29, 29).
    painter.drawImage(QRect(result.width() - icon.width() - 1, result.height() - icon.height() - 1,
                            icon.width(), icon.height()),
                      icon);
    return result;
}
