// The friend tree's InitFriendRows for 300 friends in 10 groups, with their
// row widgets, against building the same items and a row widget for every
// row with no sorting and no counting, timed in the same run ("plain_ratio":
// plain time / ours). The tree inserts each group once, in sort order, and
// builds row widgets only for the rows on screen; "frame_ms" is a warm
// rebuild (over the rows of the previous one, the window shown, the screen's
// row widgets built), to be kept under 16 ms. The large sizes (20,000 and
// 200,000 friends) time the same rebuild; the plain build is left out there,
// since a widget per row does not finish at that size.

#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "core/usergroupitem.h"
#include "widgetbenchmain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kGroups = 10;

struct Contacts
{
    QMap<qint16, UserGroupItem *> groups;
    QMap<QString, Friend *> friends;

    explicit Contacts(int count)
    {
        for (int g = 1; g <= kGroups; ++g) {
            auto *group = new UserGroupItem;
            group->SetGroupInfo(qint16(g), QStringLiteral("分组%1").arg(g));
            groups.insert(qint16(g), group);
        }
        for (int i = 0; i < count; ++i) {
            auto *buddy = new Friend;
            const QString id = QString::number(20000000 + i * 37);
            buddy->getBascInfo()->SetZqId(id);
            buddy->getBascInfo()->SetNickName(QStringLiteral("好友%1").arg(i));
            buddy->getBascInfo()->SetSignature(QStringLiteral("签名 %1").arg(i));
            buddy->getBascInfo()->SetStatus(i % 4);
            buddy->getBascInfo()->SetHeadPic(i % 100);
            buddy->setGroupId(qint16(1 + i % kGroups));
            friends.insert(id, buddy);
        }
    }
    ~Contacts()
    {
        qDeleteAll(friends);
        qDeleteAll(groups);
    }
};

// The same items and row widgets, built in map order with nothing sorted or counted.
void BuildPlain(QTreeWidget &tree, Contacts &contacts)
{
    tree.clear();
    QMap<qint16, QTreeWidgetItem *> groupRows;
    for (auto it = contacts.groups.cbegin(); it != contacts.groups.cend(); ++it) {
        auto *row = new QTreeWidgetItem(&tree);
        row->setData(0, QTreeWidgetOwn::RoleGroupId, it.key());
        auto *widget = new LotteryTicketLabel(0, &tree);
        widget->SetNameText(it.value()->groupName);
        widget->SetRemarkText(QStringLiteral("( 0/0 )"));
        tree.setItemWidget(row, 0, widget);
        groupRows.insert(it.key(), row);
    }
    for (auto it = contacts.friends.cbegin(); it != contacts.friends.cend(); ++it) {
        UserBascInfo *info = it.value()->getBascInfo();
        auto *row = new QTreeWidgetItem(groupRows.value(it.value()->getGroupId()));
        row->setData(0, QTreeWidgetOwn::RoleId, it.key());
        auto *head = new HeadPicLabel(22, 22);
        head->setHeadPic(GetPicPixmap(info->GetHeadPic().toInt(), info->GetStatus(), 22, 22, PicKindUser));
        auto *widget = new LotteryTicketLabel(head, 1, 30, 0, &tree);
        widget->SetNameText(info->GetNickName());
        widget->SetRemarkText(info->GetSignature());
        tree.setItemWidget(row, 0, widget);
    }
}

struct Window
{
    LoginUserConfig config;
    IMChatSch scheduler;
    std::unique_ptr<MainWindow> window;

    Window()
    {
        g_LoginUserConfig = &config;
        g_IMChatSch = &scheduler;
        MainWindowHooks hooks = MainWindowHooks::Defaults();
        hooks.systemNotice = [](const QString &) {};
        hooks.errorNotice = [](int) {};
        window = std::make_unique<MainWindow>(nullptr, hooks);
    }
    ~Window()
    {
        window.reset();
        g_IMChatSch = nullptr;
        g_LoginUserConfig = nullptr;
    }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void InitFriendRows(benchmark::State &state)
{
    Window host;
    Contacts contacts(int(state.range(0)));
    QTreeWidgetOwn *tree = host.window->FriendTree();
    host.window->show();
    tree->InitGroupRows(contacts.groups);
    tree->InitFriendRows(contacts.friends, contacts.groups); // warm: the rows exist
    QCoreApplication::processEvents();
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tree->InitFriendRows(contacts.friends, contacts.groups);
        QCoreApplication::processEvents();
        const double elapsed = Seconds(start);
        ours += elapsed;
        state.SetIterationTime(elapsed);
    }
    ours /= double(state.iterations());

    state.counters["frame_ms"] = ours * 1000.0;
    state.counters["rows"] = tree->FriendRowCount();
    state.counters["row_widgets"] = tree->FriendRowWidgetCount();
    if (state.range(0) > 1000)
        return;

    // The plain build, timed here so the ratio comes from the same run.
    QTreeWidget plain;
    BuildPlain(plain, contacts);
    const int rounds = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        BuildPlain(plain, contacts);
        QCoreApplication::processEvents();
    }
    const double reference = Seconds(start) / rounds;
    state.counters["plain_ratio"] = ours > 0 ? reference / ours : 0;
}
BENCHMARK(InitFriendRows)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InitFriendRows)
    ->Arg(20000)
    ->Arg(200000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
