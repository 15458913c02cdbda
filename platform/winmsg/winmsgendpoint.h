#pragma once

#include "iwinmsgendpoint.h"
#include "winmsgframe.h"

#include <QHash>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

/**
 * @brief The local-socket endpoint: a QLocalServer in the per-user folder for
 * receiving, and one cached outgoing connection per target for sending.
 *
 * Every connection, in either direction, must come from a process of the
 * same user (SO_PEERCRED); the check can be replaced for tests.
 */
class WinMsgEndpoint : public IWinMsgEndpoint
{
    Q_OBJECT

public:
    /** @brief Time a queued message may wait for the peer before the connection is given up. */
    static constexpr int kSendTimeoutMs = 2000;
    /** @brief Bytes that may wait for one peer before further messages are dropped. */
    static constexpr int kMaxPendingBytes = 4 << 20;

    /**
     * @brief Incoming connections held at once; each may hold a partial
     * message of up to a MiB. ZqBrimle opens one per room window.
     */
    static constexpr int kMaxIncoming = 64;

    /** @brief Reads the user id of the process behind a connected socket descriptor. */
    using PeerUidReader = std::function<bool(qintptr fd, quint32 *uid)>;

    explicit WinMsgEndpoint(QObject *parent = nullptr);
    ~WinMsgEndpoint() override;

    bool ListenAsAccount(const QString &accountId) override;
    quint32 ListenAsEndpoint() override;
    quint32 EndpointId() const override { return m_endpointId; }

    void SendToEndpoint(quint32 endpointId, const QByteArray &message) override;
    void SendToAccount(const QString &accountId, const QByteArray &message) override;

    bool IsEndpointAlive(quint32 endpointId) override;
    bool IsAccountAlive(const QString &accountId) override;

    /** @brief Socket path this endpoint listens on; empty when not listening. */
    QString Address() const { return m_address; }
    /** @brief Replaces the credential check (tests). */
    void SetPeerUidReader(PeerUidReader reader) { m_readUid = std::move(reader); }
    void SetSendTimeoutMs(int ms) { m_sendTimeoutMs = ms; }
    /** @brief Replaces the bound of incoming connections (tests). */
    void SetMaxIncoming(int count) { m_maxIncoming = count; }
    /** @brief Incoming connections held now. */
    int IncomingCount() const { return m_in.size(); }
    /** @brief Outgoing connections open or opening now. */
    int OutgoingCount() const { return m_out.size(); }

signals:
    /** @brief Queued bytes for @p address were given up (time-out, error or refused peer). */
    void SendFailed(const QString &address);

private:
    struct Outgoing
    {
        QLocalSocket *socket = nullptr;
        QTimer *deadline = nullptr;
        QByteArray pending;
        bool checked = false;
    };

    bool Listen(const QString &address);
    void OnNewConnection();
    void OnIncomingData(QLocalSocket *socket);
    bool PeerIsSameUser(QLocalSocket *socket) const;
    bool IsAlive(const QString &address);

    void Send(const QString &address, const QByteArray &message);
    void OnOutgoingConnected(const QString &address);
    void Flush(const QString &address);
    void DropOutgoing(const QString &address, const char *reason);

    QLocalServer *m_server = nullptr;
    QString m_address;
    quint32 m_endpointId = 0;
    PeerUidReader m_readUid;
    int m_sendTimeoutMs = kSendTimeoutMs;
    int m_maxIncoming = kMaxIncoming;
    QHash<QLocalSocket *, WinMsgFrame> m_in;
    QHash<QString, Outgoing> m_out;
};
