#include "chatroommsgintf.h"

#include "udtlink/cudtlinkintf.h"

#include <QDebug>
#include <QDir>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

quint32 U32(const char *p)
{
    quint32 v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/** Length of the text at @p p, at most @p width bytes. */
int TextLength(const char *p, int width)
{
    const void *nul = std::memchr(p, 0, static_cast<size_t>(width));
    return nul ? static_cast<int>(static_cast<const char *>(nul) - p) : width;
}

// A client record: zero-filled, integers copied as they are, texts copied up
// to their NUL but never past their field.
class Record
{
public:
    explicit Record(int size) : m_b(size, '\0') {}
    void U32(int offset, quint32 v) { std::memcpy(m_b.data() + offset, &v, sizeof v); }
    void Word(int offset, const char *src) { std::memcpy(m_b.data() + offset, src, 4); }
    void Text(int offset, const char *src, int width)
    {
        std::memcpy(m_b.data() + offset, src, static_cast<size_t>(TextLength(src, width)));
    }
    QByteArray &Bytes() { return m_b; }

private:
    QByteArray m_b;
};

/** The 28-byte client head of a delivery, taken from the wire head. */
QByteArray ClientHead(const char *wire, quint32 clientId, quint32 recordLength)
{
    QByteArray h(28, '\0');
    const quint32 seq = U32(wire + 11);
    std::memcpy(h.data(), &seq, 4);
    h[4] = wire[0];
    h[5] = wire[6];
    h[6] = 1;
    std::memcpy(h.data() + 7, &clientId, 4);
    h[11] = static_cast<char>(U32(wire + 23) & 0xFF);
    std::memcpy(h.data() + 24, &recordLength, 4);
    return h;
}

QByteArray Deliverable(const char *wire, quint32 clientId, const QByteArray &record)
{
    return ClientHead(wire, clientId, static_cast<quint32>(record.size())) + record;
}

quint32 AddressValue(const char *ip, int width)
{
    const QByteArray text(ip, TextLength(ip, width));
    in_addr a;
    if (inet_pton(AF_INET, text.constData(), &a) != 1)
        return 0;
    return a.s_addr;
}

constexpr int kIdWidth = 12;

} // namespace

ChatRoomMsgIntf::ChatRoomMsgIntf(IChatRoomPumpOwner *owner, const RoomPumpTimings &timings)
    : QObject(nullptr), m_owner(owner), m_timings(timings)
{
    UDT::startup();
    m_epoll = UDT::epoll_create();
    try {
        m_recvThread = std::thread(&ChatRoomMsgIntf::RecvNormalRoomServer, this);
    } catch (const std::system_error &) {
        qWarning() << "RoomChatMag 创建消息接收线程失败.";
    }
    if (Start())
        Resume();
    m_timeoutTimer.setInterval(m_timings.resendScanMs);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &ChatRoomMsgIntf::GetTimeOutDataFromMyIOBuffer);
    m_timeoutTimer.start();
}

ChatRoomMsgIntf::~ChatRoomMsgIntf()
{
    m_timeoutTimer.stop();
    StopAndWait();
    m_recvRunning = false;
    if (m_recvThread.joinable())
        m_recvThread.join();
    UDT::epoll_release(m_epoll);
    // Pairs the startup in the constructor, once both threads are joined and
    // the epoll id is gone: the last user stops the library's own threads.
    UDT::cleanup();
    QMutexLocker lock(&m_streamLock);
    qDeleteAll(m_streams);
    m_streams.clear();
}

void ChatRoomMsgIntf::SetCallBack(IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback)
{
    IMChatSch *noContext = nullptr;
    if (context)
        m_context.compare_exchange_strong(noContext, context);
    PFN_ROOM_RECV_CALLBACK noCallback = nullptr;
    if (callback)
        m_callback.compare_exchange_strong(noCallback, callback);
}

void ChatRoomMsgIntf::SetLoginUserId(const QString &userId)
{
    QMutexLocker lock(&m_userLock);
    m_userId = userId;
}

void ChatRoomMsgIntf::SetLoginUserPath(const QString &userPath)
{
    QMutexLocker lock(&m_userLock);
    m_userPath = userPath;
    if (!userPath.isEmpty())
        QDir().mkpath(userPath + QStringLiteral("/data"));
}

