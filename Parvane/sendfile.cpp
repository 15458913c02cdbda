/*
 * Sends one file to a peer in two stages that share a single UDT link. A procedure thread first
 * obtains the link (a direct LAN connect, a connect the peer makes to us, or a connect to the
 * peer's public address) and sends the file offer on it; a separate worker, started by
 * StartSend(), then reads the file and sends it in packets. Whoever swaps m_udtSocket from -1 to a
 * socket supplies the link, so rival connects settle on one winner. m_stop ends both stages, and
 * progress and status live in m_info under m_infoLock.
 */
#include "sendfile.h"

#include "recvfile.h"

#include "udtlink/cudtlinkintf.h"
#include "udtlink/udtcall.h"

#include <QDebug>
#include <QElapsedTimer>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace {
// Formats an address held in host order, highest byte first: 0xC0A80105 gives 192.168.1.5. A value
// in network order would come out reversed on a little-endian machine.
QString Dotted(quint32 hostOrder)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(hostOrder >> 24)
        .arg((hostOrder >> 16) & 0xFF)
        .arg((hostOrder >> 8) & 0xFF)
        .arg(hostOrder & 0xFF);
}
} // namespace

// The peer's number is parsed once here from the destination id; cache lookups before an entry is
// found go by it. Nothing runs until one of the start methods is called.
CSendFile::CSendFile(CRecvFile *endpoint, const _SendFileInfo &info)
    : m_endpoint(endpoint), m_info(info), m_peerId(P2PIdNumber(fixedfield::Bytes(info.szDstZqId)))
{
}

// Order matters: the stop flag comes first because it also aborts a connect or send under way,
// then both threads end, and the sockets go last since either thread may still be using them.
CSendFile::~CSendFile()
{
    m_stop = true;
    std::unique_ptr<CP2PThread> cross;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        // Taken out under the lock but joined outside it, so a TakeReverseLink() or ThreadsEnded()
        // call on another thread does not have to wait for the join.
        cross = std::move(m_crossThread);
    }
    cross.reset(); // joined before anything it uses goes
    StopAndWait();
    CloseSockets();
}

// Starts the link procedure at most once per object: the thread object is kept after it has
// finished, so a later call does nothing.
void CSendFile::StartP2PCrossThread()
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_crossThread)
        return;
    // The thread writes the LAN pair as it connects: log what it starts from.
    const quint16 lanPort = m_lanPort;
    m_crossThread.reset(new CP2PThread([this](CP2PThread &self) { P2PCrossThread(self); }));
    if (m_crossThread->Launch())
        qInfo() << "Start P2P Thread successed." << lanPort;
    else
        qWarning() << "Create P2P Thread failed.";
}

// False also when the procedure was never started, unlike ThreadsEnded(), which takes a missing
// thread as ended.
bool CSendFile::IsCrossFinished() const
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    return m_crossThread && m_crossThread->Finished();
}

// Zero also stands for "no link" and for a failed query, so it does not prove that the data
// reached the peer.
int CSendFile::PendingSendBytes() const
{
    const int sock = m_udtSocket.load();
    if (sock < 0)
        return 0;
    int bytes = 0;
    int size = sizeof bytes;
    if (UdtCall::getsockopt(sock, 0, UDT_SNDDATA, &bytes, &size) == UDT::ERROR)
        return 0;
    return bytes;
}

bool CSendFile::ThreadsEnded() const
{
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        if (m_crossThread && !m_crossThread->Finished())
            return false;
    }
    // The worker counts as running from StartSend() until Run() has returned.
    return m_runFinished.load();
}

void CSendFile::SetStatus(quint8 status)
{
    std::lock_guard<std::recursive_mutex> lock(m_infoLock);
    m_info.ucTransState = status;
}

// The stop flag is set before the status, so whoever reads the final status finds the transfer
// already told to stop.
void CSendFile::Fail(quint8 status)
{
    m_stop = true;
    SetStatus(status);
}

// Hands out a copy of the whole record, so callers can build messages and do slow sends without
// holding m_infoLock.
void CSendFile::CopySendInfo(_SendFileInfo &out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_infoLock);
    out = m_info;
}

