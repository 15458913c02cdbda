#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

/**
 * @brief ZqBrimle's end of the window-message link, as a test peer.
 *
 * It listens as an endpoint of its own id (its "window handle"), connects to
 * the main client's endpoint of an account, greets it, sends any message and
 * records every message that reaches it. Frames are a u32 little-endian
 * payload length and the payload; payloads are the 28-byte head and a body,
 * written field by field.
 */
class BrimleWinMsgPeer : public QObject
{
    Q_OBJECT

public:
    /** @brief How long the peer waits for its own connect. */
    static constexpr int kConnectWaitMs = 3000;

    explicit BrimleWinMsgPeer(QObject *parent = nullptr);
    ~BrimleWinMsgPeer() override;

    /** @brief The endpoint folder: $XDG_RUNTIME_DIR/zqclient. */
    static QString Folder();
    static QString AccountPath(const QString &accountId);
    static QString EndpointPath(quint32 id);

    /** @brief A 28-byte head: sequence, 0xAA, encrypt 0, business 1, id, version 1, zeros, body length. */
    static QByteArray Head(quint32 sequence, quint32 msgId, quint32 bodyLength);
    /** @brief Head + body. */
    static QByteArray Message(quint32 sequence, quint32 msgId, const QByteArray &body);
    /** @brief The greeting body: handle, room, account id in 12 bytes. */
    static QByteArray HelloBody(quint32 handle, quint32 room, const QString &accountId);

    /** @brief Listens as endpoint @p id. */
    bool Listen(quint32 id);
    /** @brief Stops listening and drops the connections made to it. */
    void StopListening();
    quint32 Id() const { return m_id; }

    /** @brief Connects to the main client of @p accountId. */
    bool Connect(const QString &accountId);
    void Disconnect();
    bool IsConnected() const;

    /** @brief Frames and sends one message; Message(...) builds it. */
    void Send(const QByteArray &message);
    /** @brief Greets as @p handle for room @p room. */
    void Greet(quint32 handle, quint32 room, const QString &accountId);
    /** @brief Writes raw bytes: for lengths the client must reject. */
    void SendRaw(const QByteArray &bytes);

    QList<QByteArray> Received() const { return m_received; }
    void ClearReceived() { m_received.clear(); }

signals:
    void messageReceived(const QByteArray &message);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QLocalSocket *m_out = nullptr;
    quint32 m_id = 0;
    QList<QByteArray> m_received;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};
