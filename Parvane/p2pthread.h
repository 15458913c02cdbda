#pragma once

#include "BaseClass/cbasethread.h"

#include <atomic>
#include <functional>

/**
 * @brief A worker of the peer-to-peer path: runs one function once on a
 * thread of its own and stops cooperatively. The function polls Nap(),
 * which sleeps but returns false at once when a stop is requested.
 */
class CP2PThread : public CBaseThread
{
public:
    explicit CP2PThread(std::function<void(CP2PThread &)> work) : m_work(std::move(work)) {}
    ~CP2PThread() override { StopAndWait(); }

    /** @brief Creates the thread and runs the function; false when the thread cannot be created. */
    bool Launch() { return Start() && Resume(); }
    /** @brief Sleeps up to @p ms; false once a stop was requested. */
    bool Nap(int ms)
    {
        if (ms > 0)
            WaitForWork(ms);
        return !IsStopping();
    }
    /** @brief Sleeps until NotifyWork() or a stop; false once a stop was requested. */
    bool NapUntilWoken()
    {
        WaitForWork(kWaitForever);
        return !IsStopping();
    }
    /** @brief True once the function has returned. */
    bool Finished() const { return m_finished.load(); }

protected:
    int Run() override
    {
        m_work(*this);
        m_finished = true;
        return 0;
    }

private:
    std::function<void(CP2PThread &)> m_work;
    std::atomic<bool> m_finished{false};
};
