// Counting the user's running copies of a data program, as a click on a data
// tile does, over a process table of 2,000 entries, against copying that
// table (the least any walk over it costs), both measured in every
// repetition of the same run. x_copy is the count's time over the copy's, the
// median and range over the repetitions; the goal is at most 5.
//
// The count logs the id of each copy it finds (21 of the 2,000 are "Nolvex",
// 11 of them the user's); the benchmark makes those lines and drops them.
//
// Run it in Release, e.g. build-rel/bench/zqbrimle/bench_processcount.

#include "ui/cviprecommendappbll.h"

#include "benchstats.h"
#include "recordingdesktopplatform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kProcesses = 2000;
constexpr int kRounds = 200;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

RecordingDesktopPlatform &Table()
{
    // The count logs each copy it finds; the lines are made but not printed.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static RecordingDesktopPlatform platform = [] {
        RecordingDesktopPlatform made;
        for (int i = 0; i < kProcesses; ++i)
            made.processes << ProcessEntry{
                quint32(1000 + i), i % 97 == 0 ? QStringLiteral("Nolvex") : QStringLiteral("proc-%1").arg(i),
                i % 2 == 0};
        return made;
    }();
    return platform;
}

void BM_JustProgressConut(benchmark::State &state)
{
    RecordingDesktopPlatform &platform = Table();
    std::vector<double> ratios;
    for (auto _ : state) {
        int count = 0;
        const Clock::time_point start = Clock::now();
        for (int round = 0; round < kRounds; ++round)
            CVipRecommendAppBll::CountProcesses(platform, count, QStringLiteral("Nolvex.exe"));
        const double counted = Since(start);
        benchmark::DoNotOptimize(count);

        qsizetype copied = 0;
        const Clock::time_point copyStart = Clock::now();
        for (int round = 0; round < kRounds; ++round) {
            // Entry by entry: a QList copy alone would only share the table.
            const QList<ProcessEntry> &table = platform.processes;
            QList<ProcessEntry> copy;
            copy.reserve(table.size());
            for (const ProcessEntry &entry : table)
                copy.append(entry);
            copied += copy.size();
            benchmark::DoNotOptimize(copy.constLast());
        }
        const double reference = Since(copyStart);
        benchmark::DoNotOptimize(copied);
        ratios.push_back(counted / reference);
    }
    BenchStats::SetRatioCounters(state, "x_copy", ratios);
}
BENCHMARK(BM_JustProgressConut)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
