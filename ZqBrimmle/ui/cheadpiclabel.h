#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>

/**
 * @brief ZqBrimle's label for a user's or a room's head picture. It draws
 * the picture itself, scaled into its fixed size, clipped to a circle (shape
 * 0) or to a rectangle with corners of radius 2 (any other shape), with an
 * optional border; a user who is hidden or offline is shown grey; the
 * rectangle can carry a silenced or a shield mark in its lower left corner. A
 * left press emits CLickLab().
 *
 * The picture is read from its file once per path and its drawn form kept
 * until the path, the size or the grey state changes; a new path shows at
 * the next paint.
 */
class CHeadPicLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kShapeCircle = 0;

    /** @brief Shape 0: a circle; any other value: a rectangle with corners of radius 2. */
    explicit CHeadPicLabel(QWidget *parent = nullptr, int shape = kShapeCircle);

    /**
     * @brief The program folder's "images/headpic/<number>.png", or the
     * built-in default picture when that file does not exist.
     */
    static QString UserHeadPicPath(int number);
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

    /** @brief Shows the picture at @p path from the next paint on. */
    void SetPicPath(const QString &path);
    void SetUserHeadPicPath(int number);
    /** @brief A user's picture @p number at @p width x @p height, with its border and online @p state. */
    void SetUserHeadPic(int number, int width, int height, const QColor &borderColour, int borderWidth,
                        int state);
    /** @brief A room's picture @p number at @p width x @p height with its border; the state stays. */
    void SetRoomHeadPic(int number, int width, int height, const QColor &borderColour, int borderWidth);
    /** @brief The online state (0 online, 1 hidden, 2 offline, 3 busy); callers repaint. */
    void SetPicState(int state)
    {
        m_state = state;
        m_composedCurrent = false;
    }
    /** @brief The silenced mark (rectangle shape only); callers repaint. */
    void SetBanSpeak(bool on)
    {
        m_banSpeak = on;
        m_composedCurrent = false;
    }
    /** @brief The shield mark (rectangle shape only, under the silenced mark); callers repaint. */
    void SetShield(bool on)
    {
        m_shield = on;
        m_composedCurrent = false;
    }
    bool IsBanSpeak() const { return m_banSpeak; }
    bool IsShield() const { return m_shield; }
    /** @brief A pointing hand while the mouse is over the label. */
    void SetHandCursor(bool on) { m_handCursor = on; }

    int Shape() const { return m_shape; }
    QString PicPath() const { return m_path; }
    int PicState() const { return m_state; }
    QSize WantedSize() const { return m_wanted; }
    int BorderWidth() const { return m_borderWidth; }
    QColor BorderColour() const { return m_borderColour; }
    /** @brief How often a picture file was read (a repaint of the same path reads none). */
    int FileReads() const { return m_fileReads; }

    /** @brief True for the online states drawn grey (hidden, offline). */
    static bool IsGreyState(int state) { return state == 1 || state == 2; }

signals:
    /** @brief A press of the left mouse button. */
    void CLickLab();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    /** @brief The picture at the wanted size in its normal or grey form, from the cache when it still fits.
     */
    const QPixmap &Picture();
    /** @brief Shape, border and mark drawn over the picture once; redrawn only when one of them changed. */
    const QPixmap &Composed();

    QPixmap m_picture; ///< the drawn form at the wanted size
    QSize m_wanted{0, 0};
    int m_borderWidth = 0;
    QColor m_borderColour{255, 255, 255, 255};
    bool m_handCursor = false;
    int m_state = 0;
    const int m_shape;
    QString m_path;
    bool m_banSpeak = false;
    bool m_shield = false;

    // What the cache was made from.
    QString m_loadedPath;
    QPixmap m_source;
    QSize m_pictureSize;
    bool m_pictureGrey = false;
    bool m_pictureValid = false;
    int m_fileReads = 0;
    // The finished drawing and what it was made from.
    QPixmap m_composed;
    qint64 m_composedPicture = -1;
    QSize m_composedSize;
    QColor m_composedBorderColour;
    int m_composedBorderWidth = -1;
    QString m_composedMark;
    // No setter was called since the drawing was checked: a repaint copies it without looking again.
    bool m_composedCurrent = false;
};
