#pragma once

#include "widgethelpers.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>

/**
 * @brief Which behaviours of BaseDialog a program's windows take. ZqClient's
 * and ZqBrimle's windows take all; the tool programs take the reduced sets.
 */
struct BaseDialogOptions
{
    bool translucentBackground = true;   ///< attribute Qt::WA_TranslucentBackground
    bool paintShadow = true;             ///< the 6-pixel painted shadow frame
    bool keyFilter = true;               ///< Escape, Return and Enter are dropped
    bool swallowBackspace = false;       ///< with the key filter, Backspace is dropped as well
    bool snapBack = true;                ///< a window dropped (almost) off the desktop returns
    bool restoreOpacity = true;          ///< a window shown normal again gets full opacity
    bool quitOnLastWindowClosed = false; ///< set application-wide by every construction

    /** @brief ZqClient's and ZqBrimle's windows. */
    static BaseDialogOptions Client() { return BaseDialogOptions(); }
    /** @brief Sievo: no translucency, no shadow, no key filter, no opacity restore. */
    static BaseDialogOptions Sievo();
    /** @brief Doblix: translucent, no shadow, drag without snap-back; quitting on the last window stays on.
     */
    static BaseDialogOptions Doblix();
    /** @brief ZqBrimle's picker and viewer: translucent, no shadow, the dialog's own keys (Escape closes). */
    static BaseDialogOptions Brimle();
};

/**
 * @brief Base of the program's windows: a frameless, translucent dialog with
 * a painted drop shadow, dragged by its surface, snapped back when dropped
 * off the desktop, deaf to Escape and Return, minimised without animation,
 * styled from a style-sheet resource. Windows that can be resized switch on
 * SetBorderResizeEnabled; their 3-pixel edges (2 at the top) then resize.
 * Where the desktop platform reports no compositor, a translucent window
 * paints itself opaque, its shadow over a plain light ground, since the
 * screen would show its translucent pixels black.
 */
class BaseDialog : public QDialog
{
    Q_OBJECT

public:
    /** @brief Hit-test codes of HitTestBorder. */
    enum HitCode
    {
        HitNowhere = 0,
        HitClient = 1,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17
    };

    /** @brief Width of the painted shadow frame on each side. */
    static constexpr int kShadowWidth = 6;
    /** @brief Overlap a dropped window keeps with the available desktop on each axis. */
    static constexpr int kMinVisibleOverlap = 15;

    explicit BaseDialog(QWidget *parent = nullptr);
    BaseDialog(const BaseDialogOptions &options, QWidget *parent = nullptr);
    ~BaseDialog() override;

    /** @brief Loads a style-sheet file (UTF-8) and applies it; an unreadable one clears the sheet. */
    void SetDialogStyle(QString qssPath);
    /** @brief Writes the hit-test code of the cursor position; leaves @p result alone outside the window. */
    void HitTestBorder(long *result);
    /** @brief Hit-test code of a point in widget coordinates; HitNowhere outside. */
    static int HitTestCode(const QPoint &point, const QSize &size);
    /** @brief The resize edges of a hit-test code; none for the client area. */
    static Qt::Edges EdgesOfHitCode(int code);
    /** @brief The free FlashTaskbarWindow on this window. */
    void FlashTaskbarWindow(bool active);
    /** @brief Lets the border edges resize the window (chat, room chat and main window). */
    void SetBorderResizeEnabled(bool enabled);
    bool IsBorderResizeEnabled() const { return m_borderResize; }

    /** @brief Target rectangles of the shadow pieces in drawing order: the four corners
     *  (left-top, right-top, left-bottom, right-bottom), then left, right, top, bottom. */
    static QList<QRect> ShadowPieceRects(const QSize &size);
    /** @brief Resource paths of the shadow pieces, in the order of ShadowPieceRects. */
    static QStringList ShadowPiecePaths();

    const BaseDialogOptions &Options() const { return m_options; }
    bool IsDragging() const { return m_dragging; }

    /** @brief Test seam: the flash counter shared by all windows. */
    static void ResetFlashCounterForTest();

public slots:
    /** @brief Minimises without the animation: the window goes to the taskbar already invisible. */
    void dlgShowMin();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Init();
    void UpdateEdgeCursor(const QPoint &localPos);
    QRect ResizedGeometry(const QPoint &globalPos) const;

    BaseDialogOptions m_options;
    QPoint m_pressPos;
    bool m_dragging = false;
    QRect m_pressGeometry;
    bool m_borderResize = false;
    bool m_resizing = false;
    Qt::Edges m_resizeEdges;
};
