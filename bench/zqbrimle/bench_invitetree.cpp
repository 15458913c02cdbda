// The invitation dialog's friend tree for 2,000 friends in 20 groups, read
// from ZqClient's chat database, less the room's 30 members: InitTreeListUI
// (each friend a row item with head picture and name, the groups sorted; row
// widgets are made only for rows in view, none here as the dialog is never
// shown) against filling a plain QTreeWidget with the same 20 groups and
// 2,000 text items and sorting it, in the same repetition. Counter "tree_over_plain"
// (kept within 10), with its _min and _max over the repetitions.

#include "core/brimlemsghandle.h"
#include "core/croomuserbaseinfo.h"
#include "core/zqroombaseinfo.h"
#include "ui/caddroomusermanagerdlg.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "benchroomhome.h"
#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kGroups = 20;
constexpr int kFriends = 2000;
constexpr int kMembers = 30;
constexpr int kRepetitions = 9;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

QString FriendId(int i)
{
    return QString::number(300000000 + i);
}

/** ZqClient's two friend tables as its schema has them; friend i in group i % 20. */
bool WriteFriends(const QString &path)
{
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("BenchFriends"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("CREATE TABLE friendGroup (GroupId INTEGER NOT NULL UNIQUE, "
                                         "GroupName TEXT NOT NULL)"));
        ok = ok && q.exec(QStringLiteral("CREATE TABLE friendList (zqid TEXT NOT NULL UNIQUE, nickname TEXT, "
                                         "groupid INTEGER, headpic INTEGER)"));
        db.transaction();
        for (int g = 0; ok && g < kGroups; ++g) {
            q.prepare(QStringLiteral("INSERT INTO friendGroup VALUES (?, ?)"));
            q.addBindValue(g);
            q.addBindValue(QStringLiteral("好友分组%1").arg(g));
            ok = q.exec();
        }
        for (int i = 0; ok && i < kFriends; ++i) {
            q.prepare(QStringLiteral("INSERT INTO friendList VALUES (?, ?, ?, ?)"));
            q.addBindValue(FriendId(i));
            q.addBindValue(QStringLiteral("彩友%1").arg(i));
            q.addBindValue(i % kGroups);
            q.addBindValue(i % 3 + 1);
            ok = q.exec();
        }
        ok = db.commit() && ok;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("BenchFriends"));
    return ok;
}

double PlainTree()
{
    QTreeWidget tree;
    const auto t0 = std::chrono::steady_clock::now();
    QList<QTreeWidgetItem *> groups;
    for (int g = 0; g < kGroups; ++g) {
        auto *group = new QTreeWidgetItem(&tree);
        group->setText(0, QStringLiteral("好友分组%1").arg(g));
        groups << group;
    }
    for (int i = kMembers; i < kFriends; ++i) {
        auto *child = new QTreeWidgetItem(groups.at(i % kGroups));
        child->setText(0, QStringLiteral("彩友%1").arg(i));
    }
    tree.sortItems(0, Qt::AscendingOrder);
    return Seconds(t0);
}

void BM_InviteTree2000(benchmark::State &state)
{
    QTemporaryDir docs;
    const QString path = docs.path();
    Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
    ZqRoomBaseInfo info;
    info.SetUserZqId(QStringLiteral("100200300"));
    info.SetRoomId(8001);
    info.MakeIniPath();
    QDir().mkpath(info.GetUserFilesPath() + QStringLiteral("/data"));
    if (!WriteFriends(info.GetUserFilesPath() + QStringLiteral("/data/DBChat.db"))) {
        state.SkipWithError("the friend tables could not be written");
        return;
    }
    SilentPrompts prompts;
    ZqBrimle::MainWindow window(info, prompts);
    window.RegisterUiPointers();
    // The room's members: the user and the first 29 friends, who are not offered.
    window.SaveRoomUserInfoToMainHash(info.GetUserZqId(), CRoomUserBaseInfo::Of(info.GetUserZqId()), true);
    for (int i = 0; i < kMembers - 1; ++i)
        window.SaveRoomUserInfoToMainHash(FriendId(i), CRoomUserBaseInfo::Of(FriendId(i)), true);
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            CAddRoomUserManagerDlg dialog(info, nullptr);
            const auto t0 = std::chrono::steady_clock::now();
            dialog.InitTreeListUI();
            const double tree = Seconds(t0);
            ratios.push_back(tree / PlainTree());
            int rows = 0;
            for (int g = 0; g < dialog.Tree()->topLevelItemCount(); ++g)
                rows += dialog.Tree()->topLevelItem(g)->childCount();
            if (rows != kFriends - (kMembers - 1)) {
                state.SkipWithError("the tree did not get a row per friend outside the room");
                return;
            }
            QCoreApplication::processEvents();
        }
    }
    Utility::SetDocumentsLocationsForTest({});
    BenchStats::SetRatioCounters(state, "tree_over_plain", ratios);
}
BENCHMARK(BM_InviteTree2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
