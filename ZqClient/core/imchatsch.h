#pragma once

#include "ilinkfactory.h"
#include "mailboxkey.h"
#include "messagebacklog.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

/** @brief Link ids of outgoing messages, the first argument of IMChatSch::MsgDataEnterHander. */
enum MsgLinkType : unsigned
{
    MSG_LINK_AUTH = 1,     ///< authentication link
    MSG_LINK_CMD = 2,      ///< login and instant-message link
    MSG_LINK_CMD_ALT = 3,  ///< treated like MSG_LINK_CMD
    MSG_LINK_FILE = 4,     ///< file-transfer link
    MSG_LINK_CHATROOM = 5, ///< chat-room link
    MSG_LINK_LOTTERY = 8,  ///< lottery link
    MSG_LINK_ADVERT = 10,  ///< advertising link
};

/**
 * @brief Server types of the server list, the first argument of
 * IMChatSch::InitDll. They follow the room-server schema's system types;
 * 13 and 14 are sent as well although that schema does not list them.
 */
enum SeverType : int
{
    SEVER_TYPE_CMD = 2,       ///< login and instant-message server
    SEVER_TYPE_LOTTERY = 4,   ///< lottery server
    SEVER_TYPE_ADVERTISE = 7, ///< advertising server
    SEVER_TYPE_FILETRANS = 8, ///< file-transfer server
    SEVER_TYPE_P2P = 9,       ///< the file link's peer-to-peer server
    SEVER_TYPE_TARNEL = 11,   ///< room-list server (only stored)
    SEVER_TYPE_FLASH = 13,    ///< Flash server of the Brimle client (only stored)
    SEVER_TYPE_14 = 14,       ///< only stored; nothing reads it
};

/** @brief Queued incoming messages per window and key. */
using WindowMsgMailbox = QMap<MailboxKey, QList<QByteArray>>;

/** @brief Bounds of the scheduler's mailboxes. */
struct IMChatSchLimits
{
    /**
     * @brief Waiting messages one mailbox key keeps (the order of the kept
     * chat history); beyond it the oldest waiting message leaves memory.
     */
    int mailboxKeep = 10000;
    /** @brief A drop is logged at the first one of a key and then once per this many. */
    int dropLogEvery = 1000;
};

/**
 * @brief The client's link scheduler: owns the link objects, sends every
 * request to the link its id names, and files every incoming message in the
 * mailbox of the window that takes it.
 *
 * Links are created, configured, used and deleted on the GUI thread. Their
 * callbacks arrive on the GUI thread (TCP links) or on the links' own threads
 * (file and chat-room links): filing, taking and the unread lists are guarded
 * by mutexes, and nothing here waits for a window or the network.
 *
 * The scheduler deletes the links it still holds when it is deleted, so no
 * link thread can call back into a scheduler that is gone.
 */
class IMChatSch
{
public:
    /** @brief Receives every accepted outgoing message: link id and bytes. */
    using SendSink = std::function<void(unsigned link, const QByteArray &message)>;

    /** @brief Bytes of the file-link records the scheduler reads and replaces. */
    static constexpr int kFileRecordSize = 630;
    /** @brief Offset and width of a file-link record's file key. */
    static constexpr int kFileKeyOffset = 25;
    static constexpr int kFileKeyWidth = 256;

    /**
     * @brief A scheduler without links. @p factory makes them when the server
     * addresses are known; without one no link is ever created. The factory
     * must outlive the scheduler. Construct on the GUI thread.
     */
    explicit IMChatSch(ILinkFactory *factory = nullptr);
    /** @brief Replaces the mailbox bounds (tests); set before messages arrive. */
    void SetLimits(const IMChatSchLimits &limits) { m_limits = limits; }
    const IMChatSchLimits &Limits() const { return m_limits; }
    /** @brief Messages waiting under @p code and @p key. */
    int WaitingCount(unsigned code, const QString &key);
    /**
     * @brief From now on the mailboxes of @p code keep their waiting
     * messages as a MessageBacklog under @p rule: the bound spares the kept
     * ids, a newer message of a replaced id takes the waiting one's place,
     * and a take hands over the kept messages first. Not for the file-link
     * records (code 10), which are replaced by their file key.
     */
    void SetMailboxRule(unsigned code, MessageBacklog::Rule rule);
    ~IMChatSch();
    IMChatSch(const IMChatSch &) = delete;
    IMChatSch &operator=(const IMChatSch &) = delete;

