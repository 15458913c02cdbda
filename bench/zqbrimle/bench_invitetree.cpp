// The invitation dialog's friend tree for 2,000 friends in 20 groups, read
// from ZqClient's chat database, less the room's 30 members, as a user meets
// it: the dialog opens (its logic reads the friend tables, InitTreeListUI
// fills and sorts the tree, the window shows offscreen and paints), then the
// first group is clicked open and its friends in view get their row widgets
// (head picture and name) and paint. The reference does the same plainly: a
// window of the same size with a QTreeWidget, the same two tables read with
// one query each, a row per friend with its head picture as icon (one icon
// per picture) and its name at the same row height, sorted, shown and
// painted, then the first group opened and painted. Each step ends when the
// event loop has nothing left to do. Both are timed in every repetition, in
// turns first. Counters "open_over_plain", "click_over_plain" and
// "tree_over_plain" (both steps together, kept within 10), each with its
// _min and _max over the repetitions; the steps' median times in
// milliseconds beside them.

#include "core/brimlemsghandle.h"
#include "core/croomuserbaseinfo.h"
#include "core/zqroombaseinfo.h"
#include "ui/caddroomusermanagerdlg.h"
#include "ui/cheadpiclabel.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "benchroomhome.h"
#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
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

// Counts the paintings of one widget.
class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

struct Steps
{
    double open = 0;
    double click = 0;
    bool ok = false;
};

Steps Dialog(const ZqRoomBaseInfo &info, int *rowHeight)
{
    Steps steps;
    PaintCount painted;
    auto t0 = std::chrono::steady_clock::now();
    auto dialog = std::make_unique<CAddRoomUserManagerDlg>(info, nullptr);
    dialog->Tree()->viewport()->installEventFilter(&painted);
    dialog->show();
    SettleEvents();
    steps.open = Seconds(t0);
    QTreeWidget *tree = dialog->Tree();
    QTreeWidgetItem *group = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    if (!group || group->childCount() == 0 || painted.paints == 0)
        return steps;
    const int paintsBefore = painted.paints;
    t0 = std::chrono::steady_clock::now();
    dialog->SetTreeItem(group, 0); // as a click on the group does
    SettleEvents();
    steps.click = Seconds(t0);
    *rowHeight = group->child(0)->sizeHint(0).height();
    int rows = 0;
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        rows += tree->topLevelItem(g)->childCount();
    // The group is open and painted, its first friend in view shows its row widget.
    steps.ok = rows == kFriends - (kMembers - 1) && group->isExpanded() && painted.paints > paintsBefore &&
               tree->itemWidget(group->child(0), 0) && tree->itemWidget(group->child(0), 0)->isVisible();
    dialog.reset();
    SettleEvents();
    return steps;
}

Steps Plain(const QString &database, const QSet<QString> &members, int rowHeight)
{
    Steps steps;
    PaintCount painted;
    const QString connection = QStringLiteral("BenchPlainTree");
    auto t0 = std::chrono::steady_clock::now();
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(CAddRoomUserManagerDlg::kWidth, CAddRoomUserManagerDlg::kHeight);
    auto *layout = new QVBoxLayout(window.get());
    auto *tree = new QTreeWidget(window.get());
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(20, 20));
    tree->viewport()->installEventFilter(&painted);
    layout->addWidget(tree);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        db.open();
        QHash<int, QTreeWidgetItem *> groups;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT GroupId, GroupName FROM friendGroup"));
        while (q.next()) {
            auto *group = new QTreeWidgetItem(tree);
            group->setIcon(0, QIcon(QLatin1String(CAddRoomUserManagerDlg::kTreeIcon)));
            group->setText(0, q.value(1).toString());
            groups.insert(q.value(0).toInt(), group);
        }
        // One icon per head picture, shared by the rows that show it.
        QHash<int, QIcon> pictures;
        q.exec(QStringLiteral("SELECT zqid, nickname, groupid, headpic FROM friendList"));
        while (q.next()) {
            QTreeWidgetItem *group = groups.value(q.value(2).toInt());
            if (!group || members.contains(q.value(0).toString()))
                continue;
            const int picture = q.value(3).toInt();
            auto found = pictures.find(picture);
            if (found == pictures.end())
                found = pictures.insert(picture, QIcon(CHeadPicLabel::UserHeadPicPath(picture)));
            auto *child = new QTreeWidgetItem(group);
            child->setIcon(0, *found);
            child->setText(0, q.value(1).toString());
            child->setSizeHint(0, QSize(0, rowHeight));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    tree->sortItems(0, Qt::AscendingOrder);
    window->show();
    SettleEvents();
    steps.open = Seconds(t0);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    const int paintsBefore = painted.paints;
    t0 = std::chrono::steady_clock::now();
    group->setExpanded(true);
    group->setIcon(0, QIcon(QLatin1String(CAddRoomUserManagerDlg::kTreeOpenIcon)));
    SettleEvents();
    steps.click = Seconds(t0);
    steps.ok = group->childCount() > 0 && painted.paints > paintsBefore;
    window.reset();
    SettleEvents();
    return steps;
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
    const QString database = info.GetUserFilesPath() + QStringLiteral("/data/DBChat.db");
    if (!WriteFriends(database)) {
        state.SkipWithError("the friend tables could not be written");
        return;
    }
    SilentPrompts prompts;
    ZqBrimle::MainWindow window(info, prompts);
    window.RegisterUiPointers();
    // The room's members: the user and the first 29 friends, who are not offered.
    QSet<QString> members{info.GetUserZqId()};
    window.SaveRoomUserInfoToMainHash(info.GetUserZqId(), CRoomUserBaseInfo::Of(info.GetUserZqId()), true);
    for (int i = 0; i < kMembers - 1; ++i) {
        window.SaveRoomUserInfoToMainHash(FriendId(i), CRoomUserBaseInfo::Of(FriendId(i)), true);
        members << FriendId(i);
    }
    int rowHeight = 0;
    if (!Dialog(info, &rowHeight).ok) { // also the friend rows' height, which the plain tree takes
        state.SkipWithError("the dialog did not show the first group's friends with their rows");
        return;
    }
    std::vector<double> opens;
    std::vector<double> clicks;
    std::vector<double> wholes;
    std::vector<double> times[4]; // ms: the dialog's opening and click, the plain tree's
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            Steps ours;
            Steps plain;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (r % 2 == 0))
                    ours = Dialog(info, &rowHeight);
                else
                    plain = Plain(database, members, rowHeight);
            }
            if (!ours.ok || !plain.ok) {
                state.SkipWithError("a tree did not show the first group's friends");
                return;
            }
            opens.push_back(ours.open / plain.open);
            clicks.push_back(ours.click / plain.click);
            wholes.push_back((ours.open + ours.click) / (plain.open + plain.click));
            times[0].push_back(ours.open * 1e3);
            times[1].push_back(ours.click * 1e3);
            times[2].push_back(plain.open * 1e3);
            times[3].push_back(plain.click * 1e3);
        }
    }
    Utility::SetDocumentsLocationsForTest({});
    BenchStats::SetRatioCounters(state, "open_over_plain", opens);
    BenchStats::SetRatioCounters(state, "click_over_plain", clicks);
    BenchStats::SetRatioCounters(state, "tree_over_plain", wholes);
    const char *names[] = {"open_ms", "click_ms", "plain_open_ms", "plain_click_ms"};
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] = BenchStats::Median(times[i]);
}
BENCHMARK(BM_InviteTree2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
