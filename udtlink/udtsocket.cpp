#include "udtsocket.h"

#include "cudtlinkintf.h"
#include "udtcall.h"

#include <QDebug>

#include <udt/udt.h>

#include <set>
#include <thread>

UdtClosingSockets::~UdtClosingSockets()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto &watched : m_watched) {
        // Not its holder's, and not taken from under libudt's completion (it stays open).
        if (watched.second.released && !UdtSocket::IsCompleting(watched.first))
            CloseConnecting(watched.second, watched.first);
    }
}

bool UdtClosingSockets::Connect(int socket, const struct sockaddr *name, int namelen)
{
    if (socket < 0)
        return false;
    // Watched from before the call, so that its deadline is never later than
    // libudt's and no pass of CloseDue() sees it between the two.
    std::lock_guard<std::mutex> lock(m_lock);
    bool blocking = false; // a blocking connect would wait out libudt's whole deadline
    UdtCall::setsockopt(socket, 0, UDT_RCVSYN, &blocking, sizeof blocking);
    UdtSocket::LingerOff(socket); // its close, perhaps late in its time, is then one call
    Watched watched;
    watched.started = m_now();
    if (UdtCall::connect(socket, name, namelen) == UDT::ERROR)
        return false;
    m_watched[socket] = watched;
    return true;
}

void UdtClosingSockets::Release(int socket)
{
    if (socket < 0)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stranded.count(socket) != 0)
        return;
    const auto it = m_watched.find(socket);
    if (it == m_watched.end()) {
        // Not a connect of ours: nothing of libudt's connect is left on it.
        UdtSocket::CloseWithoutLinger(socket);
        return;
    }
    it->second.released = true;
    if (Settle(it->second, socket))
        m_watched.erase(it);
}

bool UdtClosingSockets::Settle(const Watched &watched, int socket)
{
    if (UdtCall::getsockstate(socket) != CONNECTING) {
        // Connected, failed or closed: libudt has let go of the connect.
        if (watched.released)
            UdtSocket::CloseWithoutLinger(socket);
        return true;
    }
    // One that libudt is completing is closed once it is done, however late.
    if (Young(watched, kCloseConnectingMs) || UdtSocket::IsCompleting(socket))
        return false;
    // A holder that still has it finds it closed: every call on it fails.
    CloseConnecting(watched, socket);
    return true;
}

void UdtClosingSockets::CloseConnecting(const Watched &watched, int socket)
{
    // Linger is off since the connect started. Read the clock for this socket alone and right before the
    // close: the thread may have waited long since any earlier look.
    if (Young(watched, kLatestCloseMs)) {
        UdtCall::close(socket);
        return;
    }
    m_stranded.insert(socket);
    qWarning() << "UDT socket" << socket << "still connecting too close to libudt's deadline: left open";
}

bool UdtClosingSockets::CloseDue(bool wait)
{
    constexpr auto kPoll = std::chrono::milliseconds(5);
    for (;;) {
        bool watching = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (auto it = m_watched.begin(); it != m_watched.end();)
                it = Settle(it->second, it->first) ? m_watched.erase(it) : std::next(it);
            watching = !m_watched.empty();
        }
        if (!wait || !watching)
            return watching;
        std::this_thread::sleep_for(kPoll);
    }
}

bool UdtClosingSockets::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_watched.empty();
}

bool UdtClosingSockets::Holds(int socket) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_watched.count(socket) != 0;
}

namespace UdtSocket {

void CloseWithoutLinger(int socket)
{
    if (socket < 0)
        return;
    LingerOff(socket);
    UdtCall::close(socket);
}

void LingerOff(int socket)
{
    linger current;
    int size = sizeof current;
    if (UdtCall::getsockopt(socket, 0, UDT_LINGER, &current, &size) == UDT::ERROR || current.l_onoff != 0) {
        linger off;
        off.l_onoff = 0;
        off.l_linger = 0;
        UdtCall::setsockopt(socket, 0, UDT_LINGER, &off, sizeof off);
    }
}

bool IsGone(int socket)
{
    const UDTSTATUS state = UdtCall::getsockstate(socket);
    return state == BROKEN || state == CLOSING || state == CLOSED || state == NONEXIST;
}

bool IsCompleting(int socket)
{
    if (UdtCall::getsockstate(socket) != CONNECTING)
        return false;
    // libudt makes the send buffer first when it takes the answer in, and
    // reports the socket writable from then on.
    int events = 0;
    int size = sizeof events;
    return UdtCall::getsockopt(socket, 0, UDT_EVENT, &events, &size) != UDT::ERROR &&
           (events & UDT_EPOLL_OUT) != 0;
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
