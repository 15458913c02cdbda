// The history panel's LoadHistoryDates (marking every day that has messages
// in the calendar) on 1,000 rows over 100 days and on 10,000 rows over 1,000
// days, timed in the same run, with the plain reference of selecting the same
// column into a QSet of days. Counters: "large_over_small" (kept at most 15:
// ten times the rows and days cost about ten times the time, where a list
// search per row costs about a hundred), and each size's "over_set" (ours /
// reference).

#include "chat/chatshistory.h"

#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDate>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const QString kPeer = QStringLiteral("100000000001");
const QString kOwn = QStringLiteral("100000000002");

struct HistoryDb
{
    QTemporaryDir dir;
    DBSqliteLogin db;

    HistoryDb(int rows, int days)
    {
        db.DBConnect(dir.filePath(QStringLiteral("DBChat.db")));
        const QDate first(2020, 1, 1);
        for (int i = 0; i < rows; ++i) {
            const QString time =
                first.addDays(i % days).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00");
            db.InsertChatHistory(i % 2 ? kPeer : kOwn, i % 2 ? kOwn : kPeer, time,
                                 QStringLiteral("<body>x</body>"), QStringLiteral("ChatHistory"), 1, 0, 0);
        }
        db.Flush();
    }
    ~HistoryDb() { db.StopAndWait(); }
};

class NoFriends : public IHistoryFriends
{
public:
    UserBascInfo *FindHistoryFriend(const QString &) const override { return nullptr; }
};

double TimeOurs(HistoryDb &history, ChatsHistory &panel)
{
    SetDBSqliteLogin(&history.db);
    const auto start = std::chrono::steady_clock::now();
    panel.LoadHistoryDates(kPeer, QStringLiteral("ChatHistory"));
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(panel.MarkedDays().size());
    return std::chrono::duration<double>(end - start).count();
}

double TimeReference(HistoryDb &history)
{
    const auto start = std::chrono::steady_clock::now();
    QList<QStringList> rows;
    history.db.SelectChatHistory(QStringLiteral("time"), QStringLiteral("ChatHistory"), kPeer, QString(),
                                 false, rows);
    QSet<QString> days;
    for (const QStringList &row : rows)
        days.insert(row.first().left(10));
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(days.size());
    return std::chrono::duration<double>(end - start).count();
}

void BM_LoadHistoryDates(benchmark::State &state)
{
    HistoryDb small(1000, 100);
    HistoryDb large(10000, 1000);
    NoFriends friends;
    ChatsHistory panel(&friends);
    double ours[2] = {0, 0};
    double reference[2] = {0, 0};
    for (auto _ : state) {
        ours[0] += TimeOurs(small, panel);
        ours[1] += TimeOurs(large, panel);
        reference[0] += TimeReference(small);
        reference[1] += TimeReference(large);
    }
    SetDBSqliteLogin(nullptr);
    state.counters["large_over_small"] = ours[1] / ours[0];
    state.counters["small_over_set"] = ours[0] / reference[0];
    state.counters["large_over_set"] = ours[1] / reference[1];
    state.counters["small_ms"] = 1000 * ours[0] / double(state.iterations());
    state.counters["large_ms"] = 1000 * ours[1] / double(state.iterations());
}
BENCHMARK(BM_LoadHistoryDates)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
