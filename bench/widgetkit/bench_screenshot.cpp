// The screen capture's highlight view while the mouse moves over the frozen
// desktop: one mouse move and the repaint it asks for, at 1920x1080 and
// 3840x2160, against one QImage::scaled of the full screen measured in the
// same run (what every move cost when the view scaled the whole picture
// again). Counters: mean_ms and max_ms of a move with its repaint,
// scaled_ms of the reference, ratio = scaled_ms / mean_ms, and
// within_16ms = 1 when even the slowest repaint fits a 60 Hz frame.

#include "screenshot.h"
#include "screensource.h"
#include "windowlist.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A busy desktop: no two neighbouring pixels alike, so nothing compresses away.
QImage DesktopPicture(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (y * 5 + x * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return picture;
}

// Overlapping windows in a grid, so the highlight changes as the mouse crosses them.
QList<DesktopWindow> Windows(const QSize &size)
{
    QList<DesktopWindow> windows;
    const int w = size.width() / 4;
    const int h = size.height() / 3;
    quint64 id = 1;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            windows.append({QRect(column * w + 20, row * h + 20, w + 40, h + 30), id++});
    }
    return windows;
}

void HighlightRepaint(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    FakeScreenSource screens;
    screens.SetScreens({{QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), size)}});
    const QImage desktop = DesktopPicture(size);
    screens.SetBackground(desktop);
    FakeWindowList windows;
    windows.SetWindows(Windows(size));

    // The reference: scaling the whole screen once (Qt hands back the same
    // image for an equal size, so it is scaled to one pixel less each way).
    const QSize scaledSize = size - QSize(1, 1);
    double scaledMs = 0;
    const int scaledRuns = 5;
    for (int i = 0; i < scaledRuns; ++i) {
        const Clock::time_point start = Clock::now();
        QImage scaled = desktop.scaled(scaledSize, Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled);
        scaledMs += Ms(Clock::now() - start);
    }
    scaledMs /= scaledRuns;

    ScreenShot shot(nullptr, screens, windows);
    shot.setWindowState(Qt::WindowNoState);
    shot.show();
    QCoreApplication::processEvents();
    if (shot.size() != size) {
        state.SkipWithError("the capture window did not get the screen's size");
        return;
    }

    const auto moveTo = [&](const QPoint &at) {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&shot, &move);
        QCoreApplication::sendPostedEvents(&shot, QEvent::UpdateRequest);
    };
    // The first paint covers the whole window; the moves after it are measured.
    moveTo(QPoint(size.width() / 2, size.height() / 2));

    long step = 0;
    double totalMs = 0;
    double maxMs = 0;
    for (auto _ : state) {
        // A diagonal sweep that crosses window borders and the screen's corners.
        const int x = int((step * 13) % size.width());
        const int y = int((step * 7) % size.height());
        ++step;
        const Clock::time_point start = Clock::now();
        moveTo(QPoint(x, y));
        const double ms = Ms(Clock::now() - start);
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
    }
    const double meanMs = step ? totalMs / double(step) : 0;
    state.counters["mean_ms"] = meanMs;
    state.counters["max_ms"] = maxMs;
    state.counters["scaled_ms"] = scaledMs;
    state.counters["ratio"] = meanMs > 0 ? scaledMs / meanMs : 0;
    state.counters["within_16ms"] = maxMs <= 16.0 ? 1 : 0;
}
BENCHMARK(HighlightRepaint)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The reference alone, for Google Benchmark's own statistics.
void FullScreenScaled(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const QImage desktop = DesktopPicture(size);
    for (auto _ : state) {
        QImage scaled = desktop.scaled(size - QSize(1, 1), Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled);
    }
}
BENCHMARK(FullScreenScaled)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
