#include "cudtlinkintf.h"
#include "udtarrivals.h"
#include "udtownport.h"
#include "udtsocket.h"
#include "udtcall.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSet>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

struct AddrInfoDeleter
{
    void operator()(addrinfo *p) const
    {
        if (p)
            freeaddrinfo(p);
    }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoDeleter>;

AddrInfoPtr Resolve(const char *node, quint16 port)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (getaddrinfo(node, service.constData(), &hints, &res) != 0 || !res)
        return AddrInfoPtr();
    return AddrInfoPtr(res);
}

QString DottedAddress(quint32 address)
{
    in_addr a;
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {0};
    if (!inet_ntop(AF_INET, &a, text, sizeof text))
        return QString();
    return QString::fromLatin1(text);
}

} // namespace

CUdtLinkIntf::CUdtLinkIntf(IUdtLinkOwner *owner, const UdtLinkTimings &timings)
    : m_owner(owner), m_timings(timings)
{
    UdtCall::startup();
    StartThread();
}

CUdtLinkIntf::~CUdtLinkIntf()
{
    StopAndWait();
    QList<int> sockets;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        for (const STRUCT_UDTCONNECTINFO_ &info : qAsConst(PendingLinks))
            if (info.socket != UDT::INVALID_SOCK)
                sockets << info.socket;
        PendingLinks.clear();
    }
    for (int s : qAsConst(sockets))
        m_connects.Release(s);
    m_connects.CloseDue(true); // kCloseConnectingMs, longer only while libudt completes a connect
    {
        const std::lock_guard<std::mutex> lock(m_portLock);
        // Not paced any more before libudt may close the UDP socket and its number is reused.
        if (m_pacer)
            m_pacer->UnpacePort(m_anchorUdp);
        m_pacer.reset();
        m_anchorUdp = -1;
        CloseSocket(m_anchor);
        m_anchor = UDT::INVALID_SOCK;
    }
    // Pairs the startup in the constructor. The last user to leave stops the library's
    // garbage-collector thread (and its queue threads) here, while the
    // library's globals still exist; left running, that thread walks them
    // as they are destroyed at exit or on unload.
    UdtCall::cleanup();
}

QString CUdtLinkIntf::LinkKey(quint32 address, quint16 port)
{
    return QString::number(address) + QString::number(port);
}

void CUdtLinkIntf::StartThread()
{
    if (Start())
        Resume();
}

void CUdtLinkIntf::CloseSocket(int socket)
{
    // A dropped link has nothing worth waiting for in close().
    UdtSocket::CloseWithoutLinger(socket);
}

bool CUdtLinkIntf::AddConnect(quint32 address, quint16 port, int echoExempt)
{
    if (address == 0 || port == 0)
        return false;
    const QString key = LinkKey(address, port);
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        if (PendingLinks.contains(key))
            return false;
        STRUCT_UDTCONNECTINFO_ info;
        info.address = address;
        info.port = port;
        info.socket = UDT::INVALID_SOCK;
        info.connected = 0;
        info.echoExempt = echoExempt;
        PendingLinks.insert(key, info);
    }
    NotifyWork(); // an idle loop picks the link up at once
    return true;
}

int CUdtLinkIntf::GetSocket(const QString &linkKey) const
{
    const std::lock_guard<std::mutex> lock(m_businessLock);
    const auto it = BusinessLinks.constFind(linkKey);
    return it == BusinessLinks.constEnd() ? int(UDT::INVALID_SOCK) : it->socket;
}

QList<int> CUdtLinkIntf::GetLiveSockets()
{
    QList<int> live;
    QList<QPair<QString, int>> broken;
    {
        const std::lock_guard<std::mutex> lock(m_businessLock);
        for (auto it = BusinessLinks.begin(); it != BusinessLinks.end();) {
            if (it->echoExempt) {
                ++it;
                continue;
            }
            if (UdtCall::getsockstate(it->socket) == CONNECTED) {
                live << it->socket;
                ++it;
            } else {
                broken << qMakePair(it.key(), it->socket);
                it = BusinessLinks.erase(it);
            }
        }
    }
    ResetBrokenLinks(broken);
    return live;
}

