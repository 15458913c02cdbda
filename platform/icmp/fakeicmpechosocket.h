#pragma once

#include "icmpechosocket.h"

#include <QList>
#include <QMutex>

#include <functional>

/**
 * @brief A recording stand-in for the ICMP layer in tests. Every request
 * sent through its sockets is recorded; a responder decides what arrives
 * after each one. Nothing touches the network; a receive with nothing
 * queued waits its time-out, as a real socket would. Safe to use from the pinger's thread while the
 * test reads the records.
 */
class FakeIcmpEchoFactory : public IcmpEchoSocketFactory
{
public:
    struct Sent
    {
        QByteArray message;
        quint32 address;
    };
    /**
     * @brief Messages that arrive after request number @p index (counted over
     * all sockets from 0), each from the address the request went to.
     */
    using Responder = std::function<QList<QByteArray>(const QByteArray &request, quint32 address, int index)>;

    FakeIcmpEchoFactory();

    void SetResponder(Responder responder);
    /** @brief Open() fails, as when neither socket kind is permitted. */
    void SetOpenFails(bool fails);
    void SetSendFails(bool fails);
    /** @brief Receive() reports a socket error. */
    void SetReceiveFails(bool fails);

    QList<Sent> SentMessages() const;
    int OpenCount() const;

    /**
     * @brief An echo reply to @p request: type 0, code 0, the request's
     * identifier, sequence and data, and a valid checksum. @p identifier
     * replaces the identifier when it is not negative.
     */
    static QByteArray EchoReplyTo(const QByteArray &request, int identifier = -1);

    std::unique_ptr<IcmpEchoSocket> Open(QString &error) override;

private:
    struct State;
    class Socket;
    std::shared_ptr<State> m_state;
};
