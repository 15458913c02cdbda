// The room's member list filled by the Brimle server's answers and kept in
// order, in the room window:
// - BM_MemberListFill/N: the id list (4152) and the details (4174) of N
//   members in parts of 500, handled by the list's logic, rows listed and
//   sorted (row widgets are made only for rows in view, none here as the
//   window is never shown), against adding N plain text items to a
//   QListWidget in the same repetition. Counter "fill_over_plain" (kept within 10) with its _min and
//   _max; "us_per_member" for the growth from 2,500 to 10,000 members
//   (linear: about the same at each N).
// - BM_MemberStateChange: one member's state change and its sort at 10,000
//   rows against sortItems on a plain 10,000-item list after one item's text
//   changed. Counter "change_over_plain" (kept within 3).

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
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kPart = 500;
constexpr int kRepetitions = 5;
const QByteArray kOwn("100200300");
constexpr quint32 kRoom = 8001;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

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

/** A room window of the demo user with its documents in a folder of its own. */
struct Room : BenchRoomHome
{
    std::unique_ptr<ZqBrimle::MainWindow> window;
    Room() : BenchRoomHome(QString::fromLatin1(kOwn), int(kRoom))
    {
        window = std::make_unique<ZqBrimle::MainWindow>(info, prompts);
        window->RegisterUiPointers();
    }
    ~Room() { window.reset(); }
    CRoomUsersListWidget *List() const { return window->UsersList(); }
    void Fill(const Answers &answers) const
    {
        // As the receive thread queues them and the module's ticks hand them on.
        CRoomUsersListBll *bll = List()->Bll();
        for (const QList<QByteArray> *parts : {&answers.ids, &answers.details}) {
            for (const QByteArray &part : *parts) {
                bll->HandleBllEvent(part);
                bll->OnQueueTick();
            }
        }
        List()->SortNow();
    }
};

double PlainFill(QListWidget &list, int count)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        list.addItem(QStringLiteral("CE彩友%1").arg(i));
    return Seconds(t0);
}

void BM_MemberListFill(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Answers answers = MakeAnswers(count);
    std::vector<double> ratios, perMember;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            Room room;
            const auto t0 = std::chrono::steady_clock::now();
            room.Fill(answers);
            const double fill = Seconds(t0);
            QListWidget plain;
            ratios.push_back(fill / PlainFill(plain, count));
            perMember.push_back(fill * 1e6 / count);
            if (room.List()->List()->count() != count) {
                state.SkipWithError("the list did not get a row per member");
                return;
            }
            QCoreApplication::processEvents();
        }
    }
    BenchStats::SetRatioCounters(state, "fill_over_plain", ratios);
    BenchStats::SetRatioCounters(state, "us_per_member", perMember);
}
BENCHMARK(BM_MemberListFill)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemberStateChange(benchmark::State &state)
{
    constexpr int kCount = 10000;
    Room room;
    room.Fill(MakeAnswers(kCount));
    QListWidget plain;
    PlainFill(plain, kCount);
    plain.sortItems();
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        for (int r = 0; r < 9; ++r, ++round) {
            // A member in the middle of the list goes online, then offline again.
            const QString id = QString::fromLatin1(MemberId(kCount / 2 + 1));
            const int newState = round % 2 == 0 ? 0 : 2;
            auto t0 = std::chrono::steady_clock::now();
            room.List()->UpdateUserState(id, newState);
            room.List()->SortNow();
            const double change = Seconds(t0);
            plain.item(kCount / 2)
                ->setText(round % 2 == 0 ? QStringLiteral("AE彩友") : QStringLiteral("CE彩友"));
            t0 = std::chrono::steady_clock::now();
            plain.sortItems();
            ratios.push_back(change / Seconds(t0));
            QCoreApplication::processEvents();
        }
    }
    BenchStats::SetRatioCounters(state, "change_over_plain", ratios);
}
BENCHMARK(BM_MemberStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
