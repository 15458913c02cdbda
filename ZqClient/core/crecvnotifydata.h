#pragma once

#include "_st_roominfo.h"
#include "_stroominfoofuser_resp_.h"
#include "inotifymainwindow.h"
#include "iusernotice.h"
#include "messagebacklog.h"

#include "BaseClass/unknownidlog.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>

class IMChatSch;

/** @brief The notification receiver's period, time budget and queue bound. */
struct RecvNotifyTiming
{
    /** @brief Period of the mailbox poll. */
    int pollMs = 100;
    /**
     * @brief A tick handles queued messages one after another until this much
     * time went by (at least one message a tick); a backlog left over is
     * taken up again as soon as the events that waited meanwhile are
     * handled, and a message that arrives while nothing waits is taken at
     * once. 0: one message a poll tick, the system's own pace (tests drive
     * such ticks by hand).
     */
    int budgetMs = 5;
    /**
     * @brief Messages waiting to be handled at most; beyond it the oldest
     * bulk pushes are dropped with a log line (see CRecvNotifyData::BacklogRule).
     */
    int maxPending = 20000;
};

/**
 * @brief Receiver of what the servers send that no particular window waits
 * for (window code 9): the lists of the authentication link, the login
 * answer, notices that end the login, room notices and level tables, web
 * addresses and the advertising link's versions and adverts.
 *
 * Polls the scheduler's mailbox and handles the waiting messages one at a
 * time, each tick until its time budget is spent, on the GUI thread. The
 * answers the login and the links depend on are handled first, in their
 * order, and are never dropped for a bound; of the bulk pushes behind them
 * a newer list replaces a waiting one of its kind, so a flood neither holds
 * the login back nor loses it. Every count and offset of a body is checked
 * against the bytes present: a body too short for its fixed fields is dropped with a log line, a list whose
 * count claims more entries than present is cut to the entries present, with a log line.
 */
class CRecvNotifyData : public QObject
{
    Q_OBJECT

public:
    using Timing = RecvNotifyTiming;
    /** @brief Window code under which the links file these messages. */
    static constexpr unsigned kWindowCode = 9;
    /** @brief Pause before each room-level row, letting the GUI breathe. */
    static constexpr unsigned kLevelRowDelayMs = 2;
    /** @brief Most entries a server list may carry; a longer one is ignored. */
    static constexpr quint32 kMaxServers = 16;

    /** @brief Starts a program detached: path and arguments; false when it did not start. */
    using StartFn = std::function<bool(const QString &program, const QStringList &arguments)>;

    explicit CRecvNotifyData(INotifyMainWindow *mainWindow, QObject *parent = nullptr,
                             Timing timing = Timing());
    ~CRecvNotifyData() override;

    /** @brief Starts polling when the main-window pointer is set. */
    void InitClass();

    /** @brief Where notices for the user go (not owned); without one they are only logged. */
    void SetUserNotice(IUserNotice *notice) { m_notice = notice; }
    /** @brief Replaces the detached start of programs (tests). */
    void SetStartFunction(StartFn start) { m_start = std::move(start); }
    /** @brief Folder of Glimmet and of the room-level "data.db"; the program's folder by default. */
    void SetProgramFolder(const QString &folder) { m_programFolder = folder; }

    /**
     * @brief At least a head, 0xAA at 4, result 0 at 12 and a body length
     * above 0 at 24.
     */
    static bool IsValidMessage(const QByteArray &message);
    /** @brief Dispatches a valid message by its id; the body is everything after the head. */
    void HandleRecvData(const QByteArray &message);

    /** @brief Once rooms, servers, groups and friends are in, the authentication link closes at the next
     * tick. */
    void DisAuthsSeverConnect();

    /**
     * @brief The answers the login and the links depend on (server list,
     * lists of the authentication, the login server's answer, the notices
     * that end the login): handled before any push and never dropped.
     */
    static bool IsLoginAnswer(quint32 msgId);
    /** @brief Lists of which only the newest counts: a newer one replaces a waiting one. */
    static bool IsReplacedByNewer(quint32 msgId);
    /** @brief How this receiver's mailbox and queue treat a backlog. */
    static MessageBacklog::Rule BacklogRule() { return {&IsLoginAnswer, &IsReplacedByNewer}; }

