#pragma once

#include "authsheader.h"

#include "linkcore/connectbackoff.h"
#include "linkcore/descryptdata.h"
#include "linkcore/tcplinkbase.h"

#include "BaseClass/unknownidlog.h"

#include <QHostInfo>
#include <QList>
#include <QString>
#include <QStringList>

class QTimer;

#if defined(DROVEK_BUILD)
#define DROVEK_EXPORT Q_DECL_EXPORT
#else
#define DROVEK_EXPORT
#endif

/**
 * @brief The authentication link: connects to the first authentication server
 * that answers, turns the client's requests 144..152 into the server's wire
 * format and delivers the server's answers to the login window (window code 1)
 * and the notification receiver (window code 9).
 *
 * The server names come from group AUTHTCPSEVER of "loginMsg.ini" in the
 * program folder, which is only read. Names are resolved without blocking;
 * connect attempts are asynchronous and a refused attempt is retried only
 * after a delay that doubles up to a ceiling, so a dead server list never
 * spins. After three attempts per address the link delivers the
 * connect-failure reply (4240, result 255).
 *
 * A line lost after the connect request was answered comes back logged in:
 * the reconnection sends the link's own connect request first, then the
 * last login request, and only then what was queued meanwhile. The answers
 * to these requests of the link's own are not delivered, except a login
 * answer that nobody has received yet.
 *
 * Threads: everything runs on the owning (GUI) thread, except the
 * transport's sender, which only drains the request queue.
 */
class DROVEK_EXPORT Drovek : public TcpLinkBase
{
    Q_OBJECT

public:
    static constexpr const char *kIniFileName = "loginMsg.ini";
    static constexpr const char *kIniGroup = "AUTHTCPSEVER";
    static constexpr quint16 kDefaultPort = 8051;
    static constexpr const char *kDefaultRegion = "192.168.1.10";
    static constexpr const char *kDefaultRegion1 = "192.168.1.11";
    /** @brief Built-in key-making pass phrase; a setting of the same group may replace it. */
    static constexpr const char *kDefaultPassPhrase = "2718281828459045";

    /** @brief First tick of a connect pass after ConnectTcp. */
    static constexpr int kConnectTimerMs = 100;
    /** @brief Delay before the pass that follows the loss of an established link. */
    static constexpr int kReconnectTimerMs = 5000;
    /** @brief An attempt that has not connected after this long counts as failed. */
    static constexpr int kAttemptTimeoutMs = 1500;
    /** @brief Attempts per address in one pass. */
    static constexpr int kAttemptsPerAddress = 3;
    /**
     * @brief Pause after a failed attempt before the next one of the same
     * pass. Short and fixed, so that a whole pass (three attempts per
     * address) ends well inside the login window's 15 s wait.
     */
    static constexpr int kRetryPauseMs = 250;
    /** @brief Refused connect answers in a row that are answered with a new connect request. */
    static constexpr int kMaxConnectAnswerRetries = 5;

    static constexpr quint32 kConnectFailReplyId = 4240;
    static constexpr quint32 kConnectFailResult = 255;

    /** @brief The timers and delays of the connect passes; the defaults are the link's own values. */
    struct Timing
    {
        int connectTimerMs = kConnectTimerMs;
        int reconnectTimerMs = kReconnectTimerMs;
        int attemptTimeoutMs = kAttemptTimeoutMs;
        int retryPauseMs = kRetryPauseMs;

        /** @brief Longest a pass over @p addresses addresses can take (every attempt timing out). */
        int WorstPassMs(int addresses) const
        {
            const int attempts = addresses * kAttemptsPerAddress;
            return connectTimerMs + attempts * attemptTimeoutMs + (attempts - 1) * retryPauseMs;
        }
    };

    /** @brief Reads the settings from @p iniPath (default: the program folder's file) and resolves the names.
     */
    explicit Drovek(const QString &iniPath = QString(), QObject *parent = nullptr);
    ~Drovek() override;

