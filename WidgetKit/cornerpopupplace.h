#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

/**
 * @brief Where a pop-up that slides up out of the bottom right corner of the
 * screen's free area stands, and how it ends its one-window program: the
 * notice and the advertisement pop-ups move alike.
 */
class CornerPopupPlace
{
public:
    /** @param availableArea the free area to keep to (tests give their own); none: the primary screen's. */
    explicit CornerPopupPlace(std::function<QRect()> availableArea = {});

    QRect AvailableArea() const;
    /** @brief A pop-up of @p size just below the area's bottom edge, where its slide-in starts. */
    QPoint Start(const QSize &size) const;
    /** @brief Standing on the area's bottom edge. */
    QPoint Shown(const QSize &size) const;
    /** @brief Wholly below the area, where its slide-out ends. */
    QPoint Gone(const QSize &size) const;

    /** @brief What ends the event loop (by default QCoreApplication::quit); tests count the ends with their
     * own. */
    void SetQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }
    void EndEventLoop() const;

private:
    int Left(const QSize &size) const;

    std::function<QRect()> m_availableArea;
    std::function<void()> m_quit;
};
