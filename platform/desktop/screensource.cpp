#include "screensource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <climits>

namespace {

int DistanceSquared(const QRect &rect, const QPoint &point)
{
    const int dx = point.x() < rect.left() ? rect.left() - point.x()
                                           : (point.x() > rect.right() ? point.x() - rect.right() : 0);
    const int dy = point.y() < rect.top() ? rect.top() - point.y()
                                          : (point.y() > rect.bottom() ? point.y() - rect.bottom() : 0);
    return dx * dx + dy * dy;
}

IScreenSource *g_current = nullptr;

} // namespace

ScreenArea IScreenSource::ScreenAt(const QPoint &point) const
{
    const QList<ScreenArea> screens = Screens();
    ScreenArea best;
    int bestDistance = INT_MAX;
    for (const ScreenArea &screen : screens) {
        const int distance = DistanceSquared(screen.geometry, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = screen;
        }
    }
    return best;
}

ScreenArea IScreenSource::ScreenFor(const QRect &rect) const
{
    const QList<ScreenArea> screens = Screens();
    ScreenArea best;
    qint64 bestArea = 0;
    for (const ScreenArea &screen : screens) {
        const QRect common = screen.geometry.intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return bestArea > 0 ? best : ScreenAt(rect.center());
}

QRect IScreenSource::VirtualGeometry() const
{
    QRect all;
    for (const ScreenArea &screen : Screens())
        all = all.united(screen.geometry);
    return all;
}

QRect IScreenSource::OnScreen(const QRect &rect) const
{
    const QRect free = ScreenFor(rect).available;
    QRect placed = rect;
    placed.moveLeft(qMax(free.left(), qMin(rect.left(), free.right() + 1 - rect.width())));
    placed.moveTop(qMax(free.top(), qMin(rect.top(), free.bottom() + 1 - rect.height())));
    return placed;
}

QList<ScreenArea> QtScreenSource::Screens() const
{
    QList<ScreenArea> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append({screen->geometry(), screen->availableGeometry()});
    }
    if (screens.isEmpty())
        screens.append({QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)});
    return screens;
}

QImage QtScreenSource::GrabDesktop() const
{
    const QRect all = VirtualGeometry();
    QImage picture(all.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // grabWindow(0) takes the root window of that screen; its picture may be
        // larger than the logical size on high-density screens, so it is drawn scaled.
        const QPixmap shot = screen->grabWindow(0);
        painter.drawPixmap(QRect(area.topLeft() - all.topLeft(), area.size()), shot);
    }
    return picture;
}

QList<ScreenArea> FakeScreenSource::Screens() const
{
    if (m_screens.isEmpty())
        return {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}};
    return m_screens;
}

QImage FakeScreenSource::GrabDesktop() const
{
    ++m_grabs;
    if (!m_background.isNull())
        return m_background;
    QImage picture(VirtualGeometry().size(), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

namespace ScreenSource {

IScreenSource &Current()
{
    static QtScreenSource qtSource;
    return g_current ? *g_current : qtSource;
}

void SetCurrent(IScreenSource *source)
{
    g_current = source;
}

} // namespace ScreenSource
