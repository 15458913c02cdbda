#pragma once

#include "clinkping.h"
#include "cmdheader.h"

#include "linkcore/connectbackoff.h"
#include "linkcore/descryptdata.h"
#include "linkcore/tcplinkbase.h"

#include "BaseClass/unknownidlog.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

/** @brief The online status as the login and status-change requests carry it. */
typedef qint32 enumOnLineStatus;

/**
 * @brief The login and instant-message link: ZqClient's requests to the
 * login server and the server's answers and pushed messages back.
 *
 * Besides the frame it shares with the other TCP links, it keeps its line
 * alive: the online-friends request (5) is its echo, and five of them without
 * any message in between mean a dead server. A lost line is reported to the
 * main window (4103, status 2); the server's host is then pinged, and only
 * an answer starts the reconnection. A loss is seen also while the first
 * connect's timer still runs, and a login left unanswered counts as a loss.
 * After a reconnection the requests wait for the main window's new login,
 * so that the login is the first thing on the new line. A refused or failed connect attempt is
 * logged and the next one waits longer, doubling up to a ceiling.
 *
 * Threads: GUI thread only, except the request queue (see TcpLinkBase).
 */
class Quillet : public TcpLinkBase
{
    Q_OBJECT

public:
    /** @brief Connect timer started by a login request. */
    static constexpr int kLoginConnectMs = 1000;
    /** @brief Connect timer started by a successful ping. */
    static constexpr int kPingConnectMs = 1500;
    /** @brief The echo watchdog's period. */
    static constexpr int kEchoPeriodMs = 60000;
    /** @brief First wait after a failed connect attempt; it doubles with each further failure. */
    static constexpr int kBackoffStartMs = 1000;
    /** @brief Longest wait between connect attempts. */
    static constexpr int kBackoffMaxMs = 60000;
    /** @brief A login request without an answer after this long counts as a lost line (the connect
     * timer's period). */
    static constexpr int kLoginAnswerTimeoutMs = TcpLinkBase::kDefaultConnectRetryMs;

    /** @brief Periods of the link's timers; tests shorten them. */
    struct Timing
    {
        int loginConnectMs = kLoginConnectMs;
        int pingConnectMs = kPingConnectMs;
        int echoMs = kEchoPeriodMs;
        int backoffStartMs = kBackoffStartMs;
        int backoffMaxMs = kBackoffMaxMs;
        /** @brief Pause of the pinger after a host did not answer. */
        int pingRetryMs = CLinkPing::kDefaultRetryDelayMs;
        /** @brief Wait for the login answer before the line is dropped and logged in again. */
        int loginAnswerMs = kLoginAnswerTimeoutMs;
    };

    /** @brief Unanswered echo requests after which the line counts as lost. */
    static constexpr int kEchoLossCount = 5;
    /** @brief The offline status: reported on a loss; a user who chose it is not reconnected. */
    static constexpr enumOnLineStatus kOfflineStatus = 2;
    /** @brief Message ids the link builds itself. */
    static constexpr quint32 kLineStateMsgId = 4103;
    static constexpr quint32 kReconnectFailedMsgId = 54;
    /** @brief Failed reconnects after which the next login request is reported to the main window. */
    static constexpr int kReconnectFailReportAbove = 5;
    /** @brief Window codes of the link's deliveries. */
    static constexpr unsigned char kMainWindowCode = 8;
    static constexpr unsigned char kNotifyWindowCode = 9;
    static constexpr unsigned char kChatWindowCode = 7;
    /** @brief The key maker's pass phrase unless SetDesPassPhrase gives another. */
    static const char kDefaultDesPassPhrase[];

    Quillet();
    ~Quillet() override;

    bool IEntryObjMsgHandler(const QByteArray &request) override;
    void ConnectTcp() override;

    /** @brief The local address of the login socket, once a connect-timer tick found it connected. */
    QString GetLocalIp() const;

    /** @brief Reads the TCPSERVER group of "loginMsg.ini" in @p folder (the program folder when empty). */
    void GetTcpServerInfo(const QString &folder = QString());
    bool BuildMessageHead(STRUCT_MESSAGE_HEAD &head, quint32 msgId, quint8 version, quint32 bodyLength,
                          quint8 encryptFlag);
    bool HandleMsgVer(int, int) { return true; }
    bool HandleIsSelfMsg(const QString &userId) const { return userId == m_strLoginUserId; }

    /** @brief The pass phrase of the key maker, for every link of this library. */
    static void SetDesPassPhrase(const QByteArray &passPhrase);
    static QByteArray DesPassPhrase();

