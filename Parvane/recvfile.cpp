#include "recvfile.h"

#include "fileoper.h"

#include "udtlink/udtownport.h"
#include "udtlink/udtsocket.h"

#include "BaseClass/bytereader.h"
#include "udtlink/udtcall.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <malloc.h>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kConnectPollMs = 1;
// The longest one round of the receive thread waits on its one link.
constexpr int kSingleLinkRoundMs = 10;
// The rest after a round that found nothing on the links libudt's epoll
// reported readable (see RecvThread).
constexpr int kEmptyRoundRestMs = 1;
constexpr int kDefaultSendTimeoutMs = 1000;

QString Dotted(quint32 hostOrder)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(hostOrder >> 24)
        .arg((hostOrder >> 16) & 0xFF)
        .arg((hostOrder >> 8) & 0xFF)
        .arg(hostOrder & 0xFF);
}

// Lets receives on @p sock block up to @p timeoutMs. Options are only set when
// they differ, as setting one waits for any send under way on the socket.
bool MakeBlockingFor(int sock, int timeoutMs)
{
    const int timeout = qMax(1, timeoutMs);
    bool blocking = false;
    int current = 0;
    int size = sizeof blocking;
    if (UdtCall::getsockopt(sock, 0, UDT_RCVSYN, &blocking, &size) == UDT::ERROR)
        return false;
    size = sizeof current;
    if (UdtCall::getsockopt(sock, 0, UDT_RCVTIMEO, &current, &size) == UDT::ERROR)
        return false;
    if (!blocking) {
        blocking = true;
        if (UdtCall::setsockopt(sock, 0, UDT_RCVSYN, &blocking, sizeof blocking) == UDT::ERROR)
            return false;
    }
    if (current != timeout &&
        UdtCall::setsockopt(sock, 0, UDT_RCVTIMEO, &timeout, sizeof timeout) == UDT::ERROR)
        return false;
    return true;
}

QElapsedTimer Started()
{
    QElapsedTimer clock;
    clock.start();
    return clock;
}

bool IsDead(int sock)
{
    const UDTSTATUS state = UdtCall::getsockstate(sock);
    return state == BROKEN || state == CLOSING || state == CLOSED || state == NONEXIST;
}

} // namespace

CRecvFile::CRecvFile(IP2PRecvOwner *owner, const ILanAddressSource &lan, const P2PTimings &timings)
    : m_owner(owner), m_timings(timings)
{
    // Paired with the cleanup in the destructor; libudt counts the pairs, so
    // the last user of the process stops its threads.
    UdtCall::startup();
    m_clock.start();
    m_lan = lan.FirstLanAdapter();
    if (!m_lan.IsValid())
        qWarning() << "P2P: no LAN adapter is up, the receive server binds to any address";
    m_epoll = UdtCall::epoll_create();
    m_ready = CreateRecvServer();
}

CRecvFile::~CRecvFile()
{
    m_quit = true;
    {
        // Not paced any more before libudt may close the port's UDP socket and its number is reused.
        std::lock_guard<std::mutex> lock(m_paceLock);
        m_arrivals->UnpacePort(m_portUdp);
    }
    // The accept loop blocks in accept(); closing the listener is what ends
    // that wait. The member itself stays as it is: the loop reads it once as
    // it starts, which may be only now.
    if (m_listener != -1)
        CloseSocket(m_listener);
    StopAndWait(); // the accept loop
    std::unique_ptr<CP2PThread> recvThread, linkThread;
    std::list<std::unique_ptr<CP2PThread>> reverse;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        recvThread = std::move(m_recvThread);
        linkThread = std::move(m_linkThread);
        reverse.swap(m_reverseThreads);
    }
    reverse.clear(); // each joins; their connects give up at the quit flag
    linkThread.reset();
    {
        // The receive thread may be waiting on the socket of its one link:
        // closing the watched links (closed below in any case) ends that wait.
        std::set<int> watched;
        {
            std::lock_guard<std::mutex> lock(m_watchLock);
            watched = m_watched;
        }
        for (int s : watched)
            ReleaseSocket(s);
    }
    m_arrivals->Wake(); // it sleeps while its links are quiet, and sees the quit flag
    recvThread.reset();

    std::set<int> sockets;
    {
        std::lock_guard<std::mutex> lock(m_watchLock);
        sockets = m_watched;
        m_watched.clear();
        m_streams.clear();
        for (const auto &linger : m_lingering)
            sockets.insert(linger.first);
        m_lingering.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
        for (auto it = m_records.begin(); it != m_records.end(); ++it) {
            sockets.insert(it.key());
            delete it.value();
        }
        m_records.clear();
    }
    const int serverLink = m_serverLink.exchange(-1);
    if (serverLink != -1)
        sockets.insert(serverLink);
    for (int s : sockets)
        ReleaseSocket(s);
    CloseParked(true); // kCloseConnectingMs, longer only while libudt completes a connect
    if (m_epoll != -1)
        UdtCall::epoll_release(m_epoll);
    UdtCall::cleanup();
}

void CRecvFile::CloseSocket(int sock)
{
    UdtSocket::CloseWithoutLinger(sock);
}

void CRecvFile::ReleaseSocket(int sock)
{
    if (sock < 0)
        return;
    m_givenUp.Release(sock);
    if (!m_givenUp.IsEmpty())
        WakeRecvThread(); // it closes them, and sleeps without a time-out while there are none
}

void CRecvFile::CloseParked(bool wait)
{
    m_givenUp.CloseDue(wait);
}

void CRecvFile::CloseWhenSent(int sock)
{
    if (sock < 0)
        return;
    UnwatchSocket(sock);
    bool running = false;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        running = m_recvThread && !m_recvThread->Finished();
    }
    if (!running || m_quit) {
        ReleaseSocket(sock);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_watchLock);
        m_lingering.emplace(sock, m_clock.elapsed() + m_timings.closeLingerMs);
    }
    WakeRecvThread();
}

