#pragma once

// The logged-in user of a window benchmark: folders of its own under a root,
// the chat database, and a main window with one friend; its session page is
// not shown and nothing it sends leaves the process.

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "mainwindow/mainwindow.h"

#include <QDir>
#include <QMap>
#include <QString>

#include <memory>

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