    void SetTiming(const Timing &timing)
    {
        m_timing = timing;
        m_connectBackoff.SetDelays(timing.backoffStartMs, timing.backoffMaxMs);
    }
    const Timing &GetTiming() const { return m_timing; }
    /** @brief Replaces the ICMP ping of the link-loss pinger (tests use the fake ICMP layer). */
    void SetPingFunction(std::function<bool(const QString &, const std::atomic<bool> &)> ping);

    int EchoCount() const { return m_nEchoCount; }
    /** @brief Ticks of the echo timer so far, so that a test can wait for a number of them. */
    int EchoTicks() const { return m_nEchoTicks; }
    bool IsEchoTimerRunning() const { return m_nEchoTimerId != 0; }
    bool HasPinger() const { return m_pLinkPing != nullptr; }
    /** @brief True while a login request waits for its answer. */
    bool IsWaitingForLoginAnswer() const { return m_nLoginAnswerTimerId != 0; }
    enumOnLineStatus LineStatus() const { return m_eLineStatus; }
    int ReConnectFailCount() const { return m_nReConnectFailCount; }
    /** @brief The key of the last connect request (zero before the first). */
    QByteArray DesKey() const { return QByteArray(m_desKey.key, int(sizeof m_desKey.key)); }

signals:
    void StartEchoTimer();
    void KillEchoTimer();

public slots:
    void HandlePingSuccess(QString host);
    void HandlePingFail(QString host);
    void StartCMDEchoTimer();
    void KillCMDEchoTimer();

protected:
    void BuildMessageFromClient(const QByteArray &request, QByteArray &message) override;
    void HandleFrame(const QByteArray &payload) override;
    void OnSocketStateChanged(QAbstractSocket::SocketState state) override;
    void OnConnectTimerConnected() override;
    QString ServerLogName() const override { return QStringLiteral("LoginSever"); }
    void timerEvent(QTimerEvent *event) override;

    /**
     * @brief Heads, and with encrypt flag 1 encrypts, a server body: flag 0
     * sends it as it is, any other flag sends the head alone. False (and an
     * empty message) when the cipher reports a negative length.
     */
    bool FinishWireMessage(quillet::_CMDHEADER &header, const QByteArray &body, QByteArray &message);
    bool CheckReqMsgHead(const QByteArray &request);
    bool CheckRespMsgHead(const QByteArray &payload);
    void ParseRecvMsgBody(STRUCT_MESSAGE_HEAD &head, const QByteArray &body);
    void BuildSelfLineStateChange(enumOnLineStatus status);
    void ReConnectFailedMsgToUi(const QByteArray &request);

public:
    // Request handlers: the client body (behind the 28-byte head, bounded by
    // its length field) in, the server body out; false refuses the request.
    bool HandleConnectReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleSendChatMsgReq(const QByteArray &clientBody, QByteArray &serverBody);
    /** @brief The online-friends request, which is also the link's echo. */
    bool HandleOnlineFriendReq(const QByteArray &clientBody, QByteArray &serverBody);

