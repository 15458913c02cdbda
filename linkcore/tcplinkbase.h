#pragma once

#include "iimmsg.h"
#include "ireqmsgqueue.h"
#include "lengthprefixframe.h"

#include "messagehead.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>

class TcpNetwork;

/**
 * @brief The frame every TCP link shares: the IIMMsg slots, the callback, the
 * request queue the transport drains, the receive path that splits
 * length-prefixed frames, and connecting and reconnecting.
 *
 * A link adds only its wire head, its id tables and its rules by overriding
 * BuildMessageFromClient (request to wire payload) and HandleFrame (wire
 * payload to client record, delivered with InsertRecvMessage), and, where its
 * rules differ, ConnectTcp and OnSocketStateChanged.
 *
 * Threads: the object lives on the GUI thread; slots, timers, the receive path
 * and the callback run there. Only the queue is shared with the transport's
 * sender thread, under m_mutexReqMsg.
 */
class TcpLinkBase : public QObject, public IIMMsg
{
    Q_OBJECT
    Q_INTERFACES(IIMMsg)

public:
    /** @brief Period of the connect timer started when a first connect does not come up at once. */
    static constexpr int kDefaultConnectRetryMs = 10000;
    /** @brief Period of the reconnect timer started when an established link is lost. */
    static constexpr int kDefaultReconnectMs = 10000;

    explicit TcpLinkBase(QObject *parent = nullptr);
    ~TcpLinkBase() override;

    // IIMMsg
    void ISetParentObj(IMChatSch *parent) override;
    void ISetLoginUserId(const QString &userId) override;
    void ISetLoginUserPath(const QString &userPath) override;
    int IGetMessage(unsigned int id, QByteArray &message) override;
    bool IEntryObjMsgHandler(const QByteArray &request) override;
    void SetSeverIPAndPort(const QString &address, int port) override;

    /** @brief Stores context and callback; a later call (or ISetParentObj) overwrites. */
    void SetCallBack(IMChatSch *context, PFN_RECV_CALLBACK callback);
    /** @brief Creates the transport and connects, or starts the connect timer. */
    virtual void ConnectTcp();

    // The request queue.
    void AddReqMsgQueueCache(const QByteArray &message);
    QByteArray GetReqMsgQueueCache();
    bool CheckReqMsgQueueCount();
    void ClearReqMsgQueueCache();
    /** @brief Queues a non-empty @p message and empties the caller's array. */
    void AddRequestMsgToList(QByteArray &message);
    int ReqMsgQueueSize();

    /**
     * @brief The one place the callback is called: head (with its body-length
     * field set to @p length) and body, as a fresh array. Nothing happens when
     * @p deliver is false or @p body is null. Always true.
     */
    bool InsertRecvMessage(unsigned char windowCode, const QString &key, STRUCT_MESSAGE_HEAD &head,
                           const char *body, int length, bool deliver);
    /** @brief As InsertRecvMessage, but the head is delivered exactly as given. */
    bool InsertRecvMessageKeepHead(unsigned char windowCode, const QString &key,
                                   const STRUCT_MESSAGE_HEAD &head, const char *body, int length,
                                   bool deliver);

    TcpNetwork *Transport() const { return m_pTcpNetwork; }
    /** @brief Test seams and per-link settings of the timers and the frame cap. */
    void SetConnectRetryMs(int ms) { m_nConnectRetryMs = ms; }
    void SetReconnectMs(int ms) { m_nReconnectMs = ms; }
    /** @brief How long one connect attempt may take; applied before the first attempt starts (0: the
     * transport's own). */
    void SetConnectTimeoutMs(int ms);
    int ConnectTimeoutMs() const { return m_nConnectTimeoutMs; }
    /** @brief True from a connected report of the transport until it reports the line lost. */
    bool IsLineUp() const { return m_bLineUp; }
    void SetMaxFrameLength(quint32 bytes) { m_recvFrames.SetMaxFrameLength(bytes); }
    bool IsConnectTimerRunning() const { return m_nConnectTimerId != 0; }

protected:
    /**
     * @brief Turns a client request (28-byte head + client body) into the wire
     * payload of one frame. Leaves @p message empty to refuse the request (an
     * id without a handler, a failed check); the reason is logged there.
     */
    virtual void BuildMessageFromClient(const QByteArray &request, QByteArray &message) = 0;

