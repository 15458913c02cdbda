#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

/**
 * @brief Base of every worker thread that is not a QThread.
 *
 * A subclass supplies Run(). The thread is created by Start() and then waits;
 * each Resume() makes it call Run() once more (after the previous Run() has
 * returned). Run() is a loop that keeps working while IsStopping() is false
 * and returns as soon as it turns true.
 *
 * Stopping requests the stop, wakes the thread and joins it. A thread is never
 * killed: if Run() ignores the request, StopAndWait() logs a warning after the
 * grace period and keeps waiting.
 *
 * A subclass whose Run() uses members of its own must call StopAndWait() in
 * its own destructor: by the time the base destructor runs, those members are
 * gone.
 */
class CBaseThread
{
public:
    /** @brief Run state values, as GetState() reports them. */
    enum RunState : int
    {
        StateRunOnce = 0,       ///< on its next wake-up the thread calls Run() once
        StateIdle = 1,          ///< Run() entered or returned, or the owner parked the thread
        StateStopped = 2,       ///< the thread procedure has left
        StateStopRequested = 3, ///< a stop was requested and not yet honoured
        StateCreateFailed = 4,  ///< the thread could not be created
    };

    /** @brief WaitForWork() argument: no time-out, only NotifyWork() or a stop ends the wait. */
    static constexpr int kWaitForever = -1;
    /** @brief Default grace period of StopAndWait() before it warns (milliseconds). */
    static constexpr int kDefaultStopGraceMs = 100;

    CBaseThread();
    /** @brief Requests the stop, wakes and joins a thread still running. */
    virtual ~CBaseThread();

    CBaseThread(const CBaseThread &) = delete;
    CBaseThread &operator=(const CBaseThread &) = delete;

    /**
     * @brief Creates the thread, which then waits for the first Resume().
     * @return false, with state 4, when the thread cannot be created; false
     * also while a previous thread of this object is still running.
     */
    bool Start();
    /** @brief State 0 and wake the thread: it calls Run() once. False once a stop was requested. */
    bool Resume();
    /** @brief State 1 and wake the thread, which goes back to waiting. False once a stop was requested. */
    bool Pause();
    /** @brief Requests the stop and wakes the thread; does not wait. */
    void Stop();
    /** @brief Requests the stop, wakes the thread and joins it; state 2 afterwards. */
    void StopAndWait();
    /** @brief The run state (RunState); safe from any thread. */
    int GetState() const { return m_state.load(std::memory_order_acquire); }
    /** @brief True once a stop was requested or the thread has left. */
    bool IsStopping() const;

    /**
     * @brief Wakes a WaitForWork() call of the worker. A wake-up given while
     * the worker is busy is kept for its next WaitForWork().
     */
    void NotifyWork();

    /** @brief Sleeps the calling thread for @p ms milliseconds. */
    static void Sleep(unsigned ms);
    /** @brief Stores the current tick in one process-wide variable. */
    static void StartTick();
    /** @brief Milliseconds since the last StartTick(), wrap-safe. */
    static quint32 ElapsedTicks();

    /** @brief Sets the grace period of StopAndWait() before its warning (tests shorten it). */
    static void SetStopGraceMs(int ms);
    /** @brief Test seam: the next Start() of any object fails as a failed creation would. */
    static void FailNextStartForTest();

protected:
    /** @brief The thread's work; called once per Resume(). The result is not read. */
    virtual int Run() = 0;

    /**
     * @brief For Run(): waits up to @p timeoutMs (kWaitForever or any negative
     * value: without a time-out) for NotifyWork() or a stop request.
     * @return true when woken, false on time-out.
     */
    bool WaitForWork(int timeoutMs);

private:
    void ThreadProc();
    void SignalLocked();

    std::atomic<int> m_state{StateRunOnce};
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_signalled = false;   // the auto-reset wake-up event
    bool m_workPending = false; // set by NotifyWork(), taken by WaitForWork()
    bool m_threadAlive = false; // a thread procedure exists and has not left
    std::thread m_thread;
    std::mutex m_joinMutex; // one joiner at a time
};