bool CRecvFile::BindToSharedPort(int sock)
{
    // One multiplexer for the port: same address and port, reuse on, one segment size.
    bool rendezvous = false;
    bool reuse = true;
    int mss = kUdtMss;
    int flight = kFlightPackets;
    UdtCall::setsockopt(sock, 0, UDT_RENDEZVOUS, &rendezvous, sizeof rendezvous);
    UdtCall::setsockopt(sock, 0, UDT_REUSEADDR, &reuse, sizeof reuse);
    UdtCall::setsockopt(sock, 0, UDT_MSS, &mss, sizeof mss);
    // Sockets the listener accepts take this over: libudt sizes each link's
    // loss list by it, and lets no more packets in flight than its receive
    // buffer holds whatever it is.
    UdtCall::setsockopt(sock, 0, UDT_FC, &flight, sizeof flight);
    // A socket whose packets could not wake the receive thread would go unread while it sleeps.
    if (!WakeOnArrivals(sock))
        return false;
    if (m_recvPort == 0) {
        // The first socket (the listener) takes the port on a UDP socket of our own.
        if (!BindUdtToOwnPort(sock, m_lan.address, 0, &m_portUdp))
            return false;
        // Every socket of the port counts its data packets into m_arrivals.
        m_arrivals->PacePort(m_portUdp);
        return true;
    }
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = m_lan.address;
    addr.sin_port = htons(m_recvPort);
    return UdtCall::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != UDT::ERROR;
}

bool CRecvFile::CreateRecvServer()
{
    m_listener = UdtCall::socket(AF_INET, SOCK_STREAM, 0);
    m_recvPort = 0; // the system chooses the shared port
    if (m_listener == UDT::INVALID_SOCK || !BindToSharedPort(m_listener)) {
        qWarning() << "bind UDP socket failed,error ID[" << UdtCall::getlasterror_code() << "]";
        return false;
    }
    sockaddr_in bound;
    int length = sizeof bound;
    if (UdtCall::getsockname(m_listener, reinterpret_cast<sockaddr *>(&bound), &length) == UDT::ERROR) {
        qWarning() << "setsockopt,Invalid ID[" << UdtCall::getlasterror_code() << "]";
        return false;
    }
    m_recvPort = ntohs(bound.sin_port);
    // The accept loop blocks in accept() (UDT's epoll wait would look every
    // 10 ms while nobody connects); closing the listener ends that wait.
    bool blocking = true;
    UdtCall::setsockopt(m_listener, 0, UDT_RCVSYN, &blocking, sizeof blocking);
    if (UdtCall::listen(m_listener, 100) == UDT::ERROR) {
        qWarning() << "P2P receive server cannot listen:" << UdtCall::getlasterror_message();
        return false;
    }
    if (!Start()) {
        qWarning() << "start recv thread failed.";
        return false;
    }
    Resume();
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (!m_recvThread) {
        m_recvThread.reset(new CP2PThread([this](CP2PThread &self) { RecvThread(self); }));
        if (m_recvThread->Launch())
            qInfo() << "Create Recv thread success!";
        else
            qWarning() << "Create Recv thread failed!.";
    }
    return true;
}

void CRecvFile::SetZqId(const QString &zqId)
{
    std::lock_guard<std::mutex> lock(m_textLock);
    m_strZqId = zqId;
}

QString CRecvFile::ZqId() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_strZqId;
}

quint32 CRecvFile::OwnIdNumber() const
{
    return P2PIdNumber(ZqId().toLatin1());
}

void CRecvFile::ISetLoginUserPath(const QString &folder)
{
    std::lock_guard<std::mutex> lock(m_textLock);
    m_userFolder = folder;
}

void CRecvFile::SetP2PServerIpPort(const QString &ip, int port)
{
    if (ip.isEmpty()) {
        qWarning() << "P2PServer ip is null";
        return;
    }
    in_addr a;
    if (inet_pton(AF_INET, ip.toUtf8().constData(), &a) != 1 || port <= 0 || port > 65535) {
        qWarning() << "P2PServer address refused:" << ip << port;
        return;
    }
    m_serverAddress = ntohl(a.s_addr);
    m_serverPort = quint16(port);
    // A link check that found no address yet tries again now, not a period later.
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_linkThread)
        m_linkThread->NotifyWork();
}

void CRecvFile::StartP2PThread()
{
    if (!m_ready)
        return;
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_linkThread)
        return;
    m_linkThread.reset(new CP2PThread([this](CP2PThread &self) { LinkCheckThread(self); }));
    if (m_linkThread->Launch())
        qInfo() << "Create P2P link check thread success!!";
    else
        qWarning() << "Create P2P link check thread failed!.";
}

void CRecvFile::GetRecvServerAddr(quint32 &address, quint16 &port) const
{
    address = m_lan.address;
    port = m_recvPort;
}

void CRecvFile::WatchSocket(int sock)
{
    if (sock < 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_watchLock);
        m_forget.erase(sock);
        if (m_watched.count(sock) > 0)
            return;
        // Every option a link needs is set now, before the receive thread may
        // wait on it: setting one later would wait for that receive to end.
        bool blocking = false;
        const int sendTimeout = qMax(1, m_timings.sendTimeoutMs);
        linger off;
        off.l_onoff = 0;
        off.l_linger = 0;
        UdtCall::setsockopt(sock, 0, UDT_RCVSYN, &blocking, sizeof blocking);
        UdtCall::setsockopt(sock, 0, UDT_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        UdtCall::setsockopt(sock, 0, UDT_LINGER, &off, sizeof off);
        m_watched.insert(sock);
        UdtCall::epoll_add_usock(m_epoll, sock);
    }
    WakeRecvThread();
}

void CRecvFile::WakeRecvThread()
{
    m_arrivals->Wake();
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_recvThread)
        m_recvThread->NotifyWork();
}

void CRecvFile::UnwatchSocket(int sock)
{
    {
        std::lock_guard<std::mutex> lock(m_watchLock);
        if (m_watched.erase(sock) == 0)
            return;
        UdtCall::epoll_remove_usock(m_epoll, sock);
        m_forget.insert(sock); // its bytes are dropped on the receive thread
    }
    m_arrivals->Wake(); // which may be asleep
}

