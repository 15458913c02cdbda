/*
 * Runs one outgoing connection on a one-slot CBaseNetwork and turns its byte rings into whole
 * frames sent and received. ConnectTo() connects on the calling thread, then gives the socket to
 * the table and starts the worker. Failures found later only mark the connection Broken; the next
 * SendPackToServer() or GetPackFromServer() closes it and reports kEventClosed. Shutdown() keeps
 * the worker, so ConnectTo() works again, whereas Close() on an open connection ends that for
 * good. m_mutex is taken before the network's own lock.
 */
#include "clienthander.h"

#include "basenetwork.h"
#include "wexlinlog.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kSpareSize = 16;
constexpr int kAbortCheckMs = 20;
} // namespace

CClientHander::CClientHander(int sendBufferSize, int recvBufferSize, const WexlinTiming &timing)
    : m_timing(timing),
      m_network(new CBaseNetwork(1, kSpareSize, sendBufferSize, recvBufferSize, kAssemblySize, timing)),
      m_output(kOutputBufferSize)
{
}

CClientHander::~CClientHander()
{
    // Set before the mutex is taken, because ConnectSocket() runs without it and has to see the
    // request to give up early.
    m_abort.store(true);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_network->StopWorker();
    CloseCurrent(false); // the owner is going away: no event
    m_network.reset();
}

int CClientHander::Startup()
{
    return 0;
}

int CClientHander::Cleanup()
{
    Close();
    return 0;
}

void CClientHander::RegisterMsgFilter(void *user, PFN_CLIENT_EVENT callback)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_user = user;
    m_callback = callback;
}

void CClientHander::SetRecvNotify(std::function<void()> notify)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The worker reads the function without m_mutex, so it is set only before the worker starts; a
    // later call is ignored. The function must not lock m_mutex: it runs under the network's lock,
    // while the methods here lock in the opposite order.
    if (!m_network->WorkerRunning())
        m_network->SetActivityNotify(std::move(notify));
}

void CClientHander::SetCallerReceives(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_callerReceives = on;
    if (m_conn >= 0)
        m_network->At(m_conn).callerReceives.store(on);
}

bool CClientHander::WaitReadable(int timeoutMs)
{
    int s = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_conn < 0)
            return false;
        ZConnection &c = m_network->At(m_conn);
        if (c.state.load() == ZConnState::Broken)
            return true; // the next GetPackFromServer() reports it
        // Only the socket is watched, so frames already in the ring do not end the wait; empty the
        // ring with GetPackFromServer() first.
        s = c.socket;
    }
    // The socket is closed only by the caller's own operations or by Close();
    // an owner that closes from elsewhere stops waiting within the time-out.
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

bool CClientHander::ConnectSocket(const char *ip, unsigned short port, int &socketOut)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (ip == nullptr || ::inet_pton(AF_INET, ip, &address.sin_addr) != 1)
        return false;
    QElapsedTimer sinceFirstFailure;
    int retries = 0;
    for (;;) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        int error = 0;
        if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                // Wait in short slices, so that an owner that stops is not held up.
                QElapsedTimer waited;
                waited.start();
                // Stays the result when the time runs out or the owner aborts; neither is retried.
                error = ETIMEDOUT;
                while (!m_abort.load() && waited.elapsed() < m_timing.connectTimeoutMs) {
                    pollfd p{s, POLLOUT, 0};
                    if (::poll(&p, 1, kAbortCheckMs) > 0) {
                        socklen_t length = sizeof error;
                        // A writable socket has finished connecting, not necessarily with success;
                        // SO_ERROR tells 0 from a refusal.
                        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                            error = errno;
                        break;
                    }
                }
            }
        }
        if (error == 0) {
            socketOut = s;
            return true;
        }
        ::close(s);
        if (!sinceFirstFailure.isValid())
            sinceFirstFailure.start();
        // Only a refusal is tried again, each time on a new socket. With connectMaxRetries at 3
        // there are at most four attempts; at 0 there is one.
        if (error != ECONNREFUSED || m_abort.load() || retries >= m_timing.connectMaxRetries ||
            sinceFirstFailure.elapsed() >= m_timing.connectRetryWindowMs)
            return false;
        ++retries;
        ::usleep(useconds_t(m_timing.connectRetryMs) * 1000);
    }
}

int CClientHander::ConnectTo(const char *const &ip, unsigned short port, int listNumber)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_conn >= 0)
            return 0;
        if (m_workerEnded)
            return -1;
    }
    int s = -1;
    if (!ConnectSocket(ip, port, s))
        return -1;
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in peer{};
    ::inet_pton(AF_INET, ip, &peer.sin_addr);

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The connect ran without m_mutex, so another thread may have connected or closed meanwhile.
    // If one connected, this socket is surplus and the result is still 0.
    if (m_conn >= 0 || m_workerEnded || m_abort.load()) {
        ::close(s);
        return m_conn >= 0 ? 0 : -1;
    }
    if (m_network->OpenConnection(s, quint16(listNumber), peer.sin_addr.s_addr, port) < 0) {
        ::close(s);
        return -1;
    }
    m_conn = m_network->TakeNewConnection();
    // OpenConnection() resets the flag to false, so the stored choice is applied to each new
    // connection.
    m_network->At(m_conn).callerReceives.store(m_callerReceives);
    if (!m_network->StartWorker()) {
        CloseCurrent(false);
        return -1;
    }
    if (m_callback != nullptr)
        m_callback(m_user, this, kEventConnected);
    return 0;
}

