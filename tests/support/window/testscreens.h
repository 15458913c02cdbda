#pragma once

#include "platform/desktop/screensource.h"

/**
 * @brief The screens every window reads (ScreenSource::Current()) set by the
 * test while the object lives: one 1920×1080 screen unless SetScreens() says
 * otherwise, and a desktop picture for the capture. The source that was in
 * use before comes back on destruction.
 */
class TestScreens
{
public:
    explicit TestScreens(const QList<ScreenArea> &screens = {}) : m_previous(&ScreenSource::Current())
    {
        if (!screens.isEmpty())
            m_source.SetScreens(screens);
        ScreenSource::SetCurrent(&m_source);
    }
    // The one before may be the Qt source itself, which lives as long as the program.
    ~TestScreens() { ScreenSource::SetCurrent(m_previous); }
    TestScreens(const TestScreens &) = delete;
    TestScreens &operator=(const TestScreens &) = delete;

    FakeScreenSource &Source() { return m_source; }
    /** @brief One screen of @p geometry whose free part is @p available (the whole screen when empty). */
    static ScreenArea Screen(const QRect &geometry, const QRect &available = QRect())
    {
        return ScreenArea{geometry, available.isValid() ? available : geometry};
    }

private:
    FakeScreenSource m_source;
    IScreenSource *m_previous = nullptr;
};