    // Reply handlers: the (decrypted) server body and the converted head.
    void HandleConnectResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleSendChatMsgResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);

    // Online friends and person searches.
    bool HandleQueryFriendexactReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleQueryFriendVagueReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleSearchInerestPersonReq(const QByteArray &clientBody, QByteArray &serverBody);
    void HandleOnlineFriendResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleQueryFriendexactResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    /** @brief The person lists 4108 and 4134, which share their layout. */
    void HandleQueryFriendVagueResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);

    // Friend requests and friend edits.
    bool HandleAddFriendReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleAddFriendAuthReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleDeleteFriendNotify(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleModFriendCommentReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleMoveFriendGroupReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleAddModGroupReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleDeleteGroupReq(const QByteArray &clientBody, QByteArray &serverBody);
    void HandleAddFriendResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleAddFriendAuthResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleAddFriendAuthReply(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleAddFriendNotify(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleModFriendCommentResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleModFriendGroupResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleFriendGroupOperResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);

    // Notices, status and feedback.
    bool HandleShakeNotify(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleChatCommonNotifyReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleRoomCommonMsgNotify(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleFeedBackNotify(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleSelfStatusChangeReq(const QByteArray &clientBody, QByteArray &serverBody);
    void HandleFriendShakeMsg(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleChatCommonNotify(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleWebNotifyResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleReLogin(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetBrimleNotify(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);

    // Room messages.
    bool HandleCreateChatRoomReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleAddRoomReq(const QByteArray &clientBody, QByteArray &serverBody);
    /** @brief Also starts a fresh assembly of the find-rooms answer. */
    bool HandleFindRoomReq(const QByteArray &clientBody, QByteArray &serverBody);
    /** @brief Also remembers the kind, which routes the answer. */
    bool HandleSearchInerestRoomReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleGetRoomManagerReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleGetUserCardReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleGetBrimleLevelInfoReq(const QByteArray &clientBody, QByteArray &serverBody);
    void HandleCreatNewRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleAddTheRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleQueryRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleQueryInterestedRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetRoomManagerResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetUserCardInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetBrimleLevelInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);

    // User information, settings and web addresses.
    bool HandleGetPersonalInfoReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleModPersonalInfoReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleModfyPersonalHeadPicReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleSetSingnatureReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleGetSystemInfoReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleSaveSystemInfoReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleUserScreenReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleGetScreenUserReq(const QByteArray &clientBody, QByteArray &serverBody);
    bool HandleGetUrlsReq(const QByteArray &clientBody, QByteArray &serverBody);
    void HandleUserInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetSystemInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetScreenUserResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleGetUrlsResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    /** @brief Answers read and logged but not delivered (4106, 4114, 4152, 4153). */
    void HandleChangeUserInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleSaveSystemInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    void HandleUserScreenResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);

    /** @brief Window codes of the catalogue's deliveries. */
    static constexpr unsigned char kSystemSettingsWindowCode = 2;
    static constexpr unsigned char kSearchWindowCode = 3;
    static constexpr unsigned char kAddFriendWindowCode = 4;
    static constexpr unsigned char kFriendGroupWindowCode = 5;
    static constexpr unsigned char kUserInfoWindowCode = 16;
    static constexpr unsigned char kScreenedUsersWindowCode = 17;
    static constexpr unsigned char kMemberManageWindowCode = 22;
    static constexpr unsigned char kCreateRoomWindowCode = 24;
    /** @brief Largest list total that a multi-packet answer may announce. */
    static constexpr quint32 kMaxOnlineFriends = 100000;
    static constexpr quint32 kMaxFoundRooms = 20000;

    /** @brief The kind of the last recommended-rooms request (0 search window, 1 notification receiver). */
    int InterestedRoomType() const { return m_iInterestedRoomType; }
    bool IsAssemblingOnlineFriends() const { return m_bOnlineAssembling; }
    bool IsAssemblingFoundRooms() const { return m_bRoomsAssembling; }

private:
    void StartLinkLossPing();
    void ConnectFailed();
    void StartLoginAnswerTimer();
    void KillLoginAnswerTimer();
    void LoginAnswerTimedOut();
    void KillLoginWaitTimer();
    void ReleaseWaitingRequests();
    void WatchTransport();

    QHostAddress m_localAddress;
    int m_nEchoTimerId = 0;
    int m_nEchoCount = 0;
    // Commands of the server that no reply row names, summarised.
    UnknownIdLog m_unknownCommands{QStringLiteral("MsgId error: %1")};
    int m_nEchoTicks = 0;
    enumOnLineStatus m_eLineStatus = 0;
    CLinkPing *m_pLinkPing = nullptr;
    int m_nReConnectFailCount = 0;
    int m_iInterestedRoomType = 0;

    // The online-friends list being assembled from its packets: the total it
    // was started for and the entries placed so far, by list position.
    void ResetOnlineFriends();
    bool m_bOnlineAssembling = false;
    quint32 m_nOnlineTotal = 0;
    QByteArray m_onlineEntries;
    // The find-rooms answer being assembled: packets are appended in order.
    void ResetFoundRooms();
    bool m_bRoomsAssembling = false;
    quint32 m_nRoomsTotal = 0;
    quint32 m_nRoomsReceived = 0;
    QByteArray m_roomEntries;

    DesKeyMaterial m_desKey;
    Timing m_timing;
    std::function<bool(const QString &, const std::atomic<bool> &)> m_ping;
    // Consecutive failed connect attempts and the wait they have grown to.
    int m_nConnectFailStreak = 0;
    ConnectBackoff m_connectBackoff{kBackoffStartMs, kBackoffMaxMs};
    int m_nConnectPeriodMs = 0;
    // The last loss was seen by the echo watchdog on a socket still connected.
    bool m_bLossByWatchdog = false;
    int m_nLoginAnswerTimerId = 0;
    // The line was lost since it was last up: the next one needs a new login.
    bool m_bLineLost = false;
    // The line is being dropped after its loss was reported (echo watchdog).
    bool m_bDroppingReportedLine = false;
    // After a reconnection: requests (client form) waiting for the login.
    static constexpr int kMaxWaitingRequests = 1000;
    bool m_bAwaitingLogin = false;
    QList<QByteArray> m_waitingRequests;
    int m_nLoginWaitTimerId = 0;
};
