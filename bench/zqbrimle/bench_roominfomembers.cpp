// The member page of the room information dialog over a room of 10,000
// members, in the room window:
// - BM_RoomInfoLoad: LoadMemberList of every member (one list item with its
//   ten data values per member, row widgets for the first ten) against
//   appending 10,000 QListWidgetItems with the same ten data values to a
//   plain QListWidget, in the same repetition. Counter "load_over_plain"
//   (kept within 2) with its _min and _max.
// - BM_RoomInfoScrollStep: one scroll step of the loaded list (the row
//   widgets of the rows in view rebuilt) against building ten row widgets
//   alone. Counter "scroll_over_rows" with its _min and _max.

#include "core/croomuserbaseinfo.h"
#include "core/zqroombaseinfo.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/csetroominfodlg.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "benchroomhome.h"
#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kMembers = 10000;
constexpr int kRepetitions = 9;
const QString kOwn = QStringLiteral("100200300");

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

CRoomUserBaseInfo Member(int i)
{
    CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(i == 0 ? kOwn : QString::number(300000000 + i),
                                                   QStringLiteral("彩友%1").arg(i));
    user.nickName = QStringLiteral("昵称%1").arg(i);
    user.role = i == 0 ? 0 : i % 50 == 0 ? 3 : 2;
    user.cardModCond = 1;
    user.lastSpeakTime = QStringLiteral("2026-12-15 20:00:00");
    return user;
}

/** A host's room window holding every member, and its information dialog (home only, nothing loaded). */
struct Room : BenchRoomHome
{
    std::unique_ptr<ZqBrimle::MainWindow> window;
    Room() : BenchRoomHome(kOwn, 8001)
    {
        info.SetUserRole(0);
        window = std::make_unique<ZqBrimle::MainWindow>(info, prompts);
        window->RegisterUiPointers();
        for (int i = 0; i < kMembers; ++i) {
            const CRoomUserBaseInfo member = Member(i);
            window->SaveRoomUserInfoToMainHash(member.userId, member, true);
        }
    }
    ~Room() { window.reset(); }
};

/** The plain reference: one item per member with the ten values the dialog's items carry. */
double PlainLoad(const QHash<QString, CRoomUserBaseInfo> &members)
{
    QListWidget list;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        auto *item = new QListWidgetItem(QStringLiteral("AE"));
        item->setSizeHint(QSize(615, 30));
        item->setData(CMyListWidgetItem::kDataRequestedRole, 0);
        item->setData(CMyListWidgetItem::kDataUserId, it.key());
        item->setData(CMyListWidgetItem::kDataRole, it->role);
        item->setData(CMyListWidgetItem::kDataViewerRole, 0);
        item->setData(CMyListWidgetItem::kDataViewerId, kOwn);
        item->setData(CMyListWidgetItem::kDataCardAllowed, it->cardModCond);
        item->setData(CMyListWidgetItem::kDataMayRemove, true);
        item->setData(CMyListWidgetItem::kDataManagerCount, 0);
        item->setData(CMyListWidgetItem::kDataManagerMax, 10);
        item->setData(CMyListWidgetItem::kDataDisplayName, it->roomCard);
        list.addItem(item);
    }
    return Seconds(t0);
}

void BM_RoomInfoLoad(benchmark::State &state)
{
    Room room;
    {
        // The first dialog of the process pays for its style sheets and fonts once; neither side counts it.
        CSetRoomInfoDlg warm(0);
        warm.LoadMemberList(0, true);
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            // Each side on its own: the other's list is gone before it starts.
            const double plain = PlainLoad(*room.window->GetRoomUserHash());
            QCoreApplication::processEvents();
            CSetRoomInfoDlg dialog(0);
            const auto t0 = std::chrono::steady_clock::now();
            dialog.LoadMemberList(0, true);
            const double load = Seconds(t0);
            ratios.push_back(load / plain);
            if (dialog.MemberList()->count() != kMembers ||
                dialog.MemberRows().size() != CSetRoomInfoDlg::kMaxRowWidgets) {
                state.SkipWithError("the list did not get an item per member and ten rows");
                return;
            }
            QCoreApplication::processEvents();
        }
    }
    BenchStats::SetRatioCounters(state, "load_over_plain", ratios);
}
BENCHMARK(BM_RoomInfoLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

double TenRowsAlone(const QHash<QString, CRoomUserBaseInfo> &members)
{
    QWidget parent;
    const auto t0 = std::chrono::steady_clock::now();
    int made = 0;
    for (auto it = members.cbegin(); it != members.cend() && made < CSetRoomInfoDlg::kMaxRowWidgets;
         ++it, ++made) {
        auto *row = new CMyListWidgetItem(0, &parent);
        row->SetRoleBtnStyle(it->role);
        row->SetNameText(it->nickName, CMyListWidgetItem::kCardWidth);
        row->SetCardText(it->roomCard, CMyListWidgetItem::kCardWidth);
        row->SetLastSpeakTimeText(it->lastSpeakTime.section(QLatin1Char(' '), 0, 0));
    }
    return Seconds(t0);
}

void BM_RoomInfoScrollStep(benchmark::State &state)
{
    Room room;
    CSetRoomInfoDlg dialog(0);
    dialog.LoadMemberList(0, true);
    std::vector<double> ratios;
    int first = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            // One row further down, as a wheel step moves the list.
            ++first;
            const auto t0 = std::chrono::steady_clock::now();
            dialog.UpdateCurLstShowUsers(first);
            const double step = Seconds(t0);
            ratios.push_back(step / TenRowsAlone(*room.window->GetRoomUserHash()));
            if (dialog.MemberRows().size() != CSetRoomInfoDlg::kMaxRowWidgets) {
                state.SkipWithError("the step did not keep ten rows");
                return;
            }
            QCoreApplication::processEvents();
        }
    }
    BenchStats::SetRatioCounters(state, "scroll_over_rows", ratios);
}
BENCHMARK(BM_RoomInfoScrollStep)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
