#pragma once

#include <QList>
#include <QRect>
#include <QtGlobal>

#include <memory>

class QWidget;

/** @brief One top-level window: its outer rectangle in desktop coordinates and its native id. */
struct DesktopWindow
{
    QRect rect;
    quint64 id = 0;
};

inline bool operator==(const DesktopWindow &a, const DesktopWindow &b)
{
    return a.rect == b.rect && a.id == b.id;
}

/**
 * @brief The windows on the desktop, for snapping a screen capture to the
 * window under the mouse.
 */
class IWindowList
{
public:
    virtual ~IWindowList() = default;

    /** @brief The visible, not minimised top-level windows, the top-most first. */
    virtual QList<DesktopWindow> Windows() const = 0;
};

/**
 * @brief The window manager's stacking list (_NET_CLIENT_LIST_STACKING) read
 * over its own xcb connection, each window with its frame. Empty when there is
 * no X display or no window manager that keeps the list.
 */
class X11WindowList final : public IWindowList
{
public:
    /** @brief Reads the display named by @p display, or $DISPLAY when it is empty. */
    explicit X11WindowList(QByteArray display = QByteArray());

    QList<DesktopWindow> Windows() const override;

    /** @brief Upper bound of windows read from the stacking list. */
    static constexpr int kMaxWindows = 4096;

private:
    QByteArray m_display;
};

/** @brief No windows: free selection only (sessions other than X11). */
class EmptyWindowList final : public IWindowList
{
public:
    QList<DesktopWindow> Windows() const override { return {}; }
};

/** @brief Windows set by a test, handed back as they were set. */
class FakeWindowList final : public IWindowList
{
public:
    void SetWindows(const QList<DesktopWindow> &windows) { m_windows = windows; }
    int ReadCount() const { return m_reads; }

    QList<DesktopWindow> Windows() const override
    {
        ++m_reads;
        return m_windows;
    }

private:
    QList<DesktopWindow> m_windows;
    mutable int m_reads = 0;
};

namespace WindowList {

/** @brief The list for the running session: X11's on the xcb platform, else an empty one. */
std::unique_ptr<IWindowList> CreateForSession();

} // namespace WindowList

/**
 * @brief Whether a compositing manager runs on the X display named by
 * @p display (or $DISPLAY when it is empty): some client owns the selection
 * _NET_WM_CM_S<screen> of the display's default screen. False without a display.
 */
bool X11CompositorRunning(const QByteArray &display = QByteArray());

/**
 * @brief Keeps @p window above every other window, or lets it go back to the
 * normal layer. A visible window is shown again, since changing the flag hides it.
 */
void SetWindowTopMost(QWidget *window, bool topMost);
