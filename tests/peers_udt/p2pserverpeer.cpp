#include "p2pserverpeer.h"

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {
constexpr int kHead = 6;
constexpr int kMaxMessage = 20480;
} // namespace

P2PServerPeer::P2PServerPeer()
{
    // A bound datagram port that never reads: connects to it go unanswered.
    m_deadSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_deadSocket >= 0 && ::bind(m_deadSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(m_deadSocket, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        m_deadPort = ntohs(addr.sin_port);
}

P2PServerPeer::~P2PServerPeer()
{
    Kill(); // the loop calls OnData() of this class until it stops
    if (m_deadSocket >= 0)
        ::close(m_deadSocket);
}

void P2PServerPeer::AddAccount(const Account &account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts[account.id] = account;
}

bool P2PServerPeer::HasAccount(quint32 id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accounts.count(id) != 0;
}

P2PServerPeer::Account P2PServerPeer::AccountOf(quint32 id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_accounts.find(id);
    return it == m_accounts.end() ? Account() : it->second;
}

QList<P2PServerPeer::Received> P2PServerPeer::ReceivedOfId(quint8 id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<Received> out;
    for (const Received &r : m_received)
        if (r.id == id)
            out << r;
    return out;
}

int P2PServerPeer::CountOf(quint8 id) const
{
    return ReceivedOfId(id).size();
}

QByteArray P2PServerPeer::Head(quint8 id, quint32 total)
{
    return Writer().u8(0xFF).u8(id).u32(total);
}

QByteArray P2PServerPeer::Login(quint8 id, quint32 ownId, const QByteArray &lanBytes, quint16 port)
{
    return Writer().raw(Head(id, 16)).u32(ownId).text(lanBytes, 4).u16(port);
}

QByteArray P2PServerPeer::Job(quint8 id, const JobFields &f)
{
    return Writer()
        .raw(Head(id, 640))   // 0
        .u32(f.operType)      // 6 operation
        .u8(0)                // 10 transfer type
        .text(f.src, 12)      // 11 source id text
        .text(f.dst, 12)      // 23 destination id text
        .text(f.name, 256)    // 35 file name
        .text(f.path, 256)    // 291 file path
        .zeros(20)            // 547 send time
        .zeros(33)            // 567 MD5 text
        .u32(0)               // 600 packet count
        .u64(quint64(f.size)) // 604 file size
        .u64(quint64(f.done)) // 612 bytes done
        .u8(f.state)          // 620 state
        .zeros(16)            // 621 extra text
        .u16(0)               // 637 extra number
        .u8(f.kind);          // 639 file kind
}

QByteArray P2PServerPeer::DataPacket(quint32 senderId, quint8 flag, qint64 fileSize, quint32 dataLen,
                                     const QByteArray &name, quint8 kind, const QByteArray &data)
{
    return Writer()
        .raw(Head(102, 8472))   // 0
        .u32(senderId)          // 6
        .u8(flag)               // 10
        .u64(quint64(fileSize)) // 11
        .u32(dataLen)           // 19
        .text(name, 256)        // 23
        .u8(kind)               // 279
        .text(data, 8192);      // 280
}

void P2PServerPeer::OnData(int socket, const char *data, int size)
{
    QList<QByteArray> complete;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
        QByteArray &buf = it->second;
        buf.append(data, size);
        int pos = 0;
        while (buf.size() - pos >= kHead) {
            const quint32 total = ReadU32(buf, pos + 2);
            if (quint8(buf.at(pos)) != 0xFF || total < quint32(kHead) || total > quint32(kMaxMessage)) {
                pos = buf.size(); // garbage: drop what is buffered
                break;
            }
            if (quint32(buf.size() - pos) < total)
                break;
            complete << buf.mid(pos, int(total));
            pos += int(total);
        }
        buf.remove(0, pos);
    }
    for (const QByteArray &msg : complete)
        Handle(socket, msg);
}

void P2PServerPeer::Handle(int socket, const QByteArray &msg)
{
    const quint8 id = quint8(msg.at(1));
    Account target;
    QByteArray answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received << Received{id, msg, socket};
        if (!m_answering)
            return;
        if (id == 150 && msg.size() == 16) {
            Account a;
            a.id = ReadU32(msg, 6);
            a.lan = msg.mid(10, 4);
            a.lanPort = ReadU16(msg, 14);
            sockaddr_in from;
            std::memset(&from, 0, sizeof from);
            int len = sizeof from;
            UDT::getpeername(socket, reinterpret_cast<sockaddr *>(&from), &len);
            a.wan = ntohl(from.sin_addr.s_addr);
            a.wanPort = ntohs(from.sin_port);
            a.socket = socket;
            m_accounts[a.id] = a;
            target.socket = socket;
            answer = Head(151, kHead);
        } else if (id == 152 && msg.size() == 10) {
            const auto it = m_accounts.find(ReadU32(msg, 6));
            if (it == m_accounts.end())
                return; // an unknown account gets no answer
            const Account &a = it->second;
            target.socket = socket;
            const quint16 route = m_routePort;
            answer = Writer()
                         .raw(Head(153, 22))
                         .u32(a.id)
                         .text(a.lan, 4)
                         .u16(m_hideLan ? m_deadPort
                              : route   ? route
                                        : a.lanPort)
                         .u32(a.wan)
                         .u16(m_hideWan ? m_deadPort
                              : route   ? route
                                        : a.wanPort);
        } else if (id == 154 && msg.size() == 14) {
            const auto requester = m_accounts.find(ReadU32(msg, 6));
            const auto receiver = m_accounts.find(ReadU32(msg, 10));
            if (requester == m_accounts.end() || receiver == m_accounts.end() || receiver->second.socket < 0)
                return;
            target = receiver->second;
            answer = Writer()
                         .raw(Head(155, 20))
                         .u32(requester->second.id)
                         .u32(0)
                         .u32(requester->second.wan)
                         .u16(requester->second.wanPort);
        } else if (msg.size() == 640 && ((id >= 100 && id <= 105) || (id >= 110 && id <= 114))) {
            const QByteArray dest = msg.mid(11, 12);
            const auto it =
                m_accounts.find(dest.left(dest.indexOf('\0') < 0 ? 12 : dest.indexOf('\0')).toUInt());
            if (it == m_accounts.end() || it->second.socket < 0)
                return;
            target = it->second;
            answer = msg; // relayed as it came
        } else {
            return;
        }
    }
    SendOn(target.socket, answer);
}
