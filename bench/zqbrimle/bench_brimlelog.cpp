// Log lines per second through the room client's queued writer, against
// appending the same lines to one open file in the same run. The writer
// batches what is queued and keeps the file open for a batch, so it should
// stay close to the reference instead of paying an open and close per line.

#include "core/clog.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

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

void BM_QueuedWriter(benchmark::State &state)
{
    const QStringList &lines = Lines();
    for (auto _ : state) {
        QTemporaryDir dir;
        ZqBrimle::CLog log(dir.path());
        for (const QString &line : lines)
            log.AddLog(line);
        if (!log.Flush(600000))
            state.SkipWithError("the writer did not finish");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_QueuedWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneOpenFile(benchmark::State &state)
{
    const QStringList &lines = Lines();
    for (auto _ : state) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("reference.log")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            state.SkipWithError("cannot open the reference file");
            break;
        }
        for (const QString &line : lines) {
            QByteArray bytes = line.toUtf8();
            bytes.append("\r\n", 2);
            file.write(bytes);
        }
        file.close();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_OneOpenFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
