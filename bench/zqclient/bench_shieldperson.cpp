// IsShieldPerson with 1,000 blocked users (the set the chat database keeps
// beside its queued writes) against a SELECT of the same table per question,
// timed in the same run ("select_ratio": SELECT time / ours).

#include "core/dbsqlitelogin.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kBlocked = 1000;

// The library may call this several times while it settles on an iteration count, and each call
// fills a fresh database in its own directory.
void IsShieldPerson(benchmark::State &state)
{
    // Declared before db so that it is destroyed after it, and the directory outlives the database
    // object.
    QTemporaryDir dir;
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("BENCH_SHIELD"));
    db.DBConnect(dir.filePath(QStringLiteral("DBChat.db")));
    for (int i = 0; i < kBlocked; ++i)
        db.SaveShieldPerson(QStringLiteral("u%1").arg(i), QString::number(30000000 + i), QStringLiteral("a"),
                            1, 0);
    db.Flush();
    // 30000500, from the middle of the stored range 30000000 to 30000999; 99999999 lies outside
    // it, so the loops alternate a hit with a miss.
    const QString asked = QString::number(30000000 + kBlocked / 2);
    const QString notBlocked = QStringLiteral("99999999");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.IsShieldPerson((++i & 1) ? asked : notBlocked));
    }
    const auto start = std::chrono::steady_clock::now();
    // An even count gives 250 hits and 250 misses to both hand-timed loops, so their per-call
    // averages compare like with like.
    const int rounds = 500;
    for (int r = 0; r < rounds; ++r)
        benchmark::DoNotOptimize(db.SelectShieldPerson((r & 1) ? asked : notBlocked));
    const double select =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    const auto oursStart = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        benchmark::DoNotOptimize(db.IsShieldPerson((r & 1) ? asked : notBlocked));
    const double ours =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - oursStart).count() / rounds;
    // Above 1 means the SELECT is slower; a zero clock reading reports 0 instead of dividing by
    // it.
    state.counters["select_ratio"] = ours > 0 ? select / ours : 0;
    db.StopAndWait();
}
BENCHMARK(IsShieldPerson);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Removes the flags it recognises from argv, so whatever is left counts as unrecognised below.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
