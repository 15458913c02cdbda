#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

/**
 * @brief The process tick (MonoTick::Now) under the test's hand while the
 * object lives: it stands still until Advance() or Set(), and the real clock
 * comes back on destruction. Readable from any thread (links read the tick
 * on their own threads). Timers keep their own timing structs; this is for
 * the ages and deadlines computed from the tick.
 */
class TestClock
{
public:
    explicit TestClock(quint32 start = 1000);
    ~TestClock();
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    quint32 Now() const { return m_now->load(); }
    void Set(quint32 now) { m_now->store(now); }
    /** @brief Moves the tick on by @p ms (wrapping at 2^32 as the real one does). */
    void Advance(quint32 ms) { m_now->fetch_add(ms); }

private:
    std::shared_ptr<std::atomic<quint32>> m_now;
};
