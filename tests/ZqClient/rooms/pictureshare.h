#pragma once

// How much of a picture a widget shows: the room windows' tests check with it
// that a button or label draws its picture, not a blank face.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

/** @brief The share of the picture's opaque pixels that @p widget shows where the picture, centred, would be.
 */
inline double ShareOfPicture(QWidget *widget, const QString &picturePath)
{
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage picture = QImage(picturePath).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || shown.isNull())
        return 0;
    const QPoint at((shown.width() - picture.width()) / 2, (shown.height() - picture.height()) / 2);
    int same = 0;
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) < 255)
                continue;
            ++opaque;
            const QRgb s = shown.pixel(at + QPoint(x, y));
            same += qAbs(qRed(s) - qRed(p)) + qAbs(qGreen(s) - qGreen(p)) + qAbs(qBlue(s) - qBlue(p)) < 24;
        }
    return opaque ? double(same) / opaque : 0;
}