bool CRecvFile::ConnectBounded(int sock, quint32 address, quint16 port, const std::atomic<bool> *abort)
{
    if (sock < 0 || address == 0 || port == 0)
        return false;
    // Started without blocking and watched, so that a stop is honoured
    // within one poll instead of after UDT's own connect time-out.
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(address);
    addr.sin_port = htons(port);
    QElapsedTimer clock;
    clock.start();
    if (!m_givenUp.Connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr))
        return false;
    // The receive thread closes a connect that runs out of time, also one its holder keeps.
    WakeRecvThread();
    const int limitMs = qMin(m_timings.connectTimeoutMs, UdtClosingSockets::kLongestConnectMs);
    for (;;) {
        const UDTSTATUS state = UdtCall::getsockstate(sock);
        if (state == CONNECTED)
            return true;
        if (IsDead(sock) || clock.elapsed() >= limitMs || m_quit.load() ||
            (abort != nullptr && abort->load()))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectPollMs));
    }
}

bool CRecvFile::SendAll(int sock, const QByteArray &bytes, const std::atomic<bool> *abort)
{
    if (sock < 0 || bytes.isEmpty())
        return false;
    // Each blocking send is bounded by the socket's send time-out, set when it
    // was watched; it is not set here, as that would wait for the receive thread.
    int timeout = -1;
    int size = sizeof timeout;
    if (UdtCall::getsockopt(sock, 0, UDT_SNDTIMEO, &timeout, &size) != UDT::ERROR && timeout < 0) {
        timeout = kDefaultSendTimeoutMs; // a socket nobody watched: never block without a bound
        UdtCall::setsockopt(sock, 0, UDT_SNDTIMEO, &timeout, sizeof timeout);
    }
    int sent = 0;
    while (sent < bytes.size()) {
        const int n = UdtCall::send(sock, bytes.constData() + sent, bytes.size() - sent, 0);
        if (n > 0) {
            sent += n;
            continue;
        }
        // A full send buffer only means the peer is slow: wait again unless told to stop.
        const int code = n == 0 ? int(CUDTException::ETIMEOUT) : UdtCall::getlasterror_code();
        const bool busy = code == CUDTException::ETIMEOUT || code == CUDTException::EASYNCSND;
        if (!busy || (abort != nullptr && abort->load()) || UdtCall::getsockstate(sock) != CONNECTED)
            return false;
    }
    return true;
}

int CRecvFile::Run()
{
    const int listener = m_listener; // set before the thread starts; closed to end the wait
    while (!IsStopping()) {
        sockaddr_in peer;
        int length = sizeof peer;
        const UDTSOCKET s = UdtCall::accept(listener, reinterpret_cast<sockaddr *>(&peer), &length);
        if (s == UDT::INVALID_SOCK) {
            // The listener was closed (the stop follows at once) or failed: no busy loop.
            WaitForWork(m_timings.waitMs);
            continue;
        }
        AddRecvSocket(s); // before reading starts, so an offer finds its record
        WatchSocket(s);
        qInfo() << "Accept New Recv Socket: " << s;
    }
    return 0;
}

bool CRecvFile::ReadLink(CP2PThread &self, int sock, std::vector<char> &buffer)
{
    // The first receive waits (a blocking socket up to its receive time-out);
    // the rest reads only what is there, whether the socket blocks or not.
    int n = UdtCall::recv(sock, buffer.data(), kReadSize, 0);
    const bool got = n > 0;
    if (!got && UdtCall::getlasterror_code() == CUDTException::EASYNCRCV)
        ++m_emptyReads;
    while (n > 0) {
        HandleInstReqEntry(sock, buffer.data(), n);
        if (self.IsStopping())
            return got;
        int available = 0;
        int size = sizeof available;
        if (UdtCall::getsockopt(sock, 0, UDT_RCVDATA, &available, &size) == UDT::ERROR || available <= 0)
            break;
        n = UdtCall::recv(sock, buffer.data(), kReadSize, 0);
    }
    if (IsDead(sock)) {
        // A dead link stays readable for ever: stop watching it.
        UnwatchSocket(sock);
    }
    return got;
}

