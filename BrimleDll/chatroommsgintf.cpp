#include "chatroommsgintf.h"

#include "severmsghandle.h"

#include "BaseClass/bytereader.h"
#include "udtlink/udtsocket.h"
#include "BrimleServerMsg.pro.pb.h"
#include "udtlink/cudtlinkintf.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QVarLengthArray>

#include <udt/udt.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Every answer is traced at the debug level: a busy room sends thousands a second.
Q_LOGGING_CATEGORY(lcBrimleAnswers, "zq.brimle.answers", QtInfoMsg)

constexpr quint32 kHead = quint32(kClientHeadSize);
constexpr quint32 kConnectAnswer = 4144;
constexpr quint32 kEchoAnswer = 4145;
/** Frames waiting to be sent; beyond this a request is refused rather than memory grown without end. */
constexpr int kMaxQueuedFrames = 4096;

// Out of line, so that the per-answer path stays small enough to inline.
Q_NEVER_INLINE bool AnswersTraced()
{
    return lcBrimleAnswers().isDebugEnabled();
}

Q_NEVER_INLINE void LogAnswer(quint32 msgId)
{
    qCDebug(lcBrimleAnswers) << "RespMsg From BrimleSever, MsgId=" << msgId;
}

} // namespace

ChatRoomMsgIntf::ChatRoomMsgIntf(IBrimlePumpOwner *owner, const BrimlePumpTimings &timings)
    : m_owner(owner), m_timings(timings)
{
    UDT::startup();
    m_epoll = UDT::epoll_create();
    try {
        // A lambda keeps the thread state type local to this library.
        m_recvThread = std::thread([this] { RecvMsgFromCRoomServers(); });
    } catch (const std::system_error &) {
        qWarning() << "RoomChatMag 创建消息接收线程失败.";
    }
    if (Start())
        Resume();
}

ChatRoomMsgIntf::~ChatRoomMsgIntf()
{
    StopThreads();
    UDT::epoll_release(m_epoll);
    // Pairs the startup of the constructor once both threads are gone.
    UDT::cleanup();
    const std::lock_guard<std::mutex> lock(m_cacheLock);
    qDeleteAll(m_caches);
    m_caches.clear();
}

void ChatRoomMsgIntf::StopThreads()
{
    m_running = false;
    WakeReceiver();
    if (m_recvThread.joinable())
        m_recvThread.join();
    StopAndWait();
}

void ChatRoomMsgIntf::AddMsgToQueue(const QByteArray &frame)
{
    {
        const std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_sendQueue.size() >= kMaxQueuedFrames) {
            qWarning() << "Brimle send queue full, frame dropped, frames queued=" << m_sendQueue.size();
            return;
        }
        m_sendQueue.append(frame);
    }
    NotifyWork();
}

int ChatRoomMsgIntf::QueuedCount()
{
    const std::lock_guard<std::mutex> lock(m_queueLock);
    return m_sendQueue.size();
}

void ChatRoomMsgIntf::SetCallBack(void *context, PFN_ROOMLINK_CALLBACK callback)
{
    const std::lock_guard<std::mutex> lock(m_callbackLock);
    m_context = context;
    m_callback = callback;
}

int ChatRoomMsgIntf::Run()
{
    while (!IsStopping()) {
        QByteArray frame;
        {
            const std::lock_guard<std::mutex> lock(m_queueLock);
            if (!m_sendQueue.isEmpty())
                frame = m_sendQueue.takeFirst();
        }
        if (frame.isNull()) {
            WaitForWork(m_timings.sendIdleMs); // AddMsgToQueue() or the stop wakes it
            continue;
        }
        // The queue lock is free here: asking the owner for a socket may wait on the link manager.
        SendFrame(frame);
        if (m_timings.sendPauseMs > 0)
            CBaseThread::Sleep(unsigned(m_timings.sendPauseMs));
    }
    return 0;
}