void CClientHander::MarkBroken()
{
    m_network->At(m_conn).MarkBroken();
    // Makes the worker drop the socket from its poll set; closing and the event are left to the
    // next call.
    m_network->Wake();
}

int CClientHander::SendPackToServer(const void *data, const quint32 &length)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_conn < 0)
        return -1;
    ZConnection &c = m_network->At(m_conn);
    if (c.state.load() == ZConnState::Broken) {
        CloseCurrent(true);
        return -1;
    }
    if (!c.sendRing.BeginFrame()) {
        WexlinLog("send_buf start_p, close connection\n");
        MarkBroken();
        return -1;
    }
    c.sendRing.Append(data, length);
    // Append()'s result is not looked at, so EndFrame() decides for the whole frame; a failure
    // ends the connection, not just this frame.
    if (!c.sendRing.EndFrame()) {
        WexlinLog("send_buf stop_p, close connection\n");
        MarkBroken();
        return -1;
    }
    // Sending at once saves a hand-over to the worker on every request and
    // answer; what the socket does not take now is left to the worker.
    if (!m_network->SendNow(m_conn))
        m_network->Wake();
    // Means queued, not delivered: a break during SendNow() shows only as -1 from the next call.
    return 0;
}

void *CClientHander::GetPackFromServer(quint32 &length)
{
    length = 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_conn < 0)
        return nullptr;
    ZConnection &c = m_network->At(m_conn);
    const int state = c.state.load();
    if (state == ZConnState::Broken) {
        CloseCurrent(true);
        return nullptr;
    }
    if (state == ZConnState::Held)
        return nullptr;
    quint32 payload = 0;
    CRingBuffer::ReadStatus status = c.recvRing.BeginRead(payload);
    if (status == CRingBuffer::ReadStatus::None && c.callerReceives.load()) {
        // A break found here is reported by the next call, after the frames that came before it.
        m_network->ReceiveNow(m_conn);
        status = c.recvRing.BeginRead(payload);
    }
    switch (status) {
    case CRingBuffer::ReadStatus::None:
        return nullptr;
    case CRingBuffer::ReadStatus::Bad:
        WexlinLog("GetPackFromServer bad frame length, close connection\n");
        MarkBroken();
        return nullptr;
    case CRingBuffer::ReadStatus::Ready:
        break;
    }
    const char *bytes = c.recvRing.Take(payload);
    if (bytes == nullptr || payload > m_output.size() || !c.recvRing.EndRead()) {
        WexlinLog("GetPackFromServer stop_r error, close connection\n");
        MarkBroken();
        return nullptr;
    }
    // The copy outlives the mutex, whereas the ring may be refilled at once; the returned bytes
    // hold until the next frame is taken.
    std::memcpy(m_output.data(), bytes, payload);
    length = payload;
    return m_output.data();
}

quint32 CClientHander::SendBufferFree()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_conn < 0 ? 0 : m_network->At(m_conn).sendRing.Free();
}

bool CClientHander::WaitSendDrained(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_conn < 0)
                return true;
            ZConnection &c = m_network->At(m_conn);
            const int state = c.state.load();
            // Tested before the state, so a broken connection with nothing left to send still
            // counts as drained. Drained means taken by the socket, not received by the server.
            if (c.sendRing.Empty())
                return true;
            if (state != ZConnState::Ready && state != ZConnState::Sending)
                return false; // broken or held: the bytes will not leave
        }
        if (waited.elapsed() >= timeoutMs)
            return false;
        ::usleep(1000);
    }
}

void CClientHander::CloseCurrent(bool report)
{
    if (m_conn < 0)
        return;
    const int index = m_conn;
    m_network->CloseConnection(index);
    // Cleared before the event, so a callback that calls Close() finds no connection and causes no
    // second event.
    m_conn = -1;
    WexlinLog("close connection %d\r\n", index);
    if (report && m_callback != nullptr)
        m_callback(m_user, this, kEventClosed);
}

void CClientHander::Close()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_conn < 0)
        return;
    // The worker is joined before its socket is closed. This works under m_mutex because the
    // worker's own code takes only the network's lock.
    m_network->StopWorker();
    m_workerEnded = true;
    CloseCurrent(true);
}

int CClientHander::Shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_conn < 0)
        return -1;
    CloseCurrent(true);
    return 0;
}

void CClientHander::GetDataLength(double &sent, double &received) const
{
    // The totals run on across reconnections and are 32-bit: after 4294967295 they start again at
    // 0.
    sent = m_network->SentTotal();
    received = m_network->ReceivedTotal();
}