bool CSendFile::HasAddresses() const
{
    _PEERUSERINFO peer;
    return m_endpoint->GetUserInfoFromCache(m_peerId, peer);
}

// Waits until done() holds or the time is up; true covers both, so the caller has to test the
// condition again itself. False means the thread is being stopped. The condition is tested before
// the first nap, so an answer already there costs no wait.
bool CSendFile::NapUntil(CP2PThread &self, int ms, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // A wake-up may concern something else, such as another peer's cache entry, so the rest of
        // the time is napped again: woken after 1200 of 3000 ms with done() still false, it naps
        // 1800 more.
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            break;
        if (!self.Nap(int(left)))
            return false;
    }
    return !self.IsStopping();
}

void CSendFile::P2PCrossThread(CP2PThread &self)
{
    const P2PTimings &t = m_endpoint->Timings();
    // The answers this procedure waits for (addresses, a reverse link) wake it.
    m_endpoint->WakeOnPeerInfo(&self, true);
    // Takes the thread off the endpoint's waiter list on every return below; otherwise the list
    // would keep a pointer to a thread that may be gone.
    struct Unregister
    {
        CRecvFile *endpoint;
        CP2PThread *thread;
        ~Unregister() { endpoint->WakeOnPeerInfo(thread, false); }
    } unregister{m_endpoint, &self};
    const auto reverseLink = [this] {
        const int link = m_udtSocket.load();
        return link >= 0 && UdtCall::getsockstate(link) == CONNECTED;
    };
    _PEERUSERINFO peer;
    bool tryLan = true;
    int holes = 0;
    // One round tries the ways to a link from cheapest to most involved, then waits for something
    // to change. Without cached addresses a round is spent on getting them.
    for (int round = 0; round < t.maxRounds; ++round) {
        if (self.IsStopping() || m_stop)
            return;
        qInfo() << "iConnCount=" << round;
        if (m_endpoint->GetUserInfoFromCache(m_peerId, peer)) {
            qInfo() << "GetUserInfoFromCache::find cache info" << round;
            if (tryLan) {
                const QString where = QStringLiteral("%1IP:%2PORT:%3")
                                          .arg(peer.ulPeerId)
                                          .arg(Dotted(peer.ulLanIp))
                                          .arg(peer.usLanPort);
                if (ConnectLan(peer.ulLanIp, peer.usLanPort)) {
                    qInfo() << "P2PCrossThread::connect wlan B success ZqID:" << where;
                    SendOffer();
                    return;
                }
                qInfo() << "P2PCrossThread::connect wlan B failed ZqID:" << where;
                tryLan = false; // one direct attempt per transfer
            }
            // ConnectLan() also fails when a link made by the peer already holds m_udtSocket or
            // takes it during the attempt; this test then offers on that link.
            if (reverseLink()) {
                qInfo() << "P2PCrossThread::reverse connect success ZqID:" << peer.ulPeerId;
                SendOffer();
                return;
            }
            if (Connect2B(peer)) {
                SendOffer();
                return;
            }
            if (round == 0) {
                // Refresh what the cache holds; the fresh answer ends the wait.
                const quint64 before = m_endpoint->PeerInfoStamp(peer.ulPeerId);
                // The stamp has to be read before asking: read afterwards, it could already
                // include the answer, and the wait would run its full time.
                m_endpoint->GetUserInfoFromServer(peer.ulPeerId);
                if (!NapUntil(self, t.refreshWaitMs,
                              [&] { return m_endpoint->PeerInfoStamp(peer.ulPeerId) != before; }))
                    return;
            }
            // One counter serves both limits. With holeRequests 2 and holeRounds 5, say, counts 0
            // and 1 ask the server and wait, counts 2 to 4 just wait, and count 5 gives up. The
            // public connect above is tried again in every one of these rounds.
            if (holes < t.holeRequests) {
                m_endpoint->SendCreateHoleReqToServer(peer.ulPeerId);
                if (!NapUntil(self, t.holeWaitMs, reverseLink))
                    return;
                ++holes;
            } else if (holes < t.holeRounds) {
                if (!NapUntil(self, t.roundWaitMs, reverseLink))
                    return;
                ++holes;
            } else {
                qWarning() << "Create hole failed and convert to offline ,ZqID:" << peer.ulPeerId;
                Fail(TransState::P2PNoLink);
                return;
            }
        } else {
            qInfo() << "P2PCrossThread::can't find cache info!" << round;
            // The server is asked in the first round; later rounds without an entry just wait for
            // the cache to fill. An entry that arrives this way is fresh, and the refresh above,
            // tied to round 0, is not repeated for it.
            if (round == 0) {
                if (!m_endpoint->GetUserInfoFromServer(m_peerId)) {
                    qWarning() << "P2PCrossThread::get peer info failed and convert to offline!";
                    Fail(TransState::P2PNoLink);
                    return;
                }
                // The answer (153) fills the cache on the endpoint's receive thread and wakes this one.
                if (!NapUntil(self, t.firstQueryWaitMs, [this] { return HasAddresses(); }))
                    return;
            } else if (!NapUntil(self, t.queryPollMs, [this] { return HasAddresses(); })) {
                return;
            }
        }
    }
    qWarning() << "Create hole failed and convert to sending offline file!" << m_peerId;
    Fail(TransState::P2PNoLink);
}