void ChatRoomMsgIntf::EnqueueRequest(const QByteArray &item)
{
    {
        QMutexLocker lock(&m_queueLock);
        m_sendQueue.append(item);
    }
    NotifyWork();
}

int ChatRoomMsgIntf::Run()
{
    while (!IsStopping()) {
        QByteArray item;
        {
            QMutexLocker lock(&m_queueLock);
            if (!m_sendQueue.isEmpty())
                item = m_sendQueue.takeFirst();
        }
        if (item.isNull()) {
            WaitForWork(m_timings.sendIdleMs);
            continue;
        }
        SendReqMsgContent(item);
    }
    return 0;
}

bool ChatRoomMsgIntf::SendAll(int socket, const char *data, int length)
{
    // UDT may take part of a message when its buffer is full: send the rest
    // until all is out or the link gives up.
    int sent = 0;
    while (sent < length) {
        const int n = UDT::send(socket, data + sent, length - sent, 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void ChatRoomMsgIntf::SendReqMsgContent(const QByteArray &item)
{
    if (item.isEmpty())
        return;
    if (item.size() < kRoomQueueItemHeadSize) {
        qWarning() << "Room queue item too short:" << item.size();
        return;
    }
    RoomQueueItemHead prefix;
    std::memcpy(&prefix, item.constData(), sizeof prefix);
    if (prefix.TotalLength != static_cast<quint32>(item.size() - kRoomQueuePrefixSize)) {
        qWarning() << "Room queue item length mismatch:" << prefix.TotalLength << item.size();
        return;
    }
    const char *wire = item.constData() + kRoomQueuePrefixSize;
    const int wireLength = static_cast<int>(prefix.TotalLength);
    if (prefix.MsgType == kRoomWireConnect || prefix.MsgType == kRoomWireApply) {
        // The whole item is kept, so that a resend takes the same route.
        m_cache.Add(prefix.SequenceId, item.constData(), item.size());
    }
    if (prefix.MsgType == kRoomWireEcho) {
        SendEchoMsg(wire, wireLength);
        return;
    }
    const int socket = m_owner ? m_owner->GetSendSocket(prefix.RoomId, prefix.MsgType) : UDT::INVALID_SOCK;
    if (socket == UDT::INVALID_SOCK)
        return;
    if (!SendAll(socket, wire, wireLength))
        qWarning() << "Room-UDT Send Msg fail[i<Max], iRoomId = [" << prefix.RoomId << "]"
                   << UDT::getlasterror().getErrorMessage();
}

void ChatRoomMsgIntf::SendEchoMsg(const char *wire, int length)
{
    CUdtLinkIntf *links = m_owner ? m_owner->GetLinkManager() : nullptr;
    if (!links) {
        qWarning() << "【RoomSever EchoMsg Send Fail】";
        return;
    }
    const QList<int> sockets = links->GetLiveSockets();
    for (int s : sockets)
        if (!SendAll(s, wire, length))
            qWarning() << "【RoomSever EchoMsg Send Fail】"
                       << "socket" << s;
}

void ChatRoomMsgIntf::GetTimeOutDataFromMyIOBuffer()
{
    QList<quint32> late;
    if (!m_cache.CheckTimeout(static_cast<quint32>(m_timings.resendAgeMs), &late, 0))
        return;
    for (quint32 seq : qAsConst(late)) {
        QByteArray item;
        if (m_cache.Get(seq, item) > 0)
            EnqueueRequest(item);
    }
}

void ChatRoomMsgIntf::RecvNormalRoomServer()
{
    m_recvThreadId = std::this_thread::get_id();
    std::vector<char> buffer(kRecvBufferBytes);
    while (m_recvRunning) {
        FreeMarkedStreams();
        std::set<UDTSOCKET> readable;
        // Bounded wait: the destructor's stop must be seen even on a quiet link.
        const int result = UDT::epoll_wait(m_epoll, &readable, nullptr, m_timings.epollWaitMs);
        if (result != UDT::ERROR) {
            for (UDTSOCKET s : readable) {
                if (s < 1)
                    continue;
                const UDTSTATUS state = UDT::getsockstate(s);
                if (state == BROKEN || state == CLOSING || state == CLOSED || state == NONEXIST) {
                    UDT::epoll_remove_usock(m_epoll, s);
                    CUdtLinkIntf *links = m_owner ? m_owner->GetLinkManager() : nullptr;
                    if (links)
                        links->HandleSocketBroken(s);
                    else
                        DeleteStream(s);
                    continue;
                }
                // Receiving is non-blocking: read what is there, then go back to the wait.
                for (;;) {
                    const int n = UDT::recv(s, buffer.data(), kRecvBufferBytes, 0);
                    if (n <= 0)
                        break;
                    HandleInstReqEntry(s, buffer.data(), static_cast<quint32>(n));
                }
            }
        }
        CBaseThread::Sleep(static_cast<unsigned>(m_timings.recvPauseMs));
    }
}

ChatRoomMsgIntf::RecvStream *ChatRoomMsgIntf::GetStream(int socket)
{
    QMutexLocker lock(&m_streamLock);
    return m_streams.value(socket, nullptr);
}

void ChatRoomMsgIntf::AddStream(int socket, RecvStream *stream)
{
    QMutexLocker lock(&m_streamLock);
    delete m_streams.value(socket, nullptr);
    m_streams.insert(socket, stream);
}

void ChatRoomMsgIntf::DeleteStream(int socket)
{
    QMutexLocker lock(&m_streamLock);
    // Streams are used by the receive thread without the lock; another thread
    // only marks a stream, and the receive thread frees it between receives.
    if (std::this_thread::get_id() != m_recvThreadId.load() && m_recvRunning) {
        m_streamsToFree << socket;
        return;
    }
    auto it = m_streams.find(socket);
    if (it == m_streams.end())
        return;
    delete it.value();
    m_streams.erase(it);
}

void ChatRoomMsgIntf::FreeMarkedStreams()
{
    QMutexLocker lock(&m_streamLock);
    for (int socket : qAsConst(m_streamsToFree)) {
        auto it = m_streams.find(socket);
        if (it != m_streams.end()) {
            delete it.value();
            m_streams.erase(it);
        }
    }
    m_streamsToFree.clear();
}

int ChatRoomMsgIntf::StreamCount(int socket)
{
    RecvStream *stream = GetStream(socket);
    return stream ? static_cast<int>(stream->count) : -1;
}

void ChatRoomMsgIntf::HandleInstReqEntry(int socket, const char *data, quint32 length)
{
    if (!data || length == 0)
        return;
    RecvStream *stream = GetStream(socket);
    const char *rest = data;
    quint32 restLength = length;

    // A whole message at the start of a fresh run goes straight to dispatch.
    if ((!stream || stream->count == 0) && length >= static_cast<quint32>(kRoomHeadSize)) {
        const quint32 total = U32(data + 19);
        if (static_cast<quint8>(data[0]) != kRoomMark) {
            qWarning() << "Msg Error, MsgId=" << U32(data + 2);
            return;
        }
        if (total < static_cast<quint32>(kRoomHeadSize) || total > kMaxStreamBytes) {
            qWarning() << "Msg Error, bad total length" << total << "MsgId=" << U32(data + 2);
            return;
        }
        if (total <= length) {
            ProcessRecvMsg(socket, data, total);
            rest += total;
            restLength -= total;
        }
    }
    if (restLength == 0)
        return;
    if (!stream) {
        stream = new RecvStream;
        AddStream(socket, stream);
    }
    // Heads whose total exceeds the buffer are refused, so a message in
    // progress always fits: feed the bytes in pieces that fit, dispatching
    // between pieces, and nothing valid is ever dropped for lack of room.
    char *buf = stream->bytes.get();
    while (restLength > 0) {
        const quint32 take = qMin(kMaxStreamBytes - stream->count, restLength);
        if (take == 0) {
            qWarning() << "Room stream overflow, socket" << socket << ": dropped";
            stream->count = 0;
            return;
        }
        std::memcpy(buf + stream->count, rest, take);
        stream->count += take;
        rest += take;
        restLength -= take;

        quint32 pos = 0;
        while (stream->count - pos >= static_cast<quint32>(kRoomHeadSize)) {
            const char *p = buf + pos;
            const quint32 total = U32(p + 19);
            if (static_cast<quint8>(p[0]) != kRoomMark || total < static_cast<quint32>(kRoomHeadSize) ||
                total > kMaxStreamBytes) {
                // Nothing from a bad head on can be trusted to start a message.
                qWarning() << "Error Msg From RoomSever, socket" << socket << "total" << total;
                stream->count = pos;
                restLength = 0;
                break;
            }
            if (stream->count - pos < total)
                break;
            ProcessRecvMsg(socket, p, total);
            pos += total;
        }
        if (pos > 0) {
            std::memmove(buf, buf + pos, stream->count - pos);
            stream->count -= pos;
        }
    }
}

void ChatRoomMsgIntf::NotifyClient(unsigned int windowCode, int key, const QByteArray &bytes)
{
    IMChatSch *context = m_context.load();
    PFN_ROOM_RECV_CALLBACK callback = m_callback.load();
    if (!context || !callback)
        return;
    callback(context, windowCode, key, bytes);
}

void ChatRoomMsgIntf::ProcessRecvMsg(int socket, const char *message, quint32 total)
{
    if (!message || total < static_cast<quint32>(kRoomHeadSize))
        return;
    const quint32 type = U32(message + 2);
    if (type != 4113)
        qDebug() << "The Recv Msg Socket is [" << socket << "], The MsgType = [" << type << "]";
    switch (type) {
    case 4097:
        HandleBuildConnectResp(message, total);
        break;
    case 4098:
        HandleBuildUserListMsgResp(message, total, 160, 4, 4177, 21);
        break;
    case 4116:
        HandleBuildUserListMsgResp(message, total, 160, 4, 4177, 18);
        break;
    case 4107:
        HandleBuildUserListMsgResp(message, total, 180, 5, 4215, 22);
        break;
    case 4105:
        HandleBuildSetRoomManagerResp(message, total);
        break;
    case 4106:
        HandleBuildRequestRoomResp(message, total);
        break;
    case 4112:
        HandleBuildGetOffLineChatMsgResp(message, total);
        break;
    case 4115:
        HandleGetCreateTimeResp(message, total);
        break;
    case 4118:
        HandleGetRoomSettingResp(message, total);
        break;
    case 4119:
        HandleRoomLevelUpNotify(message, total);
        break;
    case 4370:
        HandlePicTransferNotify(message, total);
        break;
    case 49:
        HandleBuildRoomNotify(message, total);
        break;
    case 50:
        HandleBuildChatMsgNotify(message, total);
        break;
    case 4113: // echo answer
        break;
    case 7:
    case 4099:
    case 4100:
    case 4101:
    case 4104:
    case 4108:
    case 4109:
    case 4110:
    case 4111:
    case 4117:
        break; // answers the client does not wait for: consumed
    default:
        qWarning() << "UDT接收到的消息类型不存在" << type;
        break;
    }
}

// --- replies -------------------------------------------------------------

namespace {
/** The body of a message, with its length; null when shorter than @p need. */
const char *BodyOf(const char *msg, quint32 total, quint32 need, const char *what)
{
    const quint32 bodyLength = total - static_cast<quint32>(kRoomHeadSize);
    if (bodyLength < need) {
        qWarning() << "Room reply" << what << "too short:" << bodyLength << "of" << need;
        return nullptr;
    }
    return msg + kRoomHeadSize;
}
} // namespace

void ChatRoomMsgIntf::HandleBuildConnectResp(const char *msg, quint32 total)
{
    m_cache.Remove(U32(msg + 11)); // answered, whatever it says
    const char *b = BodyOf(msg, total, 32, "4097");
    if (!b || TextLength(b + 8, kIdWidth) < 5)
        return;
    Record r(32);
    r.Word(0, b);
    r.Word(4, b + 4);
    r.Text(8, b + 8, kIdWidth);
    r.Word(20, b + 20);
    r.Word(24, b + 24);
    r.Word(28, b + 28);
    const int roomId = static_cast<int>(U32(b + 4));
    if (U32(b) == 0 && m_owner)
        m_owner->ChangeBuinessLinkInfo(roomId, 1);
    NotifyClient(8, 0, Deliverable(msg, 4202, r.Bytes()));
}

void ChatRoomMsgIntf::HandleBuildUserListMsgResp(const char *msg, quint32 total, int recordSize,
                                                 int minIdLength, quint32 clientId, unsigned windowCode)
{
    const char *b = BodyOf(msg, total, 24, "member list");
    if (!b || TextLength(b + 4, kIdWidth) < minIdLength)
        return;
    const quint32 count = U32(b + 20);
    const quint64 available = total - static_cast<quint32>(kRoomHeadSize) - 24;
    if (static_cast<quint64>(count) * static_cast<quint64>(recordSize) > available) {
        qWarning() << "Room member list: count" << count << "does not fit in" << available
                   << "bytes; dropped";
        return;
    }
    Record r(24);
    r.Word(0, b);
    r.Text(4, b + 4, kIdWidth);
    r.Word(16, b + 16);
    r.Word(20, b + 20);
    QByteArray record = r.Bytes();
    record.append(b + 24, static_cast<int>(count) * recordSize);
    NotifyClient(windowCode, static_cast<int>(U32(b + 16)), Deliverable(msg, clientId, record));
}

void ChatRoomMsgIntf::HandleBuildSetRoomManagerResp(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 40, "4105");
    if (!b || TextLength(b + 8, kIdWidth) < 4)
        return;
    Record r(40);
    r.Word(0, b);
    r.Word(4, b + 4);
    r.Text(8, b + 8, kIdWidth);
    r.Text(20, b + 20, kIdWidth);
    r.Word(32, b + 32);
    r.Word(36, b + 36);
    NotifyClient(9, 0, Deliverable(msg, 4189, r.Bytes()));
}

void ChatRoomMsgIntf::HandleBuildRequestRoomResp(const char *msg, quint32 total)
{
    m_cache.Remove(U32(msg + 11));
    const char *b = BodyOf(msg, total, 20, "4106");
    if (!b || TextLength(b + 8, kIdWidth) < 4)
        return;
    const int roomId = static_cast<int>(U32(b + 4));
    if (m_owner) {
        const _ROOMLINK_ link = m_owner->GetLinkRoomInfo(roomId);
        if (static_cast<int>(link.RoomId) == roomId && link.UserStatus == kApplyOnlyMarker) {
            // The link existed only to carry the apply.
            if (CUdtLinkIntf *links = m_owner->GetLinkManager())
                links->RemoveConnect(AddressValue(link.ServerIp, sizeof link.ServerIp), link.ServerPort);
        }
        m_owner->DelRoomInfoByID(roomId);
    }
    Record r(20);
    r.Word(0, b);
    r.Word(4, b + 4);
    r.Text(8, b + 8, kIdWidth);
    NotifyClient(3, roomId, Deliverable(msg, 4193, r.Bytes()));
}

void ChatRoomMsgIntf::HandleBuildGetOffLineChatMsgResp(const char *msg, quint32 total)
{
    constexpr int kItemSize = 1101;
    const char *b = BodyOf(msg, total, 60, "4112");
    if (!b)
        return;
    const quint32 count = U32(b + 56);
    if (count == 0)
        return;
    const quint64 available = total - static_cast<quint32>(kRoomHeadSize) - 60;
    if (static_cast<quint64>(count) * kItemSize > available) {
        qWarning() << "Room offline messages: count" << count << "does not fit in" << available
                   << "bytes; dropped";
        return;
    }
    Record r(60);
    r.Text(0, b + 4, 20);
    r.Word(20, b + 24);
    r.Text(24, b + 28, 20);
    r.Word(44, b + 48);
    r.Word(48, b + 52);
    r.Word(52, b);
    r.Word(56, b + 56);
    NotifyClient(20, static_cast<int>(U32(b + 52)), Deliverable(msg, 4200, r.Bytes()));
    for (quint32 i = 0; i < count; ++i)
        HandleOffLineChatMsgItem(b + 60 + static_cast<size_t>(i) * kItemSize, msg);
}

void ChatRoomMsgIntf::HandleOffLineChatMsgItem(const char *item, const char *summaryHead)
{
    constexpr int kTextBytes = 1024;
    Record r(44 + kTextBytes);
    r.Word(0, item);
    r.Word(4, item + 4);
    r.Text(8, item + 12, kIdWidth);
    r.Text(20, item + 24, 20);
    r.U32(40, kTextBytes);
    std::memcpy(r.Bytes().data() + 44, item + 77, kTextBytes);
    NotifyClient(20, static_cast<int>(U32(item)), Deliverable(summaryHead, 122, r.Bytes()));
}

void ChatRoomMsgIntf::HandleGetCreateTimeResp(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 40, "4115");
    if (!b || TextLength(b + 8, kIdWidth) < 4)
        return;
    Record r(40);
    r.Word(0, b);
    r.Word(4, b + 4);
    r.Text(8, b + 8, kIdWidth);
    r.Text(20, b + 20, 20);
    NotifyClient(18, static_cast<int>(U32(b + 4)), Deliverable(msg, 4201, r.Bytes()));
}

void ChatRoomMsgIntf::HandleGetRoomSettingResp(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 40, "4118");
    if (!b || TextLength(b + 8, kIdWidth) < 4)
        return;
    Record r(40);
    r.Word(0, b);
    r.Word(4, b + 4);
    r.Text(8, b + 8, kIdWidth);
    for (int offset = 20; offset <= 36; offset += 4)
        r.Word(offset, b + offset);
    NotifyClient(22, static_cast<int>(U32(b + 20)), Deliverable(msg, 4220, r.Bytes()));
}

