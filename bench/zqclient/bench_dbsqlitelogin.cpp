// Rows per second of a burst of history rows through the chat database's
// queued writer, against the same rows inserted in one transaction on one
// connection (the fastest a single SQLite writer gets). Each repetition times
// the writer's burst (queued until flushed) and then the reference in the same
// folder; "ratio_to_reference" is the median over the repetitions of the
// reference's time divided by the writer's, and "commits_per_burst" the
// writer's transactions per burst. On a shared machine the wall times move
// with the other load; "cpu_ratio" compares the work instead: the process's
// CPU time for the reference over that of the writer's burst (the calling
// thread and the writer thread together, everything the burst costs).

#include "core/dbsqlitelogin.h"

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

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_InsertChatHistoryBurst(benchmark::State &state)
{
    std::vector<double> ratios;
    std::vector<double> commits;
    std::vector<double> cpuRatios;
    std::vector<double> cpus;
    std::vector<double> referenceCpus;
    for (auto _ : state) {
        QTemporaryDir dir;
        DBSqliteLogin db;
        db.DBConnect(dir.filePath(QStringLiteral("DBChat.db")));
        db.Flush();
        const quint64 commitsBefore = db.CommitCount();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBurst; ++i)
            db.InsertChatHistory(QStringLiteral("1001"), QStringLiteral("1002"),
                                 QStringLiteral("2024-01-01 10:00:00"), RowText(i),
                                 QStringLiteral("ChatHistory"), 0, 0, 0);
        db.Flush();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        commits.push_back(double(db.CommitCount() - commitsBefore));
        double referenceCpu = 0;
        const double reference =
            ReferenceSeconds(dir.filePath(QStringLiteral("reference.db")), &referenceCpu);
        ratios.push_back(seconds > 0 ? reference / seconds : 0);
        cpuRatios.push_back(cpu > 0 ? referenceCpu / cpu : 0);
        cpus.push_back(cpu * 1000);
        referenceCpus.push_back(referenceCpu * 1000);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    // Writer throughput as a share of the one-transaction reference of the same repetition.
    state.counters["ratio_to_reference"] = Median(ratios);
    state.counters["commits_per_burst"] = Median(commits);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["cpu_ms"] = Median(cpus);
    state.counters["reference_cpu_ms"] = Median(referenceCpus);
}
BENCHMARK(BM_InsertChatHistoryBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