void CSendFile::SendOffer()
{
    _SendFileInfo info;
    CopySendInfo(info);
    STRUCT_TRANSFILES job;
    // Clears padding and unset fields too, so no leftover stack bytes go out with the message.
    std::memset(static_cast<void *>(&job), 0, sizeof job);
    // The message names this side's own id as destination, the reverse of m_info, where that field
    // holds the receiver.
    fixedfield::Copy(job.stInfo.szDstZqId, info.szSrcZqId);
    fixedfield::Copy(job.stInfo.szFileName, info.szFileName);
    fixedfield::CopyText(job.stInfo.szFilePath, info.szFileName); // the local path is not sent
    job.stInfo.i64FileSize = info.i64FileSize;
    job.stInfo.i64TransSize = info.i64TransSize;
    job.stInfo.ucTransState = info.ucTransState;
    job.stInfo.ucFileType = info.ucFileType;
    HandleSendFileReq(m_peerId, job, P2PMsg::FileSendReq);
}

// On success m_udtSocket owns the new socket; on failure it has been released. The address pair is
// stored before the attempt, so it stays set when the connect fails.
bool CSendFile::ConnectLan(quint32 address, quint16 port)
{
    m_lanAddress = address;
    m_lanPort = port;
    if (m_udtSocket.load() >= 0)
        return false;
    const int sock = CreateUDTSocket();
    if (sock < 0)
        return false;
    int expected = -1;
    // The slot is claimed after the connect has succeeded, so other threads do not find a
    // half-open socket in it. If the peer's own link came first, the exchange fails and this
    // socket is released.
    if (!m_endpoint->ConnectBounded(sock, address, port, &m_stop) ||
        !m_udtSocket.compare_exchange_strong(expected, sock)) {
        m_endpoint->ReleaseSocket(sock);
        return false;
    }
    // Must come before the offer: it sets the send time-out that bounds the waits in SendAll(),
    // and makes the endpoint's receive thread read the peer's answer.
    m_endpoint->WatchSocket(sock);
    return true;
}

// Like ConnectLan(), but from the shared port, which the server link uses too: a router that maps
// by local port then keeps the public address it already gave that port, which hole punching
// relies on.
bool CSendFile::Connect2B(const _PEERUSERINFO &peer)
{
    const QString where =
        QStringLiteral("%1IP:%2PORT:%3").arg(peer.ulPeerId).arg(Dotted(peer.ulWanIp)).arg(peer.usWanPort);
    const int sock = UdtCall::socket(AF_INET, SOCK_STREAM, 0);
    if (sock == UDT::INVALID_SOCK)
        return false;
    m_lastPublic = sock;
    int expected = -1;
    if (!m_endpoint->BindToSharedPort(sock) ||
        !m_endpoint->ConnectBounded(sock, peer.ulWanIp, peer.usWanPort, &m_stop) ||
        !m_udtSocket.compare_exchange_strong(expected, sock)) {
        qInfo() << "Connect2B::connect B failed ZqID:" << where;
        m_lastPublic = -1;
        m_endpoint->ReleaseSocket(sock); // a failed attempt is not left open
        return false;
    }
    m_endpoint->WatchSocket(sock);
    qInfo() << "Connect2B::connect B success ZqID:" << where;
    return true;
}

