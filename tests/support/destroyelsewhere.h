#pragma once

#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

/**
 * @brief Destroys @p object on a thread of its own while this thread's event
 * loop keeps running, and tells whether the destruction ended within
 * @p boundMs. It is always waited for to the end before returning, so a
 * destructor that overruns the bound still finishes before the test goes on.
 */
template <typename T> bool DestroyedWithin(std::unique_ptr<T> &object, int boundMs)
{
    std::atomic<bool> gone{false};
    std::thread closer([&object, &gone] {
        object.reset();
        gone = true;
    });
    const bool inTime = QTest::qWaitFor([&gone] { return gone.load(); }, boundMs);
    closer.join();
    return inTime;
}
