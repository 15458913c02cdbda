// Rows per second of a burst of history rows through the chat database's
// queued writer, against the same rows inserted in one transaction on one
// connection (the fastest a single SQLite writer gets). Each repetition is a
// pair: the writer's burst (queued until flushed) and the reference, each
// into a fresh file of the same folder, in turns first. One writer serves the
// whole run, as one serves a whole login: a writer made for each burst would
// time its new thread's first touch of its heap (some 570 page faults a
// burst, dear on a virtual machine), while the reference
// runs on the long-lived main thread. "ratio_to_reference"
// is the median over the pairs of the reference's time divided by the
// writer's (with its _min and _max), and "commits_per_burst" the writer's
// transactions per burst. On a shared machine the wall times move
// with the other load; "cpu_ratio" compares the work instead: the process's
// CPU time for the reference over that of the writer's burst (the calling
// thread and the writer thread together, everything the burst costs), and
// "caller_cpu_ms" is the calling thread's share of it (its queueing, and
// making the row texts as the reference does).
// Like with like: both run the same insert into the same table, bind the same
// texts through the same driver (so SQLite converts them the same way), and
// start timing with their connection open on the file (the reference opens
// its own before, the writer is on the new file once the flush after its
// opening returns).

#include "core/dbsqlitelogin.h"

#include "benchstats.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <time.h>

namespace {

constexpr int kBurst = 10000;

double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

QString RowText(int i)
{
    return QStringLiteral("message %1 with an apostrophe ' and 中文").arg(i);
}

// Seconds for kBurst rows inserted with one prepared statement in one
// transaction; the process CPU seconds of the same span in @p cpu.
double ReferenceSeconds(const QString &path, double *cpu = nullptr)
{
    const QString name = QStringLiteral("bench-reference");
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery create(db);
        create.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ChatHistory(id INTEGER PRIMARY KEY, destzqid TEXT NOT NULL, "
            "srczqid TEXT NOT NULL, time TEXT NOT NULL, content TEXT, imsgver INTEGER, "
            "itype INTEGER, istate TEXT);"));
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("INSERT INTO ChatHistory(srczqid,destzqid,time,content,imsgver,itype,istate) "
                           "VALUES(?,?,?,?,?,?,?);"));
        for (int i = 0; i < kBurst; ++i) {
            insert.addBindValue(QStringLiteral("1001"));
            insert.addBindValue(QStringLiteral("1002"));
            insert.addBindValue(QStringLiteral("2024-01-01 10:00:00"));
            insert.addBindValue(RowText(i));
            insert.addBindValue(0);
            insert.addBindValue(0);
            insert.addBindValue(0);
            insert.exec();
        }
        db.commit();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (cpu)
            *cpu = ProcessCpuSeconds() - cpuStart;
    }
    QSqlDatabase::removeDatabase(name);
    return seconds;
}

void BM_ReferenceOneTransaction(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        state.SetIterationTime(ReferenceSeconds(dir.filePath(QStringLiteral("reference.db"))));
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ReferenceOneTransaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Seconds for kBurst rows through the writer, queued until flushed; its transactions in @p commits, the
// process CPU seconds of the same span in @p cpu and the calling thread's CPU seconds spent queueing in
// @p callerCpu.
double WriterSeconds(DBSqliteLogin &db, const QString &path, double *commits, double *cpu, double *callerCpu)
{
    db.DBConnect(path);
    db.Flush();
    const quint64 commitsBefore = db.CommitCount();
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const double callerStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < kBurst; ++i)
        db.InsertChatHistory(QStringLiteral("1001"), QStringLiteral("1002"),
                             QStringLiteral("2024-01-01 10:00:00"), RowText(i), QStringLiteral("ChatHistory"),
                             0, 0, 0);
    *callerCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - callerStart;
    db.Flush();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *cpu = ProcessCpuSeconds() - cpuStart;
    *commits = double(db.CommitCount() - commitsBefore);
    return seconds;
}

void BM_InsertChatHistoryBurst(benchmark::State &state)
{
    std::vector<double> ratios;
    std::vector<double> commits;
    std::vector<double> cpuRatios;
    std::vector<double> cpus;
    std::vector<double> referenceCpus;
    std::vector<double> callerCpus;
    int pair = 0;
    // One writer for the run, as one lives for a whole login; each pair gives it a fresh file.
    DBSqliteLogin db;
    for (auto _ : state) {
        // A pair: the writer's burst and the reference, each into a file of its own, in turns first.
        QTemporaryDir dir;
        double seconds = 0;
        double cpu = 0;
        double callerCpu = 0;
        double commitCount = 0;
        double reference = 0;
        double referenceCpu = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (pair % 2 == 0))
                seconds = WriterSeconds(db, dir.filePath(QStringLiteral("DBChat.db")), &commitCount, &cpu,
                                        &callerCpu);
            else
                reference = ReferenceSeconds(dir.filePath(QStringLiteral("reference.db")), &referenceCpu);
        }
        ++pair;
        state.SetIterationTime(seconds);
        commits.push_back(commitCount);
        ratios.push_back(seconds > 0 ? reference / seconds : 0);
        cpuRatios.push_back(cpu > 0 ? referenceCpu / cpu : 0);
        cpus.push_back(cpu * 1000);
        referenceCpus.push_back(referenceCpu * 1000);
        callerCpus.push_back(callerCpu * 1000);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    // Writer throughput as a share of the one-transaction reference of the same pair.
    BenchStats::SetRatioCounters(state, "ratio_to_reference", ratios);
    BenchStats::SetRatioCounters(state, "cpu_ratio", cpuRatios);
    state.counters["commits_per_burst"] = BenchStats::Median(commits);
    state.counters["cpu_ms"] = BenchStats::Median(cpus);
    state.counters["reference_cpu_ms"] = BenchStats::Median(referenceCpus);
    state.counters["caller_cpu_ms"] = BenchStats::Median(callerCpus);
}
BENCHMARK(BM_InsertChatHistoryBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