// Returns a bound, unconnected socket for the LAN attempt, or -1. The caller owns it.
int CSendFile::CreateUDTSocket()
{
    const quint16 probed = GetFreeLocalPort();
    if (probed == 65535) {
        std::fputs("illegal port number or port is busy.\n", stdout);
        return -1;
    }
    // The probe finds a free TCP port; the UDP port of the same number may be
    // held by another program, so a failed bind takes a port the system picks.
    const quint16 ports[] = {probed, 0};
    for (const quint16 port : ports) {
        const int sock = UdtCall::socket(AF_INET, SOCK_STREAM, 0);
        if (sock == UDT::INVALID_SOCK)
            return -1;
        bool rendezvous = false;
        // UDT accepts the segment size only before the bind, so the options are set first, on a
        // fresh socket for each port tried.
        int mss = CRecvFile::kUdtMss;
        UdtCall::setsockopt(sock, 0, UDT_RENDEZVOUS, &rendezvous, sizeof rendezvous);
        UdtCall::setsockopt(sock, 0, UDT_MSS, &mss, sizeof mss);
        if (!m_endpoint->WakeOnArrivals(sock)) { // the endpoint's receive thread reads it
            m_endpoint->ReleaseSocket(sock);
            return -1;
        }
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        addr.sin_port = htons(port);
        if (UdtCall::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != UDT::ERROR)
            return sock;
        std::fprintf(stdout, "bind: %s\n", UdtCall::getlasterror_message());
        m_endpoint->ReleaseSocket(sock);
    }
    return -1;
}

namespace {
// Atomic because the probe can be replaced while a procedure thread is asking for a port; null
// selects the normal one.
std::atomic<quint16 (*)()> g_portProbe{nullptr};
}

quint16 CSendFile::GetFreeLocalPort()
{
    const auto probe = g_portProbe.load();
    return probe ? probe() : CUdtLinkIntf::GetFreeLocalPort();
}

void CSendFile::SetPortProbe(quint16 (*probe)())
{
    g_portProbe.store(probe);
}

// Offers the transfer a link the peer opened. True means the transfer now owns the socket; on
// false it was not touched and stays with the caller.
bool CSendFile::TakeReverseLink(int sock)
{
    if (m_stop || m_closing)
        return false;
    int expected = -1;
    if (!m_udtSocket.compare_exchange_strong(expected, sock))
        return false;
    // The lock keeps the destructor from moving the thread away during the call. The socket is
    // stored before the wake-up, so the woken procedure finds its wait condition already true.
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_crossThread)
        m_crossThread->NotifyWork(); // the procedure offers on it at once
    return true;
}

// Sends one control message on the current link. The job is a copy, so this side's id can be
// written into it without changing the caller's.
void CSendFile::HandleSendFileReq(quint32 /*peerId*/, STRUCT_TRANSFILES job, quint8 msgId)
{
    _SendFileInfo info;
    CopySendInfo(info);
    fixedfield::Copy(job.stInfo.szDstZqId, info.szSrcZqId);
    const int sock = m_udtSocket.load();
    if (sock < 0) {
        qWarning() << "HandleSendFileReq failed and m_udtSocket is invalid";
        return;
    }
    bool sent;
    {
        // The link is one byte stream shared with the file worker; without the lock, parts of this
        // message and of a data packet could mix and break the receiver's framing.
        std::lock_guard<std::mutex> lock(m_sendLock);
        sent = CRecvFile::SendAll(sock, BuildJobMessage(msgId, job));
    }
    if (!sent) {
        int expected = sock;
        // The socket is closed here if it is still the current link; when CloseSockets() has
        // already taken it, the exchange fails and it is not released twice.
        if (m_udtSocket.compare_exchange_strong(expected, -1)) {
            m_endpoint->UnwatchSocket(sock);
            m_endpoint->ReleaseSocket(sock);
        }
        SetStatus(TransState::P2PNoLink);
        qWarning() << "SendFileReq failed!";
    }
}

