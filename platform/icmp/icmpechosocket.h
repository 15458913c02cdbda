#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

/**
 * @brief One ICMP socket for echo requests, as the pinger uses it.
 *
 * Messages in both directions are bare ICMP messages (type, code, checksum,
 * identifier, sequence, data): an implementation that receives whole IPv4
 * packets strips their header first. Addresses are IPv4 in host byte order.
 * A socket is used by one thread at a time.
 */
class IcmpEchoSocket
{
public:
    enum class RecvStatus
    {
        Message, ///< one ICMP message was received
        Timeout, ///< nothing arrived in time
        Error    ///< the socket failed
    };

    virtual ~IcmpEchoSocket() = default;

    /** @brief Sends @p message to @p ipv4Address; false on a send error. */
    virtual bool SendTo(const QByteArray &message, quint32 ipv4Address) = 0;

    /**
     * @brief Waits up to @p timeoutMs for one ICMP message. On Message,
     * @p message holds it and @p source the sender's address.
     */
    virtual RecvStatus Receive(QByteArray &message, quint32 &source, int timeoutMs) = 0;
};

/** @brief Opens ICMP echo sockets; shared by every pinger that uses it. */
class IcmpEchoSocketFactory
{
public:
    virtual ~IcmpEchoSocketFactory() = default;

    /** @brief A new socket, or null with the reason in @p error. */
    virtual std::unique_ptr<IcmpEchoSocket> Open(QString &error) = 0;
};