    /** @brief Converts one 344-byte room-list entry; false when fewer bytes are given. */
    static bool RoomItemToRoomInfo(const char *entry, int length, _STROOMINFOOFUSER_RESP_ &room);
    /**
     * @brief The statement that stores one room-level row, with its eight
     * values in @p values; empty when the row does not hold eight texts.
     */
    static QString MakeBrimleLevelSql(const QStringList &row, QVariantList &values);
    /** @brief Writes the rows into BrimmleUpgrade of the program folder's "data.db". */
    void SaveBrimleLevels(const QList<QStringList> &rows);
    /** @brief Clears (true) or sets (false) both remember flags of the own LoginInfo row. */
    void ResetLoginInfoFlags(bool clear);
    /** @brief Stores the version of advert kind 0..3 and writes the settings file. */
    void SaveAdvertiseVer(int kind, int version);
    /** @brief "title*roll*broadside" for kinds 3, 1, 2; kind 0 starts Glimmet and gives "". */
    QString JudjeAdTypeAndUrl(int kind, const QString &url);
    /** @brief Starts Glimmet with @p url when it is present in the program folder. */
    bool StartGlimmet(const QString &url);

    // Read access for the owner and tests.
    const QMap<int, _STROOMINFOOFUSER_RESP_> &RoomMap() const { return m_roomMap; }
    const QMap<int, _st_RoomInfo> &HobbyRoomMap() const { return m_hobbyRoomMap; }
    bool RoomsReceived() const { return m_roomsReceived; }
    bool SeverListReceived() const { return m_severListReceived; }
    /** @brief Set up to take the notification mailbox (its timer sleeps while there is nothing to do). */
    bool IsPolling() const { return m_polling; }
    /** @brief The poll's timer runs (there is work, or a message arrived since the last tick). */
    bool IsAwake() const { return m_pollTimer.isActive(); }
    int PendingCount() const { return m_pending.Size(); }

public slots:
    /** @brief One tick: takes the mailbox, drops invalid buffers, handles valid messages within the budget.
     */
    void RecvNotifyData();

private:
    void HandleReloginNotify(const QByteArray &body);
    void HandlePwdChangedNotify(const QByteArray &body);
    void HandleGetOnLineFriend(const QByteArray &body);
    void HandleGetHobbyRoomInfo(const QByteArray &body);
    void HandleGetUrlsResp(const QByteArray &body);
    void HandleGetBrimleLevelInfoResp(const QByteArray &body);
    void HandleMidBrimleNotify(const QByteArray &body);
    void HandleChangeRoomUserRole(const QByteArray &body);
    void HandleBrimleUpGreadeNotify(const QByteArray &body);
    void HandleGetFreindGroupResp(const QByteArray &body);
    void HandleGetFriendListResp(const QByteArray &body);
    void HandleGetTarnelResp(const QByteArray &body);
    void HandleGetSeverListIPResp(const QByteArray &body);
    void HandleGetScreenUsersResp(const QByteArray &body);
    void HandleGetAppointSeverResp(const QByteArray &body);
    void HandleAdvertiseResp(const QByteArray &body);
    void HandleCMDConnectResp(const QByteArray &body);
    void HandleAdvertiseNotify(const QByteArray &body);

    /** @brief Drops invalid buffers up to the next valid message and handles it; false when none was left. */
    bool HandleNextPending();
    /** @brief A message arrived in the mailbox. */
    void WakeUp();
    /** @brief Moves the mailbox into the queue, logging what the queue's bound replaced or dropped. */
    void TakeMailbox();
    /** @brief Starts the next tick: at once for a backlog, a period later for the link to close, else none.
     */
    void ScheduleNextTick();
    void CloseAuthLinkIfDue();
    void ShowNotice(const QString &text, const QString &title, bool modal);
    QString OwnIdOfUser() const;
    /** @brief The friend list's last packet was handled: its version and size are stored. */
    void FriendListComplete();
    int m_friendsInList = 0;

    QTimer m_pollTimer;
    bool m_polling = false;
    IMChatSch *m_watchedScheduler = nullptr; // wakes the timer when a message arrives
    INotifyMainWindow *m_mainWindow = nullptr;
    QString m_ownId;
    QMap<int, _STROOMINFOOFUSER_RESP_> m_roomMap;
    bool m_roomsReceived = false;
    bool m_severListReceived = false;
    QMap<int, _st_RoomInfo> m_hobbyRoomMap;
    Timing m_timing;
    MessageBacklog m_pending;
    quint64 m_pendingDropped = 0;
    quint64 m_pendingReplaced = 0;
    UnknownIdLog m_unknownIds{QStringLiteral("MsgId from OtherNotify is ERROR : %1")};
    bool m_closeAuthPending = false;
    // A notice runs its own event loop while the poll timer keeps firing: no
    // tick may start another handler before the one showing it returns.
    bool m_handling = false;
    IUserNotice *m_notice = nullptr;
    StartFn m_start;
    QString m_programFolder;
};