void ChatRoomMsgIntf::HandleRoomLevelUpNotify(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 60, "4119");
    if (!b || TextLength(b + 4, kIdWidth) < 4)
        return;
    const int roomId = static_cast<int>(U32(b));
    if (roomId <= 0)
        return;
    Record r(60);
    r.Word(0, b);
    r.Text(4, b + 4, kIdWidth);
    r.Word(16, b + 16);
    r.Text(20, b + 20, 16);
    r.Word(36, b + 36);
    r.Text(40, b + 40, 20);
    NotifyClient(9, 0, Deliverable(msg, 4221, r.Bytes()));
    if (m_owner)
        m_owner->DelRoomInfoByID(roomId); // the room moved to another server
}

void ChatRoomMsgIntf::HandlePicTransferNotify(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 324, "4370");
    if (!b || TextLength(b + 4, kIdWidth) < 4)
        return;
    Record r(325);
    r.Word(0, b);
    r.Text(4, b + 4, kIdWidth);
    r.Text(16, b + 16, 20);
    r.Text(36, b + 36, 256);
    r.Text(292, b + 292, 32);
    NotifyClient(8, 0, Deliverable(msg, 4452, r.Bytes()));
}

void ChatRoomMsgIntf::HandleBuildRoomNotify(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 164, "49");
    if (!b || TextLength(b + 8, kIdWidth) < 4 || TextLength(b + 20, kIdWidth) < 4)
        return;
    const quint32 kind = U32(b + 4);
    quint32 notice = 0;
    switch (kind) {
    case 9:
        notice = 93;
        break;
    case 10:
        notice = 97;
        break;
    case 4356:
        notice = 4444;
        break;
    case 4357:
        notice = 4451;
        break;
    case 4366:
        notice = 4454;
        break;
    default:
        qWarning()
            << QStringLiteral("ROOM UDT: the RoomSeverNotify's MsgBody--MsgType[%1] is Wrong").arg(kind);
        return;
    }
    Record r(164);
    r.Word(0, b);
    r.U32(4, notice);
    r.Text(8, b + 8, kIdWidth);
    r.Text(20, b + 20, kIdWidth);
    r.Word(32, b + 32);
    r.Text(36, b + 36, 128);
    NotifyClient(8, 0, Deliverable(msg, 117, r.Bytes()));
}

void ChatRoomMsgIntf::HandleBuildChatMsgNotify(const char *msg, quint32 total)
{
    const char *b = BodyOf(msg, total, 44, "50");
    if (!b || TextLength(b + 8, kIdWidth) < 4)
        return;
    const quint32 textLength = U32(b + 40);
    const quint32 available = total - static_cast<quint32>(kRoomHeadSize) - 44;
    if (textLength > available) {
        qWarning() << "Room chat notice: text length" << textLength << "exceeds the" << available
                   << "bytes present; dropped";
        return;
    }
    Record r(44);
    r.Word(0, b);
    r.Word(4, b + 4);
    r.Text(8, b + 8, kIdWidth);
    r.Text(20, b + 20, 20);
    r.U32(40, textLength);
    QByteArray record = r.Bytes();
    record.append(b + 44, static_cast<int>(textLength));
    NotifyClient(20, static_cast<int>(U32(b)), Deliverable(msg, 122, record));
}
