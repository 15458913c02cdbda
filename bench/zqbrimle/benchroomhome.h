#pragma once

// What the room benchmarks share: prompts that answer at once, a user's
// room record whose documents lie in a folder of their own for the run, the
// two clocks a figure is taken by, a turn of the event loop, and a main that
// gives the run a home of its own.

#include "core/zqroombaseinfo.h"
#include "ui/ipromptrunner.h"

#include "BaseClass/utility.h"
#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

/** Prompts answered "yes" at once, so no benchmark waits on a dialog. */
class SilentPrompts : public IPromptRunner
{
public:
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

/** A user's record of one room, with the documents folder of its own while it lives. */
struct BenchRoomHome
{
    QTemporaryDir docs;
    ZqRoomBaseInfo info;
    SilentPrompts prompts;
    BenchRoomHome(const QString &own, int roomId)
    {
        const QString path = docs.path();
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(own);
        info.SetRoomId(roomId);
        info.MakeIniPath();
    }
    ~BenchRoomHome() { Utility::SetDocumentsLocationsForTest({}); }
    BenchRoomHome(const BenchRoomHome &) = delete;
    BenchRoomHome &operator=(const BenchRoomHome &) = delete;
};

/**
 * @brief The whole main of a room benchmark: the run's home and its configuration, data and cache folders
 * lie in a temporary folder, so nothing the windows write reaches the user's own.
 */
inline int RunRoomBenchmarks(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}

/** The wall clock and the calling thread's CPU clock from the moment it is made, in seconds. */
class Stopwatch
{
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(ThreadCpu()) {}
    double Wall() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
    }
    double Cpu() const { return ThreadCpu() - m_cpu; }

private:
    static double ThreadCpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

/** One figure by both clocks, one value per repetition. */
struct Figures
{
    std::vector<double> wall, cpu;
    void Add(double byWall, double byCpu)
    {
        wall.push_back(byWall);
        cpu.push_back(byCpu);
    }
    /** Counters @p name and @p name + "_cpu", each with its _min and _max. */
    void Report(benchmark::State &state, const std::string &name) const
    {
        BenchStats::SetRatioCounters(state, name, wall);
        BenchStats::SetRatioCounters(state, name + "_cpu", cpu);
    }
};

/** What the event loop does once control returns to it: posted events (delayed sorts, layouts, row widgets)
 * and a paint. */
inline void TurnEventLoop()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/** Shows @p widget (offscreen) and lets it be exposed and painted once, before anything is timed. */
inline void ShowAndPaint(QWidget &widget)
{
    widget.show();
    for (int turn = 0; turn < 100 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++turn)
        TurnEventLoop();
    TurnEventLoop();
}
