#include "yembo.h"

#include "BaseClass/bytereader.h"

#include <QDebug>
#include <QSettings>
#include <QString>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char *const kSettingsFile = "./loginMsg.ini";
const char *const kGroup = "AUTHTCPSEVER";
// Used when the settings name no server.
const char *const kDefaultRegion = "127.0.0.1";
constexpr int kMaxRegionLength = 18;

class Socket
{
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool Resolve(const QByteArray &region, in_addr &address)
{
    if (::inet_pton(AF_INET, region.constData(), &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(region.constData(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    address = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// Connects without blocking longer than the named time-out.
bool ConnectWithTimeout(int fd, const sockaddr_in &peer)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof(peer)) != 0) {
        if (errno != EINPROGRESS)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kYemboConnectTimeoutMs) != 1)
            return false;
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

bool SendAll(int fd, const char *data, int size)
{
    int sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, data + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += int(n);
    }
    return true;
}

} // namespace

int SendBuff(const char *text, int)
{
    if (text == nullptr) {
        qWarning() << "Yembo: no text, nothing sent";
        return 0;
    }
    // Bounded look at the text: it must fit the block with its zero byte.
    const size_t length = ::strnlen(text, size_t(kYemboMaxTextLength) + 1);
    if (length > size_t(kYemboMaxTextLength)) {
        qWarning() << "Yembo: text longer than" << kYemboMaxTextLength << "bytes, nothing sent";
        return 0;
    }

    Socket socket;
    if (socket.fd() < 0) {
        qWarning() << "Yembo: no socket:" << std::strerror(errno);
        return 0;
    }

    QSettings settings(QString::fromLatin1(kSettingsFile), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QString::fromLatin1(kGroup));
    const quint16 port = quint16(settings.value(QStringLiteral("PORT"), 0).toInt());
    const QByteArray region = settings.value(QStringLiteral("REGION"), QString::fromLatin1(kDefaultRegion))
                                  .toString()
                                  .toUtf8()
                                  .left(kMaxRegionLength);
    settings.endGroup();

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (!Resolve(region, peer.sin_addr)) {
        qWarning().noquote()
            << QStringLiteral("Yembo: cannot resolve \"%1\", nothing sent").arg(QString::fromUtf8(region));
        return 0;
    }
    if (!ConnectWithTimeout(socket.fd(), peer)) {
        qWarning().noquote() << QStringLiteral("Yembo: cannot connect to %1:%2, nothing sent")
                                    .arg(QString::fromUtf8(region))
                                    .arg(port);
        return 0;
    }

    ByteWriter frame(kYemboFrameSize);
    frame.U32(0, quint32(kYemboFrameSize));
    frame.Bytes(kYemboTextOffset, QByteArray::fromRawData(text, int(length)));
    if (!SendAll(socket.fd(), frame.Data().constData(), kYemboFrameSize))
        qWarning() << "Yembo: send failed:" << std::strerror(errno);
    // A closed socket still delivers what it has queued; no wait is needed.
    ::shutdown(socket.fd(), SHUT_WR);
    return 0;
}

int YemboFunc(void *, const char *text, const char *caption, unsigned int type)
{
    const QString captionText = caption ? QString::fromUtf8(caption) : QString();
    const QString bodyText = text ? QString::fromUtf8(text) : QString();
    qInfo().noquote()
        << QStringLiteral("Yembo message [%1] (type %2): %3").arg(captionText).arg(type).arg(bodyText);
    return 1;
}
