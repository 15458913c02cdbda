#include "silentudtserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// A UDT control packet: four 32-bit words of header, the first with the
// control flag in its top bit and the type in the next fifteen; type 0 is a
// handshake. Its body is 32-bit words as well: version, socket type, first
// sequence number, segment size, window, request type (1 for a client's
// request, -1 for the one that carries the cookie back), the sender's socket
// id, the cookie, then the peer address. All in network order.
constexpr int kHeaderBytes = 16;
constexpr int kRequestTypeAt = kHeaderBytes + 5 * 4;
constexpr int kSocketIdAt = kHeaderBytes + 6 * 4;
constexpr int kHandshakeBytes = kHeaderBytes + 12 * 4;

quint32 Word(const unsigned char *bytes, int at)
{
    quint32 net = 0;
    std::memcpy(&net, bytes + at, sizeof net);
    return ntohl(net);
}

} // namespace

SilentUdtServer::SilentUdtServer()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof addr;
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &length) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Run(); });
}

SilentUdtServer::~SilentUdtServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

int SilentUdtServer::Attempts() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_ids.size());
}

void SilentUdtServer::Run()
{
    unsigned char datagram[2048];
    while (!m_stop) {
        pollfd waiting{m_fd, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(m_fd, datagram, sizeof datagram, 0);
        if (n < kHandshakeBytes)
            continue;
        const quint32 first = Word(datagram, 0);
        const bool handshake = (first & 0x80000000u) != 0 && ((first >> 16) & 0x7FFF) == 0;
        if (!handshake)
            continue;
        const qint32 requestType = qint32(Word(datagram, kRequestTypeAt));
        if (requestType != 1 && requestType != -1)
            continue;
        ++m_requests;
        std::lock_guard<std::mutex> lock(m_lock);
        m_ids.insert(qint32(Word(datagram, kSocketIdAt)));
    }
}
