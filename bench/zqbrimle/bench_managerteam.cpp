// The manager team of a room with 200 listed people, its panel shown
// (offscreen) as a user sees it: building its rows (LoadTeamListToUI, each
// row's item with its picture, name, id and role, sorted) and refreshing
// their states (RefreshTeamRowsState), each until the event loop has laid
// the list out, made the row widgets of the rows in view and painted them.
// Each is paired, in the same repetition, with a plain reference that shows
// the user the same: a shown QListWidget of the list's size under the
// panel's sheet, filled with 200 text items of the rows' height, sorted,
// with a row widget (the same kind, showing the same picture, name, id and
// role) set on each row in view, and painted. Counters: "load_over_plain"
// and "refresh_over_plain" (kept within 10), with their _min and _max over
// the repetitions, by the wall clock and (suffix "_cpu") by the GUI thread's
// CPU clock. The run has a home of its own.

#include "core/croommanagerteambll.h"
#include "core/croomuserbaseinfo.h"
#include "core/zqroombaseinfo.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/ipromptrunner.h"

#include "benchroomhome.h"
#include "benchstats.h"

#include <QCoreApplication>
#include <QFile>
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

// The panel's own sheet, which holds the rules of the rows' texts too.
QString TeamSheet()
{
    QFile qss(QStringLiteral(":/qss/RoomManagerTeamWidget.qss"));
    return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
}

/**
 * A shown plain list of @p size under the panel's sheet, filled with 200 text items of the rows' height,
 * sorted, a row widget showing the person set on each row in view, and painted; its time by both clocks.
 */
std::pair<double, double> PlainList(int round, const QSize &size)
{
    QListWidget list;
    list.setObjectName(QStringLiteral("listWidget")); // the sheet's rules for the team's list
    list.setFrameShape(QFrame::NoFrame);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setStyleSheet(TeamSheet());
    list.setUniformItemSizes(true); // rows of one size, as the team's
    list.resize(size);
    ShowAndPaint(list);
    const Stopwatch clock;
    for (int i = 0; i < kTeam; ++i) {
        const CRoomUserBaseInfo person = Person(i, round);
        auto *item = new QListWidgetItem(
            QStringLiteral("%1%2%3").arg(person.onlineState).arg(person.role).arg(person.userId), &list);
        item->setSizeHint(QSize(size.width(), CRoomManagerTeamWidget::kRowHeight));
        item->setData(Qt::UserRole, i);
    }
    list.sortItems(Qt::AscendingOrder);
    const int bottom = list.viewport()->height();
    for (int r = 0; r < list.count(); ++r) {
        QListWidgetItem *item = list.item(r);
        if (list.visualItemRect(item).top() >= bottom)
            break;
        const CRoomUserBaseInfo person = Person(item->data(Qt::UserRole).toInt(), round);
        auto *row = new CMyListWidgetItem(1, nullptr, false);
        row->SetUserHeadPic(person.headPic, 20, 20, QColor(QStringLiteral("#ffffff")), 1, person.onlineState);
        row->SetNameText(person.roomCard, CRoomManagerTeamWidget::kNameWidth);
        row->SetUserIdText(person.userId, false);
        row->SetUserTypeText(person.role);
        row->SetHeadPicBanSpeak(false);
        row->SetHeadPicShield(false);
        list.setItemWidget(item, row);
    }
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
            for (int i = 0; i < kTeam; ++i)
                team.GetBll()->AddTeamUser(QString::number(100200300 + i), Person(i, 0));
            const Stopwatch loading;
            team.LoadTeamListToUI();
            TurnEventLoop();
            const double loadWall = loading.Wall(), loadCpu = loading.Cpu();
            // The list's size once shown with its rows (it is hidden while the panel waits for them).
            const QSize size = team.List()->size();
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