void CRecvFile::RecvThread(CP2PThread &self)
{
    std::vector<char> buffer(kReadSize);
    bool got = false;
    int busy = -1; // the link that gave data last
    while (!self.IsStopping() && !m_quit) {
        bool idle = false;
        bool closing = false;
        bool portIdle = true;
        int single = -1;
        std::vector<int> others; // looked at after the wait on single
        {
            std::lock_guard<std::mutex> lock(m_watchLock);
            for (int s : m_forget)
                m_streams.erase(s);
            m_forget.clear();
            for (auto it = m_lingering.begin(); it != m_lingering.end();) {
                int pending = 0;
                int size = sizeof pending;
                if (UdtCall::getsockopt(it->first, 0, UDT_SNDDATA, &pending, &size) == UDT::ERROR)
                    pending = 0;
                if (pending > 0 && m_clock.elapsed() < it->second) {
                    ++it;
                    continue;
                }
                CloseSocket(it->first); // connected: nothing of UDT's connect is left on it
                it = m_lingering.erase(it);
            }
            closing = !m_lingering.empty() || !m_givenUp.IsEmpty();
            idle = m_watched.empty() && !closing;
            if (m_watched.size() == 1) {
                single = *m_watched.begin();
            } else if (m_watched.count(busy) > 0) {
                single = busy;
                for (int s : m_watched)
                    if (s != busy)
                        others.push_back(s);
            }
            const int server = m_serverLink.load();
            portIdle = m_lingering.empty() && m_givenUp.IsEmpty() &&
                       (m_watched.empty() || (m_watched.size() == 1 && single == server));
        }
        CloseParked(false);
        const int reapDueMs = ReapLinks();
        // While a file moves on the port (a link besides the server link, or
        // one being closed), libudt's receive thread keeps its own short
        // time-out, so its timers run exactly as libudt times them; idle, it
        // sleeps longer.
        if (portIdle != m_portIdle) {
            std::lock_guard<std::mutex> lock(m_paceLock);
            if (!m_quit) {
                m_portIdle = portIdle;
                // While a file moves the port keeps libudt's own beat, asleep or not.
                if (portIdle)
                    m_arrivals->PacePort(m_portUdp);
                else
                    m_arrivals->UnpacePort(m_portUdp);
                SetUdtPortIdle(m_portUdp, portIdle);
            }
        }
        // Nothing to read or close, or links that had no data packet for a
        // while and no socket left to close: sleep until a packet arrives, a
        // link is watched or forgotten, a socket is left to close, or the
        // stop (UDT's epoll wait would look every 10 ms, and a receive on one
        // socket cannot be ended by anything but its data or its end).
        const bool settled = m_arrivals->Settled(got);
        got = false;
        if (idle || (settled && !closing)) {
            m_arrivals->Sleep(reapDueMs); // a link waiting for its offer runs out of time meanwhile
            continue;
        }
        if (single >= 0) {
            // One link (the server link while no file moves), or the one a
            // file moves on: wait on that socket alone, bounded so that the
            // settling, another link and the sockets left to close are seen.
            // Nothing but its own data ends that wait, so a link accepted
            // meanwhile (a peer's offer coming) waits for its end: a short
            // one, as UDT's epoll wait looks no more often. libudt wakes such
            // a receive as soon as it acknowledges data; read through its
            // epoll wait, a file moved markedly slower, with half as many
            // packets again lost and sent anew.
            const int roundMs = qMin(m_timings.waitMs, kSingleLinkRoundMs);
            if (!MakeBlockingFor(single, roundMs)) {
                UnwatchSocket(single); // closed meanwhile
                continue;
            }
            const QElapsedTimer waited = Started();
            got = ReadLink(self, single, buffer);
            // The other links are read when they hold data (or ended): a
            // receive that finds nothing is not tried.
            for (int s : others) {
                if (self.IsStopping())
                    return;
                int available = 0;
                int size = sizeof available;
                const bool has =
                    UdtCall::getsockopt(s, 0, UDT_RCVDATA, &available, &size) != UDT::ERROR && available > 0;
                if ((has || IsDead(s)) && ReadLink(self, s, buffer)) {
                    if (!got && !IsServerLink(s))
                        busy = s;
                    got = true;
                }
            }
            if (!got && !IsDead(single) && waited.elapsed() < roundMs / 2)
                self.Nap(roundMs); // a receive that fails at once must not spin
            continue;
        }
        std::set<UDTSOCKET> readable;
        if (UdtCall::epoll_wait(m_epoll, &readable, nullptr, m_timings.waitMs) < 0) {
            if (UdtCall::getlasterror_code() != CUDTException::ETIMEOUT)
                self.Nap(m_timings.waitMs);
            continue;
        }
        for (UDTSOCKET s : readable) {
            if (self.IsStopping())
                return;
            if (ReadLink(self, s, buffer)) {
                got = true;
                if (!IsServerLink(s))
                    busy = s;
            }
        }
        // libudt marks a socket readable when it acknowledges data and unmarks
        // it when a receive empties it; when the two cross, the mark stays on a
        // socket with nothing to read until the next acknowledgement brings
        // some, and every epoll wait meanwhile returns at once. Asking again
        // straight away would spin (a failed receive costs libudt an
        // exception) on the cores the links' own threads need while a file
        // moves: a round that read nothing rests a moment instead.
        if (!got && !readable.empty())
            self.Nap(kEmptyRoundRestMs);
    }
}

void CRecvFile::HandleInstReqEntry(int sock, const char *data, int len)
{
    if (data == nullptr || len <= 0)
        return;
    P2PReassembly *stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_watchLock);
        stream = &m_streams[sock]; // map nodes stay put; only this thread erases them
    }
    stream->Feed(data, len, [this, sock](const char *msg, int msgLen) { Process(sock, msg, msgLen); });
}

void CRecvFile::Process(int sock, const char *msg, int len)
{
    if (msg == nullptr || len < kP2PHeadSize) {
        qWarning() << "recv data is null";
        return;
    }
    ByteReader head(msg, len);
    const quint8 id = head.U8(1);
    if (!P2PSizeFits(id, len)) {
        qWarning() << "P2P message" << id << "dropped: its size" << len << "does not fit its id";
        return;
    }
    STRUCT_TRANSFILES job;
    if (P2PMsg::IsJob(id) && !ParseJobMessage(msg, len, job))
        return;
    switch (id) {
    case P2PMsg::FileSendReq:
        qInfo() << "收到对方的发送文件请求";
        HandleSendFileReq(msg, len, sock);
        return;
    case P2PMsg::FileSendPackReq:
        WriteFile(sock, msg, len);
        return;
    case P2PMsg::LoginResp:
        return;
    case P2PMsg::PeerInfo:
    case P2PMsg::HoleNotify:
        // Only the P2P server tells where peers are; a peer cannot redirect this client.
        if (!IsServerLink(sock)) {
            qWarning() << "P2P message" << id << "from a peer link dropped";
            return;
        }
        if (id == P2PMsg::PeerInfo)
            HandleGetPeerInfoResp(msg, len);
        else
            HandleHoleNotify(msg, len);
        return;
    case P2PMsg::LoginToPeer:
        if (IsServerLink(sock)) {
            qWarning() << "P2P greeting on the server link dropped";
            return;
        }
        HandleLoginToPeer(sock, msg, len);
        return;
    default:
        break;
    }
    if (!P2PMsg::IsJob(id)) {
        qWarning() << "invalid MsgID = " << id;
        return;
    }
    if (m_owner == nullptr)
        return;
    switch (id) {
    case P2PMsg::FileSendCancel:
        m_owner->SetSendCancelWindowState(job, true);
        m_owner->HanleFileRecvMsg(job, id);
        break;
    case P2PMsg::FileSendClose:
    case P2PMsg::FileSendClose2:
        m_owner->SetSendCloseWindowState(job, true);
        m_owner->HanleFileRecvMsg(job, id);
        break;
    case P2PMsg::FileRecvRefuse:
        m_owner->NotifyToMainWindow(job, TransNoticeOper::Refused);
        m_owner->SetRecvRefuseState(job, true);
        break;
    case P2PMsg::FileRecvClose:
        m_owner->NotifyToMainWindow(job, TransNoticeOper::ReceiverClosed);
        m_owner->SetRecvCloseWindowState(job, true);
        break;
    case P2PMsg::FileRecvAgree:
        m_owner->ConnectAndSatrtSendFile(fixedfield::Utf8(job.stInfo.szDstZqId),
                                         fixedfield::Utf8(job.stInfo.szFileName));
        m_owner->NotifyToMainWindow(job, TransNoticeOper::Agreed);
        m_owner->SetRecvAgreeState(job, true);
        break;
    case P2PMsg::FileRecvStop:
        m_owner->NotifyToMainWindow(job, TransNoticeOper::Stopped);
        m_owner->SetRecvCloseWindowState(job, true);
        break;
    case P2PMsg::FileRecvNotify:
        m_owner->NotifyToMainWindow(job, TransNoticeOper::ReceiverSent114);
        break;
    default:
        qWarning() << "invalid MsgID = " << id;
        break;
    }
}

