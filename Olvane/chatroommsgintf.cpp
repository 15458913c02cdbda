/*
 * Carries chat room messages between the client and the room servers over UDT. Requests enter a
 * queue that Run() empties on the send thread; connect and apply requests are also cached, and a
 * timer queues them again when they stay unanswered. A second thread reads the sockets, cuts the
 * incoming bytes into whole messages and dispatches each by type. The handlers check a message,
 * rebuild it as a client record and pass it to the callback. Partial messages wait in one stream
 * per socket, which is freed by the receive thread while that thread runs.
 */
#include "chatroommsgintf.h"
#include "roomreplies.h"

#include "BaseClass/bytereader.h"
#include "udtlink/udtsocket.h"
#include "BaseClass/messagehead.h"
#include "udtlink/cudtlinkintf.h"

#include <QDebug>
#include <QDir>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <cstring>
#include <set>
#include <type_traits>
#include <vector>

namespace {

/**
 * The delivery as its receiver keeps it: the 28-byte client head taken from
 * the wire head, the record, then @p tailLength bytes at @p tail (items or
 * text that follow the record), each written once into the one array handed
 * over. The receiver keeps every delivery in its mailbox, so a fresh array
 * is the one allocation a delivery needs.
 */
template <typename Record>
QByteArray Deliverable(const _ROOMHEADER &wire, quint32 clientId, const Record &record,
                       const char *tail = nullptr, int tailLength = 0)
{
    static_assert(std::is_trivially_copyable<Record>::value, "records are plain bytes");
    // Without a tail its length must not count either, or BodyLength would promise bytes that are
    // never written.
    if (!tail)
        tailLength = 0;
    STRUCT_MESSAGE_HEAD head;
    head.SequenceId = wire.SequenceId;
    head.EnterpriseId = wire.Mark;
    head.EncryptFlag = wire.Reserved1;
    head.BusinessId = 1;
    head.MsgId = clientId;
    head.Version = static_cast<quint8>(wire.Version & 0xFF);
    // Counts what follows the head, not the head itself: a 40-byte record with a 10-byte tail
    // gives 50.
    head.BodyLength = static_cast<quint32>(sizeof record) + static_cast<quint32>(tailLength);
    // The array may start uninitialized because the copies below fill it without gaps: head,
    // record, tail.
    QByteArray out(kMessageHeadSize + static_cast<int>(sizeof record) + tailLength, Qt::Uninitialized);
    char *to = out.data();
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + sizeof head, &record, sizeof record);
    if (tailLength > 0)
        std::memcpy(to + sizeof head + sizeof record, tail, static_cast<size_t>(tailLength));
    return out;
}

/** Bytes of a message over the bound looked at before it is dropped: its head and what it answers. */
constexpr quint32 kOversizeLooked = kRoomHeadSize + sizeof(_st_RoomUserListResp);

/** The wire head of a message that the caller has checked to hold one. */
_ROOMHEADER HeadOf(const char *message, quint32 total)
{
    _ROOMHEADER head{};
    ByteReader(message, static_cast<int>(total)).Record(0, head);
    return head;
}

/** The body of a whole message, bounded by its total length. */
ByteReader BodyOf(const char *message, quint32 total)
{
    // The size cannot go negative: ProcessRecvMsg() has already turned away messages shorter than
    // a head.
    return ByteReader(message + kRoomHeadSize, static_cast<int>(total) - kRoomHeadSize);
}

/** Reads the fixed part of a reply body; a shorter body is logged and dropped. */
template <typename T> bool ReadReply(ByteReader &body, T &record, const char *what)
{
    // Only a body shorter than the record fails. A longer one passes, since items or text may
    // follow the fixed part.
    if (body.Record(0, record))
        return true;
    qWarning() << "Room reply" << what << "too short:" << body.Size() << "of" << sizeof(T);
    return false;
}

// Turns a dotted IPv4 text into its address value in network byte order, or 0 when the text is no
// such address. The field may fill its whole width without a closing zero, so the length is
// bounded by width and the text is copied into a QByteArray, which adds the zero inet_pton()
// needs.
quint32 AddressValue(const char *ip, int width)
{
    const QByteArray text(ip, static_cast<int>(qstrnlen(ip, static_cast<uint>(width))));
    in_addr a;
    if (inet_pton(AF_INET, text.constData(), &a) != 1)
        return 0;
    return a.s_addr;
}

} // namespace