void CUdtLinkIntf::ResetBrokenLinks(const QList<QPair<QString, int>> &broken)
{
    for (const auto &entry : broken) {
        {
            const std::lock_guard<std::mutex> lock(m_pendingLock);
            auto it = PendingLinks.find(entry.first);
            if (it != PendingLinks.end() && it->socket == entry.second) {
                it->connected = 0;
                it->socket = UDT::INVALID_SOCK;
            }
        }
        {
            const std::lock_guard<std::mutex> lock(m_socketLock);
            SocketLinks.remove(entry.second);
        }
        qWarning() << "UDT link lost, reconnecting, key[" << entry.first << "] socket[" << entry.second
                   << "]";
        CloseSocket(entry.second);
        if (m_owner)
            m_owner->DeleteUDTSOCKETCacheStream(entry.second);
    }
    if (!broken.isEmpty())
        NotifyWork();
}

void CUdtLinkIntf::RemoveConnect(quint32 address, quint16 port)
{
    const QString key = LinkKey(address, port);
    int socket = UDT::INVALID_SOCK;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        PendingLinks.remove(key);
    }
    {
        const std::lock_guard<std::mutex> lock(m_businessLock);
        const auto it = BusinessLinks.find(key);
        if (it != BusinessLinks.end()) {
            socket = it->socket;
            BusinessLinks.erase(it);
        }
    }
    if (socket == UDT::INVALID_SOCK)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_socketLock);
        SocketLinks.remove(socket);
    }
    CloseSocket(socket);
    if (m_owner)
        m_owner->DeleteUDTSOCKETCacheStream(socket);
}

void CUdtLinkIntf::HandleSocketBroken(int socket)
{
    if (socket == UDT::INVALID_SOCK)
        return;
    if (UdtCall::getsockstate(socket) == BROKEN)
        CloseSocket(socket);
    if (m_owner)
        m_owner->DeleteUDTSOCKETCacheStream(socket);
    bool found = false;
    STRUCT_UDTCONNECTINFO_ info;
    {
        const std::lock_guard<std::mutex> lock(m_socketLock);
        const auto it = SocketLinks.find(socket);
        if (it != SocketLinks.end()) {
            info = *it;
            found = true;
            SocketLinks.erase(it);
        }
    }
    if (!found || info.address == 0 || info.port == 0)
        return;
    const QString key = LinkKey(info.address, info.port);
    {
        const std::lock_guard<std::mutex> lock(m_businessLock);
        const auto it = BusinessLinks.find(key);
        if (it != BusinessLinks.end() && it->socket == socket)
            BusinessLinks.erase(it);
    }
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        auto it = PendingLinks.find(key);
        if (it != PendingLinks.end() && it->socket == socket)
            it->connected = 0;
    }
    qWarning() << "UDT link broken, reconnecting, key[" << key << "] socket[" << socket << "]";
    NotifyWork();
}

void CUdtLinkIntf::SetReLinkState(bool stop)
{
    const std::lock_guard<std::mutex> lock(m_relinkLock);
    const int state = GetState();
    const bool running = state == StateRunOnce || state == StateIdle;
    if (running) {
        if (stop)
            StopAndWait();
        else
            Resume();
    } else if (!stop) {
        StartThread();
    }
}