void CRecvFile::HandleSendFileReq(const char *msg, int len, int sock)
{
    STRUCT_TRANSFILES job;
    if (msg == nullptr || !ParseJobMessage(msg, len, job)) {
        qWarning() << "HandleSendFileReq failed and pMsg is null!";
        return;
    }
    const QByteArray name = fixedfield::Bytes(job.stInfo.szFileName);
    if (!IsPlainFileName(name)) {
        qWarning() << "HandleSendFileReq: offer with a file name that is not a plain name dropped";
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    RecvRecord *record = m_records.value(sock, nullptr);
    if (record == nullptr) {
        qWarning() << "HandleSendFileReq: offer on a link without a receive record ignored";
        return;
    }
    record->offered = true;
    record->agreed = false; // a new offer needs its own agreement
    record->agreedName.clear();
    std::memcpy(&record->offeredSize, &job.stInfo.i64FileSize, sizeof record->offeredSize);
    _PEERUSERINFO peer;
    peer.ulPeerId = P2PIdNumber(fixedfield::Bytes(job.stInfo.szDstZqId));
    peer.iLinkSocket = sock;
    SetUserInfoToCache(peer);
    if (m_owner == nullptr)
        return;
    m_owner->HanleFileRecvMsg(job, P2PMsg::FileSendReq);
    m_owner->SetRecvAgreeState(job, false);
    m_owner->SetSendCloseWindowState(job, false);
    m_owner->SetSendCancelWindowState(job, false);
}

void CRecvFile::HandleGetPeerInfoResp(const char *msg, int len)
{
    _PEERUSERINFO peer;
    if (!ParsePeerInfo(msg, len, peer))
        return;
    SetUserInfoToCache(peer);
    qInfo() << "获取B的局域网信息成功,ZqID:" << peer.ulPeerId << "LanIp:" << Dotted(peer.ulLanIp)
            << "PORT:" << peer.usLanPort;
    qInfo() << "获取B的外网信息成功,ZqID:" << peer.ulPeerId << "WanIp:" << Dotted(peer.ulWanIp)
            << "PORT:" << peer.usWanPort;
}

void CRecvFile::HandleHoleNotify(const char *msg, int len)
{
    _PEERUSERINFO peer;
    if (!ParseHoleNotify(msg, len, peer))
        return;
    std::lock_guard<std::mutex> lock(m_threadLock);
    ReapReverseConnects();
    if (int(m_reverseThreads.size()) >= m_timings.maxReverseConnects) {
        qWarning() << "CreateHoleThread  Fail. too many reverse connects under way";
        return;
    }
    std::unique_ptr<CP2PThread> t(
        new CP2PThread([this, peer](CP2PThread &self) { CreateHoleThread(self, peer); }));
    if (!t->Launch()) {
        qWarning() << "CreateHoleThread  Fail.";
        return;
    }
    qInfo() << "CreateHoleThread Sucess:" << m_recvPort;
    m_reverseThreads.push_back(std::move(t));
}

void CRecvFile::ReapReverseConnects()
{
    for (auto it = m_reverseThreads.begin(); it != m_reverseThreads.end();) {
        if ((*it)->Finished())
            it = m_reverseThreads.erase(it); // joins a thread that has already returned
        else
            ++it;
    }
}

void CRecvFile::CreateHoleThread(CP2PThread &self, _PEERUSERINFO peer)
{
    const QString where =
        QStringLiteral("%1IP:%2PORT:%3").arg(peer.ulPeerId).arg(Dotted(peer.ulWanIp)).arg(peer.usWanPort);
    const int sock = UdtCall::socket(AF_INET, SOCK_STREAM, 0);
    if (sock == UDT::INVALID_SOCK || !BindToSharedPort(sock) || self.IsStopping() ||
        !ConnectBounded(sock, peer.ulWanIp, peer.usWanPort)) {
        qWarning() << "连接到A失败 对方ZqID:" << where;
        ReleaseSocket(sock); // a failed attempt is not left open
        return;
    }
    qInfo() << "连接到A成功 对方ZqID:" << where;
    AddRecvSocket(sock);
    WatchSocket(sock);
    const QByteArray greeting = BuildP2PLogin(P2PMsg::LoginToPeer, OwnIdNumber(), m_lan.address, m_recvPort);
    if (SendAll(sock, greeting, &m_quit))
        qInfo() << "发送登陆到A消息成功 对方ZqID:" << where;
    else
        qWarning() << "发送登陆到A消息失败 对方ZqID:" << where;
}

void CRecvFile::HandleLoginToPeer(int sock, const char *msg, int len)
{
    P2PLoginMsg login;
    if (!ParseP2PLogin(msg, len, login))
        return;
    sockaddr_in from;
    std::memset(&from, 0, sizeof from);
    int length = sizeof from;
    UdtCall::getpeername(sock, reinterpret_cast<sockaddr *>(&from), &length);
    _PEERUSERINFO peer;
    peer.ulPeerId = login.ownId;
    peer.ulLanIp = ntohl(login.lanAddressNet);
    peer.usLanPort = login.port;
    peer.ulWanIp = ntohl(from.sin_addr.s_addr);
    peer.usWanPort = ntohs(from.sin_port);
    {
        std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
        // A reverse link carries this user's offer out, not a file in: it has no receive record.
        delete m_records.take(sock);
        SetUserInfoToCache(peer);
    }
    qInfo() << "反向获取用户局域网信息成功 ZqID:" << peer.ulPeerId << "IP:" << Dotted(peer.ulLanIp)
            << "PORT:" << peer.usLanPort;
    qInfo() << "反向获取用户外网信息成功 ZqID:" << peer.ulPeerId << "IP:" << Dotted(peer.ulWanIp)
            << "PORT:" << peer.usWanPort;
    if (m_owner == nullptr || !m_owner->SetSendFileSocket(peer.ulPeerId, sock)) {
        UnwatchSocket(sock);
        ReleaseSocket(sock);
    }
}

void CRecvFile::WriteFile(int sock, const char *msg, int len)
{
    P2PDataPacket packet;
    if (!ParseDataPacket(msg, len, packet)) {
        qWarning() << "P2P data packet dropped: bad data length or file size";
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    RecvRecord *record = m_records.value(sock, nullptr);
    if (record == nullptr) {
        qWarning() << "应该不会出现没有连接的socket在发数据吧？bug！";
        return;
    }
    if (!record->agreed || packet.fileName != record->agreedName) {
        qWarning() << "P2P data packet dropped: no agreed offer of that file on this link";
        return;
    }
    if (!IsPlainFileName(packet.fileName)) {
        qWarning() << "P2P data packet dropped: the file name is not a plain name";
        return;
    }
    if (packet.fileSize != record->offeredSize) {
        qWarning() << "P2P data packet dropped: its file size" << packet.fileSize << "is not the offered"
                   << record->offeredSize;
        return;
    }
    _RecvFileInfo &info = record->info;
    const bool first = packet.flag == P2PPackFlag::First || packet.fileSize == qint64(packet.dataLen);
    if (first) {
        qInfo() << "收到第一包数据" << packet.fileSize << "   " << packet.dataLen;
        fixedfield::Set(info.szDstZqId, QByteArray::number(packet.senderId));
        fixedfield::Set(info.szFileName, packet.fileName);
        info.ucFileType = packet.fileType;
        info.i64FileSize = packet.fileSize;
        info.i64TransSize = 0;
        QString userFolder;
        {
            std::lock_guard<std::mutex> textLock(m_textLock);
            userFolder = m_userFolder;
        }
        if (userFolder.isEmpty())
            userFolder = MakeUserFolder();
        QString folder;
        if (packet.fileType == TransFileType::Picture) {
            folder = userFolder + QStringLiteral("/Images");
        } else if (packet.fileType == TransFileType::Voice) {
            folder = userFolder + QStringLiteral("/Sound");
        } else {
            // Unknown kinds go to the ordinary receive folder as well.
            folder = GetSaveFilePath();
            if (folder.isEmpty())
                qWarning() << "文件传输设置的路径为空！！";
        }
        const QByteArray fullPath = (folder + QLatin1Char('/')).toUtf8() + packet.fileName;
        fixedfield::Set(info.szFilePath, fullPath.left(255));
        record->file.reset(new CPartialFile);
        record->openFailed = false;
        if (folder.isEmpty() || fullPath.size() > 255 ||
            !OpenRecvFile(*record->file, folder, packet.fileName)) {
            // Reported as failed, instead of a row that waits while the sender reports success.
            record->file.reset();
            record->openFailed = true;
            info.ucTransState = TransState::RecvFailed;
            qWarning() << "保存文件失败,filename:" << fullPath;
            return;
        }
    }
    if (!record->file || !record->file->IsOpen()) {
        qWarning() << "保存文件失败,filename:" << fixedfield::Bytes(info.szFilePath);
        return;
    }
    // An agreed peer cannot write more than it offered: the file ends as overrun.
    if (info.i64TransSize + packet.dataLen > record->offeredSize) {
        {
            std::lock_guard<std::mutex> fileLock(m_fileWriteLock);
            record->file.reset();
        }
        record->agreed = false;
        info.ucTransState = TransState::P2POverflow;
        qWarning() << "P2P data beyond the offered size" << record->offeredSize << "refused, receive of"
                   << fixedfield::Bytes(info.szFileName) << "ended";
        return;
    }
    UpdateRecvFile(*record, packet.data, packet.dataLen, packet.flag);
}

bool CRecvFile::OpenRecvFile(CPartialFile &file, const QString &folder, const QByteArray &name)
{
    qInfo() << "ready recvice filename:" << folder + QLatin1Char('/') + QString::fromUtf8(name);
    return file.Open(folder, name);
}

bool CRecvFile::UpdateRecvFile(RecvRecord &record, const char *data, int len, quint8 flag)
{
    if (!record.file)
        return false;
    std::lock_guard<std::mutex> lock(m_fileWriteLock);
    _RecvFileInfo &info = record.info;
    const qint64 written = len > 0 ? record.file->Write(data, len) : 0;
    if (written > 0)
        info.i64TransSize += written;
    if (flag == P2PPackFlag::First || flag == P2PPackFlag::Middle) {
        info.ucTransState = TransState::Receiving;
    } else if (flag == P2PPackFlag::Last || flag == P2PPackFlag::LastAlt) {
        record.agreed = false; // the agreement covers one file: later packets cannot rewrite it
        if (info.i64TransSize < info.i64FileSize) {
            info.ucTransState = TransState::RecvFailed;
            qWarning() << "文件接收少了，请检查";
        } else if (info.i64TransSize == info.i64FileSize) {
            // Whole: only now does the file take its own name.
            info.ucTransState = record.file->Commit() ? TransState::RecvComplete : TransState::RecvFailed;
            qInfo() << "文件正常关闭";
            qInfo() << "本次收到：" << len << "字节数";
            qInfo() << "文件本身大小：" << info.i64FileSize;
            qInfo() << "收到总字节数:" << info.i64TransSize;
        } else {
            info.ucTransState = TransState::P2POverflow;
            qWarning() << "文件居然还收多了，请检查";
        }
        record.file.reset(); // a file not committed goes with its temporary name
    }
    return false;
}

bool CRecvFile::SendOnServerLink(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_serverSendLock);
    const int sock = m_serverLink.load();
    if (sock < 0 || !m_linkFlag)
        return false;
    return SendAll(sock, bytes, &m_quit);
}

void CRecvFile::LinkCheckThread(CP2PThread &self)
{
    // The link is checked at once, then once per period; the stop ends the pause at once.
    while (!self.IsStopping() && !m_quit) {
        {
            const int current = m_serverLink.load();
            if (!(m_linkFlag && current >= 0 && UdtCall::getsockstate(current) == CONNECTED)) {
                m_linkFlag = false;
                const int old = m_serverLink.exchange(-1);
                if (old >= 0) {
                    // The replaced link is closed rather than left open.
                    UnwatchSocket(old);
                    ReleaseSocket(old);
                }
                const int sock = UdtCall::socket(AF_INET, SOCK_STREAM, 0);
                if (sock != UDT::INVALID_SOCK && BindToSharedPort(sock)) {
                    m_serverLink = sock;
                    CreateP2PConnection();
                } else {
                    qWarning() << "P2P server link socket cannot be bound:"
                               << UdtCall::getlasterror_message();
                    ReleaseSocket(sock);
                }
            }
        }
        self.Nap(m_timings.linkCheckMs);
    }
}

bool CRecvFile::CreateP2PConnection()
{
    const int sock = m_serverLink.load();
    if (sock < 0) {
        qWarning() << "P2P link is not existed";
        return false;
    }
    if (m_serverAddress.load() == 0 || m_serverPort.load() == 0) {
        qWarning() << "getaddrinfo failed";
        return false;
    }
    if (!ConnectBounded(sock, m_serverAddress.load(), m_serverPort.load())) {
        m_linkFlag = false;
        return false;
    }
    WatchSocket(sock);
    m_linkFlag = true;
    const QString id = ZqId();
    if (!SendOnServerLink(BuildP2PLogin(P2PMsg::Login, OwnIdNumber(), m_lan.address, m_recvPort))) {
        qWarning() << "send ZqID failed" << id;
        return false;
    }
    qInfo() << "Login P2PSever Sucess and ZqID = " << id;
    return true;
}

bool CRecvFile::GetUserInfoFromServer(quint32 peerId)
{
    const bool sent = SendOnServerLink(BuildGetPeerInfo(peerId));
    if (sent)
        qInfo() << "发送获取对方信息消息成功,ZqID:" << peerId;
    else
        qWarning() << "发送获取对方信息消息失败,ZqID:" << peerId;
    return sent;
}

bool CRecvFile::SendCreateHoleReqToServer(quint32 peerId)
{
    const bool sent = SendOnServerLink(BuildCreateHole(OwnIdNumber(), peerId));
    if (sent)
        qInfo() << "通知对方打洞成功,ZqID:" << peerId;
    else
        qWarning() << "通知对方打洞失败,ZqID:" << peerId;
    return sent;
}

void CRecvFile::SendMsgToP2PServer(STRUCT_TRANSFILES job, quint8 msgId)
{
    const QByteArray own = ZqId().toLatin1();
    if (own.isEmpty()) {
        qWarning() << "m_strZqId is NULL!";
        return;
    }
    fixedfield::Copy(job.stInfo.szSrcZqId, job.stInfo.szDstZqId); // the destination, for the server
    fixedfield::Set(job.stInfo.szDstZqId, own);
    if (!SendOnServerLink(BuildJobMessage(msgId, job))) {
        const int old = m_serverLink.exchange(-1);
        m_linkFlag = false;
        if (old >= 0) {
            UnwatchSocket(old);
            ReleaseSocket(old);
        }
        qWarning() << "SendMsgToP2PServer failed!" << msgId;
    }
}

void CRecvFile::HandleRecvMsg(quint8 msgId, const STRUCT_TRANSFILES &job)
{
    const quint32 peerId = P2PIdNumber(fixedfield::Bytes(job.stInfo.szDstZqId));
    int sock = 0;
    {
        std::lock_guard<std::recursive_mutex> records(m_recordsLock);
        {
            std::lock_guard<std::recursive_mutex> peers(m_peerLock);
            const auto it = m_peers.find(peerId);
            if (it != m_peers.end())
                sock = it->second.iLinkSocket;
        }
        // Data is taken only on a link whose offer this user agreed to, for that file.
        if (RecvRecord *record = m_records.value(sock, nullptr)) {
            record->agreed = msgId == P2PMsg::FileRecvAgree;
            record->agreedName = record->agreed ? fixedfield::Bytes(job.stInfo.szFileName) : QByteArray();
        }
    }
    STRUCT_TRANSFILES answer = job;
    fixedfield::Set(answer.stInfo.szDstZqId, ZqId().toLatin1());
    if (sock <= 0 || !SendAll(sock, BuildJobMessage(msgId, answer), &m_quit))
        qWarning() << "SendFileReq failed!";
}

bool CRecvFile::DeleteServerUDTInfo(const QString &senderId, const QString &fileName)
{
    const QByteArray sender = senderId.toUtf8();
    const QByteArray name = fileName.toUtf8();
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        RecvRecord *record = it.value();
        if (fixedfield::Bytes(record->info.szDstZqId) != sender)
            continue;
        if (!name.isEmpty() && fixedfield::Bytes(record->info.szFileName) != name)
            continue;
        record->keepLink = m_keepLink.exchange(false);
        if (!record->keepLink)
            CloseWhenSent(it.key()); // a refusal or stop just sent on it must still arrive
        if (record->file) {
            std::lock_guard<std::mutex> fileLock(m_fileWriteLock);
            record->file.reset(); // stopped before its end: no file under its name
        }
        record->agreed = false;
        qInfo() << "Recvice Disconnect,DeleteServerUDTSocket," << fixedfield::Utf8(record->info.szFileName)
                << ","
                << "Flag = " << record->info.ucTransState;
        if (record->info.ucTransState == TransState::Receiving)
            record->info.ucTransState = TransState::RecvFailed;
        return true;
    }
    return false;
}

