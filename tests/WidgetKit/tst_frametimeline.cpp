// The frame time line wakes its thread only when a frame changes and stops
// waking it when stopped.

#include "WidgetKit/frametimeline.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

/** Counts the timer events that reach one object. */
class TimerEventCounter : public QObject
{
public:
    int events = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++events;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestFrameTimeLine : public QObject
{
    Q_OBJECT

private slots:
    void wakesOnlyForFrameChanges_data();
    void wakesOnlyForFrameChanges();
    void stopSleepsAndResumeRunsOn();
    void deletedFromItsSlot();
};

void TestFrameTimeLine::wakesOnlyForFrameChanges_data()
{
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("startFrame");
    QTest::addColumn<int>("endFrame");
    QTest::newRow("blink") << 200 << 0 << 2;
    QTest::newRow("tray cycle") << 280 << 1 << 7;
}

// Every wake-up yields a frame (a loop's turn yields two), so the thread
// sleeps between frames; every frame of the range is reached, and the loop
// turns through the end frame to the start frame as QTimeLine does.
void TestFrameTimeLine::wakesOnlyForFrameChanges()
{
    QFETCH(int, durationMs);
    QFETCH(int, startFrame);
    QFETCH(int, endFrame);
    FrameTimeLine line(durationMs);
    line.SetFrameRange(startFrame, endFrame);
    TimerEventCounter counter;
    const_cast<QTimer &>(line.FrameTimer()).installEventFilter(&counter);
    QSignalSpy frames(&line, &FrameTimeLine::frameChanged);
    line.Start();
    QVERIFY(line.IsRunning());
    QVERIFY(line.FrameTimer().isActive());

    QSet<int> seen;
    bool turned = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 seen.clear();
                                 for (int i = 0; i < frames.size(); ++i) {
                                     const int frame = frames.at(i).at(0).toInt();
                                     seen.insert(frame);
                                     if (i > 0 && frame == startFrame &&
                                         frames.at(i - 1).at(0).toInt() == endFrame)
                                         turned = true;
                                 }
                                 return turned && seen.size() == endFrame - startFrame + 1;
                             }()),
                             20000);
    line.Stop();
    QVERIFY(counter.events > 0);
    QVERIFY2(counter.events <= frames.size(),
             qPrintable(QStringLiteral("%1 wake-ups for %2 frames").arg(counter.events).arg(frames.size())));
}

void TestFrameTimeLine::stopSleepsAndResumeRunsOn()
{
    FrameTimeLine line(100);
    line.SetFrameRange(0, 2);
    QSignalSpy frames(&line, &FrameTimeLine::frameChanged);
    line.Start();
    QTRY_VERIFY(!frames.isEmpty());
    line.Stop();
    QVERIFY(!line.IsRunning());
    QVERIFY(!line.FrameTimer().isActive());
    const int stoppedAt = line.CurrentFrame();
    QCoreApplication::processEvents();
    QCOMPARE(line.CurrentFrame(), stoppedAt);

    frames.clear();
    line.Resume();
    QVERIFY(line.IsRunning());
    QVERIFY(line.FrameTimer().isActive());
    QTRY_VERIFY(!frames.isEmpty());
    line.Stop();
}

// A receiver may drop the time line from its own slot.
void TestFrameTimeLine::deletedFromItsSlot()
{
    auto line = std::make_unique<FrameTimeLine>(60);
    line->SetFrameRange(0, 2);
    QPointer<FrameTimeLine> watched(line.get());
    connect(line.get(), &FrameTimeLine::frameChanged, this, [&line] { line.reset(); });
    line->Start();
    QTRY_VERIFY(!watched);
}

QTEST_GUILESS_MAIN(TestFrameTimeLine)
#include "tst_frametimeline.moc"