bool ChatRoomMsgIntf::SendAll(int socket, const char *data, int length)
{
    // UDT takes only what fits in its send buffer: send the rest until all is out.
    int sent = 0;
    while (sent < length) {
        const int n = UDT::send(socket, data + sent, length - sent, 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void ChatRoomMsgIntf::SendFrame(const QByteArray &frame)
{
    if (frame.isEmpty() || !m_owner)
        return;
    ByteReader in(frame);
    const quint32 command = in.U32(2);
    const quint32 total = in.U32(19);
    if (!in.Ok() || total < kHead || total > quint32(frame.size())) {
        qWarning() << "Brimle frame malformed, dropped, size=" << frame.size();
        return;
    }
    const int socket = m_owner->GetSendSocket(int(command));
    if (socket == UDT::INVALID_SOCK) {
        qWarning() << "SendMsg Error, MsgId=" << command;
        return;
    }
    if (SendAll(socket, frame.constData(), int(total)))
        return;
    qWarning() << " Room-UDT Send Msg fail,iMsgId= " << command << UDT::getlasterror().getErrorMessage();
    // Part of a frame may be out: the stream cannot be trusted any more, so the
    // link is dropped and made anew by the link manager.
    UDT::epoll_remove_usock(m_epoll, socket);
    UdtSocket::CloseWithoutLinger(socket);
    if (CUdtLinkIntf *links = m_owner->GetLinkManager())
        links->HandleSocketBroken(socket);
    else
        DeleteRecvCache(socket);
}

void ChatRoomMsgIntf::WakeReceiver()
{
    m_arrivals->Wake();
}

void ChatRoomMsgIntf::RecvMsgFromCRoomServers()
{
    std::vector<char> buffer(kRecvBufferBytes);
    QElapsedTimer sinceCheck;
    sinceCheck.start();
    bool got = false;
    // The owner makes its link manager after this pump: it is looked at only
    // once something woke the thread, which happens after a link came up.
    bool woken = false;
    while (m_running) {
        CUdtLinkIntf *links = woken && m_owner ? m_owner->GetLinkManager() : nullptr;
        // A link the server closed does not always show in the epoll set, and
        // the Brimle link sends no echo that would find it: look at the links
        // now and then, so that a lost one is reconnected.
        if (sinceCheck.elapsed() >= m_timings.linkCheckMs) {
            sinceCheck.restart();
            if (links)
                links->GetLiveSockets();
        }
        // Reading runs in bounded rounds only after data packets arrived; else
        // the thread sleeps until one arrives, a stop or a link coming up, and
        // while links are up no longer than until their next check.
        if (m_arrivals->Settled(got)) {
            got = false;
            const bool linksUp = links && links->ConnectedCount() > 0;
            m_arrivals->Sleep(linksUp ? int(qMax<qint64>(0, m_timings.linkCheckMs - sinceCheck.elapsed()))
                                      : -1);
            woken = true;
            continue;
        }
        got = UdtSocket::ReceiveRound(links, &m_waitSocket, m_epoll, m_timings.epollWaitMs,
                                      [this, &buffer](int socket) { return ReceiveFrom(socket, buffer); });
        if (m_running && m_timings.recvPauseMs > 0)
            CBaseThread::Sleep(unsigned(m_timings.recvPauseMs));
    }
}

void ChatRoomMsgIntf::HandleClosedSocket(int socket)
{
    UDT::epoll_remove_usock(m_epoll, socket);
    if (socket == m_waitSocket)
        m_waitSocket = -1;
    CUdtLinkIntf *links = m_owner ? m_owner->GetLinkManager() : nullptr;
    if (links)
        links->HandleSocketBroken(socket);
    else
        DeleteRecvCache(socket);
}

bool ChatRoomMsgIntf::ReceiveFrom(int socket, std::vector<char> &buffer)
{
    const UdtSocket::ReadResult result =
        UdtSocket::ReadAvailable(socket, buffer, [this, socket](const char *data, int size) {
            HandleInstReqEntry(socket, data, size);
        });
    if (result == UdtSocket::ReadResult::Gone)
        HandleClosedSocket(socket);
    return result == UdtSocket::ReadResult::Data;
}

void ChatRoomMsgIntf::DeleteRecvCache(int socket)
{
    const std::lock_guard<std::mutex> lock(m_cacheLock);
    auto it = m_caches.find(socket);
    if (it == m_caches.end())
        return;
    delete it.value();
    m_caches.erase(it);
}

int ChatRoomMsgIntf::BufferedCount(int socket)
{
    const std::lock_guard<std::mutex> lock(m_cacheLock);
    const RecvCache *cache = m_caches.value(socket, nullptr);
    return cache ? int(cache->count + cache->gatheredHave) : -1;
}

void ChatRoomMsgIntf::GatherFrame(RecvCache &cache, const char *&rest, quint32 &restLength)
{
    const quint32 take = qMin(cache.gatheredTotal - cache.gatheredHave, restLength);
    // A frame whose head was refused is counted through and dropped.
    if (!cache.gathered.isNull())
        std::memcpy(cache.gathered.data() + kUiMessageHeadSize + (cache.gatheredHave - kHead), rest, take);
    cache.gatheredHave += take;
    rest += take;
    restLength -= take;
}

inline bool ChatRoomMsgIntf::FrameHeadOk(int socket, const char *p, int available, quint32 &total)
{
    ByteReader in(p, available);
    CLIENTHEADER wire;
    const bool whole = in.Record(0, wire);
    const quint32 command = whole ? wire.CmdId : 0;
    const quint32 body = whole ? wire.BodyLen : 0;
    total = whole ? wire.TotalLen : 0;
    if (Q_UNLIKELY(!whole || total < kHead || total > kMaxBrimleFrame || body > total - kHead)) {
        WarnBadLengths(socket, command, total, body);
        return false;
    }
    return true;
}

void ChatRoomMsgIntf::WarnBadLengths(int socket, quint32 command, quint32 total, quint32 body)
{
    qWarning() << "Brimle frame with bad lengths dropped, socket=" << socket << "MsgId=" << command
               << "TotalLen=" << total << "BodyLen=" << body;
}

void ChatRoomMsgIntf::HandleInstReqEntry(int socket, const char *data, int length)
{
    if (!data || length <= 0)
        return;
    // Whole frames are found under the lock and handled after it: those in
    // the datagram are read in place; one that runs past the datagram is
    // gathered into the message it is handed out as, so a large frame is
    // copied once; short pieces wait in the reassembly buffer.
    struct Found
    {
        const char *data; // in the datagram; null: built[index]
        int index;
        int size;
    };
    QVarLengthArray<Found, 128> frames;
    std::vector<BuiltAnswer> built;
    {
        const std::lock_guard<std::mutex> lock(m_cacheLock);
        RecvCache *cache = m_caches.value(socket, nullptr);
        const char *rest = data;
        quint32 restLength = quint32(length);

        // Whole frames at the start of a fresh run are taken straight from the datagram.
        if ((!cache || (cache->count == 0 && cache->gatheredTotal == 0)) && restLength >= kHead) {
            if (quint8(rest[0]) != kRoomEnterpriseId) {
                qWarning() << "Brimle datagram without lead byte dropped, socket=" << socket
                           << "bytes=" << restLength;
                return;
            }
            // Anything that does not start a frame is left to the reassembly below.
            while (restLength >= kHead && quint8(rest[0]) == kRoomEnterpriseId) {
                quint32 total = 0;
                if (!FrameHeadOk(socket, rest, int(restLength), total)) {
                    if (frames.isEmpty())
                        return;
                    restLength = 0;
                    break;
                }
                if (total > restLength)
                    break;
                frames.append(Found{rest, 0, int(total)});
                rest += total;
                restLength -= total;
            }
        }
        if (restLength > 0 && !cache) {
            cache = new RecvCache;
            m_caches.insert(socket, cache);
        }
        // Frames are at most one buffer long, so feeding the bytes in pieces
        // that fit, taking frames between pieces, never drops a valid one.
        while (restLength > 0) {
            if (cache->gatheredTotal != 0) {
                GatherFrame(*cache, rest, restLength);
                if (cache->gatheredHave == cache->gatheredTotal) {
                    if (!cache->gathered.isNull()) {
                        BuiltAnswer answer{cache->gatheredHead, std::move(cache->gathered)};
                        answer.message.resize(kUiMessageHeadSize + int(answer.head.BodyLen));
                        std::memcpy(answer.message.data(), &answer.head, sizeof answer.head);
                        frames.append(Found{nullptr, int(built.size()), int(cache->gatheredTotal)});
                        built.push_back(std::move(answer));
                    }
                    cache->gathered = QByteArray();
                    cache->gatheredTotal = 0;
                    cache->gatheredHave = 0;
                }
                continue;
            }
            char *buf = cache->bytes.get();
            const quint32 take = qMin(kMaxBrimleFrame - cache->count, restLength);
            if (take == 0) {
                qWarning() << "Brimle reassembly overflow, socket=" << socket << "bytes dropped";
                cache->count = 0;
                break;
            }
            std::memcpy(buf + cache->count, rest, take);
            cache->count += take;
            rest += take;
            restLength -= take;

            quint32 pos = 0;
            while (cache->count - pos >= kHead) {
                const char *p = buf + pos;
                if (quint8(p[0]) != kRoomEnterpriseId) {
                    // Resynchronise on the next lead byte instead of keeping
                    // every later frame behind the garbage.
                    const void *next = std::memchr(p + 1, kRoomEnterpriseId, cache->count - pos - 1);
                    const quint32 skipTo =
                        next ? quint32(static_cast<const char *>(next) - buf) : cache->count;
                    qWarning() << "消息不完整, socket=" << socket << "bytes skipped=" << (skipTo - pos);
                    pos = skipTo;
                    continue;
                }
                quint32 total = 0;
                if (!FrameHeadOk(socket, p, int(cache->count - pos), total)) {
                    pos = cache->count;
                    restLength = 0;
                    break;
                }
                if (cache->count - pos < total) {
                    // The rest of the frame goes straight into its message.
                    const quint32 have = cache->count - pos;
                    _STRUCT_UIMESSAGE_HEAD_ head{};
                    cache->gathered = QByteArray();
                    if (ReadRecvHead(p, int(have), total, head)) {
                        cache->gathered =
                            QByteArray(kUiMessageHeadSize + int(total - kHead), Qt::Uninitialized);
                        std::memcpy(cache->gathered.data() + kUiMessageHeadSize, p + kHead, have - kHead);
                    }
                    cache->gatheredHead = head;
                    cache->gatheredTotal = total;
                    cache->gatheredHave = have;
                    pos = cache->count;
                    break;
                }
                BuiltAnswer answer;
                if (ReadRecvHead(p, int(total), total, answer.head)) {
                    FillUiMessage(answer.message, answer.head, p + kHead, int(answer.head.BodyLen));
                    frames.append(Found{nullptr, int(built.size()), int(total)});
                    built.push_back(std::move(answer));
                }
                pos += total;
            }
            if (pos > 0) {
                std::memmove(buf, buf + pos, cache->count - pos);
                cache->count -= pos;
            }
        }
    }
    if (frames.isEmpty())
        return;
    const CallbackPair callback = Callback();
    // Asked once a datagram: the filter rules change seldom, answers come by the thousand.
    const bool traced = AnswersTraced();
    for (const Found &frame : qAsConst(frames)) {
        if (frame.data)
            ProcessRecvMsg(frame.data, frame.size, callback, traced);
        else
            CallBackBuilt(built[size_t(frame.index)], callback, traced);
    }
}

ChatRoomMsgIntf::CallbackPair ChatRoomMsgIntf::Callback()
{
    const std::lock_guard<std::mutex> lock(m_callbackLock);
    return CallbackPair{m_context, m_callback};
}

void ChatRoomMsgIntf::ProcessRecvMsg(const char *frame, int size)
{
    ProcessRecvMsg(frame, size, Callback(), AnswersTraced());
}

// The per-answer chain is inline: it runs once for every frame received.
inline void ChatRoomMsgIntf::ProcessRecvMsg(const char *frame, int size, const CallbackPair &callback,
                                            bool traced)
{
    _STRUCT_UIMESSAGE_HEAD_ head;
    if (size < 0 || !ReadRecvHead(frame, size, quint32(size), head))
        return;
    const char *body = frame + kHead;
    const int bodyLength = int(head.BodyLen);
    if (NoteAnswer(head, body, bodyLength, traced))
        CallBackRespMsg(head, body, bodyLength, callback);
}

inline bool ChatRoomMsgIntf::ReadRecvHead(const char *frame, int available, quint32 total,
                                          _STRUCT_UIMESSAGE_HEAD_ &head)
{
    if (Q_UNLIKELY(!SeverMsgHandle::HandleRespMsgHead(head, frame, available))) {
        WarnHead("Msg From BrimleSever Error, MsgId is NoExist!", head, false);
        return false;
    }
    if (Q_UNLIKELY(total < kHead || head.BodyLen > total - kHead)) {
        WarnHead("Brimle frame body longer than the frame, dropped, MsgId=", head, true);
        return false;
    }
    return true;
}

void ChatRoomMsgIntf::WarnHead(const char *what, const _STRUCT_UIMESSAGE_HEAD_ &head, bool withId)
{
    if (withId)
        qWarning() << what << head.MsgId;
    else
        qWarning() << what;
}

inline bool ChatRoomMsgIntf::NoteAnswer(const _STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodyLength,
                                        bool traced)
{
    if (head.MsgId == kEchoAnswer)
        return false;
    if (Q_UNLIKELY(traced))
        LogAnswer(head.MsgId);
    if (head.MsgId == kConnectAnswer)
        NoteConnectAnswer(body, bodyLength);
    return true;
}

void ChatRoomMsgIntf::NoteConnectAnswer(const char *body, int bodyLength)
{
    BMQ_ConnectResp_PRO_MSG answer;
    const bool parsed = answer.ParseFromArray(body, bodyLength);
    if (parsed && answer.result() == E_OPER_SUCCESS_PRO) {
        if (m_owner)
            m_owner->ChangeRoomBusinessState(int(answer.roomid()), 1);
    } else {
        qWarning() << "Brimle Business Fail, iRoomId=" << answer.roomid() << "result=" << int(answer.result())
                   << (parsed ? "" : "(not parsed)");
    }
}

inline void ChatRoomMsgIntf::CallBackRespMsg(const _STRUCT_UIMESSAGE_HEAD_ &head, const char *body,
                                             int bodyLength, const CallbackPair &callback)
{
    if (Q_UNLIKELY(!callback.function)) {
        WarnHead("RespMsgBakc2Dll Fail, UI_iMsgId=", head, true);
        return;
    }
    // One message buffer per delivering thread, reused once the receiver let the last one go.
    thread_local QByteArray message;
    FillUiMessage(message, head, body, bodyLength);
    callback.function(callback.context, head.SeqId, message);
}

void ChatRoomMsgIntf::CallBackBuilt(const BuiltAnswer &answer, const CallbackPair &callback, bool traced)
{
    const int bodyLength = int(answer.head.BodyLen);
    if (!NoteAnswer(answer.head, answer.message.constData() + kUiMessageHeadSize, bodyLength, traced))
        return;
    if (!callback.function) {
        qWarning() << "RespMsgBakc2Dll Fail, UI_iMsgId=" << answer.head.MsgId;
        return;
    }
    callback.function(callback.context, answer.head.SeqId, answer.message);
}