    /** @brief True for the link ids of MsgLinkType. */
    static bool IsKnownLink(unsigned link);

    // ---- Creation and configuration (GUI thread) --------------------------

    /** @brief The links of a login attempt: chat-room link, then authentication link. */
    void InitLoginLinks();
    /** @brief Creates the chat-room link when absent and registers owner and callback; connects nothing. */
    void InitChatRoomSever();
    /** @brief Creates the authentication link when absent, registers owner and callback, connects. */
    void InitAuthSever();
    /** @brief One entry of the server list; see SeverType. */
    void InitDll(int type, const QString &ip, int port);
    void InitCmdChatSever(const QString &ip, int port);
    void InitLotterySever(const QString &ip, int port);
    void InitAdvertiseSever(const QString &ip, int port);
    /** @brief Creates and initialises the file link and reads its UDT server address. */
    void InitFileTransSever(const QString &ip, int port);
    void SaveTarnelSever(const QString &ip, int port);
    void SaveFlashSever(const QString &ip, int port);
    void SaveSever14(const QString &ip, int port);
    /** @brief Tells the login, file, chat-room, lottery and advertising links, in that order. */
    void SetLoginUserId(const QString &userId);
    void SetLoginUserPath(const QString &userPath);

    // ---- Sending (GUI thread) ---------------------------------------------

    /**
     * @brief Sends a copy of @p message to the link @p link. An unknown link
     * id is logged and the message dropped; an absent link drops it silently.
     */
    void MsgDataEnterHander(unsigned link, QByteArray message);

    /** @brief Also hands every accepted outgoing message to @p sink (empty: none), as it is accepted. */
    void SetSendSink(SendSink sink);

    /**
     * @brief Requests that wait at most for the login and IM line's login
     * answer; beyond it the oldest leaves with a log line.
     */
    static constexpr int kMaxHeldCmdRequests = 1000;
    /** @brief Requests for the login and IM line waiting for its login answer. */
    int HeldCmdRequestCount() const { return m_heldCmd.size(); }

    // ---- Receiving (any thread) -------------------------------------------

    static void RecvMsgCallBack(IMChatSch *context, unsigned windowCode, QString key, QByteArray message);
    static void RecvLotteryCallBack(IMChatSch *context, unsigned windowCode, QString key, QByteArray message);
    static void RecvAdvertiseCallBack(IMChatSch *context, unsigned windowCode, QString key,
                                      QByteArray message);
    static void RecvChatRoomCallBack(IMChatSch *context, unsigned windowCode, int roomId, QByteArray message);

    /** @brief Files @p message for the window of @p windowCode and @p key, with the routing of code 8. */
    void DispatchRecvMsg(unsigned windowCode, const QString &key, const QByteArray &message);

    // ---- Taking (any thread) ----------------------------------------------

    /**
     * @brief Replaces @p out with the messages queued for @p code and @p key,
     * oldest first, and empties that entry; leaves @p out as it was when none.
     */
    void TakeWindowMsgs(unsigned code, const QString &key, QList<QByteArray> &out);
    /** @brief Removes the queued code-10 records of @p key whose file key is @p fileKey. */
    void DeleteFileTransRecvMessage(unsigned code, const QString &key, const QString &fileKey);
    /** @brief Appends the senders of unread chat to @p out and empties the list; false when empty. */
    bool TakeUnreadFriends(QStringList &out);
    /** @brief Appends "ROOM" + id of rooms with unread chat to @p out and empties the list. */
    bool TakeUnreadRooms(QStringList &out);

    /**
     * @brief Calls @p wake on @p receiver's thread after a message lands in a
     * mailbox of one of @p codes (a chat or room chat that becomes unread
     * counts under WINDOW_CHAT and WINDOW_ROOM_CHAT), so that a window's poll
     * can sleep while its mailboxes are empty. At most one call is pending per
     * watcher. The receiver removes itself before it is deleted.
     */
    void AddMailboxWatcher(QObject *receiver, const QList<unsigned> &codes, std::function<void()> wake);
    void RemoveMailboxWatcher(QObject *receiver);

    // ---- Other ------------------------------------------------------------

