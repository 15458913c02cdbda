#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

/**
 * @brief ZqBrimle's label for a user's or a room's head picture. For now the
 * path rule of room pictures and the rendering of a room picture into a
 * pixmap (the program's window icon).
 */
class CHeadPicLabel : public QLabel
{
    Q_OBJECT

public:
    /** @brief Shape 0: a circle; any other value: a rectangle with corners of radius 2. */
    explicit CHeadPicLabel(QWidget *parent = nullptr, int shape = 0);

    /**
     * @brief The program folder's "images/roomIcon/<number>.png", or the
     * built-in room picture when that file does not exist.
     */
    static QString RoomHeadPicPath(int number);
    /**
     * @brief A @p width x @p height pixmap, transparent around the room
     * picture of @p number drawn as the rectangle shape, with a border of
     * @p borderWidth pixels in @p borderColour (none for 0).
     */
    static QPixmap RoomHeadPicPixmap(int number, int width, int height, const QColor &borderColour,
                                     int borderWidth);

    int Shape() const { return m_shape; }

private:
    const int m_shape;
};
