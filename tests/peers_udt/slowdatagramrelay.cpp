#include "slowdatagramrelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <string>

namespace {
constexpr size_t kMaxQueued = 256;
constexpr int kMaxDatagram = 65536;

int BoundSocket(quint16 *port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    if (port)
        *port = ntohs(addr.sin_port);
    return fd;
}
} // namespace

SlowDatagramRelay::SlowDatagramRelay(quint32 targetIp, quint16 targetPort, int bytesPerSecond)
{
    quint16 port = 0;
    m_front = BoundSocket(&port);
    m_back = BoundSocket(nullptr);
    if (m_front < 0 || m_back < 0 || bytesPerSecond <= 0)
        return;
    m_port = port;
    m_thread = std::thread(
        [this, targetIp, targetPort, bytesPerSecond] { Run(targetIp, targetPort, bytesPerSecond); });
}

SlowDatagramRelay::~SlowDatagramRelay()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_front >= 0)
        ::close(m_front);
    if (m_back >= 0)
        ::close(m_back);
}

void SlowDatagramRelay::Run(quint32 targetIp, quint16 targetPort, int bytesPerSecond)
{
    using Clock = std::chrono::steady_clock;
    sockaddr_in target;
    std::memset(&target, 0, sizeof target);
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(targetIp);
    target.sin_port = htons(targetPort);
    sockaddr_in client;
    std::memset(&client, 0, sizeof client);
    bool haveClient = false;

    std::deque<std::string> queued;
    double allowance = 0; // bytes that may leave now
    Clock::time_point last = Clock::now();
    std::string buffer(kMaxDatagram, '\0');
    while (!m_stop) {
        pollfd fds[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
        ::poll(fds, 2, 1);
        if (fds[0].revents & POLLIN) {
            sockaddr_in from;
            socklen_t len = sizeof from;
            const ssize_t n =
                ::recvfrom(m_front, &buffer[0], buffer.size(), 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n > 0) {
                client = from;
                haveClient = true;
                if (queued.size() < kMaxQueued)
                    queued.emplace_back(buffer.data(), size_t(n));
            }
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::recv(m_back, &buffer[0], buffer.size(), 0);
            if (n > 0 && haveClient)
                ::sendto(m_front, buffer.data(), size_t(n), 0, reinterpret_cast<const sockaddr *>(&client),
                         sizeof client);
        }
        const Clock::time_point now = Clock::now();
        allowance += std::chrono::duration<double>(now - last).count() * bytesPerSecond;
        last = now;
        // No more than a second's worth is saved up while the line is idle.
        if (allowance > bytesPerSecond)
            allowance = bytesPerSecond;
        while (!queued.empty() && allowance >= double(queued.front().size())) {
            allowance -= double(queued.front().size());
            ::sendto(m_back, queued.front().data(), queued.front().size(), 0,
                     reinterpret_cast<const sockaddr *>(&target), sizeof target);
            queued.pop_front();
            ++m_forwarded;
        }
    }
}