bool CRecvFile::GetUserInfoFromCache(quint32 peerId, _PEERUSERINFO &out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_peerLock);
    const auto it = m_peers.find(peerId);
    if (it == m_peers.end())
        return false;
    out = it->second;
    return out.ulLanIp != 0 && out.usLanPort != 0 && out.ulWanIp != 0 && out.usWanPort != 0;
}

void CRecvFile::SetUserInfoToCache(const _PEERUSERINFO &info)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_peerLock);
        m_peers[info.ulPeerId] = info;
        m_peerStamps[info.ulPeerId] = ++m_peerStamp;
    }
    // A sender waiting for these addresses goes on at once.
    std::lock_guard<std::mutex> lock(m_peerWaitLock);
    for (CP2PThread *thread : m_peerWaiters)
        thread->NotifyWork();
}

quint64 CRecvFile::PeerInfoStamp(quint32 peerId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_peerLock);
    const auto it = m_peerStamps.find(peerId);
    return it == m_peerStamps.end() ? 0 : it->second;
}

void CRecvFile::WakeOnPeerInfo(CP2PThread *thread, bool on)
{
    std::lock_guard<std::mutex> lock(m_peerWaitLock);
    const auto it = std::find(m_peerWaiters.begin(), m_peerWaiters.end(), thread);
    if (on && it == m_peerWaiters.end())
        m_peerWaiters.push_back(thread);
    else if (!on && it != m_peerWaiters.end())
        m_peerWaiters.erase(it);
}

