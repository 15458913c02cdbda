// The main window's UpdateOnLineFriend for 300 friends in 10 groups, 150 of
// them in the online list, against a loop that only looks each friend up in
// the online list and sets its status, timed in the same run
// ("lookup_ratio": lookup time / ours). Pictures are cached after the first
// round; "frame_ms" is a warm update, to be kept under one 16 ms frame.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "widgetbenchmain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kGroups = 10;
constexpr int kFriends = 300;

void PutU32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

QString IdOf(int i)
{
    return QString::number(20000000 + i * 37);
}

// Online list 4101 with every second friend, in states 0, 3 and 1 by turns.
QByteArray OnLineList()
{
    const int count = kFriends / 2;
    QByteArray body(20 + 60 * count, '\0');
    PutU32(body, 16, quint32(count));
    for (int i = 0; i < count; ++i) {
        const int at = 20 + 60 * i;
        const QByteArray id = IdOf(i * 2).toLatin1();
        body.replace(at, id.size(), id);
        PutU32(body, at + 44, quint32(i % 100));
        PutU32(body, at + 52, quint32(i % 3 == 0 ? 0 : i % 3 == 1 ? 3 : 1));
    }
    return body;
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
        QMap<qint16, UserGroupItem *> groups;
        for (int g = 1; g <= kGroups; ++g) {
            auto *group = new UserGroupItem;
            group->SetGroupInfo(qint16(g), QStringLiteral("分组%1").arg(g));
            groups.insert(qint16(g), group);
        }
        window->HandleSaveGroupListMap(groups);
        QMap<QString, Friend *> friends;
        for (int i = 0; i < kFriends; ++i) {
            auto *buddy = new Friend;
            buddy->getBascInfo()->SetZqId(IdOf(i));
            buddy->getBascInfo()->SetNickName(QStringLiteral("好友%1").arg(i));
            buddy->getBascInfo()->SetStatus(2);
            buddy->setGroupId(qint16(1 + i % kGroups));
            friends.insert(IdOf(i), buddy);
        }
        window->HandleSaveFriendListMap(friends, 4);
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

void UpdateOnLineFriend(benchmark::State &state)
{
    Window host;
    host.window->show();
    host.window->SaveOnLineFriends(OnLineList(), false);
    host.window->UpdateOnLineFriend(); // warm: pictures cached
    QCoreApplication::processEvents();
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        host.window->UpdateOnLineFriend();
        QCoreApplication::processEvents();
        const double elapsed = Seconds(start);
        ours += elapsed;
        state.SetIterationTime(elapsed);
    }
    ours /= double(state.iterations());
    state.counters["frame_ms"] = ours * 1000.0;

    // The bare lookup loop, same friends and list, same run.
    const QMap<QString, MainWindow::OnLineFriend> &online = host.window->OnLineFriends();
    QMap<QString, Friend *> &friends = host.window->GetFriendListMap();
    const int rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (auto it = friends.begin(); it != friends.end(); ++it) {
            const auto found = online.constFind(it.key());
            it.value()->getBascInfo()->SetStatus(found == online.cend() ? 2 : found->status);
        }
        benchmark::ClobberMemory();
    }
    const double reference = Seconds(start) / rounds;
    state.counters["lookup_ratio"] = ours > 0 ? reference / ours : 0;
}
BENCHMARK(UpdateOnLineFriend)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
