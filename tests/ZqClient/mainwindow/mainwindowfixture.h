#pragma once

// What a main-window test stands on: the logged-in account (kOwnId, online)
// as the global user config, the scheduler as the global one with every
// message it hands to a link recorded, when asked a DBChat.db in a temporary
// user folder as the global chat database, and windows whose hooks record
// instead of starting programs, quitting or showing boxes. The contact
// helpers hand groups, friends and rooms to a window as the login path does.
// Every global set here is empty again after TearDown().

#include "mainwindow/mainwindow.h"

#include "core/_stroominfoofuser_resp_.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class DBSqliteLogin;
class Friend;
class IMChatSch;
class LoginUserConfig;
class UserBascInfo;
class UserGroupItem;

class MainWindowFixture
{
public:
    /** @brief A message the scheduler handed to a link. */
    struct Sent
    {
        unsigned link;
        quint32 msgId;       ///< at offset 7 of the head
        QByteArray body;     ///< every byte behind the 28-byte head
        QByteArray declared; ///< the body as long as the head's length field (offset 24) says
        QByteArray whole;    ///< as handed to the link (file-link records have no head)
    };

    /** @brief One friend record; fields left empty keep what a fresh record holds. */
    struct FriendSpec
    {
        QString id;
        QString nick;
        std::optional<int> headPic;
        std::optional<int> status;
        qint16 groupId = 1;
    };

    MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;
    ~MainWindowFixture();

    /** @brief The account kOwnId online, the recording scheduler, a fresh user folder; records emptied. */
    void SetUp();
    /** @brief DBChat.db in the user folder as the global chat database. */
    void OpenDatabase();
    /** @brief Puts every global back (the database stopped first); safe to call twice. */
    void TearDown();

    LoginUserConfig &Config() const { return *m_config; }
    UserBascInfo &User() const;
    IMChatSch &Scheduler() const { return *m_scheduler; }
    DBSqliteLogin &Db() const { return *m_db; }
    /** @brief Path of @p relative in the temporary user folder. */
    QString UserPath(const QString &relative) const { return m_dir->filePath(relative); }
    QString DbPath() const { return UserPath(QStringLiteral("DBChat.db")); }

    // ---- Windows ----------------------------------------------------------------

    /** @brief Hooks that record into the lists below; the tray is there when trayAvailable said so. */
    MainWindowHooks Hooks();
    /** @brief Mailbox and notification-receiver polls of 10 ms. */
    static MainWindow::Timing FastTiming();

    /** @brief A main window (or a test's own subclass @p W) built with Hooks(). */
    template <typename W = MainWindow> std::unique_ptr<W> MakeWindow(const MainWindow::Timing &timing = {})
    {
        return std::make_unique<W>(nullptr, Hooks(), timing);
    }

    /** @brief Whether the windows made from now on find a desktop tray. */
    bool trayAvailable = false;
    /** @brief Answer of the startDetached hook. */
    bool startSucceeds = true;
    /** @brief Called after an error notice is recorded, when set. */
    std::function<void(int)> onErrorNotice;

    QStringList notices;      ///< texts of the systemNotice hook
    QList<int> errorCodes;    ///< codes of the errorNotice hook
    QStringList balloons;     ///< "title|text|msecs" of the trayMessage hook
    QStringList processCalls; ///< "start <program> [<arg>,<arg>]" and "quit", in order

    // ---- What the scheduler sent --------------------------------------------------

    QList<Sent> sent;
    /** @brief Called with each message once it is recorded, when set (for tests that log events in order). */
    std::function<void(const Sent &)> onSent;
    /** @brief The messages of @p msgId on any link (or on @p link when given), in order. */
    QList<Sent> SentOf(quint32 msgId, std::optional<unsigned> link = std::nullopt) const;
    /** @brief The bodies (every byte behind the head) of SentOf(). */
    QList<QByteArray> BodiesOf(quint32 msgId, std::optional<unsigned> link = std::nullopt) const;
    /** @brief Every message id sent, in order. */
    QList<quint32> SentIds() const;

    // ---- The chat database, read on a connection of the test's own ------------------

    /** @brief Rows of @p sql as texts, after the writer has flushed; "<no database>" when the file is
     * missing. */
    QList<QStringList> DbRows(const QString &sql);
    /** @brief The first column of DbRows(). */
    QStringList DbColumn(const QString &sql);

    // ---- Contacts handed to a window as the login path hands them ---------------------

    static Friend *NewFriend(const FriendSpec &spec);
    static UserGroupItem *NewGroup(qint16 id, const QString &name);
    /** @brief The group list (replacing the window's), @p groups as id and name. */
    static void SaveGroups(MainWindow &window, const QList<QPair<qint16, QString>> &groups);
    /** @brief One pack of the friend list (4: the only pack, which replaces the list). */
    static void SaveFriends(MainWindow &window, const QList<FriendSpec> &friends, int pack = 4);
    /** @brief Group @p groupId "好友" and @p friends in it, as the only pack. */
    static void AddFriends(MainWindow &window, const QList<FriendSpec> &friends, qint16 groupId = 1);
    /**
     * @brief A room "群<id>" at @p address: receive mode 0, state 1, its
     * picture and type @p headPic, no introduction.
     */
    static _STROOMINFOOFUSER_RESP_ Room(int roomId, int level = 0, int headPic = 1,
                                        const QString &address = QStringLiteral("127.0.0.1"),
                                        int port = 9000);
    /** @brief The window's rooms with @p rooms added (a known id replaced). */
    static void AddRooms(MainWindow &window, const QList<_STROOMINFOOFUSER_RESP_> &rooms);

    // ---- The search window's look-ups (MainWindow::ShowSearchDlg) ----------------------

    /** @brief The look-ups the window's search window waits for; 0 without a search window. */
    static int Lookups(const MainWindow &window);
    /** @brief The last look-up as "id|type|group|text"; empty without a search window. */
    static QString LastLookup(const MainWindow &window);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<IMChatSch> m_scheduler;
    std::unique_ptr<DBSqliteLogin> m_db;
};
