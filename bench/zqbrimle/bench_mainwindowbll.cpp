// Taking in the room's member id list through the main window's logic (each
// new member queued for the room database) against filling a plain QHash
// with the same records, for 2,000 and 10,000 members. The logic should stay
// linear and within ten times the plain fill in wall time. The logic queues a
// list's rows at the end of the event-loop turn, so that turn's end is timed
// too; the rows written are counted afterwards, untimed.
//
// One iteration is one repetition of both, each timed by the wall clock and
// by the thread's CPU clock; the counters are the medians (and the range) of
// the per-repetition ratios, x_hash in wall time and x_hash_cpu in CPU time.
// Wall time beyond the CPU time is time the GUI thread waits or is kept off
// its processor.

#include "core/chandledbchat.h"
#include "core/mainwindowbll.h"
#include "core/zqroombaseinfo.h"

#include "benchstats.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

constexpr int kRepetitions = 25;

QList<CRoomUserBaseInfo> Members(int count)
{
    QList<CRoomUserBaseInfo> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(QString::number(100000 + i));
        user.nickName = QStringLiteral("成员%1").arg(i);
        user.onlineState = i % 3 == 0 ? 0 : 2;
        user.version = quint32(i % 17);
        out << user;
    }
    return out;
}

int CountRows(const QString &path)
{
    int count = -1;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        file.setDatabaseName(path);
        if (file.open()) {
            QSqlQuery query(file);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM BrimleUserList_8001")) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return count;
}

/** Wall and CPU time of the calling thread, in milliseconds, since construction. */
class Stopwatch
{
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(ThreadCpuMs()) {}
    double WallMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wall).count();
    }
    double CpuMs() const { return ThreadCpuMs() - m_cpu; }

private:
    static double ThreadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

struct Times
{
    double wallMs = 0;
    double cpuMs = 0;
};

Times PlainHash(const QList<CRoomUserBaseInfo> &members)
{
    const Stopwatch clock;
    QHash<QString, CRoomUserBaseInfo> hash;
    int online = 0;
    for (const CRoomUserBaseInfo &user : members) {
        hash.insert(user.userId, user);
        online += CRoomUserBaseInfo::IsPresentState(user.onlineState) ? 1 : 0;
    }
    benchmark::DoNotOptimize(online);
    return {clock.WallMs(), clock.CpuMs()};
}

/** The logic takes in @p members over an emptied room database; -1 when not every row reached the file. */
Times MemberLogic(const QList<CRoomUserBaseInfo> &members, const QString &path)
{
    ZqRoomBaseInfo info;
    info.SetUserZqId(QStringLiteral("100000"));
    info.SetRoomId(8001);
    auto db = std::make_unique<CHandleDBChat>();
    db->DBConnect(path, 8001);
    db->DBClearUserList();
    db->Flush();
    Times times;
    {
        MainwindowBll bll(info, db.get(), nullptr);
        const Stopwatch clock;
        for (const CRoomUserBaseInfo &user : members)
            bll.AddRoomUserFromIdList(user, true);
        QCoreApplication::sendPostedEvents(&bll); // the end of the turn: the rows are queued
        benchmark::DoNotOptimize(bll.GetOnlineUserNum());
        times = {clock.WallMs(), clock.CpuMs()};
    }
    db.reset(); // the queued writes land outside the measured time
    if (CountRows(path) != members.size())
        times.wallMs = -1;
    return times;
}

void BM_AddRoomUserFromIdListVsPlainHash(benchmark::State &state)
{
    const QList<CRoomUserBaseInfo> members = Members(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBBrimle.db"));
    std::vector<double> wallRatios, cpuRatios, logicMs, logicCpuMs, hashMs;
    for (auto _ : state) {
        const Times hash = PlainHash(members);
        const Times logic = MemberLogic(members, path);
        if (logic.wallMs < 0) {
            state.SkipWithError("not every member reached the file");
            return;
        }
        state.SetIterationTime((hash.wallMs + logic.wallMs) / 1e3);
        wallRatios.push_back(logic.wallMs / hash.wallMs);
        cpuRatios.push_back(logic.cpuMs / hash.cpuMs);
        logicMs.push_back(logic.wallMs);
        logicCpuMs.push_back(logic.cpuMs);
        hashMs.push_back(hash.wallMs);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    state.counters["logic_ms"] = BenchStats::Median(logicMs);
    state.counters["logic_cpu_ms"] = BenchStats::Median(logicCpuMs);
    state.counters["hash_ms"] = BenchStats::Median(hashMs);
    BenchStats::SetRatioCounters(state, "x_hash", wallRatios);
    state.counters["x_hash_cpu"] = BenchStats::Median(cpuRatios);
}

} // namespace

// Argument: members in the list.
BENCHMARK(BM_AddRoomUserFromIdListVsPlainHash)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The empty room's "no members stored" line would otherwise be printed at every repetition.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
