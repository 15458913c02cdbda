#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>

/**
 * @brief Head picture of a user or a room: drawn as a rounded rectangle
 * (mode 0, scaled with its aspect ratio kept) or stretched plain (any other
 * mode); emits CLickLab() on a left press. Grey pictures are made by the
 * caller; the label paints what it is given.
 */
class HeadPicLabel : public QLabel
{
    Q_OBJECT

public:
    HeadPicLabel(int width, int height, QWidget *parent = nullptr);

    /** @brief New picture, drawing mode 0. */
    void setHeadPic(const QPixmap &pixmap);
    /** @brief New picture with the drawing @p mode. */
    void setHeadPic(const QPixmap &pixmap, int mode);
    /** @brief Stored for callers; the painting draws no border. */
    void setBorderColor(const QColor &color, int value);
    /** @brief Pointing-hand cursor while hovered. */
    void setOption(bool handCursor);

    QPixmap HeadPic() const { return m_pixmap; }
    int DrawingMode() const { return m_mode; }
    QColor BorderColor() const { return m_borderColor; }
    int BorderValue() const { return m_borderValue; }

signals:
    void CLickLab();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    int m_width;
    int m_height;
    QColor m_borderColor{255, 255, 255, 255};
    int m_borderValue = 0;
    bool m_handCursor = false;
    int m_mode = 0;
};
