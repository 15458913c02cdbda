/*
 * Moves bytes between sockets and the ring pair of each connection slot. OpenConnection() takes a
 * connected socket, from an accept thread or a direct caller, and queues its number for
 * TakeNewConnection(). The worker repeats WorkOnce(), which waits without m_lock and does its
 * socket work under it; SendNow() and ReceiveNow() run the same Send() and Receive() on a caller's
 * thread. An I/O failure only marks the slot Broken, and the socket stays open until
 * CloseConnection().
 */
#include "basenetwork.h"

#include "wexlinlog.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

int ZWorkThread::Run()
{
    while (!IsStopping())
        m_network->WorkOnce();
    return 0;
}

int ZListenThread::Run()
{
    const WexlinTiming &timing = m_network->Timing();
    while (!IsStopping()) {
        pollfd p{m_socket, POLLIN, 0};
        if (::poll(&p, 1, timing.acceptPollMs) <= 0)
            continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const int s = ::accept4(m_socket, reinterpret_cast<sockaddr *>(&peer), &peerLength,
                                SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (s < 0)
            continue; // a failed accept just repeats
        int opened = -1;
        {
            // Held over both the count check and the opening, so that another listener cannot take
            // the last slot in between; OpenConnection() locks it again, which needs the recursive
            // mutex.
            std::lock_guard<std::recursive_mutex> lock(m_network->Lock());
            if (m_network->OpenCount() < m_network->MaxConnections()) {
                const int one = 1;
                ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                opened =
                    m_network->OpenConnection(s, m_listNumber, peer.sin_addr.s_addr, ntohs(peer.sin_port));
            }
        }
        if (opened < 0) {
            ::close(s);
            if (m_network->CountRefusal())
                WexlinLog("Max Connection %d reached, cannot accept socket...\n",
                          m_network->MaxConnections());
        }
        WaitForWork(timing.acceptPauseMs);
    }
    return 0;
}

CBaseNetwork::CBaseNetwork(int maxConnections, int spareSize, int sendSize, int recvSize,
                           quint32 assemblySize, const WexlinTiming &timing)
    : ZMultiList<ZConnection>(maxConnections), m_timing(timing), m_spareSize(qMax(spareSize, 0)),
      m_sendSize(sendSize), m_recvSize(recvSize), m_assemblySize(assemblySize)
{
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int i = 0; i < SlotCount(); ++i)
        At(i).owner = this;
}

CBaseNetwork::~CBaseNetwork()
{
    // Both joins come before m_lock is taken, because the threads need that lock to finish their
    // current round. Listeners go first so that no connection is accepted behind the closing loop.
    CloseListeners();
    StopWorker();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (int i = 0; i < SlotCount(); ++i) {
        if (IsUsed(i))
            CloseConnection(i);
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

int CBaseNetwork::OpenConnection(int socket, quint16 listNumber, quint32 peerAddress, quint16 peerPort)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_openCount >= SlotCount())
        return -1;
    const int index = Take();
    if (index < 0)
        return -1;
    ZConnection &c = At(index);
    // The sizes are tested before the casts: -1 as quint32 would ask for 4294967295 bytes.
    if (m_sendSize <= 0 || m_recvSize <= 0 || !c.sendRing.Create(quint32(m_sendSize), 0) ||
        !c.recvRing.Create(quint32(m_recvSize), m_assemblySize)) {
        Release(index);
        return -1;
    }
    c.spare.assign(size_t(m_spareSize), 0);
    c.socket = socket;
    c.listNumber = listNumber;
    c.peerAddress = peerAddress;
    c.peerPort = peerPort;
    // Lets WorkOnce() reject poll results that belong to the slot's previous connection, even if
    // the system reused the same descriptor number.
    ++c.generation;
    c.callerReceives.store(false);
    // A connection with list number 3 starts Held, one with 0 starts Ready and may send at once.
    c.state.store(listNumber != 0 ? ZConnState::Held : ZConnState::Ready);
    ++m_openCount;
    m_newConnections.push_back(index);
    Wake();
    return index;
}

void CBaseNetwork::CloseConnection(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!IsUsed(index))
        return;
    ZConnection &c = At(index);
    if (c.socket >= 0)
        ::close(c.socket);
    c.socket = -1;
    c.sendRing.Reset();
    c.recvRing.Reset();
    c.state.store(ZConnState::Free);
    Release(index);
    --m_openCount;
}

