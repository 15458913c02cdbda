// Taking in the room's member id list through the main window's logic (each
// new member queued for the room database) against filling a plain QHash
// with the same records in the same run, for 2,000 and 10,000 members. The
// logic should stay linear and within ten times the plain fill. The logic
// queues a list's rows at the end of the event-loop turn, so that turn's end
// is timed too; the rows written are counted afterwards, untimed.

#include "core/chandledbchat.h"
#include "core/mainwindowbll.h"
#include "core/zqroombaseinfo.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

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

void BM_AddRoomUserFromIdList(benchmark::State &state)
{
    const QList<CRoomUserBaseInfo> members = Members(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBBrimle.db"));
    for (auto _ : state) {
        state.PauseTiming();
        ZqRoomBaseInfo info;
        info.SetUserZqId(QStringLiteral("100000"));
        info.SetRoomId(8001);
        auto db = std::make_unique<CHandleDBChat>();
        db->DBConnect(path, 8001);
        db->DBClearUserList();
        db->Flush();
        MainwindowBll bll(info, db.get(), nullptr);
        state.ResumeTiming();
        for (const CRoomUserBaseInfo &user : members)
            bll.AddRoomUserFromIdList(user, true);
        QCoreApplication::sendPostedEvents(&bll); // the end of the turn: the rows are queued
        benchmark::DoNotOptimize(bll.GetOnlineUserNum());
        state.PauseTiming();
        db.reset(); // the queued writes land outside the measured time
        const bool complete = CountRows(path) == members.size();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("not every member reached the file");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddRoomUserFromIdList)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlainHash(benchmark::State &state)
{
    const QList<CRoomUserBaseInfo> members = Members(int(state.range(0)));
    for (auto _ : state) {
        QHash<QString, CRoomUserBaseInfo> hash;
        int online = 0;
        for (const CRoomUserBaseInfo &user : members) {
            hash.insert(user.userId, user);
            online += CRoomUserBaseInfo::IsPresentState(user.onlineState) ? 1 : 0;
        }
        benchmark::DoNotOptimize(online);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainHash)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
