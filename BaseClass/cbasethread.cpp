#include "cbasethread.h"

#include "monotick.h"

#include <QDebug>

#include <chrono>
#include <exception>
#include <system_error>

namespace {
std::atomic<quint32> g_startTick{0};
std::atomic<int> g_stopGraceMs{CBaseThread::kDefaultStopGraceMs};
std::atomic<bool> g_failNextStart{false};
} // namespace

CBaseThread::CBaseThread() = default;

CBaseThread::~CBaseThread()
{
    StopAndWait();
}

bool CBaseThread::Start()
{
    std::lock_guard<std::mutex> joinLock(m_joinMutex);
    if (m_thread.joinable()) {
        if (GetState() != StateStopped)
            return false;
        m_thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = false;
        m_workPending = false;
        m_state.store(StateRunOnce, std::memory_order_release);
        m_threadAlive = true;
    }
    try {
        if (g_failNextStart.exchange(false))
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        m_thread = std::thread(&CBaseThread::ThreadProc, this);
    } catch (const std::system_error &e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threadAlive = false;
        m_state.store(StateCreateFailed, std::memory_order_release);
        qWarning() << "CBaseThread: thread creation failed:" << e.what();
        return false;
    }
    return true;
}

bool CBaseThread::Resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int state = GetState();
    if (state != StateRunOnce && state != StateIdle)
        return false;
    m_state.store(StateRunOnce, std::memory_order_release);
    SignalLocked();
    return true;
}

bool CBaseThread::Pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int state = GetState();
    if (state != StateRunOnce && state != StateIdle)
        return false;
    m_state.store(StateIdle, std::memory_order_release);
    SignalLocked();
    return true;
}

void CBaseThread::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A thread that has left, or was never made, keeps its state: nobody
    // would ever turn a stop request into "stopped" for it.
    if (!m_threadAlive)
        return;
    m_state.store(StateStopRequested, std::memory_order_release);
    SignalLocked();
}

void CBaseThread::StopAndWait()
{
    Stop();
    std::lock_guard<std::mutex> joinLock(m_joinMutex);
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // Run() is tearing down its own object; a thread cannot join itself.
        m_thread.detach();
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto grace = std::chrono::milliseconds(g_stopGraceMs.load());
        if (!m_cond.wait_for(lock, grace, [this] { return GetState() == StateStopped; }))
            qWarning() << "CBaseThread: worker still busy" << grace.count()
                       << "ms after the stop request; waiting for it to return";
    }
    m_thread.join();
}

bool CBaseThread::IsStopping() const
{
    const int state = GetState();
    return state == StateStopped || state == StateStopRequested;
}

void CBaseThread::NotifyWork()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_workPending = true;
    m_cond.notify_all();
}

bool CBaseThread::WaitForWork(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto woken = [this] { return m_workPending || IsStopping(); };
    bool result = true;
    if (timeoutMs < 0)
        m_cond.wait(lock, woken);
    else
        result = m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
    m_workPending = false;
    return result;
}

void CBaseThread::Sleep(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CBaseThread::StartTick()
{
    g_startTick.store(MonoTick::Now());
}

quint32 CBaseThread::ElapsedTicks()
{
    return MonoTick::ElapsedSince(g_startTick.load());
}

void CBaseThread::SetStopGraceMs(int ms)
{
    g_stopGraceMs.store(qMax(0, ms));
}

void CBaseThread::FailNextStartForTest()
{
    g_failNextStart.store(true);
}

void CBaseThread::SignalLocked()
{
    m_signalled = true;
    m_cond.notify_all();
}

void CBaseThread::ThreadProc()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cond.wait(lock, [this] { return m_signalled; });
            m_signalled = false;
            const int state = GetState();
            if (state == StateStopRequested) {
                m_state.store(StateStopped, std::memory_order_release);
                m_threadAlive = false;
                m_cond.notify_all();
                return;
            }
            if (state != StateRunOnce)
                continue; // parked (or a stale wake-up): wait for the next signal
            m_state.store(StateIdle, std::memory_order_release);
        }
        try {
            Run();
        } catch (const std::exception &e) {
            qWarning() << "CBaseThread: Run() threw:" << e.what();
        } catch (...) {
            qWarning() << "CBaseThread: Run() threw an unknown exception";
        }
    }
}
