#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

/**
 * @brief One end of the window-message link between ZqClient and ZqBrimle.
 *
 * It stands for the hidden window of each program: it receives the other
 * side's messages (each one the 28-byte head and its body, as one copy-data
 * message carried it) and sends messages to an endpoint found by account id
 * or by endpoint id. Sends never block: they are queued and given up after a
 * time-out. Everything runs on the thread the object lives on.
 */
class IWinMsgEndpoint : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~IWinMsgEndpoint() override = default;

    /** @brief Receive as the main client of @p accountId (the window titled with the id). */
    virtual bool ListenAsAccount(const QString &accountId) = 0;
    /** @brief Receive under a fresh endpoint id; returns it, 0 on failure. */
    virtual quint32 ListenAsEndpoint() = 0;
    /** @brief The id given by ListenAsEndpoint(), 0 otherwise. */
    virtual quint32 EndpointId() const = 0;

    /** @brief Queues @p message for the endpoint @p endpointId; dropped when it cannot be reached. */
    virtual void SendToEndpoint(quint32 endpointId, const QByteArray &message) = 0;
    /** @brief Queues @p message for the main client of @p accountId. */
    virtual void SendToAccount(const QString &accountId, const QByteArray &message) = 0;

    /** @brief Whether endpoint @p endpointId is still there (the window still exists). */
    virtual bool IsEndpointAlive(quint32 endpointId) = 0;
    /** @brief Whether the main client of @p accountId is there (its window can be found). */
    virtual bool IsAccountAlive(const QString &accountId) = 0;

signals:
    /** @brief One received message, exactly as sent; it may be empty. */
    void MessageReceived(const QByteArray &message);
    /** @brief A connection was refused because its process belongs to another user. */
    void PeerRefused();
};