    /** @brief Checks and dispatches one received payload (its wire head and body). */
    virtual void HandleFrame(const QByteArray &payload) = 0;

    /**
     * @brief Reacts to the transport's line state; by default a lost line
     * starts the reconnect timer, also when a connect timer was still running
     * (a connect timer that outlives the connect it waited for must not hide
     * the loss of the line it brought up).
     */
    virtual void OnSocketStateChanged(QAbstractSocket::SocketState state);

    /** @brief A connect-timer tick found the line up; the timer has been stopped. */
    virtual void OnConnectTimerConnected() {}

    /** @brief Name used in the address log line, e.g. "LoginSever". */
    virtual QString ServerLogName() const { return QStringLiteral("Sever"); }

    /**
     * @brief Reads the server address of @p group from @p folder +
     * "/loginMsg.ini" (the program folder when empty). When the file or the
     * group is missing, the defaults are used and written there with the
     * group's time-outs.
     */
    void ReadServerInfo(const QString &folder, const QString &group, const QString &defaultIp,
                        int defaultPort);

    /**
     * @brief A request of the link's own (an echo, a connect) in the client's
     * form: a default head with @p msgId and @p bodyLength, then @p body.
     */
    static QByteArray OwnRequest(quint32 msgId, const QByteArray &body, quint32 bodyLength);

    bool CreateTcpObj();
    bool DeleteTcpObj();
    void StartConnectTimer(int periodMs);
    void KillConnectTimer();

    void timerEvent(QTimerEvent *event) override;

    /** @brief For the sender: waits up to @p maxWaitMs unless @p canSend and a message is queued. */
    void WaitReqMsg(int maxWaitMs, bool canSend);
    void WakeReqMsgWaiters();

protected slots:
    void finishedReply();
    void SocketStateChanged(QAbstractSocket::SocketState state);

private:
    // The transport's view of the queue. A member rather than a base, so that
    // its vtable never changes under the sender thread while a link is being
    // destroyed.
    class QueuePort : public IReqMsgQueue
    {
    public:
        explicit QueuePort(TcpLinkBase *link) : m_link(link) {}
        bool CheckReqMsgQueueCount() override { return m_link->CheckReqMsgQueueCount(); }
        QByteArray GetReqMsgQueueCache() override { return m_link->GetReqMsgQueueCache(); }
        void WaitReqMsg(int maxWaitMs, bool canSend) override { m_link->WaitReqMsg(maxWaitMs, canSend); }
        void WakeReqMsgWaiters() override { m_link->WakeReqMsgWaiters(); }

    private:
        TcpLinkBase *m_link;
    };
    QueuePort m_queuePort{this};

protected:
    IMChatSch *m_pParentObj = nullptr;
    PFN_RECV_CALLBACK m_pfnRecvCallBack = nullptr;

    // The hand-over to the sender thread is the standard library's, which
    // ThreadSanitizer sees (it cannot see into an uninstrumented Qt).
    QList<QByteArray> m_lstReqMsg;
    std::mutex m_mutexReqMsg;
    std::condition_variable m_condReqMsg;
    bool m_reqMsgWake = false; // a wake-up not yet taken by the sender's wait

    // No lock: the receive path (finishedReply, SocketStateChanged) runs only
    // on the link's own thread, and a lock held across the callback would
    // deadlock the first time a handler re-entered it on that thread.
    LengthPrefixFrame m_recvFrames;

    QString m_strServerIP;
    quint16 m_nServerPort = 0;
    QString m_strLoginUserId;
    QString m_strLoginUserPath;

    TcpNetwork *m_pTcpNetwork = nullptr;
    int m_nConnectTimerId = 0;
    int m_nConnectRetryMs = kDefaultConnectRetryMs;
    int m_nReconnectMs = kDefaultReconnectMs;
    int m_nConnectTimeoutMs = 0;
    bool m_bLineUp = false;
};
