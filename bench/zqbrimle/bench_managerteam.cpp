// The manager team of a room with 200 listed people, its panel shown
// (offscreen) as a user sees it: building its rows (LoadTeamListToUI, each
// row's item with its picture, name, id and role, sorted) and refreshing
// their states (RefreshTeamRowsState), each until the event loop has laid
// the list out, made the row widgets of the rows in view and painted them;
// each against a shown plain QListWidget of the same size filled with 200
// text items, sorted and painted, in the same repetition. Counters:
// "load_over_plain" and "refresh_over_plain" (kept within 10), with their
// _min and _max over the repetitions, by the wall clock and (suffix "_cpu")
// by the GUI thread's CPU clock. The run has a home of its own.

#include "core/croommanagerteambll.h"
#include "core/croomuserbaseinfo.h"
#include "core/zqroombaseinfo.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/ipromptrunner.h"

#include "benchroomhome.h"
#include "benchstats.h"

#include <QCoreApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <utility>

namespace {

constexpr int kTeam = 200;
constexpr int kRepetitions = 9;

// Host, managers, planners and promoters (no plain members: they get no row), some online.
CRoomUserBaseInfo Person(int i, int round)
{
    static const int roles[] = {1, 3, 4, 5};
    CRoomUserBaseInfo user =
        CRoomUserBaseInfo::Of(QString::number(100200300 + i), QStringLiteral("管理员%1").arg(i));
    user.role = i == 0 ? 0 : roles[i % 4];
    user.onlineState = (i + round) % 3 == 0 ? 0 : 1; // the refresh finds changed states
    return user;
}

/** A shown plain list of @p size filled with 200 text items, sorted and painted; its time by both clocks. */
std::pair<double, double> PlainList(int round, const QSize &size)
{
    QListWidget list;
    list.setUniformItemSizes(true); // rows of one size, as the team's
    list.resize(size);
    ShowAndPaint(list);
    const Stopwatch clock;
    for (int i = 0; i < kTeam; ++i)
        list.addItem(QStringLiteral("%1%2%3").arg((i + round) % 3).arg(i % 5).arg(100200300 + i));
    list.sortItems(Qt::AscendingOrder);
    TurnEventLoop();
    return {clock.Wall(), clock.Cpu()};
}

void BM_ManagerTeam200(benchmark::State &state)
{
    BenchRoomHome home(QStringLiteral("100200300"), 8001);
    Figures load, refresh;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            CRoomManagerTeamWidget team(home.info, home.prompts);
            team.resize(CRoomManagerTeamWidget::kFormWidth, CRoomManagerTeamWidget::kHeight);
            ShowAndPaint(team);
            const QSize size = team.List()->size();
            for (int i = 0; i < kTeam; ++i)
                team.GetBll()->AddTeamUser(QString::number(100200300 + i), Person(i, 0));
            const Stopwatch loading;
            team.LoadTeamListToUI();
            TurnEventLoop();
            const double loadWall = loading.Wall(), loadCpu = loading.Cpu();
            const auto plainLoad = PlainList(0, size);
            load.Add(loadWall / plainLoad.first, loadCpu / plainLoad.second);
            if (team.List()->count() != kTeam || !team.List()->itemWidget(team.List()->item(0))) {
                state.SkipWithError("the team did not get a row per person and row widgets in view");
                return;
            }
            for (int i = 0; i < kTeam; ++i)
                team.GetBll()->SetTeamUserState(QString::number(100200300 + i), Person(i, 1).onlineState);
            const Stopwatch refreshing;
            team.RefreshTeamRowsState();
            TurnEventLoop();
            const double refreshWall = refreshing.Wall(), refreshCpu = refreshing.Cpu();
            const auto plainRefresh = PlainList(1, size);
            refresh.Add(refreshWall / plainRefresh.first, refreshCpu / plainRefresh.second);
        }
    }
    load.Report(state, "load_over_plain");
    refresh.Report(state, "refresh_over_plain");
}
BENCHMARK(BM_ManagerTeam200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunRoomBenchmarks(argc, argv);
}
