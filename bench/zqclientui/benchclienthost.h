#pragma once

// What the client's window benchmarks share: the logged-in user (folders of
// its own under a root, the chat database, and a main window with one friend;
// its session page is not shown and nothing it sends leaves the process),
// per-message timing of a receive path against QTextBrowser::append, and the
// main of a client window benchmark.

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "mainwindow/mainwindow.h"

#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QString>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct BenchClientHost
{
    LoginUserConfig config;
    IMChatSch scheduler;
    DBSqliteLogin db;
    std::unique_ptr<MainWindow> window;

    BenchClientHost(const QString &root, const QString &ownId, const QString &friendId)
    {
        g_LoginUserConfig = &config;
        g_IMChatSch = &scheduler;
        UserBascInfo *user = config.GetUserBascInfo();
        user->SetZqId(ownId);
        user->SetNickName(QStringLiteral("小明"));
        user->SetStatus(MainWindow::StateOnline);
        config.MakeIniPath();
        QDir().mkpath(root + QStringLiteral("/Images"));
        QDir().mkpath(root + QStringLiteral("/Temp"));
        config.SetClientImagePath(root + QStringLiteral("/Images"));
        config.SetClientTempPath(root + QStringLiteral("/Temp"));
        config.WriteConfig();
        db.DBConnect(root + QStringLiteral("/DBChat.db"));
        SetDBSqliteLogin(&db);
        scheduler.SetSendSink([](unsigned, const QByteArray &) {});
        MainWindowHooks hooks = MainWindowHooks::Defaults();
        hooks.systemNotice = [](const QString &) {};
        hooks.errorNotice = [](int) {};
        hooks.trayAvailable = []() { return false; };
        window = std::make_unique<MainWindow>(nullptr, hooks);
        QMap<qint16, UserGroupItem *> groups;
        auto *group = new UserGroupItem;
        group->SetGroupInfo(1, QStringLiteral("同事们"));
        groups.insert(1, group);
        window->HandleSaveGroupListMap(groups);
        QMap<QString, Friend *> friends;
        auto *peer = new Friend;
        peer->getBascInfo()->SetZqId(friendId);
        peer->getBascInfo()->SetNickName(QStringLiteral("老王"));
        peer->getBascInfo()->SetHeadPic(2);
        peer->getBascInfo()->SetStatus(0);
        peer->setGroupId(1);
        friends.insert(friendId, peer);
        window->HandleSaveFriendListMap(friends, 4);
    }
    ~BenchClientHost()
    {
        window.reset();
        SetDBSqliteLogin(nullptr);
        db.StopAndWait();
        g_IMChatSch = nullptr;
        g_LoginUserConfig = nullptr;
    }
};

namespace ReceiveTiming {

constexpr int kWindow = 10; ///< messages per median, so one stray scheduler pause does not decide

inline double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/** @brief Median of the kWindow messages that end with message @p last (1-based). */
inline double MedianUpTo(const std::vector<double> &perMessage, int last)
{
    return BenchStats::Median(
        std::vector<double>(perMessage.begin() + (last - kWindow), perMessage.begin() + last));
}

/** @brief Appends each head line and body to @p browser, adding each message's cost to @p perMessage; the
 * sum. */
inline double AppendEach(QTextBrowser &browser, const std::vector<QString> &heads,
                         const std::vector<QString> &bodies, std::vector<double> &perMessage)
{
    double total = 0;
    for (size_t i = 0; i < heads.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        browser.append(heads[i]);
        browser.append(bodies[i]);
        QCoreApplication::processEvents();
        const double took = Seconds(start);
        perMessage[i] += took;
        total += took;
    }
    return total;
}

/**
 * @brief Counters @p name + "10_us" and @p name + "<last>_us" (the 10th and the last message's cost),
 * "growth" (their ratio) and "ref_growth" (the reference's own).
 */
inline void SetGrowthCounters(benchmark::State &state, const std::string &name,
                              const std::vector<double> &ours, const std::vector<double> &reference)
{
    const int last = int(ours.size());
    const double rounds = double(state.iterations());
    const double tenth = MedianUpTo(ours, kWindow);
    const double lastCost = MedianUpTo(ours, last);
    state.counters[name + "10_us"] = tenth / rounds * 1e6;
    state.counters[name + std::to_string(last) + "_us"] = lastCost / rounds * 1e6;
    state.counters["growth"] = tenth > 0 ? lastCost / tenth : 0;
    const double refTenth = MedianUpTo(reference, kWindow);
    state.counters["ref_growth"] = refTenth > 0 ? MedianUpTo(reference, last) / refTenth : 0;
}

} // namespace ReceiveTiming

/** @brief The whole main of a client window benchmark (its home of its own comes with every benchmark). */
inline int RunClientBenchmarks(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
