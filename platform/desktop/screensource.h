#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

/** @brief One screen: its whole rectangle and the part panels leave free, in desktop coordinates. */
struct ScreenArea
{
    QRect geometry;
    QRect available;
};

/**
 * @brief Where the screens are and what they show. Docking, snapping, the
 * screen capture and window placement read the desktop through this one
 * interface, so tests inject screens of any size and a background picture.
 */
class IScreenSource
{
public:
    virtual ~IScreenSource() = default;

    /** @brief Every screen, the primary one first; at least one entry. */
    virtual QList<ScreenArea> Screens() const = 0;
    /** @brief A picture of the whole virtual desktop, its top-left at VirtualGeometry().topLeft(). */
    virtual QImage GrabDesktop() const = 0;

    /** @brief The screen that holds @p point, else the nearest one. */
    ScreenArea ScreenAt(const QPoint &point) const;
    /** @brief The screen that holds most of @p rect, else the one nearest its centre. */
    ScreenArea ScreenFor(const QRect &rect) const;
    /** @brief The union of all screens. */
    QRect VirtualGeometry() const;
    /**
     * @brief @p rect moved as little as needed to lie in the free part of the
     * screen that holds most of it; one larger than that part keeps its
     * top-left corner in it.
     */
    QRect OnScreen(const QRect &rect) const;
};

/** @brief The screens of the running Qt application (QGuiApplication::screens()). */
class QtScreenSource final : public IScreenSource
{
public:
    QList<ScreenArea> Screens() const override;
    QImage GrabDesktop() const override;
};

/** @brief Screens and a picture set by a test. With no screens set it reports one 1920×1080 screen. */
class FakeScreenSource final : public IScreenSource
{
public:
    void SetScreens(const QList<ScreenArea> &screens) { m_screens = screens; }
    void SetBackground(const QImage &picture) { m_background = picture; }
    int GrabCount() const { return m_grabs; }

    QList<ScreenArea> Screens() const override;
    QImage GrabDesktop() const override;

private:
    QList<ScreenArea> m_screens;
    QImage m_background;
    mutable int m_grabs = 0;
};

namespace ScreenSource {

/** @brief The source in use: the one set by SetCurrent, else the Qt one. */
IScreenSource &Current();
/** @brief Replaces the source in use (tests); nullptr restores the Qt one. Not owned. */
void SetCurrent(IScreenSource *source);

} // namespace ScreenSource
