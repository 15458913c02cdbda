#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QTcpServer;
class QTcpSocket;

/**
 * @brief A TCP server on 127.0.0.1 that speaks the length-prefixed frame and
 * misbehaves on request: split frames, join frames, send a short or oversize
 * length, close, go silent, refuse connections. Protocol peers put their
 * answers in the frame handler. Everything runs on the creating thread's
 * event loop.
 */
class LoopbackPeer : public QObject
{
    Q_OBJECT

public:
    /** @brief Pause between the two writes of a split frame. */
    static constexpr int kSplitDelayMs = 30;
    /** @brief Longest frame the peer accepts from a client. */
    static constexpr quint32 kMaxIncomingFrame = 16u << 20;

    using FrameHandler = std::function<void(LoopbackPeer &peer, const QByteArray &payload)>;

    explicit LoopbackPeer(QObject *parent = nullptr);
    ~LoopbackPeer() override;

    /** @brief Listens on 127.0.0.1; port 0 picks a free one. */
    bool Listen(quint16 port = 0);
    quint16 Port() const { return m_port; }
    /** @brief Stops listening and drops the clients: connections are refused from now on. */
    void Refuse();
    /** @brief Listens again on the same port after Refuse(). */
    bool Accept();

    /** @brief Length field (payload + 4, little-endian) followed by the payload. */
    static QByteArray Frame(const QByteArray &payload);

    void SendFrame(const QByteArray &payload);
    /** @brief Several frames in one write. */
    void SendFrames(const QList<QByteArray> &payloads);
    /** @brief One frame in two writes, the second kSplitDelayMs later. */
    void SendFrameSplit(const QByteArray &payload, int splitAt);
    /** @brief A bare length field, then @p tail: for lengths of 0..4 or over any cap. */
    void SendLength(quint32 length, const QByteArray &tail = QByteArray());
    void SendRaw(const QByteArray &bytes);
    /** @brief Closes every client connection. */
    void CloseClients();
    /** @brief Closes every client connection once what was written to it has gone out. */
    void CloseClientsAfterWrites();
    /** @brief Silent: received frames are recorded but the handler is not run. */
    void SetSilent(bool silent) { m_silent = silent; }
    /** @brief Close each new connection right after accepting it. */
    void SetCloseOnAccept(bool close) { m_closeOnAccept = close; }
    void SetFrameHandler(FrameHandler handler) { m_handler = std::move(handler); }

    QList<QByteArray> Frames() const { return m_frames; }
    QByteArray RawReceived() const { return m_raw; }
    /** @brief Connections accepted so far. */
    int ConnectionCount() const { return m_accepted; }
    /** @brief Connections open now. */
    int ClientCount() const;
    /**
     * @brief Number of the connection whose frame the handler is running for
     * (connections are numbered 1, 2, ... as accepted; 0 outside a handler).
     * While a handler runs, sends go to that connection, so a peer can serve
     * several clients at once.
     */
    int CurrentConnection() const { return m_replyConnection; }
    void ClearReceived();

signals:
    void frameReceived(const QByteArray &payload);
    void clientConnected();
    void clientDisconnected();

private slots:
    void OnNewConnection();

private:
    void OnReadyRead(QTcpSocket *socket);
    QTcpSocket *Current() const;

    QTcpServer *m_server;
    quint16 m_port = 0;
    QList<QPointer<QTcpSocket>> m_clients;
    QHash<QTcpSocket *, QByteArray> m_pending; // bytes of an incomplete incoming frame, per client
    QHash<QTcpSocket *, int> m_numbers;        // connection numbers
    QPointer<QTcpSocket> m_replyTo;            // the sender of the frame being handled
    int m_replyConnection = 0;
    QList<QByteArray> m_frames;
    QByteArray m_raw;
    FrameHandler m_handler;
    bool m_silent = false;
    bool m_closeOnAccept = false;
    int m_accepted = 0;
};