    QUrl GetFileServerUrl() const;
    void GetLocalIp(QString &out);
    QString GetLoginUserId() const;
    QString GetLoginUserPath() const;

    /** @brief Log-out: deletes the advertising, login, lottery, file and chat-room links, in that order. */
    void DeleteLinkObjs();
    /** @brief Deletes the authentication link. */
    void DeleteAuthLink();

    /** @brief The link objects, for inspection; null when absent. */
    QObject *CmdLink() const { return m_cmdLink; }
    QObject *FileLink() const { return m_fileLink; }
    QObject *ChatRoomLink() const { return m_chatRoomLink; }
    QObject *LotteryLink() const { return m_lotteryLink; }
    QObject *AdvertLink() const { return m_advertLink; }
    QObject *AuthLink() const { return m_authLink; }

private:
    using CreateFn = QObject *(ILinkFactory::*)();

    QObject *CreateLink(CreateFn create, const char *what);
    /** @brief Address, owner, callback and connect, in this order, on a TCP link. */
    void ConfigureTcpLink(QObject *&link, CreateFn create, const char *what, const QString &ip, int port,
                          PFN_RECV_CALLBACK callback, const char *failText);
    static void DeleteLink(QObject *&link);
    void ReturnToCmdLink(const QByteArray &message);
    /** @brief Hands @p message to the link that @p link names; absent: dropped. */
    void SendToLink(unsigned link, const QByteArray &message);
    /** @brief The login line's login was answered: what waited for it goes out, in order. */
    void CmdLoginAnswered();

    void PutWindowMsg(unsigned code, const QString &key, const QByteArray &message);
    /** @brief Logs what a ruled mailbox replaced or dropped, at the first and every dropLogEvery-th. */
    void ReportCut(const MailboxKey &mailboxKey, const MessageBacklog::Cut &cut);
    /** @brief Drops the oldest waiting messages of @p queued beyond the bound; mailbox mutex held. */
    void BoundMailbox(const MailboxKey &mailboxKey, QList<QByteArray> &queued);
    static void ReplaceFileMsg(QList<QByteArray> &queued, const QByteArray &record);
    void AddChatHistory(const QByteArray &body);
    void AddRoomHistory(const QByteArray &body);

    ILinkFactory *m_factory = nullptr;
    QObject *m_cmdLink = nullptr;
    QObject *m_fileLink = nullptr;
    QObject *m_chatRoomLink = nullptr;
    QObject *m_lotteryLink = nullptr;
    QObject *m_advertLink = nullptr;
    QObject *m_authLink = nullptr;
    QUrl m_fileServerUrl;

    std::mutex m_mailboxMutex;
    WindowMsgMailbox m_mailbox;
    // Messages dropped per key since it was last taken, for the log line.
    QMap<MailboxKey, quint64> m_mailboxDropped;
    // Mailboxes of the codes with a rule, and messages replaced per key.
    QHash<unsigned, MessageBacklog::Rule> m_mailboxRules;
    QMap<MailboxKey, MessageBacklog> m_ruledMailbox;
    QMap<MailboxKey, quint64> m_mailboxReplaced;
    IMChatSchLimits m_limits;
    QStringList m_unreadRooms;
    std::mutex m_unreadRoomsMutex;
    QStringList m_unreadFriends;
    std::mutex m_unreadFriendsMutex;

    struct MailboxWatcher
    {
        QObject *receiver;
        QList<unsigned> codes;
        std::function<void()> wake;
        std::shared_ptr<std::atomic<bool>> posted;
    };
    void WakeWatchers(unsigned code);
    std::mutex m_watchMutex;
    QList<MailboxWatcher> m_watchers;

    // Lives on the GUI thread: a message that must go back out through the
    // login link from a link's own thread is handed over through it.
    std::unique_ptr<QObject> m_guiRelay;
    SendSink m_sendSink;

    // The login and IM line takes requests only once its login is answered:
    // from a login attempt or a login request until the answer, its
    // requests wait here (link id and bytes), GUI thread only.
    bool m_cmdLoginAwaited = false;
    QList<QPair<unsigned, QByteArray>> m_heldCmd;
    quint64 m_heldCmdDropped = 0;
};

/** @brief The process's scheduler, created and deleted by main; null outside that span. */
extern IMChatSch *g_IMChatSch;
