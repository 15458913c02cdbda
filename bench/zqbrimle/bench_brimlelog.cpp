// Log lines through the room client's queued writer against appending the
// same lines to one open file, both measured in every iteration of the same
// run, in alternating order. The counter "open_file_ratio" is the reference's
// time over the writer's, that is the writer's speed as a share of the open
// file's; the goal is at least 0.8. Every line differs from the last eight,
// so each one is looked for among all of them before it is written.
//
// cpu_ratio compares the CPU time the process spends on each, writer and
// logging thread together: on a machine with more runnable threads than
// cores the two threads of the writer often cannot run side by side, and
// cpu_ratio shows the work apart from that.
//
// BM_RunningWriter is the writer of a running program: one writer for the
// whole run, whose clock moves a day ahead at each iteration, so that every
// iteration writes a fresh day's file as the reference writes a fresh file.
// BM_NewWriter starts a writer for every iteration (its thread and its first
// queue blocks are part of the time). add_ms is the time the logging thread
// spends handing the lines over, wait_ms the time left until the writer has
// them all in the file.
//
// Run it in Release, e.g. build-rel/bench/zqbrimle/bench_brimlelog; the
// median, min and max rows are over the repetitions.

#include "core/clog.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kRepetitions = 7;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process, every thread together.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

const QStringList &Lines()
{
    static const QStringList lines = [] {
        QStringList out;
        out.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            out << QStringLiteral(
                       "2014-05-06 07:08:09,调试:czqbrimle.cpp(%1)-CloseBrimmle::line %2 of the room log")
                       .arg(i % 900)
                       .arg(i);
        return out;
    }();
    return lines;
}

// The reference: each line to UTF-8 with its line end, into one open file.
bool WriteToOneOpenFile(const QString &path, double &ms)
{
    const Clock::time_point start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    for (const QString &line : Lines()) {
        QByteArray bytes = line.toUtf8();
        bytes.append("\r\n", 2);
        file.write(bytes);
    }
    file.close();
    ms = MillisecondsSince(start);
    QFile::remove(path);
    return true;
}

// Every line through @p log until all are in its file.
bool WriteThroughTheWriter(CQueuedLogWriter &log, double &ms, double &addMs)
{
    const Clock::time_point start = Clock::now();
    for (const QString &line : Lines())
        log.AddLog(line);
    addMs = MillisecondsSince(start);
    const bool flushed = log.Flush(600000);
    ms = MillisecondsSince(start);
    return flushed;
}

struct Totals
{
    double referenceMs = 0;
    double writerMs = 0;
    double addMs = 0;
    double referenceCpuMs = 0;
    double writerCpuMs = 0;

    void Report(benchmark::State &state) const
    {
        const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["open_file_ratio"] = writerMs > 0 ? referenceMs / writerMs : 0;
        state.counters["cpu_ratio"] = writerCpuMs > 0 ? referenceCpuMs / writerCpuMs : 0;
        state.counters["reference_ms"] = referenceMs / iterations;
        state.counters["add_ms"] = addMs / iterations;
        state.counters["wait_ms"] = (writerMs - addMs) / iterations;
        state.SetItemsProcessed(state.iterations() * kLines);
    }
};

// One iteration: the reference and @p writerRun in alternating order.
template <typename WriterRun>
bool MeasureBoth(benchmark::State &state, Totals &totals, bool writerFirst, WriterRun writerRun)
{
    QTemporaryDir referenceDir;
    const QString referencePath = referenceDir.filePath(QStringLiteral("reference.log"));
    double reference = 0;
    double writer = 0;
    double add = 0;
    double referenceCpu = 0;
    double writerCpu = 0;
    const auto runReference = [&] {
        const double cpu = ProcessCpuMs();
        const bool done = WriteToOneOpenFile(referencePath, reference);
        referenceCpu = ProcessCpuMs() - cpu;
        return done;
    };
    const auto runWriter = [&] {
        const double cpu = ProcessCpuMs();
        const bool done = writerRun(writer, add);
        writerCpu = ProcessCpuMs() - cpu;
        return done;
    };
    const bool ok = writerFirst ? runWriter() && runReference() : runReference() && runWriter();
    if (!ok) {
        state.SkipWithError("a file could not be written");
        return false;
    }
    state.SetIterationTime(writer / 1000.0);
    totals.referenceMs += reference;
    totals.writerMs += writer;
    totals.addMs += add;
    totals.referenceCpuMs += referenceCpu;
    totals.writerCpuMs += writerCpu;
    return true;
}

void BM_RunningWriter(benchmark::State &state)
{
    Lines();
    QTemporaryDir dir;
    ZqBrimle::CLog log(dir.path());
    // The writer's clock is read by the writer thread: the day moves between iterations only.
    std::atomic<qint64> day{QDate(2014, 5, 6).toJulianDay()};
    log.SetClock([&day] { return QDateTime(QDate::fromJulianDay(day.load()), QTime(7, 8, 9)); });
    Totals totals;
    bool writerFirst = false;
    for (auto _ : state) {
        const QString path = log.LogFilePath(QDate::fromJulianDay(day.load()));
        const bool ok = MeasureBoth(state, totals, writerFirst, [&log](double &ms, double &addMs) {
            return WriteThroughTheWriter(log, ms, addMs);
        });
        writerFirst = !writerFirst;
        QFile::remove(path);
        ++day;
        if (!ok)
            break;
    }
    totals.Report(state);
}

void BM_NewWriter(benchmark::State &state)
{
    Lines();
    Totals totals;
    bool writerFirst = false;
    for (auto _ : state) {
        QTemporaryDir dir;
        std::unique_ptr<ZqBrimle::CLog> log;
        const bool ok = MeasureBoth(state, totals, writerFirst, [&](double &ms, double &addMs) {
            const Clock::time_point start = Clock::now();
            log = std::make_unique<ZqBrimle::CLog>(dir.path());
            const double startMs = MillisecondsSince(start);
            const bool flushed = WriteThroughTheWriter(*log, ms, addMs);
            ms += startMs;
            return flushed;
        });
        writerFirst = !writerFirst;
        log.reset(); // its thread's end is not timed
        if (!ok)
            break;
    }
    totals.Report(state);
}

double Min(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Max(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Median, min and max over the repetitions, in milliseconds of the writer's time.
void OverRepetitions(benchmark::internal::Benchmark *run)
{
    run->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(kRepetitions)
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max);
}

BENCHMARK(BM_RunningWriter)->Apply(OverRepetitions);
BENCHMARK(BM_NewWriter)->Apply(OverRepetitions);

} // namespace

BENCHMARK_MAIN();