quint16 CUdtLinkIntf::GetFreeLocalPort()
{
    constexpr quint16 kProbeFailed = 65535;
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return kProbeFailed;
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = 0;
    quint16 port = kProbeFailed;
    socklen_t len = sizeof addr;
    if (::bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (::close(probe) != 0)
        port = kProbeFailed;
    return port;
}

int CUdtLinkIntf::BindAnchorLocked()
{
    // An unconnected socket that holds the shared port (and its UDT multiplexer)
    // for the manager's life: it sends nothing, so peers see only the port.
    const UDTSOCKET anchor = UdtCall::socket(AF_INET, SOCK_STREAM, 0);
    if (anchor == UDT::INVALID_SOCK)
        return -1;
    bool reuse = true;
    UdtCall::setsockopt(anchor, 0, UDT_REUSEADDR, &reuse, sizeof reuse);
    // On a UDP socket of our own, so that the port's UDT receive thread does
    // not wake every few milliseconds (see BindUdtToOwnPort()).
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    int length = sizeof addr;
    int udp = -1;
    if (!BindUdtToOwnPort(anchor, htonl(INADDR_ANY), 0, &udp) ||
        UdtCall::getsockname(anchor, reinterpret_cast<sockaddr *>(&addr), &length) == UDT::ERROR) {
        qWarning() << "UDT shared port cannot be bound:" << UdtCall::getlasterror_message();
        UdtCall::close(anchor);
        return -1;
    }
    m_anchor = anchor;
    m_sharedPort = ntohs(addr.sin_port);
    // Every link of the port counts its data packets into the owner's waiter,
    // so the port may sleep longer while that waiter's thread sleeps.
    m_anchorUdp = udp;
    m_pacer = m_owner ? m_owner->ArrivalWaiter() : nullptr;
    if (m_pacer)
        m_pacer->PacePort(udp);
    return anchor;
}

quint16 CUdtLinkIntf::SharedPort()
{
    const std::lock_guard<std::mutex> lock(m_portLock);
    if (m_anchor == UDT::INVALID_SOCK)
        BindAnchorLocked();
    return m_anchor == UDT::INVALID_SOCK ? 0 : m_sharedPort;
}

int CUdtLinkIntf::CreateUDTSocket()
{
    // Every link of this manager leaves from one local port: UDT runs one
    // receive thread per local port, and that thread wakes on its own timer
    // whether the links are busy or not. Peers still see one UDP source port
    // and one UDT socket per link, as before.
    const quint16 shared = SharedPort();
    const quint16 port = shared != 0 ? shared : GetFreeLocalPort();
    AddrInfoPtr local = Resolve(nullptr, port);
    if (!local) {
        qWarning() << "illegal port number or port is busy.\n";
        return -1;
    }
    const UDTSOCKET s = UdtCall::socket(local->ai_family, local->ai_socktype, local->ai_protocol);
    if (s == UDT::INVALID_SOCK) {
        qWarning() << "socket: " << UdtCall::getlasterror_message();
        return -1;
    }
    bool rendezvous = false;
    UdtCall::setsockopt(s, 0, UDT_RENDEZVOUS, &rendezvous, sizeof rendezvous);
    bool reuse = true; // joins the multiplexer of the shared port
    UdtCall::setsockopt(s, 0, UDT_REUSEADDR, &reuse, sizeof reuse);
    linger off; // see CloseSocket()
    off.l_onoff = 0;
    off.l_linger = 0;
    UdtCall::setsockopt(s, 0, UDT_LINGER, &off, sizeof off);
    if (UdtCall::bind(s, local->ai_addr, static_cast<int>(local->ai_addrlen)) == UDT::ERROR) {
        qWarning() << "bind: " << UdtCall::getlasterror_message();
        UdtCall::close(s); // not left behind half made
        return -1;
    }
    // The owner's receive thread sleeps while its links are quiet and is
    // woken by the data packets that arrive on them: a socket that could not
    // wake it would go unread, so it is not used.
    const std::shared_ptr<UdtArrivalWaiter> waiter = m_owner ? m_owner->ArrivalWaiter() : nullptr;
    if (waiter && !WatchUdtArrivals(s, waiter)) {
        UdtCall::close(s);
        return -1;
    }
    return s;
}

bool CUdtLinkIntf::StartConnect(Attempt &attempt)
{
    STRUCT_UDTCONNECTINFO_ &info = attempt.info;
    if (info.socket != UDT::INVALID_SOCK) {
        const UDTSTATUS state = UdtCall::getsockstate(info.socket);
        if (state != INIT && state != OPENED) {
            m_connects.Release(info.socket);
            info.socket = UDT::INVALID_SOCK;
        }
    }
    if (info.socket == UDT::INVALID_SOCK)
        info.socket = CreateUDTSocket();
    if (info.socket == UDT::INVALID_SOCK || info.socket < 0) {
        info.socket = UDT::INVALID_SOCK;
        qWarning() << "UDTSOCKET Create Fail ip[" << info.address << "], port[" << info.port << "]";
        return false;
    }
    const QByteArray dotted = DottedAddress(info.address).toLatin1();
    AddrInfoPtr peer = Resolve(dotted.constData(), info.port);
    if (!peer) {
        qWarning() << "UDT transform the IP and Port is  fail!!";
        CloseSocket(info.socket);
        info.socket = UDT::INVALID_SOCK;
        return false;
    }
    // The connect runs in the background and is watched by the loop in Run(),
    // so that no caller waits on a server that does not answer. Receiving
    // stays non-blocking as well: the pump reads only what its epoll reported.
    const int sendTimeout = m_timings.sendTimeoutMs;
    UdtCall::setsockopt(info.socket, 0, UDT_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    if (!m_connects.Connect(info.socket, peer->ai_addr, static_cast<int>(peer->ai_addrlen))) {
        qWarning() << "UDT connect fail ip[" << dotted << "] port[" << info.port
                   << "]:" << UdtCall::getlasterror_message();
        CloseSocket(info.socket);
        info.socket = UDT::INVALID_SOCK;
        return false;
    }
    attempt.inProgress = true;
    ++m_startedAttempts;
    return true;
}

void CUdtLinkIntf::CommitAttempt(Attempt &a)
{
    bool up = false;
    bool close = false;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        auto it = PendingLinks.find(a.key);
        if (it == PendingLinks.end() || IsStopping()) {
            // Forgotten meanwhile, or the loop is being stopped before anybody
            // was told: the link is not kept up.
            close = a.ok;
            if (it != PendingLinks.end())
                it->socket = UDT::INVALID_SOCK;
        } else {
            it->socket = a.info.socket;
            if (a.ok) {
                it->connected = 1;
                a.info = *it;
                up = true;
            }
        }
    }
    if (close)
        CloseSocket(a.info.socket);
    if (up)
        OnLinksConnected({a});
}

bool CUdtLinkIntf::FinishConnect(Attempt &attempt)
{
    const int s = attempt.info.socket;
    qDebug() << "Room UDTSOCKET Connect Success, Socket[" << s << "]";
    // The owner's set only ever waits to read: watching for "writable" as
    // well would make every acknowledgement of a send touch the set.
    const int events = UDT_EPOLL_IN | UDT_EPOLL_ERR;
    if (m_owner && UdtCall::epoll_add_usock(m_owner->GetEpoll(), s, &events) == UDT::ERROR) {
        qWarning() << "UDT epoll add fail, Socket[" << s << "]:" << UdtCall::getlasterror_message();
        CloseSocket(s);
        attempt.info.socket = UDT::INVALID_SOCK;
        return false;
    }
    return true;
}

void CUdtLinkIntf::OnLinksConnected(const QList<Attempt> &connected)
{
    for (const Attempt &a : connected) {
        {
            const std::lock_guard<std::mutex> lock(m_socketLock);
            SocketLinks.insert(a.info.socket, a.info);
        }
        {
            const std::lock_guard<std::mutex> lock(m_businessLock);
            BusinessLinks.insert(a.key, a.info);
        }
        if (m_owner)
            m_owner->HandleUDTBusinessLink(a.info.address, a.info.port);
    }
}

int CUdtLinkIntf::Run()
{
    // Connects run side by side in the background; each is settled as soon as
    // it ends, and new or reset links are picked up while others still wait,
    // so one server that does not answer never holds back the rest.
    QList<Attempt> active;
    QMap<QString, qint64> retryAt; // a failed link is tried again from this time on
    // Given-up connects libudt may still be completing, by link: a link is
    // tried again only once its last connect is closed, so that a slow server
    // never has a pile of handshakes from us to answer.
    QMap<QString, int> settling;
    QElapsedTimer clock;
    clock.start();
    while (!IsStopping()) {
        const qint64 now = clock.elapsed();
        QList<Attempt> fresh;
        int pendingCount = 0;
        QSet<QString> unconnected;
        {
            const std::lock_guard<std::mutex> lock(m_pendingLock);
            pendingCount = PendingLinks.size();
            for (auto it = PendingLinks.constBegin(); it != PendingLinks.constEnd(); ++it) {
                if (it->connected)
                    continue;
                unconnected.insert(it.key());
                if (retryAt.value(it.key(), 0) > now)
                    continue;
                bool busy = settling.contains(it.key());
                for (const Attempt &a : qAsConst(active))
                    busy = busy || a.key == it.key();
                if (busy)
                    continue;
                Attempt a;
                a.key = it.key();
                a.info = it.value();
                fresh << a;
            }
        }
        for (auto it = retryAt.begin(); it != retryAt.end();)
            it = unconnected.contains(it.key()) ? std::next(it) : retryAt.erase(it); // forgotten or connected
        const qint64 retryDelay = qMax(1, m_timings.perLinkSleepMs * qMax(1, pendingCount));
        // Given up before libudt gives it up itself, which it cannot be told of (see UdtClosingSockets).
        const int connectLimitMs = qMin(m_timings.connectTimeoutMs, UdtClosingSockets::kLongestConnectMs);
        for (Attempt &a : fresh) {
            a.startedMs = now;
            retryAt.remove(a.key);
            if (StartConnect(a)) {
                active << a;
            } else {
                CommitAttempt(a);
                retryAt.insert(a.key, now + retryDelay);
            }
        }
        for (int i = 0; i < active.size();) {
            Attempt &a = active[i];
            const UDTSTATUS state = UdtCall::getsockstate(a.info.socket);
            if (state == CONNECTING && clock.elapsed() - a.startedMs < connectLimitMs) {
                ++i;
                continue;
            }
            a.inProgress = false;
            if (state == CONNECTED) {
                a.ok = FinishConnect(a);
            } else {
                // Failed, or still connecting after the time-out: retried later.
                m_connects.Release(a.info.socket);
                if (m_connects.Holds(a.info.socket))
                    settling.insert(a.key, a.info.socket);
                a.info.socket = UDT::INVALID_SOCK;
            }
            if (!a.ok)
                retryAt.insert(a.key, clock.elapsed() + retryDelay);
            CommitAttempt(a);
            active.removeAt(i);
        }
        const bool closing = m_connects.CloseDue(false);
        for (auto it = settling.begin(); it != settling.end();)
            it = m_connects.Holds(it.value()) ? std::next(it) : settling.erase(it);
        if (!active.isEmpty() || !settling.isEmpty())
            WaitForWork(m_timings.connectPollMs);
        else if (closing)
            WaitForWork(qMax(m_timings.connectPollMs, m_timings.idleSleepMs));
        else if (retryAt.isEmpty())
            WaitForWork(kWaitForever); // nothing to connect: a new or broken link wakes the loop
        else
            WaitForWork(static_cast<int>(qBound<qint64>(1, retryDelay, m_timings.idleSleepMs)));
    }
    // Stopped: attempts still under way are given up; the next start retries them.
    for (Attempt &a : active) {
        m_connects.Release(a.info.socket);
        a.info.socket = UDT::INVALID_SOCK;
        a.ok = false;
        CommitAttempt(a);
    }
    return 0;
}

int CUdtLinkIntf::PendingCount() const
{
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    return PendingLinks.size();
}

QList<int> CUdtLinkIntf::ConnectedSockets() const
{
    QList<int> sockets;
    const std::lock_guard<std::mutex> lock(m_businessLock);
    for (const STRUCT_UDTCONNECTINFO_ &info : BusinessLinks)
        sockets << info.socket;
    return sockets;
}

int CUdtLinkIntf::ConnectedCount() const
{
    const std::lock_guard<std::mutex> lock(m_businessLock);
    return BusinessLinks.size();
}
