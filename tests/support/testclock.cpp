#include "testclock.h"

#include "BaseClass/monotick.h"

TestClock::TestClock(quint32 start) : m_now(std::make_shared<std::atomic<quint32>>(start))
{
    // The source holds its own reference: a link thread reading the tick late never reads freed memory.
    std::shared_ptr<std::atomic<quint32>> now = m_now;
    MonoTick::SetSourceForTest([now]() { return now->load(); });
}

TestClock::~TestClock()
{
    MonoTick::SetSourceForTest({});
}
