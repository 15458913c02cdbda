// The room's member list filled by the Brimle server's answers and kept in
// order, in the room window shown (offscreen) as a user has it open:
// - BM_MemberListFill/N: the id list (4152) and the details (4174) of N
//   members in parts of 500, handled by the list's logic with the event loop
//   turning between two parts as between two ticks of the module, rows
//   listed, sorted, laid out and painted, and the row widgets of the rows in
//   view made; against a shown plain QListWidget that gets N text items in
//   the same parts, the event loop turning in between, and one sort, in the
//   same repetition. Counter "fill_over_plain" (kept within 10) with its _min
//   and _max; "us_per_member", the fill's cost per member, to be read across
//   N (linear: about the same at each N).
// - BM_MemberListGrowth: fills of 2,500 and 10,000 members in turn, in the
//   same repetition; "growth_10000_over_2500" is the cost per member at
//   10,000 over that at 2,500 (linear: about 1, kept within 1.15).
// - BM_MemberStateChange: one member's state change, its sort and the repaint
//   at 10,000 rows against sortItems and the repaint of a shown plain
//   10,000-item list after one item's text changed. Counter
//   "change_over_plain" (kept within 3).
// Every figure is taken by the wall clock and, with the suffix "_cpu" (before
// _min and _max), by the GUI thread's CPU clock: on a shared machine the wall
// clock also counts the time the thread is kept off its processor. The run
// has a home of its own.

#include "core/croomuserslistbll.h"
#include "core/zqroombaseinfo.h"
#include "ui/croomuserslistwidget.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "benchroomhome.h"
#include "benchstats.h"
#include "recordingroomlink.h"
#include "udtroompeer.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPart = 500;
constexpr int kRepetitions = 5;
const QByteArray kOwn("100200300");
constexpr quint32 kRoom = 8001;

QByteArray MemberId(int i)
{
    return QByteArray::number(300000000 + i);
}

/** The server's answers for @p count members: id-list parts, then details parts. */
struct Answers
{
    QList<QByteArray> ids, details;
};

Answers MakeAnswers(int count)
{
    Answers out;
    QList<UdtRoomPeer::MemberIdEntry> idEntries;
    QList<UdtRoomPeer::MemberDetailEntry> detailEntries;
    for (int i = 0; i < count; ++i) {
        idEntries << UdtRoomPeer::MemberIdEntry{MemberId(i), 1, 1, i % 3 == 0 ? 0 : 2};
        UdtRoomPeer::MemberDetailEntry e;
        e.id = MemberId(i);
        e.nick = e.card = QStringLiteral("彩友%1").arg(i).toUtf8();
        e.role = i % 50 == 0 ? 3 : 2;
        e.picture = quint32(i % 3 + 1);
        e.time = "2026-12-15 20:00:00";
        detailEntries << e;
    }
    for (int at = 0; at < count; at += kPart) {
        out.ids << RoomAnswer(
            CRoomUsersListBll::kIdListAnswer, 0,
            UdtRoomPeer::MemberIdsAnswer(kRoom, kOwn, quint32(count), quint32(at), idEntries.mid(at, kPart)));
        out.details << RoomAnswer(CRoomUsersListBll::kDetailsAnswer, 0,
                                  UdtRoomPeer::MemberDetailsAnswer(kRoom, kOwn, quint32(count), quint32(at),
                                                                   detailEntries.mid(at, kPart)));
    }
    return out;
}

/** A room window of the demo user, shown, with its documents in a folder of its own. */
struct Room : BenchRoomHome
{
    std::unique_ptr<ZqBrimle::MainWindow> window;
    Room() : BenchRoomHome(QString::fromLatin1(kOwn), int(kRoom))
    {
        window = std::make_unique<ZqBrimle::MainWindow>(info, prompts);
        window->RegisterUiPointers();
        window->show();
        // Shown and painted once before anything is timed, as a window the user has open.
        for (int turn = 0; turn < 100 && !(window->windowHandle() && window->windowHandle()->isExposed());
             ++turn)
            TurnEventLoop();
        TurnEventLoop();
    }
    ~Room() { window.reset(); }
    CRoomUsersListWidget *List() const { return window->UsersList(); }
    void Fill(const Answers &answers) const
    {
        // As the receive thread queues them and the module's ticks hand them on, the event loop turning
        // between two ticks.
        CRoomUsersListBll *bll = List()->Bll();
        for (const QList<QByteArray> *parts : {&answers.ids, &answers.details}) {
            for (const QByteArray &part : *parts) {
                bll->HandleBllEvent(part);
                bll->OnQueueTick();
                TurnEventLoop();
            }
        }
        List()->SortNow();
        TurnEventLoop();
    }
};

