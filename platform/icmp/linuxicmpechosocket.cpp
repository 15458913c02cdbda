#include "linuxicmpechosocket.h"

#include "BaseClass/bytereader.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kIpv4MinHeader = 20;
constexpr int kIcmpProtocol = 1;
constexpr int kIcmpIdentifierOffset = 4;

QString ErrnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

LinuxIcmpEchoSocket::LinuxIcmpEchoSocket(int fd, Kind kind) : m_fd(fd), m_kind(kind) {}

LinuxIcmpEchoSocket::~LinuxIcmpEchoSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<LinuxIcmpEchoSocket> LinuxIcmpEchoSocket::Open(QString &error)
{
    QString rawError;
    if (auto raw = Open(Kind::Raw, rawError))
        return raw;
    QString dgramError;
    if (auto dgram = Open(Kind::Datagram, dgramError))
        return dgram;
    error = QStringLiteral("raw socket: %1; datagram socket: %2").arg(rawError, dgramError);
    return nullptr;
}

std::unique_ptr<LinuxIcmpEchoSocket> LinuxIcmpEchoSocket::Open(Kind kind, QString &error)
{
    const int type = (kind == Kind::Raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_CLOEXEC;
    const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
    if (fd < 0) {
        error = ErrnoText(kind == Kind::Raw ? "socket(SOCK_RAW)" : "socket(SOCK_DGRAM)");
        return nullptr;
    }
    return std::unique_ptr<LinuxIcmpEchoSocket>(new LinuxIcmpEchoSocket(fd, kind));
}

bool LinuxIcmpEchoSocket::SendTo(const QByteArray &message, quint32 ipv4Address)
{
    ByteReader request(message);
    const quint16 identifier = request.U16(kIcmpIdentifierOffset);
    if (request.Ok())
        m_lastIdentifier = identifier;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = 0;
    to.sin_addr.s_addr = htonl(ipv4Address);
    const ssize_t sent = ::sendto(m_fd, message.constData(), size_t(message.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&to), sizeof to);
    return sent == ssize_t(message.size());
}

IcmpEchoSocket::RecvStatus LinuxIcmpEchoSocket::Receive(QByteArray &message, quint32 &source, int timeoutMs)
{
    pollfd p{};
    p.fd = m_fd;
    p.events = POLLIN;
    int ready;
    do {
        ready = ::poll(&p, 1, qMax(0, timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return RecvStatus::Error;
    if (ready == 0)
        return RecvStatus::Timeout;

    char buffer[kReceiveBufferSize];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got = ::recvfrom(m_fd, buffer, sizeof buffer, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr *>(&from), &fromLength);
    if (got < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? RecvStatus::Timeout
                                                                           : RecvStatus::Error;
    source = ntohl(from.sin_addr.s_addr);

    int offset = 0;
    if (m_kind == Kind::Raw) {
        // A raw socket hands over the whole IPv4 packet; its header length is
        // read from the packet and checked against what arrived.
        if (got < kIpv4MinHeader) {
            message.clear();
            return RecvStatus::Message;
        }
        const quint8 versionIhl = quint8(buffer[0]);
        const int headerLength = (versionIhl & 0x0F) * 4;
        if ((versionIhl >> 4) != 4 || headerLength < kIpv4MinHeader || headerLength > got ||
            quint8(buffer[9]) != kIcmpProtocol) {
            message.clear();
            return RecvStatus::Message;
        }
        offset = headerLength;
    }
    message = QByteArray(buffer + offset, int(got) - offset);
    if (m_kind == Kind::Datagram && message.size() > kIcmpIdentifierOffset + 1) {
        message[kIcmpIdentifierOffset] = char(m_lastIdentifier & 0xFF);
        message[kIcmpIdentifierOffset + 1] = char(m_lastIdentifier >> 8);
    }
    return RecvStatus::Message;
}

std::unique_ptr<IcmpEchoSocket> LinuxIcmpEchoSocketFactory::Open(QString &error)
{
    return LinuxIcmpEchoSocket::Open(error);
}
