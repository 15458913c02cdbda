/*
 * Computes the positions of a corner pop-up from the free screen area, which is asked for again on
 * each call, so a changed area takes effect at once.
 */
#include "cornerpopupplace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
// The pop-up keeps this far from the right edge of the available area.
constexpr int kRightGap = 15;
} // namespace

CornerPopupPlace::CornerPopupPlace(std::function<QRect()> availableArea)
    : m_availableArea(std::move(availableArea))
{
}

QRect CornerPopupPlace::AvailableArea() const
{
    if (m_availableArea)
        return m_availableArea();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// With an area of 1920 x 1040 at the origin and a 200 x 100 pop-up, x is 1705; y is 1039 in Start,
// 939 in Shown and 1040 in Gone.
int CornerPopupPlace::Left(const QSize &size) const
{
    const QRect a = AvailableArea();
    return a.x() + a.width() - size.width() - kRightGap;
}

QPoint CornerPopupPlace::Start(const QSize &size) const
{
    const QRect a = AvailableArea();
    // The pop-up's top row already overlaps the area's last row.
    return QPoint(Left(size), a.y() + a.height() - 1);
}

QPoint CornerPopupPlace::Shown(const QSize &size) const
{
    const QRect a = AvailableArea();
    return QPoint(Left(size), a.y() + a.height() - size.height() - 1);
}

QPoint CornerPopupPlace::Gone(const QSize &size) const
{
    const QRect a = AvailableArea();
    return QPoint(Left(size), a.y() + a.height());
}

void CornerPopupPlace::EndEventLoop() const
{
    if (m_quit)
        m_quit();
    else
        QCoreApplication::quit();
}