bool CRecvFile::AddRecvSocket(int sock)
{
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    if (m_records.contains(sock))
        return false;
    auto *record = new RecvRecord;
    record->since = m_clock.elapsed();
    record->arrival = ++m_linkArrivals;
    m_records.insert(sock, record);
    CapNamelessLinks();
    return true;
}

void CRecvFile::CapNamelessLinks()
{
    int nameless = 0;
    for (const RecvRecord *record : qAsConst(m_records))
        nameless += Nameless(*record) ? 1 : 0;
    while (nameless > m_timings.maxNamelessLinks) {
        int oldest = -1;
        quint64 arrival = 0;
        for (auto it = m_records.constBegin(); it != m_records.constEnd(); ++it) {
            if (Nameless(*it.value()) && (oldest < 0 || it.value()->arrival < arrival)) {
                oldest = it.key();
                arrival = it.value()->arrival;
            }
        }
        DropNamelessLink(oldest, "more links without an offer than are kept");
        --nameless;
    }
}

void CRecvFile::DropNamelessLink(int sock, const char *why)
{
    delete m_records.take(sock);
    qWarning().noquote() << QStringLiteral("P2P: link %1 closed, %2").arg(sock).arg(QLatin1String(why));
    UnwatchSocket(sock);
    ReleaseSocket(sock);
    if (++m_droppedSinceTrim == kTrimAfterDrops) {
        m_trimDue = m_clock.elapsed() + kTrimDelayMs;
        WakeRecvThread(); // it trims when that time comes
    }
}

