#pragma once

#include "mymenu.h"
#include "windowlist.h"

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <array>
#include <functional>

class IScreenSource;
class QAction;
class QClipboard;
class QMimeData;

/**
 * @brief The screen-capture tool of the chat windows. It freezes the desktop
 * in a full-screen, top-most window; the user picks a window under the mouse
 * (snapped) or drags a free rectangle, moves and resizes it with eight handles
 * or the arrow keys, then copies it to the clipboard (the dialog is accepted)
 * or saves it to a picture file. Callers run it with exec() and delete it.
 */
class ScreenShot : public QDialog
{
    Q_OBJECT

public:
    /** @brief Selection states: highlighting, drawing, drawn, moving, moved, resizing, resized. */
    enum State
    {
        kHighlighting = 0,
        kDrawing = 1,
        kDrawn = 2,
        kMoving = 4,
        kMoved = 5,
        kResizing = 6,
        kResized = 7
    };

    /** @brief Asks for a file name to save to, starting at @p suggested; empty when cancelled. */
    using SaveNameChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    static constexpr int kMagnifierWidth = 130;
    static constexpr int kMagnifierHeight = 150;
    static constexpr int kLabelWidth = 100;
    static constexpr int kLabelHeight = 50;

    /** @brief Captures the current desktop; @p area is the window highlighted first (null: the desktop). */
    explicit ScreenShot(QWidget *area, QWidget *parent = nullptr);
    /** @brief Captures what @p screens shows, snapping to @p windows (read once here). */
    ScreenShot(QWidget *area, IScreenSource &screens, const IWindowList &windows, QWidget *parent = nullptr);
    ~ScreenShot() override;

    /** @brief Replaces the save dialog (tests, or callers with a dialog of their own). */
    void SetSaveNameChooser(SaveNameChooser chooser);
    /** @brief Where the save dialog starts: "untitled.png" in the user's home folder. */
    static QString DefaultSavePath();

    int CurrentState() const { return m_state; }
    bool IsSelecting() const { return m_selecting; }
    /** @brief The window rectangle highlighted under the mouse, in widget coordinates. */
    QRect HighlightRect() const { return m_highlight; }
    /** @brief The selection as the current state gives it, in widget coordinates. */
    QRect SelectionRect() const;
    /** @brief The desktop as it was frozen at construction. */
    QPixmap ScreenPicture() const { return m_screenPicture; }
    /** @brief The frozen picture under the selection. */
    QPixmap SelectedPixmap() const;
    /** @brief The magnifier box for the last mouse position. */
    QRect MagnifierRect() const;
    /** @brief The coordinates label of the current selection. */
    QRect CoordinatesLabelRect() const;
    /** @brief The candidate windows for snapping, top-most first, in widget coordinates. */
    const QList<DesktopWindow> &CandidateWindows() const { return m_windows; }
    /** @brief The context menu last shown, or null. */
    MyMenu *ContextMenu() const { return m_contextMenu; }

signals:
    void finishPixmap(QPixmap pixmap);

public slots:
    void loadBackgroundPixmap(const QPixmap &background);
    void loadBackgroundPixmap(const QPixmap &background, int x, int y, int width, int height);
    void cancelSelectedRect();
    void savePixmap();
    void saveBoard();
    void initDrawScreenShot(QRect rect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Reset();
    void HighlightWindowAt(const QPoint &pos);
    int HandleAt(const QPoint &pos) const;
    void UpdateCursor(const QPoint &pos);
    void MoveSelectionBy(int dx, int dy);
    QRect Bounds() const;
    QRect ClampedMove(const QRect &rect, QPoint shift) const;
    QRect Resized(const QRect &rect, int handle, QPoint point) const;
    QRegion Decorations() const;
    void RefreshChanged();
    void EnsureHighlightPictures();
    void PaintHighlightView(QPainter &painter, const QRegion &region);
    void PaintMagnifier(QPainter &painter);
    void PaintSelectionView(QPainter &painter, const QRegion &region);
    static std::array<QRect, 8> HandleRects(const QRect &selection);
    static QRect LabelRectFor(const QRect &selection);
    static QPixmap Darkened(const QPixmap &picture);

    QRect m_highlight;
    QPoint m_pressPoint;
    QPoint m_startPoint;
    QPoint m_endPoint;
    QPoint m_movePressPoint;
    QPoint m_movePoint;
    // The committed selection of states 2, 5 and 7, and the base of a move or resize.
    QRect m_selection;
    QPixmap m_background;
    QPixmap m_darkBackground;
    QPoint m_backgroundPos;
    QImage m_screenImage;
    QPixmap m_screenPicture;
    // The highlight view's pictures, scaled to the widget once per capture.
    QPixmap m_scaled;
    QPixmap m_darkScaled;
    QSize m_scaledFor;
    QPoint m_origin;
    QPoint m_cursorPos;
    bool m_cursorKnown = false;
    bool m_selecting = false;
    bool m_dragged = false;
    bool m_pressed = false;
    int m_state = kHighlighting;
    int m_handle = 0;
    QList<DesktopWindow> m_windows;
    QCursor m_captureCursor;
    QPointer<MyMenu> m_contextMenu;
    QClipboard *m_clipboard = nullptr;
    QMimeData *m_mimeData = nullptr;
    SaveNameChooser m_chooseSaveName;
    // What the last repaint request covered, so the next one asks only for what changed.
    QRegion m_lastDecorations;
    bool m_lastSelectingView = false;
};