int CBaseNetwork::TakeNewConnection()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_newConnections.empty())
        return -1;
    const int index = m_newConnections.front();
    m_newConnections.pop_front();
    return index;
}

bool CBaseNetwork::StartWorker()
{
    if (m_worker)
        return true;
    auto worker = std::make_unique<ZWorkThread>(this);
    if (!worker->Start() || !worker->Resume())
        return false;
    m_worker = std::move(worker);
    return true;
}

void CBaseNetwork::StopWorker()
{
    if (!m_worker)
        return;
    // The request has to be set before the wake; in the other order the worker could wake, see no
    // request and enter another poll. Callers must not hold m_lock, which the last pass may need.
    m_worker->Stop();
    Wake();
    m_worker.reset(); // joins
}

void CBaseNetwork::Wake()
{
    if (m_wakeFd >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

bool CBaseNetwork::WorkerReceives(const ZConnection &c)
{
    // A held connection waits for its owner's word and is watched by the worker all the same.
    return !c.callerReceives.load() || c.state.load() == ZConnState::Held;
}

ZConnection *CBaseNetwork::OpenAt(int index)
{
    if (!IsUsed(index))
        return nullptr;
    ZConnection &c = At(index);
    return c.socket < 0 ? nullptr : &c;
}

bool CBaseNetwork::SendNow(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ZConnection *open = OpenAt(index);
    if (!open)
        return false;
    ZConnection &c = *open;
    // A frame may wrap the ring's end: its two parts take two sends.
    for (int part = 0; part < 2 && !c.sendRing.Empty() && c.state.load() == ZConnState::Ready; ++part)
        Send(c);
    // Held or Broken gives false even with an empty ring. A frame of 30 bytes that begins 10
    // before the ring's end leaves as 10 and 20; a short send uses up one of the two tries.
    return c.sendRing.Empty() && c.state.load() == ZConnState::Ready;
}

void CBaseNetwork::Notify()
{
    // Runs with m_lock held, because Receive() and Send() are entered that way, and on the
    // caller's thread when SendNow() or ReceiveNow() finds a break. The callback must therefore
    // not wait for a thread that needs the lock.
    if (m_activity)
        m_activity();
}

void CBaseNetwork::WorkOnce()
{
    struct Ref
    {
        int index;
        quint32 generation;
    };
    std::vector<pollfd> fds;
    std::vector<Ref> refs;
    // Entry 0 is the wake descriptor, so the socket in fds[k] belongs to refs[k - 1].
    fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (int i = Head(); i >= 0; i = Next(i)) {
            ZConnection &c = At(i);
            const int state = c.state.load();
            // A broken socket left in the set would report its hang-up again and again, and each
            // poll would return at once.
            if (state == ZConnState::Free || state == ZConnState::Broken || c.socket < 0)
                continue;
            // A connection whose owner receives is polled only for what is left to send.
            short events = WorkerReceives(c) ? POLLIN : 0;
            // POLLOUT is asked only for waiting bytes, since an idle socket is nearly always
            // writable and would keep the loop spinning.
            if (state == ZConnState::Ready && !c.sendRing.Empty())
                events |= POLLOUT;
            // poll() reports errors and hang-ups even when no event is asked, so such a socket has
            // to stay out altogether.
            if (events == 0)
                continue;
            fds.push_back(pollfd{c.socket, events, 0});
            refs.push_back(Ref{i, c.generation});
        }
    }
    const int ready = ::poll(fds.data(), nfds_t(fds.size()), m_timing.pollMs);
    if (ready <= 0)
        return;
    if (fds[0].revents & POLLIN) {
        quint64 count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t k = 1; k < fds.size(); ++k) {
        const Ref &ref = refs[k - 1];
        if (fds[k].revents == 0 || !IsUsed(ref.index))
            continue;
        ZConnection &c = At(ref.index);
        if (c.generation != ref.generation || c.socket != fds[k].fd)
            continue; // closed (and perhaps reused) while we polled
        // Errors and hang-ups go through Receive() too, where recv() shows whether the connection
        // has to be marked broken. WorkerReceives() is asked again, because the owner may have
        // taken over receiving during the poll.
        if ((fds[k].revents & (POLLIN | POLLERR | POLLHUP)) && WorkerReceives(c))
            Receive(c);
        if ((fds[k].revents & POLLOUT) && c.state.load() == ZConnState::Ready)
            Send(c);
    }
}

bool CBaseNetwork::ReceiveNow(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ZConnection *open = OpenAt(index);
    if (!open)
        return false;
    ZConnection &c = *open;
    // Stored bytes may end at the ring's end: the rest goes to its start.
    for (int part = 0; part < 2; ++part) {
        char *space = nullptr;
        const quint32 room = c.recvRing.ContiguousFree(&space);
        const int state = c.state.load();
        if (state == ZConnState::Free || state == ZConnState::Broken)
            break;
        // With 500 bytes of room, a read of 200 means the socket is drained; a full 500 may have
        // left more, which goes to the ring's start. Arrived bytes are not notified, as the caller
        // reads the ring itself.
        if (Receive(c, false) < room)
            break; // the socket has nothing more for now
    }
    return c.state.load() != ZConnState::Broken;
}

quint32 CBaseNetwork::Receive(ZConnection &c, bool notify)
{
    if (c.state.load() == ZConnState::Broken)
        return 0;
    char *space = nullptr;
    const quint32 room = c.recvRing.ContiguousFree(&space);
    // A ring of 1000 bytes counts as full at 999. Going on with no room would also call recv()
    // with length 0, whose result 0 looks like a close by the peer.
    if (c.recvRing.Stored() >= c.recvRing.Capacity() - 1 || room == 0) {
        WexlinLog("recv buffer full, close the connection\n");
        c.MarkBroken();
        Notify();
        return 0;
    }
    const ssize_t n = ::recv(c.socket, space, room, 0);
    if (n > 0) {
        c.recvRing.Produce(quint32(n));
        m_receivedTotal += quint32(n);
        if (notify)
            Notify();
        return quint32(n);
    }
    if (n == 0) {
        WexlinLog("connection is closed by the other end, close it\n");
    } else {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return 0;
        WexlinLog("recv error return value: %d, errno: %d\n", int(n), errno);
    }
    c.MarkBroken();
    Notify();
    return 0;
}

void CBaseNetwork::Send(ZConnection &c)
{
    int expected = ZConnState::Ready;
    if (!c.state.compare_exchange_strong(expected, ZConnState::Sending))
        return;
    const char *data = nullptr;
    const quint32 length = c.sendRing.ContiguousStored(&data);
    if (length > 0) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE that
        // would by default end the process.
        const ssize_t n = ::send(c.socket, data, length, MSG_NOSIGNAL);
        if (n > 0) {
            c.sendRing.Consume(quint32(n));
            m_sentTotal += quint32(n);
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            WexlinLog("send error, close the connection err: %d\n", errno);
            c.state.store(ZConnState::Broken);
            Notify();
            return;
        }
    }
    expected = ZConnState::Sending;
    c.state.compare_exchange_strong(expected, ZConnState::Ready); // a break meanwhile stays
}

int CBaseNetwork::OpenListener(quint16 port, quint16 listNumber)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_listenerCount >= kMaxListeners)
        return -1;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system choose; getsockname() below fetches the real number, which is what
    // the method returns.
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(s, 5) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(s);
        return -1;
    }
    Listener &entry = m_listeners[m_listenerCount];
    entry.socket = s;
    entry.port = ntohs(address.sin_port);
    entry.listNumber = listNumber;
    entry.thread = std::make_unique<ZListenThread>(this, s, listNumber);
    if (!entry.thread->Start() || !entry.thread->Resume()) {
        entry.thread.reset();
        ::close(s);
        entry.socket = -1;
        return -1;
    }
    ++m_listenerCount;
    return entry.port;
}

void CBaseNetwork::CloseListeners()
{
    // Must run without m_lock, which an accept thread may be waiting for. The count is kept, so a
    // second call walks the same entries and finds nothing left to close.
    for (int i = 0; i < m_listenerCount; ++i) {
        Listener &entry = m_listeners[i];
        entry.thread.reset(); // stops and joins before the socket goes
        if (entry.socket >= 0)
            ::close(entry.socket);
        entry.socket = -1;
    }
}