qint64 CRecvFile::TrimIfDue(qint64 now)
{
    if (m_trimDue < 0)
        return -1;
    if (now < m_trimDue)
        return m_trimDue - now;
    // libudt gives every link it accepts buffers of a few hundred KiB; links
    // dropped in bulk leave that memory free but kept by the allocator, on the
    // heaps of libudt's threads, where later links do not all reuse it.
    malloc_trim(0);
    qInfo().noquote()
        << QStringLiteral("P2P: the memory of %1 dropped links given back").arg(m_droppedSinceTrim);
    m_trimDue = -1;
    m_droppedSinceTrim = 0;
    return -1;
}

int CRecvFile::ReapLinks()
{
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    const qint64 now = m_clock.elapsed();
    const qint64 bound = qint64(m_timings.namelessLinkSeconds) * 1000;
    qint64 next = -1;
    QList<int> ended, late;
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        RecvRecord &record = *it.value();
        if (IsDead(it.key())) {
            if (record.info.szFileName[0] == '\0') {
                ended << it.key(); // no file was started: there is nothing to report
            } else if (record.info.ucTransState == TransState::RecvCreated ||
                       record.info.ucTransState == TransState::Receiving) {
                record.file.reset(); // what came so far is not the file
                record.agreed = false;
                record.info.ucTransState = TransState::RecvFailed;
                qWarning() << "P2P: the link of" << fixedfield::Utf8(record.info.szFileName)
                           << "ended before the file was whole";
            }
            continue;
        }
        if (!Nameless(record))
            continue;
        const qint64 left = record.since + bound - now;
        if (left <= 0)
            late << it.key();
        else if (next < 0 || left < next)
            next = left;
    }
    for (int sock : qAsConst(ended))
        DropNamelessLink(sock, "it ended before a file came");
    for (int sock : qAsConst(late))
        DropNamelessLink(sock, "it offered no file in time");
    const qint64 trim = TrimIfDue(m_clock.elapsed());
    if (trim >= 0 && (next < 0 || trim < next))
        next = trim;
    return int(next);
}

bool CRecvFile::GetRecvRecord(int sock, _RecvFileInfo &out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    const RecvRecord *record = m_records.value(sock, nullptr);
    if (record == nullptr)
        return false;
    out = record->info;
    return true;
}

bool CRecvFile::SetRecvRecord(int sock, const _RecvFileInfo &info)
{
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    RecvRecord *record = m_records.value(sock, nullptr);
    if (record == nullptr)
        return false;
    record->info = info;
    return true;
}

QList<QPair<int, _RecvFileInfo>> CRecvFile::RecvRecords() const
{
    QList<QPair<int, _RecvFileInfo>> out;
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    for (auto it = m_records.constBegin(); it != m_records.constEnd(); ++it)
        out << qMakePair(it.key(), it.value()->info);
    return out;
}

bool CRecvFile::RemoveRecvRecord(int sock)
{
    std::lock_guard<std::recursive_mutex> lock(m_recordsLock);
    RecvRecord *record = m_records.take(sock);
    if (record == nullptr)
        return false;
    const bool keepLink = record->keepLink;
    {
        std::lock_guard<std::mutex> fileLock(m_fileWriteLock);
        delete record; // a file not complete by now is dropped
    }
    if (!keepLink)
        CloseWhenSent(sock); // one link carries one file: it has served
    return true;
}

QString CRecvFile::GetSaveFilePath() const
{
    QString userFolder;
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        userFolder = m_userFolder;
    }
    if (userFolder.isEmpty())
        return QString();
    QSettings settings(userFolder + QStringLiteral("/LoginUser.ini"), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("LOGINUSER"));
    return settings.value(QStringLiteral("SaveFilePath"), userFolder + QStringLiteral("/RecvFiles"))
        .toString();
}

QString CRecvFile::MakeUserFolder()
{
    const QByteArray id = ZqId().toUtf8();
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    if (!IsPlainFileName(id) || documents.isEmpty())
        return QString();
    const QString folder =
        QStringLiteral("%1/ZqClient Files/%2").arg(documents.first(), QString::fromUtf8(id));
    QDir().mkpath(folder);
    std::lock_guard<std::mutex> lock(m_textLock);
    m_userFolder = folder;
    return folder;
}
