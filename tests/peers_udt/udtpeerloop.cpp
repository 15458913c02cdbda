#include "udtpeerloop.h"

#include "lereader.h"

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <cstring>
#include <set>
#include <vector>

namespace {

void CloseNow(int s)
{
    linger off;
    off.l_onoff = 0;
    off.l_linger = 0;
    UDT::setsockopt(s, 0, UDT_LINGER, &off, sizeof off);
    UDT::close(s);
}

constexpr int kPollMs = 10;

} // namespace

UdtPeerLoop::UdtPeerLoop()
{
    UDT::startup();
}

UdtPeerLoop::~UdtPeerLoop()
{
    Kill();
    UDT::cleanup(); // pairs the startup: the last user stops UDT's own threads
}

quint32 UdtPeerLoop::ReadU32(const QByteArray &b, int offset)
{
    // The peers' own bounded reader: zero past the end, as the callers expect.
    return offset < 0 ? 0 : LeReader(b, offset).u32();
}

quint16 UdtPeerLoop::ReadU16(const QByteArray &b, int offset)
{
    return offset < 0 ? 0 : LeReader(b, offset).u16();
}

bool UdtPeerLoop::Start(quint16 port)
{
    if (m_running)
        return true;
    const int listener = UDT::socket(AF_INET, SOCK_STREAM, 0);
    if (listener == UDT::INVALID_SOCK)
        return false;
    bool blocking = false;
    UDT::setsockopt(listener, 0, UDT_RCVSYN, &blocking, sizeof blocking);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (UDT::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == UDT::ERROR ||
        UDT::listen(listener, 128) == UDT::ERROR) {
        UDT::close(listener);
        return false;
    }
    int len = sizeof addr;
    UDT::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_listener = listener;
    m_epoll = UDT::epoll_create();
    UDT::epoll_add_usock(m_epoll, m_listener);
    m_running = true;
    m_thread = std::thread(&UdtPeerLoop::Loop, this);
    return true;
}

void UdtPeerLoop::StopLoop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void UdtPeerLoop::Kill()
{
    StopLoop();
    DropConnections();
    if (m_listener != -1) {
        CloseNow(m_listener);
        m_listener = -1;
    }
    if (m_epoll != -1) {
        UDT::epoll_release(m_epoll);
        m_epoll = -1;
    }
}

bool UdtPeerLoop::Restart()
{
    // UDT holds a closed port for a moment before it lets it go.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Start(m_port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void UdtPeerLoop::DropConnections()
{
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_buffers)
            open.push_back(entry.first);
        m_buffers.clear();
    }
    for (int s : open) {
        if (m_epoll != -1)
            UDT::epoll_remove_usock(m_epoll, s);
        CloseNow(s);
    }
}

int UdtPeerLoop::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_buffers.size());
}

bool UdtPeerLoop::SendOn(int socket, const QByteArray &bytes)
{
    int sent = 0;
    while (sent < bytes.size()) {
        const int n = UDT::send(socket, bytes.constData() + sent, bytes.size() - sent, 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool UdtPeerLoop::SendToAll(const QByteArray &bytes)
{
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_buffers)
            open.push_back(entry.first);
    }
    bool ok = !open.empty();
    for (int s : open)
        ok = SendOn(s, bytes) && ok;
    return ok;
}

void UdtPeerLoop::Loop()
{
    std::vector<char> buffer(64 * 1024);
    while (m_running) {
        ReapClosed();
        OnTick();
        std::set<UDTSOCKET> readable;
        // A wait that times out reports an error too; either way look again.
        if (UDT::epoll_wait(m_epoll, &readable, nullptr, kPollMs) < 0)
            continue;
        for (UDTSOCKET s : readable) {
            if (s == m_listener) {
                sockaddr_in peer;
                int len = sizeof peer;
                for (;;) {
                    const UDTSOCKET c = UDT::accept(m_listener, reinterpret_cast<sockaddr *>(&peer), &len);
                    if (c == UDT::INVALID_SOCK)
                        break;
                    bool blocking = false;
                    UDT::setsockopt(c, 0, UDT_RCVSYN, &blocking, sizeof blocking);
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_buffers[c];
                    }
                    UDT::epoll_add_usock(m_epoll, c);
                    ++m_accepted;
                }
                continue;
            }
            const UDTSTATUS state = UDT::getsockstate(s);
            if (state == BROKEN || state == CLOSED || state == NONEXIST) {
                UDT::epoll_remove_usock(m_epoll, s);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_buffers.erase(s);
                }
                UDT::close(s);
                continue;
            }
            for (;;) {
                const int n = UDT::recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
                if (n <= 0)
                    break;
                OnData(s, buffer.data(), n);
            }
        }
    }
}

void UdtPeerLoop::ReapClosed()
{
    // A closed connection does not always show in the read set; look at each.
    std::vector<int> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_buffers.begin(); it != m_buffers.end();) {
            const UDTSTATUS state = UDT::getsockstate(it->first);
            if (state == BROKEN || state == CLOSING || state == CLOSED || state == NONEXIST) {
                gone.push_back(it->first);
                it = m_buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (int s : gone) {
        UDT::epoll_remove_usock(m_epoll, s);
        UDT::close(s);
    }
}
