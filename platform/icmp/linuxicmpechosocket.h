#pragma once

#include "icmpechosocket.h"

/**
 * @brief ICMP echo on Linux: a raw socket where the process may open one,
 * otherwise an unprivileged ICMP datagram socket (net.ipv4.ping_group_range).
 *
 * A raw socket sees every ICMP packet of the host, including the echo
 * requests it sends to itself on loopback and replies meant for other
 * processes; the caller filters them. A datagram socket sees only the replies
 * to its own requests, but the kernel puts the socket's own identifier into
 * the requests it sends; replies are given back with the identifier of the
 * last request sent, so callers check identifiers the same way on both kinds.
 */
class LinuxIcmpEchoSocket : public IcmpEchoSocket
{
public:
    enum class Kind
    {
        Raw,
        Datagram
    };

    ~LinuxIcmpEchoSocket() override;

    /** @brief Opens a raw socket, or a datagram socket when raw ones are not permitted. */
    static std::unique_ptr<LinuxIcmpEchoSocket> Open(QString &error);
    /** @brief Opens exactly the given kind. */
    static std::unique_ptr<LinuxIcmpEchoSocket> Open(Kind kind, QString &error);

    Kind GetKind() const { return m_kind; }

    bool SendTo(const QByteArray &message, quint32 ipv4Address) override;
    RecvStatus Receive(QByteArray &message, quint32 &source, int timeoutMs) override;

    /** @brief Largest packet read; anything longer is cut, which the caller sees as a short message. */
    static constexpr int kReceiveBufferSize = 1500;

private:
    LinuxIcmpEchoSocket(int fd, Kind kind);

    int m_fd;
    Kind m_kind;
    quint16 m_lastIdentifier = 0;
};

/** @brief The factory of LinuxIcmpEchoSocket. */
class LinuxIcmpEchoSocketFactory : public IcmpEchoSocketFactory
{
public:
    std::unique_ptr<IcmpEchoSocket> Open(QString &error) override;
};
