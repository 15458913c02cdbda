#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimeLine>
#include <QTimer>
#include <QVector>

/**
 * @brief An endless QTimeLine whose frames are all that matters: the same
 * frames at the same moments (ease-in-out curve, the end frame passed through
 * at each loop's turn), but the thread wakes only when the frame changes.
 *
 * A running QTimeLine wakes every update interval (40 ms by default) even when
 * its frame stays the same for half a second; a blink or a tray cycle of a few
 * frames a second sleeps between them here.
 */
class FrameTimeLine : public QObject
{
    Q_OBJECT

public:
    explicit FrameTimeLine(int durationMs, QObject *parent = nullptr);

    void SetFrameRange(int startFrame, int endFrame);
    int Duration() const { return m_durationMs; }
    int CurrentFrame() const { return m_curve.frameForTime(m_currentMs); }
    bool IsRunning() const { return m_running; }
    /** @brief The wait for the next frame; running only while the time line runs. */
    const QTimer &FrameTimer() const { return m_frameTimer; }

    /** @brief Starts from time 0; nothing when already running. */
    void Start();
    /** @brief Stops where it is; the current frame stays. */
    void Stop();
    /** @brief Runs on from where Stop left it; nothing when running. */
    void Resume();

signals:
    void frameChanged(int frame);

private:
    void Run(qint64 startMs);
    void SetCurrentTime(qint64 elapsedMs);
    void Tick();
    void ArmForNextFrame();
    void FindFrameChanges();

    QTimeLine m_curve; ///< never started: it only maps a time to a frame
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
    QVector<int> m_changesMs; ///< times within one loop where the frame changes
    int m_durationMs = 1;
    qint64 m_startMs = 0;
    qint64 m_loop = 0;
    int m_currentMs = 0;
    bool m_running = false;
};
