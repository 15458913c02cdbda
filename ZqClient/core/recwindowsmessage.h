#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class IWinMsgEndpoint;
class IWinMsgMainWindow;

/** @brief The window-message receiver's tick, time budget and queue bound. */
struct RecWindowsMessageTiming
{
    /** @brief Period of the tick. */
    int tickMs = 100;
    /**
     * @brief A tick handles queued messages one after another until this much
     * time went by (at least one a tick); 0: one message a tick.
     */
    int budgetMs = 5;
    /** @brief Messages waiting at most; a message beyond it is dropped with a log line. */
    int maxQueued = 5000;
};

/**
 * @brief ZqClient's end of the window-message link to ZqBrimle.
 *
 * It listens under the logged-in account id (where ZqBrimle looks for the
 * main client), queues every non-empty message that arrives (up to a bound)
 * and handles them one at a time, in order, each tick until its time budget
 * is spent, mostly by calling the main window. It sends the main client's
 * messages and answers to the endpoint that ZqBrimle announced in its last
 * greeting (0x10000C); before the first greeting nothing is sent.
 *
 * Each message is the 28-byte head and a body. A message shorter than its
 * head, than the head's body length or than the layout of its id is dropped
 * with a log line before any field is read.
 */
class RecWindowsMessage : public QObject
{
    Q_OBJECT

public:
    using Timing = RecWindowsMessageTiming;
    /** @brief Period of the tick that handles the queued messages. */
    static constexpr int kTickMs = 100;

    // Messages from ZqBrimle.
    static constexpr quint32 kMsgAddFriend = 0x100001;
    static constexpr quint32 kMsgChatWithUser = 0x100002;
    static constexpr quint32 kMsgShowFriendInfo = 0x100003;
    static constexpr quint32 kMsgRequestAdd = 0x100004;
    static constexpr quint32 kMsgUpdateIcon = 0x100005;
    static constexpr quint32 kMsgExit = 0x100006;
    static constexpr quint32 kMsgExitChairman = 0x100007;
    static constexpr quint32 kMsgInviteFriend = 0x100008;
    static constexpr quint32 kMsgSelfishMessage = 0x100009;
    static constexpr quint32 kMsgUpdateName = 0x10000A;
    static constexpr quint32 kMsgHello = 0x10000C;
    static constexpr quint32 kMsgUploadFile = 0x10000D;
    static constexpr quint32 kMsgDownloadFile = 0x10000F;
    static constexpr quint32 kMsgAddRoomHost = 0x100010;
    static constexpr quint32 kMsgUpdatePubTalk = 0x10001A;
    static constexpr quint32 kMsgTicSelf = 0x10001B;
    static constexpr quint32 kMsgUpdateRole = 0x10001C;
    // Messages to ZqBrimle that are not answers.
    static constexpr quint32 kMsgStatusChange = 0x10000B;
    static constexpr quint32 kMsgRoomFile = 0x10000E;
    static constexpr quint32 kMsgDownloadDone = 0x100011;

    /** @brief Notice kind of the invitation sent for 0x100008. */
    static constexpr quint32 kInviteNoticeKind = 85;

    /**
     * @param owner the main window; with none every handler logs and does nothing
     * @param accountId the logged-in account id; the endpoint listens under it
     * @param endpoint the link endpoint, which must outlive this object; a local-socket endpoint is
     *        created and owned when null
     */
    RecWindowsMessage(IWinMsgMainWindow *owner, const QString &accountId, QObject *parent = nullptr,
                      IWinMsgEndpoint *endpoint = nullptr);
    ~RecWindowsMessage() override;

    /** @brief Frames @p body (first @p length bytes) with a head of @p msgId and sends it. */
    void SendWindowMessage(quint32 sequenceId, quint32 msgId, quint32 length, const QByteArray &body);
    /** @brief Sends the first @p length bytes to ZqBrimle's endpoint when there is one and it is alive. */
    void HandleSendWindowMessage(const QByteArray &bytes, int length);

    /** @brief 20 bytes: 0, peer room, account id; the answers 0x101006/7/D/F and 0x100011. */
    void SendWindowAnswer(quint32 sequenceId, const QString &accountId, quint32 msgId);
    /** @brief 0x10000B, 20 bytes: peer room, new status, account id. */
    void SendStatusChange(quint32 sequenceId, const QString &accountId, quint32 status);
    /** @brief 0x10000E, 305 bytes: room, file path, sender's account id, MD5 text. */
    void SendRoomFileMessage(quint32 sequenceId, quint32 roomId, const QString &path,
                             const QString &accountId, const QString &md5);

    QString OwnId() const { return m_ownId; }
    quint32 PeerWindow() const { return m_peerWindow; }
    quint32 PeerRoom() const { return m_peerRoom; }
    int QueuedCount() const { return m_queue.size(); }
    /** @brief The tick timer runs (it runs only while messages wait). */
    bool IsAwake() const { return m_timer.isActive(); }
    /** @brief Messages refused because the queue was full. */
    quint64 DroppedCount() const { return m_queueDropped; }
    /** @brief Changes the tick period (tests). */
    void SetTickIntervalMs(int ms)
    {
        m_timing.tickMs = ms;
        m_timer.setInterval(ms);
    }
    /** @brief Replaces tick, budget and queue bound (tests). */
    void SetTiming(const Timing &timing);
    const Timing &GetTiming() const { return m_timing; }

public slots:
    /** @brief One tick: handles the queued messages in order until the budget is spent. */
    void HandleRecWindowMessage();

private:
    /** @brief Handles the first queued message; false when none was queued. */
    bool HandleNextQueued();
    void OnCopyData(const QByteArray &message);
    void Dispatch(quint32 sequenceId, quint32 msgId, const QByteArray &body);
    bool Ready(const char *handler) const;

    void BrimleSendAddFriend(const QByteArray &body);
    void BrimleSendChatMessage(const QByteArray &body);
    void BrimleSendShowFriendInfo(const QByteArray &body);
    void BrimleRequestAdd(const QByteArray &body);
    void BrimleUpdateIcon(const QByteArray &body);
    void BrimleExit(quint32 sequenceId, const QByteArray &body);
    void BrimleExitChairman(quint32 sequenceId, const QByteArray &body);
    void BrimleSendInviteFriend(const QByteArray &body);
    void BrimleSendSelfishMessage(const QByteArray &body);
    void BrimleUpdateName(const QByteArray &body);
    void BrimleHello(const QByteArray &body);
    void BrimleUploadFile(quint32 sequenceId, const QByteArray &body);
    void BrimleDownloadFile(quint32 sequenceId, const QByteArray &body);
    void BrimleAddRoomHost(const QByteArray &body);
    void BrimleUpdatePubTak(const QByteArray &body);
    void BrimleTicSelf(const QByteArray &body);
    void BrimleUpdateRole(const QByteArray &body);

    IWinMsgMainWindow *m_owner;
    QList<QByteArray> m_queue;
    QTimer m_timer;
    Timing m_timing;
    quint64 m_queueDropped = 0;
    // A handler that runs an event loop must not see the next tick start another.
    bool m_handling = false;
    QString m_ownId;
    quint32 m_peerWindow = 0;
    quint32 m_peerRoom = 0;
    IWinMsgEndpoint *m_endpoint;
};
