#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>

class IReqMsgQueue;
class QTcpSocket;
class QTimer;

/**
 * @brief The TCP transport of a message link.
 *
 * The object and its socket live on the thread that creates them (the GUI
 * thread); every socket call happens there. A sender thread takes the owner's
 * queued messages one by one while the socket is connected and hands each to
 * the socket's thread with a queued call, so frames leave whole and in queue
 * order. Nothing here blocks on the network: connects and reconnects start an
 * attempt and report the outcome through signals.
 */
class TcpNetwork : public QObject
{
    Q_OBJECT

public:
    /**
     * @brief The sender's wait: none of its own end (a queued message, the
     * connection coming up or the stop wakes it), so an idle link costs no
     * wake-ups.
     */
    static constexpr int kSenderIdleWaitMs = -1;
    /** @brief A connection attempt that has not come up after this long is abandoned. */
    static constexpr int kConnectTimeoutMs = 3000;

    explicit TcpNetwork(IReqMsgQueue *owner, QObject *parent = nullptr);
    ~TcpNetwork() override;

    /**
     * @brief Creates the socket on first use and starts connecting to
     * @p address and @p port. The first address and port given are kept for
     * ReConnect. Returns whether the socket is already connected (the attempt
     * itself completes later: tcpSocketStateChanged(ConnectedState)).
     */
    bool Connect(const QHostAddress &address, quint16 port);
    /** @brief Abandons any attempt and starts a new one to the kept address; false without one. */
    bool ReConnect();
    /** @brief Stops the sender, closes and deletes the socket. True, also without a socket. */
    bool Disconnect();
    /** @brief Starts the sender thread (once). */
    void start();
    bool isRunning() const;

    /** @brief Writes one frame of @p payload; socket thread only. */
    bool SendData(const QByteArray &payload);
    /** @brief Hands over the received bytes and empties the buffer. */
    QByteArray TakeRecvData();
    /** @brief 3 when connected, else 0 (also while the owner hears of a new line). */
    int GetSocketState() const { return m_socketState.load(); }
    QHostAddress GetLocalAddress() const;

    /**
     * @brief Drops the connection because the stream broke (bad frame
     * length). Bytes still arriving on it are discarded; the owner learns of
     * the loss through tcpSocketStateChanged(UnconnectedState).
     */
    void DropConnection(const QString &reason);

    /** @brief Forgets frames taken from the queue but not yet written (owner cleared its queue). */
    void ClearPendingWrites();
    /** @brief Hands over the frames taken from the queue but not yet written; socket thread only. */
    QList<QByteArray> TakePendingWrites();

    /** @brief Test seam: the connect time-out. */
    void SetConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

signals:
    void tcpReadyRead();
    void tcpSocketStateChanged(QAbstractSocket::SocketState state);
    /** @brief A connection attempt failed (refused, unreachable or timed out). */
    void tcpConnectFailed();

private slots:
    void readyReadReply();
    void displayError(QAbstractSocket::SocketError error);
    void SocketHostFound();
    void SocketConnected();
    void SocketStateChanged(QAbstractSocket::SocketState state);
    void SocketDisconnected();
    void ConnectTimedOut();
    /** @brief Writes the frames the sender handed over (socket thread). */
    void WriteHandedOver();

private:
    void CreateSocket();
    void StartAttempt(const QHostAddress &address, quint16 port);
    void WriteFromQueue(const QByteArray &message);
    void SenderLoop();
    void StopSender();

    class Sender;

    IReqMsgQueue *m_owner;
    std::unique_ptr<Sender> m_sender;

    QMutex m_recvMutex;
    QByteArray m_recvBuffer;
    QMutex m_sendMutex;

    QHostAddress m_keptAddress;
    quint16 m_keptPort = 0;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_connectTimer = nullptr;
    int m_connectTimeoutMs = kConnectTimeoutMs;
    std::atomic<int> m_socketState{0};

    // Frames taken by the sender for the socket's thread to write.
    std::mutex m_handOverLock;
    QList<QByteArray> m_handOver;

    // Frames the sender took while the socket went down; written first after
    // the next connect so that queue order holds. Socket thread only.
    QList<QByteArray> m_pendingWrites;
    bool m_discardIncoming = false;
};
