#pragma once

#include "ctarnelparsemsg.h"

#include "cbasedll.h"
#include "linkcore/ireqmsgqueue.h"
#include "linkcore/lengthprefixframe.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

class TcpNetwork;

/** @brief Timing of the room-list link; tests shorten it. */
struct TarnelDllTimings
{
    int echoMs = 60000; ///< echo period after an accepted connect
    int reconnectMs =
        8000; ///< reconnect period while the line is down; also the wait after a refused connect
    int maxUnansweredEchoes = 5; ///< echoes without any answer after which the line counts as lost
    int connectTimeoutMs = 1500; ///< longest wait for one connection attempt
};

/**
 * @brief The room-list server link over TCP: checks ZqBrimle's requests,
 * turns their heads into the room-list wire head (enciphering bodies that ask
 * for it), queues the frames for the transport's sender, cuts the received
 * stream into frames and delivers the answers through the registered callback.
 * It keeps the line with a periodic echo, reconnects while the line is down
 * and logs in again by itself after a reconnection.
 *
 * Lives on ZqBrimle's GUI thread, as does its transport's socket; the reply
 * callback runs there. Only the request queue is shared with the sender thread.
 *
 * The key maker's pass phrase and the connect request's proving code come from
 * group "TARNELSEVER" of "Brimle.ini" in the program folder, defaulting to the
 * built-in values; neither is ever logged.
 */
class ROOMLINK_EXPORT TarnelDll : public QObject, public CBaseDll
{
    Q_OBJECT
public:
    /** @brief Longest frame taken from the server; a longer length prefix is a broken stream. */
    static constexpr quint32 kMaxFrameLength = 16u << 20;
    /** @brief Frames waiting for the sender; beyond this a request is refused. */
    static constexpr int kMaxQueuedFrames = 4096;

    static constexpr const char *kIniFileName = "Brimle.ini";
    static constexpr const char *kIniGroup = "TARNELSEVER";
    static constexpr const char *kPassPhraseKey = "PASSPHRASE";
    static constexpr const char *kConnectCodeKey = "CONNECTCODE";
    static constexpr const char *kDefaultPassPhrase = "1732050807568877";
    static constexpr const char *kDefaultConnectCode = "860731";

    /** @brief Reads the settings from @p iniPath (default: the program folder's "Brimle.ini"). */
    explicit TarnelDll(const TarnelDllTimings &timings = TarnelDllTimings(),
                       const QString &iniPath = QString());
    /** @brief Kills the timers and deletes the transport (its sender stopped). */
    ~TarnelDll() override;

    /** @brief The proving code of the connect request from @p iniPath, or the built-in one. */
    static QByteArray ReadConnectCode(const QString &iniPath = QString());

    // CBaseDll
    void SetUserZqId(const QString &userId) override;
    bool IEntryObjMsgHandler(const QByteArray &message) override;
    void SetSeverIPAndPort(const QString &address, int port) override;

    /** @brief Replaces the reply callback pair. */
    void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback);
    /** @brief Creates the transport and starts connecting to the stored server. */
    void ConnectTcp();

    // The request queue; safe from any thread.
    void AddReqMsgQueueCache(const QByteArray &frame);
    QByteArray GetReqMsgQueueCache();
    bool CheckReqMsgQueueCount();
    /** @brief Drops every queued frame; returns how many. */
    int ClearReqMsgQueueCache();
    /** @brief Queues a copy of a non-empty @p frame and empties the argument. */
    void AddRequestMsgToDeque(QByteArray &frame);
    int QueuedCount();

    /** @brief The library's own connect request. */
    void BuildConnectReqByLib();
    /** @brief The echo request: a bare head with id 15. */
    void BuildMsgEchoHead();

    /** @brief Cuts received bytes into frames and handles each; a broken stream drops the line. */
    void HandleRecvBytes(const QByteArray &bytes);

    // Test views.
    int EchoCount() const { return m_echoCount; }
    bool IsEchoTimerRunning() const { return m_echoTimerId != 0; }
    bool IsReconnectTimerRunning() const { return m_reconnectTimerId != 0; }
    bool IsConnectedOnce() const { return m_connectedOnce; }
    /** @brief True while a refused connect waits to be asked again. */
    bool IsConnectRetryPending() const { return m_refusedTimerId != 0; }
    /** @brief The body key of this link; zero before the first connect request. */
    QByteArray DesKey() const;
    TcpNetwork *Transport() const { return m_transport.get(); }

signals:
    void StartEchoTimer();
    void KillEchoTimer();

public slots:
    void finishedReply();
    void SocketStateChanged(QAbstractSocket::SocketState state);
    void StartLotteryEchoTimer();
    void KillLotteryEchoTimer();

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void OnConnectFailed();

private:
    // The transport's view of the queue; a member so that its vtable never
    // changes under the sender thread while the link is destroyed.
    class QueuePort : public IReqMsgQueue
    {
    public:
        explicit QueuePort(TarnelDll *link) : m_link(link) {}
        bool CheckReqMsgQueueCount() override { return m_link->CheckReqMsgQueueCount(); }
        QByteArray GetReqMsgQueueCache() override { return m_link->GetReqMsgQueueCache(); }
        void WaitReqMsg(int maxWaitMs, bool canSend) override;
        void WakeReqMsgWaiters() override;

    private:
        TarnelDll *m_link;
    };

    void HandleReqMsg(const QByteArray &message, QByteArray &frame);
    /** @brief Hands a plain list answer to the callback; false for any other frame, for ProcessFrame(). */
    bool DeliverListAnswer(const char *payload, int size, bool traced);
    /** @brief Handles one frame cut from the stream; @p traced: answers are logged at the debug level. */
    void ProcessFrame(const char *payload, int size, bool traced);
    void HandleMsgResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *wireBody, int wireBodySize, bool traced);
    void HandleCipheredResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *wireBody, int wireBodySize);
    void HandleConnectResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodySize);
    /** @brief Hands a plain answer on by its id. */
    void DispatchResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodySize);
    void CallBackRespMessage(_STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodySize);
    void StartReconnectTimer();
    void KillReconnectTimer();
    void OnEchoTick();
    void OnReconnectTick();
    void OnRefusedTick();
    bool IsLineUp() const;

    const TarnelDllTimings m_timings;
    QueuePort m_queuePort{this};
    CTarnelParseMsg m_parser;
    QByteArray m_connectCode;

    QString m_userId;
    QString m_serverAddress;
    int m_serverPort = 0;
    void *m_context = nullptr;
    PFN_ROOMLINK_CALLBACK m_callback = nullptr;

    std::unique_ptr<TcpNetwork> m_transport;
    int m_reconnectTimerId = 0;
    int m_echoTimerId = 0;
    int m_refusedTimerId = 0;
    bool m_connectedOnce = false;
    int m_echoCount = 0;
    // The line as the transport's state signal last told it, on this
    // object's thread: the reconnect, echo and refusal decisions read only
    // this, never the transport's word that its sender thread also reads.
    bool m_lineUp = false;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCond;
    bool m_queueWake = false; // a wake-up not yet taken by the sender's wait
    QList<QByteArray> m_queue;

    std::mutex m_recvMutex;
    QByteArray m_answer; // the last answer handed out; its storage is reused once the receiver let it go
    LengthPrefixFrame m_frames{kMaxFrameLength};
};