ChatRoomMsgIntf::ChatRoomMsgIntf(IChatRoomPumpOwner *owner, const RoomPumpTimings &timings)
    : QObject(nullptr), m_owner(owner), m_timings(timings)
{
    // The order matters: the library must be started before the epoll id is created, and the id
    // must exist before the receive thread, which uses it in every round.
    UDT::startup();
    m_epoll = UDT::epoll_create();
    try {
        // std::thread throws when the system cannot create a thread. m_recvThread then stays
        // unjoinable, which is why StopThreads() asks before it joins.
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

// Stops the sources of work first: the timer, so that no resend is queued any more, then both
// threads. Only after the joins may the epoll id and the streams go, since the receive thread uses
// both.
ChatRoomMsgIntf::~ChatRoomMsgIntf()
{
    m_timeoutTimer.stop();
    StopThreads();
    UDT::epoll_release(m_epoll);
    // Pairs the startup in the constructor, once both threads are joined and
    // the epoll id is gone: the last user stops the library's own threads.
    UDT::cleanup();
    const std::lock_guard<std::mutex> lock(m_streamLock);
    qDeleteAll(m_streams);
    m_streams.clear();
}

void ChatRoomMsgIntf::StopThreads()
{
    StopAndWait();
    // Cleared before the wake-up: a receiver woken while the flag is still true could find nothing
    // to do and fall asleep again, and the join would wait for it.
    m_recvRunning = false;
    WakeReceiver();
    if (m_recvThread.joinable())
        m_recvThread.join();
}

// The first non-null value of each pointer stays; later calls and null arguments change nothing.
// The exchange succeeds only while the stored pointer is still null, so two threads calling at
// once cannot replace each other's value. Context and callback are stored separately, and
// NotifyClient() delivers only once both are present.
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
    const std::lock_guard<std::mutex> lock(m_userLock);
    m_userId = userId;
}

// A non-empty path also gets its "data" folder, with missing parents; an empty one just clears the
// stored path.
void ChatRoomMsgIntf::SetLoginUserPath(const QString &userPath)
{
    const std::lock_guard<std::mutex> lock(m_userLock);
    m_userPath = userPath;
    if (!userPath.isEmpty())
        QDir().mkpath(userPath + QStringLiteral("/data"));
}

void ChatRoomMsgIntf::EnqueueRequest(const QByteArray &item)
{
    {
        const std::lock_guard<std::mutex> lock(m_queueLock);
        m_sendQueue.append(item);
    }
    // Notified after the lock is released, so the woken send thread can take the queue lock at
    // once.
    NotifyWork();
}

// Takes one item at a time and holds the lock only for that, so callers of EnqueueRequest() do not
// wait while UDT sends. Items still queued when the stop comes are not sent.
int ChatRoomMsgIntf::Run()
{
    while (!IsStopping()) {
        QByteArray item;
        {
            const std::lock_guard<std::mutex> lock(m_queueLock);
            if (!m_sendQueue.isEmpty())
                item = m_sendQueue.takeFirst();
        }
        // A null array means that the queue was empty. An item that is empty but not null goes on
        // and is ignored by SendReqMsgContent().
        if (item.isNull()) {
            WaitForWork(m_timings.sendIdleMs); // EnqueueRequest() or the stop wakes it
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
        // For 1000 bytes of which UDT takes 600, the second pass offers the remaining 400. A
        // result of 0 counts as failure like an error, so the loop cannot spin without progress.
        const int n = UDT::send(socket, data + sent, length - sent, 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Checks one queue item, caches it if it needs an answer, and sends its wire part. An item is a
// local prefix followed by the wire message; the prefix is used for routing here and never leaves
// the client.
void ChatRoomMsgIntf::SendReqMsgContent(const QByteArray &item)
{
    if (item.isEmpty())
        return;
    if (item.size() < kRoomQueueItemHeadSize) {
        qWarning() << "Room queue item too short:" << item.size();
        return;
    }
    RoomQueueItemHead prefix;
    ByteReader(item).Record(0, prefix);
    // TotalLength counts the wire bytes alone: an item of kRoomQueuePrefixSize + 100 bytes must
    // say 100. The send length is taken from it, so a larger value would read past the end of the
    // item.
    if (prefix.TotalLength != static_cast<quint32>(item.size() - kRoomQueuePrefixSize)) {
        qWarning() << "Room queue item length mismatch:" << prefix.TotalLength << item.size();
        return;
    }
    const char *wire = item.constData() + kRoomQueuePrefixSize;
    const int wireLength = static_cast<int>(prefix.TotalLength);
    // Stored under the sequence id, by which HandleBuildConnectResp() and
    // HandleBuildRequestRoomResp() remove it when the answer comes. Other types are not cached and
    // so are not repeated.
    if (prefix.MsgType == kRoomWireConnect || prefix.MsgType == kRoomWireApply) {
        // The whole item is kept, so that a resend takes the same route.
        m_cache.Add(prefix.SequenceId, item.constData(), item.size());
    }
    // An echo belongs to no single room, so it skips the lookup of a room's socket.
    if (prefix.MsgType == kRoomWireEcho) {
        SendEchoMsg(wire, wireLength);
        return;
    }
    const int socket = m_owner ? m_owner->GetSendSocket(prefix.RoomId, prefix.MsgType) : UDT::INVALID_SOCK;
    if (socket == UDT::INVALID_SOCK) {
        // A connect or an application is kept above and goes out again once the link is up; anything else
        // waits for the room's connect answer and is dropped before it.
        if (prefix.MsgType != kRoomWireConnect && prefix.MsgType != kRoomWireApply)
            qWarning() << "Room request dropped, room" << prefix.RoomId << "not connected; type"
                       << prefix.MsgType;
        return;
    }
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
    // Goes out on every live link; a failure on one is logged and the others still get theirs.
    const QList<int> sockets = links->GetLiveSockets();
    for (int s : sockets)
        if (!SendAll(s, wire, length))
            qWarning() << "【RoomSever EchoMsg Send Fail】"
                       << "socket" << s;
}

// Runs on the timer and puts overdue cached requests back into the send queue, so the send thread
// sends them by the same path as new ones.
void ChatRoomMsgIntf::GetTimeOutDataFromMyIOBuffer()
{
    QList<quint32> late;
    if (!m_cache.CheckTimeout(static_cast<quint32>(m_timings.resendAgeMs), &late, 0))
        return;
    for (quint32 seq : qAsConst(late)) {
        QByteArray item;
        // The answer may have arrived on the receive thread since the list was made; the request
        // is then gone from the cache and is not repeated.
        if (m_cache.Get(seq, item) > 0)
            EnqueueRequest(item);
    }
}

void ChatRoomMsgIntf::WakeReceiver()
{
    m_arrivals->Wake();
}

// The receive thread's loop: free marked streams, sleep if nothing has arrived, otherwise run one
// bounded round over the sockets. One buffer serves all sockets, because they are read one after
// another and bytes that must outlast a read are copied into the socket's stream.
void ChatRoomMsgIntf::RecvNormalRoomServer()
{
    // DeleteStream() compares against this id to tell whether it may free a stream directly.
    m_recvThreadId = std::this_thread::get_id();
    std::vector<char> buffer(kRecvBufferBytes);
    bool got = false;
    while (m_recvRunning) {
        // Between rounds no stream pointer is in use, so this is the point where streams marked by
        // other threads can be freed.
        FreeMarkedStreams();
        // Idle links cost nothing: the thread reads in bounded rounds only
        // after data packets arrived, and sleeps otherwise until one arrives,
        // a stop, a link coming up or going, or a stream to free.
        if (m_arrivals->Settled(got)) {
            got = false;
            m_arrivals->Sleep();
            continue;
        }
        // The result is remembered for the next pass, where Settled() uses it to decide between
        // another round and sleep.
        got = UdtSocket::ReceiveRound(m_owner ? m_owner->GetLinkManager() : nullptr, &m_waitSocket, m_epoll,
                                      m_timings.epollWaitMs,
                                      [this, &buffer](int socket) { return ReceiveFrom(socket, buffer); });
        if (m_timings.recvPauseMs > 0)
            CBaseThread::Sleep(static_cast<unsigned>(m_timings.recvPauseMs));
    }
}

// Drops a socket that ReceiveFrom() found gone. It leaves the epoll set first, and m_waitSocket is
// reset because the next round is given that same variable. With a link manager the broken link is
// reported there; without one the stream is deleted here.
void ChatRoomMsgIntf::HandleClosedSocket(int socket)
{
    UDT::epoll_remove_usock(m_epoll, socket);
    if (socket == m_waitSocket)
        m_waitSocket = -1;
    CUdtLinkIntf *links = m_owner ? m_owner->GetLinkManager() : nullptr;
    if (links)
        links->HandleSocketBroken(socket);
    else
        DeleteStream(socket);
}

bool ChatRoomMsgIntf::ReceiveFrom(int socket, std::vector<char> &buffer)
{
    // The bytes are handed over during the read, before a closed socket is dealt with, so whole
    // messages that arrived ahead of the close are still dispatched.
    const UdtSocket::ReadResult result =
        UdtSocket::ReadAvailable(socket, buffer, [this, socket](const char *data, int size) {
            HandleInstReqEntry(socket, data, static_cast<quint32>(size));
        });
    if (result == UdtSocket::ReadResult::Gone)
        HandleClosedSocket(socket);
    // True only if data was read; a socket that had nothing or is gone gives false.
    return result == UdtSocket::ReadResult::Data;
}

// The pointer is used after the lock is released. That holds only on the receive thread, because
// no other thread frees a stream while it runs.
ChatRoomMsgIntf::RecvStream *ChatRoomMsgIntf::GetStream(int socket)
{
    const std::lock_guard<std::mutex> lock(m_streamLock);
    return m_streams.value(socket, nullptr);
}

void ChatRoomMsgIntf::AddStream(int socket, RecvStream *stream)
{
    const std::lock_guard<std::mutex> lock(m_streamLock);
    // A stream left from an earlier use of the same socket number is replaced, so its partial
    // message cannot run into the new link's bytes.
    delete m_streams.value(socket, nullptr);
    m_streams.insert(socket, stream);
}

void ChatRoomMsgIntf::DeleteStream(int socket)
{
    std::unique_lock<std::mutex> lock(m_streamLock);
    // Streams are used by the receive thread without the lock; another thread
    // only marks a stream, and the receive thread frees it between receives.
    // That thread may be asleep with no link up, so it is woken for it.
    if (std::this_thread::get_id() != m_recvThreadId.load() && m_recvRunning) {
        m_streamsToFree << socket;
        // Unlocked before the wake-up, so the receiver can enter FreeMarkedStreams() without
        // waiting for this thread.
        lock.unlock();
        WakeReceiver();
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
    const std::lock_guard<std::mutex> lock(m_streamLock);
    for (int socket : qAsConst(m_streamsToFree)) {
        // A socket marked twice, or one whose stream is already gone, is simply not found.
        auto it = m_streams.find(socket);
        if (it != m_streams.end()) {
            delete it.value();
            m_streams.erase(it);
        }
    }
    m_streamsToFree.clear();
}

// Gives the number of bytes waiting for the rest of their message. 0 means a stream with nothing
// pending, -1 that the socket has no stream.
int ChatRoomMsgIntf::StreamCount(int socket)
{
    // Read under the lock: the receive thread may free the stream meanwhile.
    const std::lock_guard<std::mutex> lock(m_streamLock);
    const RecvStream *stream = m_streams.value(socket, nullptr);
    return stream ? static_cast<int>(stream->count) : -1;
}

// Cuts a socket's bytes into messages, whatever the sizes in which they arrive. Take a run of 300
// bytes holding messages of 100 and 150 and the first 50 bytes of a third. With nothing pending,
// the first is dispatched straight from data. The other 200 go into the stream, where the second
// is dispatched and the last 50 move to the front to wait for more.
void ChatRoomMsgIntf::HandleInstReqEntry(int socket, const char *data, quint32 length)
{
    if (!data || length == 0)
        return;
    RecvStream *stream = GetStream(socket);
    const char *rest = data;
    quint32 restLength = length;

    // The rest of a message refused for its size goes by unread.
    if (stream && stream->skip > 0) {
        // With 500 bytes to skip, a run of 300 is dropped whole and leaves 200. Of a next run of
        // 250, 200 are dropped and the last 50 are read as the start of a message.
        const quint32 dropped = static_cast<quint32>(qMin<quint64>(stream->skip, restLength));
        stream->skip -= dropped;
        rest += dropped;
        restLength -= dropped;
    }

    // A whole message at the start of a fresh run goes straight to dispatch.
    if ((!stream || stream->count == 0) && restLength >= static_cast<quint32>(kRoomHeadSize)) {
        const _ROOMHEADER head = HeadOf(rest, restLength);
        const quint32 total = head.TotalLength;
        // Without the mark the length cannot be relied on to find the next message, so the rest of
        // this run is dropped.
        if (head.Mark != kRoomMark) {
            qWarning() << "Msg Error, MsgId=" << head.MsgType;
            return;
        }
        if (total < static_cast<quint32>(kRoomHeadSize)) {
            qWarning() << "Msg Error, bad total length" << total << "MsgId=" << head.MsgType;
            return;
        }
        // A message that is incomplete or over the bound is left in rest and handled through the
        // stream below.
        if (total <= restLength && total <= kMaxStreamBytes) {
            ProcessRecvMsg(socket, rest, total);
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
        // Never more than the free room, so a run larger than the buffer goes through in several
        // passes.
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

        // pos is the start of the first message not yet dispatched. It advances by whole messages,
        // and the buffer is moved once after the loop instead of after each message.
        quint32 pos = 0;
        while (stream->count - pos >= static_cast<quint32>(kRoomHeadSize)) {
            const char *p = buf + pos;
            const quint32 present = stream->count - pos;
            const _ROOMHEADER head = HeadOf(p, present);
            const quint32 total = head.TotalLength;
            if (head.Mark != kRoomMark || total < static_cast<quint32>(kRoomHeadSize)) {
                // Nothing from a bad head on can be trusted to start a message.
                qWarning() << "Error Msg From RoomSever, socket" << socket << "total" << total;
                stream->count = pos;
                restLength = 0;
                break;
            }
            if (total > kMaxStreamBytes) {
                // Its head is sound, so its length still tells where the next message starts.
                if (present < kOversizeLooked)
                    break; // what it answers is not known yet
                RefuseOversize(p, present);
                // present bytes are already in the buffer, so unseen is what is still to come.
                // With 5000 unseen and 3000 left in this run, the 3000 are dropped now and skip
                // keeps 2000 for later calls. total is over the bound and present is not, so the
                // difference cannot wrap.
                const quint64 unseen = total - present;
                const quint32 dropped = static_cast<quint32>(qMin<quint64>(unseen, restLength));
                rest += dropped;
                restLength -= dropped;
                stream->skip = unseen - dropped;
                // Cuts the refused message's first bytes off the buffer; the messages before pos
                // are already dispatched. Bytes of this run behind the refused message are read in
                // the next pass.
                stream->count = pos;
                break;
            }
            if (present < total)
                break;
            ProcessRecvMsg(socket, p, total);
            pos += total;
        }
        if (pos > 0) {
            // Brings the unfinished message to the front, so the next pass has the most room
            // behind it. The two ranges can overlap, hence memmove.
            std::memmove(buf, buf + pos, stream->count - pos);
            stream->count -= pos;
        }
    }
}

// Logs a message over the bound and, for the three member list types, sends the client an empty
// list with kResultListTooLarge. The caller waits for kOversizeLooked bytes, so the fixed part
// with the room and the account id is present.
void ChatRoomMsgIntf::RefuseOversize(const char *message, quint32 present)
{
    const _ROOMHEADER head = HeadOf(message, present);
    qWarning() << "Room message of" << head.TotalLength << "bytes is over the bound of" << kMaxStreamBytes
               << "bytes, MsgId=" << head.MsgType << ": dropped";
    // A member list the client waits for is answered as not loaded, so its
    // window says so instead of waiting or counting nobody.
    quint32 clientId = 0;
    unsigned windowCode = 0;
    // The client ids and window codes are the same as those in ProcessRecvMsg(), so the refusal
    // reaches the window that would have got the list: 4098 goes out as 4177 with code 21 in both
    // places. The two tables must change together.
    switch (head.MsgType) {
    case 4098:
        clientId = 4177;
        windowCode = 21;
        break;
    case 4116:
        clientId = 4177;
        windowCode = 18;
        break;
    case 4107:
        clientId = 4215;
        windowCode = 22;
        break;
    default:
        return;
    }
    ByteReader body(message + kRoomHeadSize, static_cast<int>(present) - kRoomHeadSize);
    _st_RoomUserListResp in;
    if (!ReadReply(body, in, "oversize member list"))
        return;
    _st_RoomUserListResp r{};
    r.Result = kResultListTooLarge;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    r.RoomId = in.RoomId;
    r.Count = 0;
    NotifyClient(windowCode, static_cast<int>(in.RoomId), Deliverable(head, clientId, r));
}

// Calls the client on the current thread, which for received messages is the receive thread, so a
// slow callback holds up reading on all sockets. Until both context and callback are set,
// deliveries are dropped, not kept for later.
void ChatRoomMsgIntf::NotifyClient(unsigned int windowCode, int key, const QByteArray &bytes)
{
    IMChatSch *context = m_context.load();
    PFN_ROOM_RECV_CALLBACK callback = m_callback.load();
    if (!context || !callback)
        return;
    callback(context, windowCode, key, bytes);
}

// Picks the handler for one whole message by its wire type. The three member list types share a
// handler and differ in its arguments: bytes per member, shortest accepted account id, client
// message id and window code.
void ChatRoomMsgIntf::ProcessRecvMsg(int socket, const char *message, quint32 total)
{
    if (!message || total < static_cast<quint32>(kRoomHeadSize))
        return;
    const quint32 type = HeadOf(message, total).MsgType;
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

void ChatRoomMsgIntf::HandleBuildConnectResp(const char *msg, quint32 total)
{
    const _ROOMHEADER head = HeadOf(msg, total);
    m_cache.Remove(head.SequenceId); // answered, whatever it says
    ByteReader body = BodyOf(msg, total);
    _st_RoomConnectResp in;
    // This reply needs an id of at least 5 characters, while the other handlers that check one
    // accept 4. An answer refused here has still left the cache, so the request is not sent again.
    if (!ReadReply(body, in, "4097") || fixedfield::Length(in.ZqID) < 5)
        return;
    _st_RoomConnectResp r{};
    r.Result = in.Result;
    r.RoomId = in.RoomId;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    for (int i = 0; i < 3; ++i)
        r.Values[i] = in.Values[i];
    // Only a result of 0 changes the link's state, and it does so before the client is told. Any
    // other result is passed on without touching the link.
    if (in.Result == 0 && m_owner)
        m_owner->ChangeBuinessLinkInfo(static_cast<int>(in.RoomId), 1);
    NotifyClient(8, 0, Deliverable(head, 4202, r));
}

// Checks a member list and passes it on with its member records unchanged, as the tail behind the
// rebuilt fixed part. Bytes beyond Count records are left out.
void ChatRoomMsgIntf::HandleBuildUserListMsgResp(const char *msg, quint32 total, int recordSize,
                                                 int minIdLength, quint32 clientId, unsigned windowCode)
{
    ByteReader body = BodyOf(msg, total);
    _st_RoomUserListResp in;
    if (!ReadReply(body, in, "member list") || fixedfield::Length(in.ZqID) < minIdLength)
        return;
    constexpr int kFixed = static_cast<int>(sizeof in);
    const quint64 available = static_cast<quint64>(body.Size() - kFixed);
    // Multiplied in 64 bits because Count comes from the wire. 30,000,000 members of 160 bytes are
    // 4,800,000,000 bytes; in 32 bits that would wrap to 505,032,704 and could pass for a smaller
    // list. Once the check holds, the product also fits the int used below.
    if (static_cast<quint64>(in.Count) * static_cast<quint64>(recordSize) > available) {
        qWarning() << "Room member list: count" << in.Count << "does not fit in" << available
                   << "bytes; dropped";
        return;
    }
    _st_RoomUserListResp r{};
    r.Result = in.Result;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    r.RoomId = in.RoomId;
    r.Count = in.Count;
    const int itemBytes = static_cast<int>(in.Count) * recordSize;
    const char *items = body.Span(kFixed, itemBytes);
    if (!items)
        return;
    NotifyClient(windowCode, static_cast<int>(in.RoomId),
                 Deliverable(HeadOf(msg, total), clientId, r, items, itemBytes));
}

void ChatRoomMsgIntf::HandleBuildSetRoomManagerResp(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    _st_SetRoomManagerResp in;
    if (!ReadReply(body, in, "4105") || fixedfield::Length(in.ZqID) < 4)
        return;
    _st_SetRoomManagerResp r{};
    r.Result = in.Result;
    r.Value = in.Value;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    fixedfield::CopyText(r.MemberId, in.MemberId);
    r.Values[0] = in.Values[0];
    r.Values[1] = in.Values[1];
    // Delivered with key 0, whereas member lists use the room id as the key.
    NotifyClient(9, 0, Deliverable(HeadOf(msg, total), 4189, r));
}

// Ends an application to a room: the cached request goes, then the room's local entry, whatever
// the result says, and last the client is told.
void ChatRoomMsgIntf::HandleBuildRequestRoomResp(const char *msg, quint32 total)
{
    const _ROOMHEADER head = HeadOf(msg, total);
    m_cache.Remove(head.SequenceId);
    ByteReader body = BodyOf(msg, total);
    _st_ApplyRoomResp in;
    if (!ReadReply(body, in, "4106") || fixedfield::Length(in.ZqID) < 4)
        return;
    const int roomId = static_cast<int>(in.RoomId);
    if (m_owner) {
        // The link data must be read before DelRoomInfoByID() below, since the server address
        // needed to close the link comes from it. The id comparison makes sure that the entry
        // returned is really this room's.
        const _ROOMLINK_ link = m_owner->GetLinkRoomInfo(roomId);
        if (static_cast<int>(link.RoomId) == roomId && link.UserStatus == kApplyOnlyMarker) {
            // The link existed only to carry the apply.
            if (CUdtLinkIntf *links = m_owner->GetLinkManager())
                links->RemoveConnect(AddressValue(link.ServerIp, sizeof link.ServerIp), link.ServerPort);
        }
        m_owner->DelRoomInfoByID(roomId);
    }
    _st_ApplyRoomResp r{};
    r.Result = in.Result;
    r.RoomId = in.RoomId;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    NotifyClient(3, roomId, Deliverable(head, 4193, r));
}

// Unpacks stored messages into several deliveries: first a summary with the count, then one
// delivery per message, in wire order. A count of 0 delivers nothing, not even the summary.
void ChatRoomMsgIntf::HandleBuildGetOffLineChatMsgResp(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    RoomOffLineMsgWire in;
    if (!ReadReply(body, in, "4112") || in.Count == 0)
        return;
    constexpr int kFixed = static_cast<int>(sizeof in);
    constexpr int kItemSize = static_cast<int>(sizeof(RoomOffLineItem));
    const quint64 available = static_cast<quint64>(body.Size() - kFixed);
    // Checked before the summary goes out, so the client is not told a count that the items cannot
    // meet. It also keeps the offsets in the loop inside the body.
    if (static_cast<quint64>(in.Count) * kItemSize > available) {
        qWarning() << "Room offline messages: count" << in.Count << "does not fit in" << available
                   << "bytes; dropped";
        return;
    }
    _st_RoomOffLineMsgResp r{};
    fixedfield::CopyText(r.Text1, in.Text1);
    r.Value1 = in.Value1;
    fixedfield::CopyText(r.Text2, in.Text2);
    r.Value2 = in.Value2;
    r.RoomId = in.RoomId;
    r.Result = in.Result;
    r.Count = in.Count;
    const _ROOMHEADER head = HeadOf(msg, total);
    NotifyClient(20, static_cast<int>(in.RoomId), Deliverable(head, 4200, r));
    for (quint32 i = 0; i < in.Count; ++i) {
        RoomOffLineItem item;
        if (body.Record(kFixed + static_cast<int>(i) * kItemSize, item))
            HandleOffLineChatMsgItem(item, head);
    }
}

// Delivers a stored message under client id 122 and window code 20, as HandleBuildChatMsgNotify()
// does for a live one, so both arrive in the same layout. The head comes from the summary, so all
// items of one answer share its sequence id.
void ChatRoomMsgIntf::HandleOffLineChatMsgItem(const RoomOffLineItem &item, const _ROOMHEADER &summaryHead)
{
    _st_RoomChatMsg r{};
    r.RoomId = item.RoomId;
    r.Value = item.Value;
    fixedfield::CopyText(r.SenderId, item.SenderId);
    fixedfield::CopyText(r.Time, item.Time);
    // The whole width of the text field, not the length of the text in it; bytes behind the text's
    // end are delivered too.
    r.TextLength = sizeof item.Text;
    NotifyClient(20, static_cast<int>(item.RoomId),
                 Deliverable(summaryHead, 122, r, item.Text, static_cast<int>(sizeof item.Text)));
}

void ChatRoomMsgIntf::HandleGetCreateTimeResp(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    _st_RoomCreateTimeResp in;
    if (!ReadReply(body, in, "4115") || fixedfield::Length(in.ZqID) < 4)
        return;
    _st_RoomCreateTimeResp r{};
    r.Result = in.Result;
    r.RoomId = in.RoomId;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    fixedfield::CopyText(r.CreateTime, in.CreateTime);
    // Window code 18 also carries the member list of type 4116; the client id, 4201 here and 4177
    // there, tells them apart.
    NotifyClient(18, static_cast<int>(in.RoomId), Deliverable(HeadOf(msg, total), 4201, r));
}

void ChatRoomMsgIntf::HandleGetRoomSettingResp(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    _st_RoomSettingResp in;
    if (!ReadReply(body, in, "4118") || fixedfield::Length(in.ZqID) < 4)
        return;
    _st_RoomSettingResp r{};
    r.Result = in.Result;
    r.Value = in.Value;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    r.Key = in.Key;
    for (int i = 0; i < 4; ++i)
        r.Settings[i] = in.Settings[i];
    // Routed by the reply's Key field. Code 22 is shared with the member list of type 4107, which
    // arrives as 4215.
    NotifyClient(22, static_cast<int>(in.Key), Deliverable(HeadOf(msg, total), 4220, r));
}

void ChatRoomMsgIntf::HandleRoomLevelUpNotify(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    _st_RoomLevelUpNotify in;
    if (!ReadReply(body, in, "4119") || fixedfield::Length(in.ZqID) < 4)
        return;
    // The id is signed here; 0 or a negative one is dropped before the client or the owner hears
    // of it.
    if (in.RoomId <= 0)
        return;
    _st_RoomLevelUpNotify r{};
    r.RoomId = in.RoomId;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    r.Level = in.Level;
    fixedfield::CopyText(r.ServerIp, in.ServerIp);
    r.ServerPort = in.ServerPort;
    fixedfield::CopyText(r.Text, in.Text);
    // The client gets the new server address first; the room's old entry is removed after that.
    NotifyClient(9, 0, Deliverable(HeadOf(msg, total), 4221, r));
    if (m_owner)
        m_owner->DelRoomInfoByID(in.RoomId); // the room moved to another server
}

void ChatRoomMsgIntf::HandlePicTransferNotify(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    RoomPicFields in;
    if (!ReadReply(body, in, "4370") || fixedfield::Length(in.ZqID) < 4)
        return;
    _st_RoomPicNotify r{};
    r.Fields.RoomId = in.RoomId;
    fixedfield::CopyText(r.Fields.ZqID, in.ZqID);
    fixedfield::CopyText(r.Fields.Text1, in.Text1);
    fixedfield::CopyText(r.Fields.Text2, in.Text2);
    fixedfield::CopyText(r.Fields.Text3, in.Text3);
    NotifyClient(8, 0, Deliverable(HeadOf(msg, total), 4452, r));
}

// Passes on a room notice as client id 117, with the server's notice number translated to the
// client's. Both the account id and the member id need at least 4 characters.
void ChatRoomMsgIntf::HandleBuildRoomNotify(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    _st_RoomNotify in;
    if (!ReadReply(body, in, "49") || fixedfield::Length(in.ZqID) < 4 || fixedfield::Length(in.MemberId) < 4)
        return;
    quint32 notice = 0;
    // A server notice 9, for example, reaches the client as 93. A number without an entry is
    // logged and not delivered, so a new notice needs a case here.
    switch (in.NoticeId) {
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
        qWarning() << QStringLiteral("ROOM UDT: the RoomSeverNotify's MsgBody--MsgType[%1] is Wrong")
                          .arg(in.NoticeId);
        return;
    }
    _st_RoomNotify r{};
    r.RoomId = in.RoomId;
    r.NoticeId = notice;
    fixedfield::CopyText(r.ZqID, in.ZqID);
    fixedfield::CopyText(r.MemberId, in.MemberId);
    r.Value = in.Value;
    fixedfield::CopyText(r.Text, in.Text);
    NotifyClient(8, 0, Deliverable(HeadOf(msg, total), 117, r));
}

void ChatRoomMsgIntf::HandleBuildChatMsgNotify(const char *msg, quint32 total)
{
    ByteReader body = BodyOf(msg, total);
    _st_RoomChatMsg in;
    if (!ReadReply(body, in, "50") || fixedfield::Length(in.SenderId) < 4)
        return;
    constexpr int kFixed = static_cast<int>(sizeof in);
    const quint32 available = static_cast<quint32>(body.Size() - kFixed);
    // A message claiming 500 bytes of text with only 120 present is dropped whole, not shortened.
    // Extra bytes behind the text are allowed and left out.
    if (in.TextLength > available) {
        qWarning() << "Room chat notice: text length" << in.TextLength << "exceeds the" << available
                   << "bytes present; dropped";
        return;
    }
    _st_RoomChatMsg r{};
    r.RoomId = in.RoomId;
    r.Value = in.Value;
    fixedfield::CopyText(r.SenderId, in.SenderId);
    fixedfield::CopyText(r.Time, in.Time);
    r.TextLength = in.TextLength;
    const int textBytes = static_cast<int>(in.TextLength);
    const char *text = body.Span(kFixed, textBytes);
    if (!text)
        return;
    // The text travels as the tail behind the record, so the delivered body is the record's size
    // plus TextLength.
    NotifyClient(20, static_cast<int>(in.RoomId), Deliverable(HeadOf(msg, total), 122, r, text, textBytes));
}
