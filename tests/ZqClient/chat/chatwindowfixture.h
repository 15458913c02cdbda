#pragma once

// What a chat-window test stands on: the logged-in user with a folder of
// its own, the scheduler with every outgoing message recorded, the chat
// database, a program folder with the chat sound, a recording sound player,
// and a main window with friends when the test needs one. Mailbox buffers
// are built field by field with the peers' own little-endian writer.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"
#include "core/usergroupitem.h"
#include "lereader.h"
#include "lewriter.h"
#include "programfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace ChatFixture {

constexpr const char *kOwnId = "10001";
constexpr const char *kPeerId = "20002";

struct Sent
{
    unsigned link;
    quint32 id;
    QByteArray body;  ///< past the 28-byte head (login-link messages)
    QByteArray whole; ///< as handed to the link (file-link records have no head)
};

class RecordingPlayer : public ISoundPlayer
{
public:
    QStringList played;
    bool IsPlaying() const override { return false; }
    void Play(const QString &filePath) override { played << filePath; }
};

/** @brief A 4118 buffer as the mailbox holds it: the 28-byte head and the body of the table. */
inline QByteArray ChatBuffer(const QString &from, const QString &time, const QByteArray &text,
                             qint64 lengthField = -1)
{
    const QByteArray body = LeWriter()
                                .text(QString::fromLatin1(kOwnId), 12)
                                .text(from, 12)
                                .text(time, 20)
                                .u32(quint32(lengthField < 0 ? text.size() : lengthField))
                                .bytes(text)
                                .data();
    return LeWriter()
        .zeros(4)
        .u8(0xAA)
        .zeros(2)
        .u32(4118)
        .u8(1)
        .zeros(12)
        .u32(quint32(body.size()))
        .bytes(body)
        .data();
}

class Base
{
public:
    void SetUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_program = std::make_unique<ProgramFolder>();
        QVERIFY(m_program->WriteFile(QStringLiteral("sound/3.wav"), "RIFF"));
        m_player.played.clear();
        SetSystemSoundPlayer(&m_player);
        m_config = std::make_unique<LoginUserConfig>();
        g_LoginUserConfig = m_config.get();
        UserBascInfo *user = m_config->GetUserBascInfo();
        user->SetZqId(QString::fromLatin1(kOwnId));
        user->SetNickName(QStringLiteral("小明"));
        user->SetStatus(MainWindow::StateOnline);
        QVERIFY(m_config->MakeIniPath());
        QDir().mkpath(m_dir->filePath(QStringLiteral("Images")));
        QDir().mkpath(m_dir->filePath(QStringLiteral("Temp")));
        m_config->SetClientImagePath(m_dir->filePath(QStringLiteral("Images")));
        m_config->SetClientTempPath(m_dir->filePath(QStringLiteral("Temp")));
        m_config->SetIsSaveChatToNative(true);
        m_config->SetServerTime(1765706400); // a fixed server clock
        QVERIFY(m_config->WriteConfig());
        m_db = std::make_unique<DBSqliteLogin>();
        QVERIFY(m_db->DBConnect(m_dir->filePath(QStringLiteral("DBChat.db"))));
        SetDBSqliteLogin(m_db.get());
        m_scheduler = std::make_unique<IMChatSch>();
        g_IMChatSch = m_scheduler.get();
        sent.clear();
        m_scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
            sent.append({link, LeReader(message, 7).u32(), message.mid(28), message});
        });
    }

    void TearDown()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.reset();
        g_IMChatSch = nullptr;
        m_scheduler.reset();
        SetDBSqliteLogin(nullptr);
        if (m_db)
            m_db->StopAndWait();
        m_db.reset();
        g_LoginUserConfig = nullptr;
        m_config.reset();
        SetSystemSoundPlayer(nullptr);
        m_program.reset();
        m_dir.reset();
    }

    /** @brief Files a 4118 from @p from with @p line as its paragraph, as the login link does. */
    void Deliver(const QString &from, const QByteArray &line,
                 const QString &time = QStringLiteral("2025-12-14 18:00:05"))
    {
        const QByteArray text = "<body><p>" + line + "</p></body>";
        m_scheduler->DispatchRecvMsg(WINDOW_CHAT, from, ChatBuffer(from, time, text));
    }

    QList<QByteArray> FileRequests() const
    {
        QList<QByteArray> out;
        for (const Sent &s : sent)
            if (s.link == MSG_LINK_FILE)
                out << s.whole;
        return out;
    }

    QList<Sent> SentOf(quint32 id) const
    {
        QList<Sent> out;
        for (const Sent &s : sent)
            if (s.link == MSG_LINK_CMD && s.id == id)
                out << s;
        return out;
    }

    MainWindow *Window()
    {
        if (!m_window) {
            MainWindowHooks hooks;
            hooks.startDetached = [](const QString &, const QStringList &) { return true; };
            hooks.quit = []() {};
            hooks.systemNotice = [](const QString &) {};
            hooks.errorNotice = [](int) {};
            hooks.trayAvailable = []() { return false; };
            hooks.programPath = []() { return QStringLiteral("/opt/zq/ZqClient"); };
            MainWindow::Timing timing;
            timing.mailboxMs = 10;
            timing.receiver.pollMs = 10;
            m_window.reset(makeWindow ? makeWindow(hooks, timing) : new MainWindow(nullptr, hooks, timing));
        }
        return m_window.get();
    }

    void AddFriends(const QList<QPair<QString, QString>> &idsAndNames, qint16 groupId = 1)
    {
        QMap<qint16, UserGroupItem *> groups;
        auto *group = new UserGroupItem;
        group->SetGroupInfo(groupId, QStringLiteral("同事们"));
        groups.insert(groupId, group);
        Window()->HandleSaveGroupListMap(groups);
        QMap<QString, Friend *> friends;
        for (const auto &pair : idsAndNames) {
            auto *buddy = new Friend;
            buddy->getBascInfo()->SetZqId(pair.first);
            buddy->getBascInfo()->SetNickName(pair.second);
            buddy->getBascInfo()->SetHeadPic(2);
            buddy->getBascInfo()->SetStatus(0);
            buddy->setGroupId(groupId);
            friends.insert(pair.first, buddy);
        }
        Window()->HandleSaveFriendListMap(friends, 4);
    }

    static void FillPeer(Friend &peer, const QString &id, const QString &nick, qint16 groupId = 1,
                         const QString &remark = QString())
    {
        peer.getBascInfo()->SetZqId(id);
        peer.getBascInfo()->SetNickName(nick);
        peer.getBascInfo()->SetRemark(remark);
        peer.getBascInfo()->SetHeadPic(5);
        peer.getBascInfo()->SetStatus(0);
        peer.setGroupId(groupId);
    }

    static ChatDialogTiming Fast()
    {
        ChatDialogTiming timing;
        timing.chatPollMs = 5;
        timing.filePollMs = 5;
        timing.progressPollMs = 5;
        timing.closeDelayMs = 10;
        timing.sendPauseMs = 60000; // long enough that a test sees the pause
        timing.promptMs = 50;
        return timing;
    }

    /** @brief Makes the main window of Window() (a test's own subclass); empty: a plain one. */
    std::function<MainWindow *(MainWindowHooks, MainWindow::Timing)> makeWindow;
    QList<Sent> sent;
    RecordingPlayer m_player;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolder> m_program;
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<DBSqliteLogin> m_db;
    std::unique_ptr<IMChatSch> m_scheduler;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace ChatFixture
