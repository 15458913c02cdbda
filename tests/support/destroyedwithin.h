#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>

/**
 * @brief Destroys @p object on this thread (the one it lives on) while a
 * watcher thread waits up to @p boundMs for the end, and tells whether the
 * destruction ended within that bound. A destructor that overruns the bound
 * still finishes before the call returns.
 */
template <typename T> bool DestroyedWithin(std::unique_ptr<T> &object, int boundMs)
{
    std::promise<void> gone;
    bool inTime = false;
    std::thread watcher([&inTime, done = gone.get_future(), boundMs]() mutable {
        inTime = done.wait_for(std::chrono::milliseconds(boundMs)) == std::future_status::ready;
    });
    object.reset();
    gone.set_value();
    watcher.join();
    return inTime;
}
