#include "udtroompeer.h"

#include "pbwire.h"

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <cstring>
#include <set>
#include <vector>

namespace {

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CloseNow(int s)
{
    linger off;
    off.l_onoff = 0;
    off.l_linger = 0;
    UDT::setsockopt(s, 0, UDT_LINGER, &off, sizeof off);
    UDT::close(s);
}

constexpr int kHeadSize = 31;
constexpr int kPollMs = 10;

} // namespace

UdtRoomPeer::UdtRoomPeer()
{
    UDT::startup();
}

UdtRoomPeer::~UdtRoomPeer()
{
    Kill();
    UDT::cleanup(); // pairs the startup: the last user stops UDT's own threads
}

quint32 UdtRoomPeer::ReadU32(const QByteArray &b, int offset)
{
    if (offset < 0 || offset + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QByteArray UdtRoomPeer::Frame(quint32 type, quint32 sequence, const QByteArray &body, quint32 version)
{
    const quint32 total = kHeadSize + static_cast<quint32>(body.size());
    return Writer()
        .u8(0xAA)      // 0 mark
        .u8(0)         // 1
        .u32(type)     // 2 type
        .u8(0)         // 6
        .u32(0)        // 7
        .u32(sequence) // 11 sequence
        .u32(0)        // 15
        .u32(total)    // 19 total length
        .u32(version)  // 23 version
        .u32(0)        // 27
        .raw(body);
}

QByteArray UdtRoomPeer::BrimleFrame(quint32 command, quint32 sequence, const QByteArray &body, quint8 lead,
                                    qint64 bodyLengthOverride, qint64 totalOverride)
{
    const quint32 bodyLength = bodyLengthOverride >= 0 ? quint32(bodyLengthOverride) : quint32(body.size());
    const quint32 total = totalOverride >= 0 ? quint32(totalOverride) : quint32(kHeadSize + body.size());
    return Writer()
        .u8(lead)        // 0 lead byte
        .u8(0)           // 1 business
        .u32(command)    // 2 command
        .u8(0)           // 6 encrypt flag
        .u32(0)          // 7 client type
        .u32(sequence)   // 11 sequence
        .u32(bodyLength) // 15 body length
        .u32(total)      // 19 total length
        .u32(0)          // 23
        .u32(0)          // 27
        .raw(body);
}

void UdtRoomPeer::Later(int socket, const QByteArray &bytes, qint64 dueMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paced.append({socket, bytes, dueMs});
}

void UdtRoomPeer::SendSplit(const QByteArray &bytes, int parts, int pauseMs)
{
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_buffers)
            open.push_back(entry.first);
    }
    parts = qMax(1, parts);
    const int step = (bytes.size() + parts - 1) / parts;
    const qint64 now = NowMs();
    for (int s : open)
        for (int i = 0; i < parts; ++i)
            Later(s, bytes.mid(i * step, step), now + qint64(i) * pauseMs);
}

int UdtRoomPeer::PendingSends() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paced.size();
}

void UdtRoomPeer::SendDue()
{
    QList<Paced> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const qint64 now = NowMs();
        // In order: a later piece never overtakes an earlier one on the same connection.
        while (!m_paced.isEmpty() && m_paced.first().dueMs <= now)
            due << m_paced.takeFirst();
    }
    for (const Paced &p : due)
        SendOn(p.socket, p.bytes);
}

bool UdtRoomPeer::Start(quint16 port)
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
        UDT::listen(listener, 16) == UDT::ERROR) {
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
    m_thread = std::thread(&UdtRoomPeer::Loop, this);
    return true;
}

void UdtRoomPeer::StopLoop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void UdtRoomPeer::Kill()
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

void UdtRoomPeer::DropConnections()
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

int UdtRoomPeer::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_buffers.size());
}

QList<UdtRoomPeer::Received> UdtRoomPeer::ReceivedMessages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

QList<UdtRoomPeer::Received> UdtRoomPeer::ReceivedOfType(quint32 type) const
{
    QList<Received> out;
    for (const Received &r : ReceivedMessages())
        if (r.type == type)
            out << r;
    return out;
}

bool UdtRoomPeer::SendOn(int socket, const QByteArray &bytes)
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

bool UdtRoomPeer::SendToAll(const QByteArray &bytes)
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

void UdtRoomPeer::Loop()
{
    std::vector<char> buffer(64 * 1024);
    while (m_running) {
        ReapClosed();
        SendDue();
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

void UdtRoomPeer::ReapClosed()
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

bool UdtRoomPeer::Restart()
{
    // UDT holds a closed port for a moment before it lets it go.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Start(m_port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void UdtRoomPeer::OnData(int socket, const char *data, int size)
{
    QList<Received> complete;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
        QByteArray &buf = it->second;
        buf.append(data, size);
        int pos = 0;
        while (buf.size() - pos >= kHeadSize) {
            const quint32 total = ReadU32(buf, pos + 19);
            if (static_cast<quint8>(buf.at(pos)) != 0xAA || total < kHeadSize) {
                pos = buf.size(); // garbage from the client: drop what is buffered
                break;
            }
            if (static_cast<quint32>(buf.size() - pos) < total)
                break;
            Received r;
            r.type = ReadU32(buf, pos + 2);
            r.sequence = ReadU32(buf, pos + 11);
            r.bodyLength = ReadU32(buf, pos + 15);
            r.total = total;
            r.head = buf.mid(pos, kHeadSize);
            r.version = ReadU32(buf, pos + 23);
            r.socket = socket;
            r.atMs = NowMs();
            if (m_answering || m_recording)
                r.body = buf.mid(pos + kHeadSize, static_cast<int>(total) - kHeadSize);
            pos += static_cast<int>(total);
            if (m_recording)
                m_received << r;
            ++m_receivedCount;
            if (m_answering && (m_brimle || r.type == 1 || r.type == 17))
                complete << r;
        }
        buf.remove(0, pos);
    }
    for (const Received &r : complete)
        Answer(socket, r);
}

void UdtRoomPeer::Answer(int socket, const Received &msg)
{
    if (!m_answering)
        return;
    if (m_brimle) {
        const PbReader request(msg.body);
        if (msg.type == 1) {
            if (m_withholdConnect)
                return;
            const QByteArray body = PbWriter()
                                        .varint(1, m_connectResult)
                                        .varint(2, request.number(1))
                                        .bytes(3, request.text(2))
                                        .varint(4, kConnectTime)
                                        .varint(5, kConnectVersion)
                                        .data();
            const QByteArray frame = BrimleFrame(4097, msg.sequence, body);
            if (m_connectDelayMs > 0)
                Later(socket, frame, NowMs() + m_connectDelayMs);
            else
                SendOn(socket, frame);
            return;
        }
        // Any other command: a common answer (result, room id, user id).
        const QByteArray body =
            PbWriter().varint(1, 0).varint(2, request.number(1)).bytes(3, request.text(2)).data();
        SendOn(socket, BrimleFrame(4096 + msg.type, msg.sequence, body));
        return;
    }
    if (msg.type == 1) {
        // Connect answer: 0 result, 4 room id, 8 user id (12), 20/24/28 values.
        const QByteArray body = Writer()
                                    .u32(m_connectResult)
                                    .u32(ReadU32(msg.body, 4))
                                    .text(msg.body.mid(16, 12), 12)
                                    .u32(0)
                                    .u32(1)
                                    .u32(0);
        SendOn(socket, Frame(4097, msg.sequence, body));
    } else if (msg.type == 17) {
        SendOn(socket, Frame(4113, 0, QByteArray()));
    }
}
