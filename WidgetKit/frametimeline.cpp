/*
 * Runs an endless frame animation with a single-shot timer set for the next frame change. The
 * change times of one loop are computed whenever the range is set. Each tick reads the elapsed
 * clock, reports a changed frame and arms the timer again, so late wake-ups do not add up.
 */
#include "frametimeline.h"

#include <QPointer>

#include <algorithm>

// At least 1 ms, because the loop arithmetic divides by the duration.
FrameTimeLine::FrameTimeLine(int durationMs, QObject *parent)
    : QObject(parent), m_curve(std::max(1, durationMs)), m_durationMs(std::max(1, durationMs))
{
    m_frameTimer.setSingleShot(true);
    // A coarse timer may fire a little early and find the old frame.
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &FrameTimeLine::Tick);
    FindFrameChanges();
}

void FrameTimeLine::SetFrameRange(int startFrame, int endFrame)
{
    m_curve.setFrameRange(startFrame, endFrame);
    FindFrameChanges();
}

void FrameTimeLine::FindFrameChanges()
{
    m_changesMs.clear();
    int frame = m_curve.frameForTime(0);
    for (int ms = 1; ms < m_durationMs; ++ms) {
        const int next = m_curve.frameForTime(ms);
        if (next != frame)
            m_changesMs.append(ms);
        frame = next;
    }
}

void FrameTimeLine::Start()
{
    if (m_running)
        return;
    m_loop = 0;
    Run(0);
}

void FrameTimeLine::Resume()
{
    if (m_running)
        return;
    // The clock restarts at 0, so the saved time becomes the offset: resumed at 300, a tick 200 ms
    // later reads 500.
    Run(m_currentMs);
}

void FrameTimeLine::Run(qint64 startMs)
{
    m_startMs = startMs;
    m_clock.start();
    m_running = true;
    const QPointer<FrameTimeLine> alive(this);
    SetCurrentTime(startMs);
    if (alive)
        ArmForNextFrame();
}

void FrameTimeLine::Stop()
{
    m_running = false;
    m_frameTimer.stop();
}

void FrameTimeLine::Tick()
{
    if (!m_running)
        return;
    const QPointer<FrameTimeLine> alive(this);
    SetCurrentTime(m_startMs + m_clock.elapsed());
    if (alive)
        ArmForNextFrame();
}

void FrameTimeLine::SetCurrentTime(qint64 elapsedMs)
{
    const int lastFrame = CurrentFrame();
    const qint64 loop = elapsedMs / m_durationMs;
    const bool looping = loop != m_loop;
    m_loop = loop;
    m_currentMs = int(elapsedMs % m_durationMs);
    const int frame = CurrentFrame();
    if (frame == lastFrame)
        return;
    // A receiver may stop or delete the time line from its slot.
    const QPointer<FrameTimeLine> alive(this);
    // With frames 1 to 7, a turn landing on frame 1 sends 7, then 1.
    if (looping && frame != m_curve.endFrame())
        emit frameChanged(m_curve.endFrame());
    if (alive)
        emit frameChanged(frame);
}

void FrameTimeLine::ArmForNextFrame()
{
    if (!m_running)
        return;
    // The next change within this loop, else the loop's turn.
    const auto next = std::upper_bound(m_changesMs.cbegin(), m_changesMs.cend(), m_currentMs);
    // For a 1000 ms loop with changes at 200 and 450, time 300 waits 150 ms, and time 450 waits
    // 550 ms for the turn.
    const int dueMs = next == m_changesMs.cend() ? m_durationMs : *next;
    m_frameTimer.start(std::max(1, dueMs - m_currentMs));
}