/** N text items into a shown plain list in parts, the event loop turning in between, then one sort. */
void PlainFill(QListWidget &list, int count)
{
    for (int i = 0; i < count; ++i) {
        list.addItem(QStringLiteral("CE彩友%1").arg(i));
        if ((i + 1) % kPart == 0 || i + 1 == count)
            TurnEventLoop();
    }
    list.sortItems();
    TurnEventLoop();
}

QListWidget *PlainList(const Room &room)
{
    auto *list = new QListWidget;
    // Rows of one size, as the room's list has them.
    list->setUniformItemSizes(true);
    list->resize(room.List()->List()->size());
    list->show();
    for (int turn = 0; turn < 100 && !(list->windowHandle() && list->windowHandle()->isExposed()); ++turn)
        TurnEventLoop();
    TurnEventLoop();
    return list;
}

/** One fill of the room's list and one of a plain list, by both clocks. */
struct FillTimes
{
    double fillWall = 0, fillCpu = 0, plainWall = 0, plainCpu = 0;
    bool complete = false; // a row per member
};

FillTimes FillBoth(const Answers &answers, int count)
{
    FillTimes out;
    Room room;
    const Stopwatch fill;
    room.Fill(answers);
    out.fillWall = fill.Wall();
    out.fillCpu = fill.Cpu();
    const std::unique_ptr<QListWidget> plain(PlainList(room));
    const Stopwatch reference;
    PlainFill(*plain, count);
    out.plainWall = reference.Wall();
    out.plainCpu = reference.Cpu();
    out.complete = room.List()->List()->count() == count && room.List()->RowWidgetCount() > 0;
    TurnEventLoop();
    return out;
}

void BM_MemberListFill(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Answers answers = MakeAnswers(count);
    Figures ratios, perMember;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            const FillTimes t = FillBoth(answers, count);
            if (!t.complete) {
                state.SkipWithError("the list did not get a row per member and row widgets in view");
                return;
            }
            ratios.Add(t.fillWall / t.plainWall, t.fillCpu / t.plainCpu);
            perMember.Add(t.fillWall * 1e6 / count, t.fillCpu * 1e6 / count);
        }
    }
    ratios.Report(state, "fill_over_plain");
    perMember.Report(state, "us_per_member");
}
BENCHMARK(BM_MemberListFill)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemberListGrowth(benchmark::State &state)
{
    constexpr int kSmall = 2500;
    constexpr int kLarge = 10000;
    const Answers small = MakeAnswers(kSmall);
    const Answers large = MakeAnswers(kLarge);
    Figures growth;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            // In turn which goes first, so neither always finds the heap as the other left it.
            FillTimes s, l;
            if (r % 2 == 0) {
                s = FillBoth(small, kSmall);
                l = FillBoth(large, kLarge);
            } else {
                l = FillBoth(large, kLarge);
                s = FillBoth(small, kSmall);
            }
            if (!s.complete || !l.complete) {
                state.SkipWithError("the list did not get a row per member and row widgets in view");
                return;
            }
            growth.Add((l.fillWall / kLarge) / (s.fillWall / kSmall),
                       (l.fillCpu / kLarge) / (s.fillCpu / kSmall));
        }
    }
    growth.Report(state, "growth_10000_over_2500");
}
BENCHMARK(BM_MemberListGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemberStateChange(benchmark::State &state)
{
    constexpr int kCount = 10000;
    Room room;
    room.Fill(MakeAnswers(kCount));
    const std::unique_ptr<QListWidget> shown(PlainList(room));
    QListWidget &plain = *shown;
    PlainFill(plain, kCount);
    Figures ratios;
    int round = 0;
    for (auto _ : state) {
        for (int r = 0; r < 9; ++r, ++round) {
            // A member in the middle of the list goes online, then offline again.
            const QString id = QString::fromLatin1(MemberId(kCount / 2 + 1));
            const int newState = round % 2 == 0 ? 0 : 2;
            const Stopwatch change;
            room.List()->UpdateUserState(id, newState);
            room.List()->SortNow();
            TurnEventLoop();
            const double changeWall = change.Wall();
            const double changeCpu = change.Cpu();
            plain.item(kCount / 2)
                ->setText(round % 2 == 0 ? QStringLiteral("AE彩友") : QStringLiteral("CE彩友"));
            const Stopwatch sort;
            plain.sortItems();
            TurnEventLoop();
            ratios.Add(changeWall / sort.Wall(), changeCpu / sort.Cpu());
        }
    }
    ratios.Report(state, "change_over_plain");
}
BENCHMARK(BM_MemberStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunRoomBenchmarks(argc, argv);
}