bool CSendFile::StartSend()
{
    // Cleared before the thread starts, so ThreadsEnded() does not report an end in the gap before
    // Run() begins.
    if (!m_runFinished.exchange(false))
        return false; // the worker runs already
    if (Start() && Resume())
        return true;
    // Undoes the mark after a failed start; otherwise ThreadsEnded() would stay false and a new
    // attempt would be refused.
    m_runFinished = true;
    return false;
}

int CSendFile::Run()
{
    m_runFinished = false;
    _SendFileInfo info;
    CopySendInfo(info);
    m_file.setFileName(fixedfield::Utf8(info.szFilePath));
    if (m_file.open(QIODevice::ReadOnly)) {
        qInfo() << "Open file Ready Send:" << m_file.fileName();
        SendPackFileReq();
        m_file.close();
    } else {
        // Ends the transfer instead of leaving it at status 0 for ever.
        qWarning() << "CSendFile::Run(): the file cannot be opened for reading:" << m_file.fileName();
        Fail(TransState::SendFailed);
    }
    // Set last, once the file is closed and the status is final, because ThreadsEnded() rests on
    // it.
    m_runFinished = true;
    return 0;
}

int CSendFile::SendPackFileReq()
{
    _SendFileInfo info;
    CopySendInfo(info);
    const qint64 size = info.i64FileSize;
    const quint32 senderId = P2PIdNumber(fixedfield::Bytes(info.szSrcZqId));
    const QByteArray name = fixedfield::Bytes(info.szFileName);
    std::vector<char> data(kP2PDataMax);
    qint64 total = 0;
    qint64 n = 0;
    for (;;) {
        if (m_stop)
            return 1;
        // Never more than the size the receiver was offered.
        n = m_file.read(data.data(), qMin<qint64>(kP2PDataMax, size - total));
        // Reached before the announced size was sent, since the last packet returns from further
        // down.
        if (n <= 0) {
            qInfo() << "Send file sucess total len is " << total;
            // A file of 0 bytes, or one that shrank or cannot be read, ends as failed.
            Fail(TransState::SendFailed);
            return 0;
        }
        // The test for Last comes first, so a file that fits one packet goes out as Last alone. A
        // file of two and a half times kP2PDataMax goes out as First, Middle, Last.
        const quint8 flag =
            total + n == size ? P2PPackFlag::Last : (total == 0 ? P2PPackFlag::First : P2PPackFlag::Middle);
        const QByteArray packet =
            BuildDataPacket(senderId, flag, size, data.data(), int(n), name, info.ucFileType);
        // Read again for each packet, because a failed control message may have cleared the slot
        // in the meantime.
        const int sock = m_udtSocket.load();
        bool sent = false;
        if (sock >= 0 && UdtCall::getsockstate(sock) == CONNECTED) {
            std::lock_guard<std::mutex> lock(m_sendLock);
            sent = CRecvFile::SendAll(sock, packet, &m_stop);
        }
        if (!sent || m_stop)
            break;
        total += n;
        std::lock_guard<std::recursive_mutex> lock(m_infoLock);
        ++m_info.ulPackCount;
        m_info.i64TransSize += n;
        // The packet flag doubles as the transfer state, so a state of Last tells that the final
        // packet was handed to UDT, not that the peer has it.
        m_info.ucTransState = flag;
        if (flag == P2PPackFlag::Last) {
            m_stop = true;
            qInfo() << "Send file sucess total len is " << total;
            return 0;
        }
    }
    std::lock_guard<std::recursive_mutex> lock(m_infoLock);
    ++m_info.ulPackCount; // the failed packet counts as sent
    m_info.i64TransSize += n;
    m_info.ucTransState = TransState::SendFailed;
    m_stop = true;
    return 0;
}

// Swapping in -1 hands each slot's socket to one caller. Reading is stopped before the release,
// and the release does not linger, so data still pending in UDT may be lost.
bool CSendFile::CloseSockets()
{
    for (std::atomic<int> *slot : {&m_udtSocket, &m_lastPublic}) {
        const int sock = slot->exchange(-1);
        if (sock >= 0) {
            m_endpoint->UnwatchSocket(sock);
            m_endpoint->ReleaseSocket(sock);
        }
    }
    return true;
}
