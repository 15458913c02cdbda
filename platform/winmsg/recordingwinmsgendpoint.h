#pragma once

#include "iwinmsgendpoint.h"

#include <QList>
#include <QSet>

/**
 * @brief A window-message endpoint without sockets, for tests of code that
 * uses the link: it records what is sent, answers liveness from a set the
 * test controls, and delivers messages on request.
 */
class RecordingWinMsgEndpoint : public IWinMsgEndpoint
{
    Q_OBJECT

public:
    struct Sent
    {
        quint32 endpointId = 0; ///< 0 when sent to an account
        QString accountId;
        QByteArray message;
    };

    using IWinMsgEndpoint::IWinMsgEndpoint;

    bool ListenAsAccount(const QString &accountId) override
    {
        m_listenedAccount = accountId;
        return true;
    }
    quint32 ListenAsEndpoint() override { return m_endpointId = 1; }
    quint32 EndpointId() const override { return m_endpointId; }

    void SendToEndpoint(quint32 endpointId, const QByteArray &message) override
    {
        m_sent.append(Sent{endpointId, QString(), message});
    }
    void SendToAccount(const QString &accountId, const QByteArray &message) override
    {
        m_sent.append(Sent{0, accountId, message});
    }
    bool IsEndpointAlive(quint32 endpointId) override { return m_aliveIds.contains(endpointId); }
    bool IsAccountAlive(const QString &accountId) override { return m_aliveAccounts.contains(accountId); }

    /** @brief Hands @p message to the owner as if it had arrived. */
    void Deliver(const QByteArray &message) { emit MessageReceived(message); }
    void SetEndpointAlive(quint32 id, bool alive)
    {
        if (alive)
            m_aliveIds.insert(id);
        else
            m_aliveIds.remove(id);
    }
    void SetAccountAlive(const QString &accountId) { m_aliveAccounts.insert(accountId); }

    QList<Sent> SentMessages() const { return m_sent; }
    void ClearSent() { m_sent.clear(); }
    QString ListenedAccount() const { return m_listenedAccount; }

private:
    QList<Sent> m_sent;
    QSet<quint32> m_aliveIds;
    QSet<QString> m_aliveAccounts;
    QString m_listenedAccount;
    quint32 m_endpointId = 0;
};
