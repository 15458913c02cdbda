#include "udtsocket.h"

#include "cudtlinkintf.h"
#include "udtcall.h"

#include <udt/udt.h>

#include <set>
#include <thread>

UdtClosingSockets::~UdtClosingSockets()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto &kept : m_kept)
        UdtSocket::CloseWithoutLinger(kept.first);
}

void UdtClosingSockets::Release(int socket)
{
    if (socket < 0)
        return;
    if (UdtCall::getsockstate(socket) != CONNECTING) {
        UdtSocket::CloseWithoutLinger(socket);
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_kept.emplace(socket, Clock::now() + std::chrono::milliseconds(kConnectOverMs));
}

bool UdtClosingSockets::CloseDue(bool wait)
{
    constexpr auto kPoll = std::chrono::milliseconds(5);
    for (;;) {
        bool kept = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (auto it = m_kept.begin(); it != m_kept.end();) {
                if (UdtCall::getsockstate(it->first) == CONNECTING && Clock::now() < it->second) {
                    kept = true;
                    ++it;
                    continue;
                }
                UdtSocket::CloseWithoutLinger(it->first);
                it = m_kept.erase(it);
            }
        }
        if (!wait || !kept)
            return kept;
        std::this_thread::sleep_for(kPoll);
    }
}

bool UdtClosingSockets::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_kept.empty();
}

namespace UdtSocket {

void CloseWithoutLinger(int socket)
{
    if (socket < 0)
        return;
    linger current;
    int size = sizeof current;
    if (UdtCall::getsockopt(socket, 0, UDT_LINGER, &current, &size) == UDT::ERROR || current.l_onoff != 0) {
        linger off;
        off.l_onoff = 0;
        off.l_linger = 0;
        UdtCall::setsockopt(socket, 0, UDT_LINGER, &off, sizeof off);
    }
    UdtCall::close(socket);
}

bool IsGone(int socket)
{
    const UDTSTATUS state = UdtCall::getsockstate(socket);
    return state == BROKEN || state == CLOSING || state == CLOSED || state == NONEXIST;
}

int SingleLinkForWaiting(CUdtLinkIntf *links, int *waitSocket, int timeoutMs)
{
    if (!links)
        return UDT::INVALID_SOCK;
    const QList<int> sockets = links->ConnectedSockets();
    if (sockets.size() != 1 || sockets.first() < 1)
        return UDT::INVALID_SOCK;
    const int socket = sockets.first();
    if (socket != *waitSocket) {
        const bool blocking = true;
        const int timeout = timeoutMs > 0 ? timeoutMs : 1;
        if (UdtCall::setsockopt(socket, 0, UDT_RCVSYN, &blocking, sizeof blocking) == UDT::ERROR ||
            UdtCall::setsockopt(socket, 0, UDT_RCVTIMEO, &timeout, sizeof timeout) == UDT::ERROR)
            return UDT::INVALID_SOCK; // closed meanwhile: the epoll path reports it
        *waitSocket = socket;
    }
    return socket;
}

ReadResult ReadAvailable(int socket, std::vector<char> &buffer,
                         const std::function<void(const char *data, int size)> &handle)
{
    if (IsGone(socket))
        return ReadResult::Gone;
    const int capacity = int(buffer.size());
    int n = UdtCall::recv(socket, buffer.data(), capacity, 0);
    if (n <= 0) // a time-out on a quiet link, or the link went
        return IsGone(socket) ? ReadResult::Gone : ReadResult::Nothing;
    for (;;) {
        handle(buffer.data(), n);
        int available = 0;
        int size = sizeof available;
        if (UdtCall::getsockopt(socket, 0, UDT_RCVDATA, &available, &size) == UDT::ERROR || available <= 0)
            break;
        n = UdtCall::recv(socket, buffer.data(), capacity, 0);
        if (n <= 0)
            break;
    }
    return ReadResult::Data;
}

bool ReceiveRound(CUdtLinkIntf *links, int *waitSocket, int epoll, int timeoutMs,
                  const std::function<bool(int socket)> &read)
{
    const int single = SingleLinkForWaiting(links, waitSocket, timeoutMs);
    if (single != UDT::INVALID_SOCK)
        return read(single);
    std::set<UDTSOCKET> readable;
    if (UdtCall::epoll_wait(epoll, &readable, nullptr, timeoutMs) == UDT::ERROR)
        return false;
    bool got = false;
    for (UDTSOCKET s : readable) {
        if (s >= 1 && read(s))
            got = true;
    }
    return got;
}

} // namespace UdtSocket