    /** @brief Creates the transport when needed and starts a connect pass unless connected or in one. */
    void ConnectTcp() override;
    /** @brief As the frame's, except that while the link logs in again after a reconnection the
     * requests wait for that login. */
    bool IEntryObjMsgHandler(const QByteArray &request) override;

    /** @brief True from a successful connect until the link is lost. */
    bool IsLinkUp() const { return m_bLinkUp; }
    /** @brief The addresses a pass tries, in order (after resolution). */
    QStringList AddressList() const { return m_lstAddress; }
    /** @brief True while names are still being resolved. */
    bool IsResolving() const { return m_nPendingLookups > 0; }
    quint16 ServerPort() const { return m_nServerPortCfg; }
    QString LoginUserId() const { return m_strLoginUserId; }

    /** @brief Replaces the timing; passes already waiting keep the delay they started with. */
    void SetTiming(const Timing &timing);
    const Timing &GetTiming() const { return m_timing; }

signals:
    /** @brief A connect attempt to @p address starts (the @p attempt-th, from 1, of this address in this
     * pass). */
    void connectAttempt(const QString &address, int attempt);

protected:
    void BuildMessageFromClient(const QByteArray &request, QByteArray &message) override;
    void HandleFrame(const QByteArray &payload) override;
    void OnSocketStateChanged(QAbstractSocket::SocketState state) override;
    QString ServerLogName() const override { return QStringLiteral("AuthSever"); }

private slots:
    void OnLookedUp(const QHostInfo &info);
    void OnAttemptFailed();
    void StartPass();
    void NextAttempt();

private:
    void GetTcpServerIPAndPort(const QString &iniPath);
    void HandleAnalysisAuthsIP();
    void FinishResolution();
    void AttemptFailed();
    void PassFailed();
    void PassSucceeded();
    void StopPassTimers();
    void DeliverConnectFailure();
    void HandleConnectMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body);
    void HandleLoginMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body);
    void BuildConnectReqMsg();
    static bool AsksForAList(quint32 msgId);
    /** @brief The reconnection's login is over: what waited for it goes out. */
    void ReleaseHeldRequests();

    // Settings and addresses.
    QStringList m_lstServerName;
    QStringList m_lstAddress;
    quint16 m_nServerPortCfg = 0;
    int m_nResolveFlag = 1;
    QByteArray m_passPhrase;
    int m_nPendingLookups = 0;
    QList<int> m_lookupIds;
    QList<QStringList> m_lookupResults;
    QList<bool> m_lookupDone;

    // Connect passes.
    QTimer *m_passTimer;  // first tick or reconnect delay
    QTimer *m_retryTimer; // delay between attempts
    bool m_bLinkUp = false;
    bool m_bInPass = false;
    bool m_bPassWaitsForNames = false;
    bool m_bAttemptRunning = false;
    int m_nAddressIndex = 0;
    int m_nAttempt = 0;
    int m_nConnectAnswerRetries = 0;

    // Logging in again after a lost line.
    bool m_bConnectAnswered = false; // a connect request of this link was accepted
    QByteArray m_lastLogin;          // the last login request (client form)
    bool m_bLoginAnswerDelivered = true;
    bool m_bRelogging = false; // the link's own connect/login are under way
    bool m_bOwnLoginSent = false;
    bool m_bSubmittingOwn = false;
    bool m_bReuseKey = false;
    QList<QByteArray> m_heldRequests; // queued before the reconnection's login was done
    // Requests that ask for a list and have had no answer yet, with the
    // answer id they wait for: a line lost before the answer came may have
    // taken them with it, so the reconnection sends them again.
    struct UnansweredRequest
    {
        quint32 replyId;
        QByteArray message;
    };
    QList<UnansweredRequest> m_unanswered;
    // Commands of the server that no reply row names, summarised.
    UnknownIdLog m_unknownCommands{QStringLiteral("Auth RespMsg Err MsgId= %1")};
    static constexpr int kMaxUnanswered = 64;

    Timing m_timing;

    // Key material of the link, renewed by every connect request.
    DesKeyMaterial m_key;
};
