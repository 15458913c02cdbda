#include "tarneldll.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"
#include "BrimleListMsg.pro.pb.h"
#include "linkcore/tcpnetwork.h"
#include "roommsgbinding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QSettings>
#include <QThread>
#include <QTimerEvent>

#include <chrono>

namespace {

// Every answer is traced at the debug level: a busy room list sends thousands.
Q_LOGGING_CATEGORY(lcTarnelAnswers, "zq.tarnel.answers", QtInfoMsg)

// Out of line, so that the per-answer path stays small enough to inline.
Q_NEVER_INLINE bool AnswersTraced()
{
    return lcTarnelAnswers().isDebugEnabled();
}

Q_NEVER_INLINE void LogAnswer(quint32 msgId)
{
    qCDebug(lcTarnelAnswers) << "Tarnel SendResp Msg UI_MsgId=" << msgId;
}

Q_NEVER_INLINE void WarnMsgId(const char *what, quint32 msgId)
{
    qWarning() << what << msgId;
}

constexpr quint32 kConnectAnswer = 4097;
constexpr quint32 kEchoAnswer = 4111;
// The list answers, handed to the receiver as they come.
constexpr quint32 kFirstListAnswer = 4105;
constexpr quint32 kLastListAnswer = 4109;

constexpr bool IsListAnswer(quint32 uiId)
{
    return uiId - kFirstListAnswer <= kLastListAnswer - kFirstListAnswer;
}

/** Whether a cut frame holds its head and the body lengths its head names. */
inline bool HeadFitsFrame(const char *payload, int size)
{
    _TARNELHEADER wire;
    if (!ByteReader(payload, size).Record(0, wire))
        return false;
    const quint32 carried = quint32(size - kTarnelHeadSize);
    return wire.TotalLen == quint32(size) && (wire.EncryptFlag == 1 || wire.BodyLen <= carried);
}

/** Why HeadFitsFrame() refused a frame, for the log. */
Q_NEVER_INLINE QString HeadMisfit(const char *payload, int size)
{
    ByteReader in(payload, size);
    _TARNELHEADER wire;
    if (!in.Record(0, wire))
        return QStringLiteral("frame of %1 bytes is shorter than its head").arg(size);
    return QStringLiteral("head lengths TotalLen %1 BodyLen %2 against a frame of %3 bytes")
        .arg(wire.TotalLen)
        .arg(wire.BodyLen)
        .arg(size);
}

QString IniPathOrDefault(const QString &iniPath)
{
    if (!iniPath.isEmpty())
        return iniPath;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(TarnelDll::kIniFileName);
}

/** The value of @p key in the room-list group, or @p fallback when the file or key is missing. */
QByteArray ReadSecret(const QString &iniPath, const char *key, const char *fallback)
{
    const QString path = IniPathOrDefault(iniPath);
    if (!QFileInfo::exists(path))
        return QByteArray(fallback);
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.beginGroup(QLatin1String(TarnelDll::kIniGroup));
    return ini.value(QLatin1String(key), QLatin1String(fallback)).toString().toUtf8();
}

} // namespace

TarnelDll::TarnelDll(const TarnelDllTimings &timings, const QString &iniPath)
    : QObject(nullptr), m_timings(timings)
{
    m_parser.SetPassPhrase(ReadSecret(iniPath, kPassPhraseKey, kDefaultPassPhrase));
    m_connectCode = ReadConnectCode(iniPath);
    connect(this, &TarnelDll::StartEchoTimer, this, &TarnelDll::StartLotteryEchoTimer);
    connect(this, &TarnelDll::KillEchoTimer, this, &TarnelDll::KillLotteryEchoTimer);
}

TarnelDll::~TarnelDll()
{
    KillReconnectTimer();
    KillLotteryEchoTimer();
    if (m_refusedTimerId != 0)
        killTimer(m_refusedTimerId);
    m_refusedTimerId = 0;
    // The transport's sender uses the queue port: it goes before the queue.
    m_transport.reset();
}

QByteArray TarnelDll::ReadConnectCode(const QString &iniPath)
{
    return ReadSecret(iniPath, kConnectCodeKey, kDefaultConnectCode);
}

QByteArray TarnelDll::DesKey() const
{
    return m_parser.DesKey();
}

void TarnelDll::SetUserZqId(const QString &userId)
{
    m_userId = userId;
}

void TarnelDll::SetSeverIPAndPort(const QString &address, int port)
{
    m_serverAddress = address;
    m_serverPort = port;
    qInfo() << "TarnelSever is Connect, IP=" << address << ",port=" << port;
}

void TarnelDll::RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback)
{
    m_context = context;
    m_callback = callback;
}

bool TarnelDll::IsLineUp() const
{
    return m_transport && m_lineUp;
}

void TarnelDll::ConnectTcp()
{
    if (m_transport) {
        if (!IsLineUp())
            StartReconnectTimer();
        return;
    }
    quint32 address = 0;
    if (!Utility::ParseIPv4Address(m_serverAddress, &address) || m_serverPort <= 0 || m_serverPort > 65535) {
        qWarning() << "TarnelSever address refused, IP=" << m_serverAddress << ",port=" << m_serverPort;
        return;
    }
    m_transport = std::make_unique<TcpNetwork>(&m_queuePort);
    m_transport->SetConnectTimeoutMs(m_timings.connectTimeoutMs);
    connect(m_transport.get(), &TcpNetwork::tcpReadyRead, this, &TarnelDll::finishedReply);
    connect(m_transport.get(), &TcpNetwork::tcpSocketStateChanged, this, &TarnelDll::SocketStateChanged);
    connect(m_transport.get(), &TcpNetwork::tcpConnectFailed, this, &TarnelDll::OnConnectFailed);
    m_transport->start();
    // The attempt completes on the event loop; a failure starts the reconnect timer.
    m_transport->Connect(QHostAddress(address), quint16(m_serverPort));
}

void TarnelDll::OnConnectFailed()
{
    if (m_reconnectTimerId == 0)
        StartReconnectTimer();
}

// ---- the request queue -------------------------------------------------------

void TarnelDll::AddReqMsgQueueCache(const QByteArray &frame)
{
    if (frame.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.size() >= kMaxQueuedFrames) {
        qWarning() << "Tarnel request queue full, frame dropped, frames queued=" << m_queue.size();
        return;
    }
    m_queue.append(frame);
    m_queueCond.notify_all();
}

QByteArray TarnelDll::GetReqMsgQueueCache()
{
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.isEmpty() ? QByteArray() : m_queue.takeFirst();
}

bool TarnelDll::CheckReqMsgQueueCount()
{
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.isEmpty();
}

int TarnelDll::ClearReqMsgQueueCache()
{
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    const int dropped = m_queue.size();
    m_queue.clear();
    return dropped;
}

int TarnelDll::QueuedCount()
{
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

void TarnelDll::AddRequestMsgToDeque(QByteArray &frame)
{
    if (frame.isEmpty()) {
        qWarning() << "--requestMsg is Emply.";
        return;
    }
    AddReqMsgQueueCache(frame);
    frame.clear();
}

void TarnelDll::QueuePort::WaitReqMsg(int maxWaitMs, bool canSend)
{
    std::unique_lock<std::mutex> lock(m_link->m_queueMutex);
    const auto ready = [this, canSend] {
        return m_link->m_queueWake || (canSend && !m_link->m_queue.isEmpty());
    };
    if (maxWaitMs < 0)
        m_link->m_queueCond.wait(lock, ready);
    else
        m_link->m_queueCond.wait_for(lock, std::chrono::milliseconds(maxWaitMs), ready);
    m_link->m_queueWake = false;
}

void TarnelDll::QueuePort::WakeReqMsgWaiters()
{
    const std::lock_guard<std::mutex> lock(m_link->m_queueMutex);
    m_link->m_queueWake = true; // kept for a sender not yet waiting
    m_link->m_queueCond.notify_all();
}

// ---- requests ----------------------------------------------------------------

bool TarnelDll::IEntryObjMsgHandler(const QByteArray &message)
{
    if (message.isEmpty())
        return false;
    QByteArray frame;
    HandleReqMsg(message, frame);
    if (frame.isEmpty())
        return false;
    AddReqMsgQueueCache(frame);
    return true;
}

void TarnelDll::HandleReqMsg(const QByteArray &message, QByteArray &frame)
{
    frame.clear();
    if (message.isEmpty()) {
        qWarning() << "ReqMsg From UI Error MsgId";
        return;
    }
    ByteReader in(message);
    _STRUCT_UIMESSAGE_HEAD_ ui;
    if (!in.Record(0, ui)) {
        qWarning() << "ReqMsg From UI Error MsgId, head too short, size=" << message.size();
        return;
    }
    if (ui.MsgLen != ui.BodyLen || ui.BodyLen > quint32(message.size() - kUiMessageHeadSize)) {
        qWarning() << "ReqMsg From UI length Error, MsgId=" << ui.MsgId << "MsgLen=" << ui.MsgLen
                   << "BodyLen=" << ui.BodyLen << "size=" << message.size();
        return;
    }
    _TARNELHEADER head;
    std::memset(&head, 0, sizeof head);
    head.EnterpriseId = kRoomEnterpriseId;
    if (!CTarnelParseMsg::HandleMsgHeadReq(head, message)) {
        qWarning() << "Tarnel Req MsgId Error MsgId=" << ui.MsgId;
        return;
    }
    qInfo() << "Tarnel SendReq Msg UI_MsgId=" << ui.MsgId;
    QByteArray body = in.Bytes(kUiMessageHeadSize, int(ui.BodyLen));
    switch (ui.MsgId) {
    case RoomMsg::TnConnect: {
        const int dropped = ClearReqMsgQueueCache();
        if (m_transport)
            m_transport->ClearPendingWrites();
        if (dropped > 0)
            qInfo() << "Tarnel connect request: queued requests dropped=" << dropped;
        TN_ConnectReq_PRO_MSG request;
        if (!request.ParseFromArray(body.constData(), body.size())) {
            qWarning() << "Tarnel connect request does not parse, dropped";
            return;
        }
        m_parser.FillConnectReqAuth(request);
        body = QByteArray::fromStdString(request.SerializeAsString());
        break;
    }
    case RoomMsg::TnGetAllPlans:
    case RoomMsg::TnSetVipPlans:
    case RoomMsg::TnGetVipPlans:
    case RoomMsg::TnSetFlashInfo:
    case RoomMsg::TnGetFlashInfo:
        break;
    case RoomMsg::TnEcho:
        ++m_echoCount;
        body.clear();
        break;
    default:
        qWarning() << "Tarnel Req MsgId Error MsgId=" << ui.MsgId;
        return;
    }
    head.BodyLen = quint32(body.size());
    QByteArray wireBody = body;
    if (ui.EncryptFlag == 1 && !body.isEmpty()) {
        QByteArray cipher;
        int length = -1;
        if (!m_parser.DesCryptBody(body, cipher, CTarnelParseMsg::kEncrypt, length) || length < 0) {
            qWarning() << "Encrypt Req Msg Fail,Send Fail,MsgId=" << ui.MsgId;
            return;
        }
        wireBody = cipher.left(length);
    }
    head.TotalLen = quint32(kTarnelHeadSize + wireBody.size());
    frame = RecordBytes(head) + wireBody;
}

void TarnelDll::BuildConnectReqByLib()
{
    TN_ConnectReq_PRO_MSG request;
    request.set_zqid(m_userId.toUtf8().toStdString());
    request.set_szauthinfo(m_connectCode.toStdString());
    request.set_szcrcinfo(m_connectCode.toStdString());
    IEntryObjMsgHandler(
        BuildUiRequest(RoomMsg::TnConnect, QByteArray::fromStdString(request.SerializeAsString())));
}

void TarnelDll::BuildMsgEchoHead()
{
    IEntryObjMsgHandler(BuildUiRequest(RoomMsg::TnEcho, QByteArray()));
}

// ---- answers -----------------------------------------------------------------

void TarnelDll::finishedReply()
{
    if (!m_transport)
        return;
    HandleRecvBytes(m_transport->TakeRecvData());
}

void TarnelDll::HandleRecvBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Whole frames are found under the lock, a batch at a time, and handled
    // after it. They are read in place: in the caller's read when the splitter
    // adopted it, else in one copy of the batch taken from the splitter's own
    // buffer, which the next read may move.
    constexpr int kBatch = 256;
    QByteArray spilled;
    QString broken;
    bool appended = false;
    bool more = true;
    while (more && broken.isEmpty()) {
        const char *batch = nullptr;
        int batchSize = 0;
        {
            const std::lock_guard<std::mutex> lock(m_recvMutex);
            if (!appended)
                m_frames.Append(bytes);
            appended = true;
            batch = m_frames.Unread().data;
            const LengthPrefixFrame::Status status =
                m_frames.TakeFrames(kBatch, [&broken](const LengthPrefixFrame::View &payload) {
                    if (Q_LIKELY(HeadFitsFrame(payload.data, payload.size)))
                        return true;
                    broken = HeadMisfit(payload.data, payload.size);
                    return false;
                });
            batchSize = int(m_frames.Unread().data - batch);
            if (status == LengthPrefixFrame::Status::BadLength)
                broken = QStringLiteral("length prefix %1").arg(m_frames.LastBadLength());
            more = status == LengthPrefixFrame::Status::Frame && broken.isEmpty();
            const char *const readBegin = bytes.constData();
            if (batchSize > 0 && (batch < readBegin || batch >= readBegin + bytes.size())) {
                spilled = QByteArray(batch, batchSize);
                batch = spilled.constData();
            }
            if (!broken.isEmpty())
                m_frames.Clear();
        }
        // Asked once a batch: the filter rules change seldom, answers come by the thousand.
        const bool traced = AnswersTraced();
        // The batch is whole frames, cut and checked above; walked again by
        // their length prefixes, checked once more so that no slip can run past it.
        ByteReader in(batch, batchSize);
        for (int at = 0; at < batchSize;) {
            const quint32 total = in.U32(at);
            if (Q_UNLIKELY(total <= quint32(LengthPrefixFrame::kLengthFieldSize) ||
                           total > quint32(batchSize - at)))
                break;
            const char *payload = batch + at + LengthPrefixFrame::kLengthFieldSize;
            const int size = int(total) - LengthPrefixFrame::kLengthFieldSize;
            at += int(total);
            if (!DeliverListAnswer(payload, size, traced))
                ProcessFrame(payload, size, traced);
        }
    }
    if (!broken.isEmpty()) {
        qWarning() << "Tarnel stream broken:" << broken;
        // The line is dropped so that the reconnect starts a clean stream.
        if (m_transport)
            m_transport->DropConnection(broken);
    }
}

// Inline in the receive loop: a busy line brings list answers by the thousand.
inline bool TarnelDll::DeliverListAnswer(const char *payload, int size, bool traced)
{
    if (Q_UNLIKELY(size <= kTarnelHeadSize || traced || !m_callback))
        return false;
    ByteReader in(payload, size);
    quint32 uiId = 0;
    if (Q_UNLIKELY(in.U8(offsetof(_TARNELHEADER, EncryptFlag)) == 1 ||
                   !CTarnelParseMsg::ResponseUiId(in.U32(offsetof(_TARNELHEADER, CmdId)), uiId) ||
                   !IsListAnswer(uiId)))
        return false;
    m_echoCount = 0;
    // The message is the frame less its first byte, with the head's other
    // fields written over: behind that byte the wire head holds the encrypt
    // flag, client type and sequence where the room head holds them, and the
    // body follows both heads at once.
    static_assert(kTarnelHeadSize == kUiMessageHeadSize + 1, "one byte between the heads");
    static_assert(
        offsetof(_TARNELHEADER, EncryptFlag) == offsetof(_STRUCT_UIMESSAGE_HEAD_, EncryptFlag) + 1 &&
            offsetof(_TARNELHEADER, ClientType) == offsetof(_STRUCT_UIMESSAGE_HEAD_, ClientType) + 1 &&
            offsetof(_TARNELHEADER, SeqId) == offsetof(_STRUCT_UIMESSAGE_HEAD_, SeqId) + 1,
        "the fields taken as they lie");
    const int bodySize = size - kTarnelHeadSize;
    const int messageSize = size - 1;
    const char *const from = in.Span(1, messageSize);
    if (Q_UNLIKELY(!from))
        return false;
    char *to = UiMessageStorage(m_answer, messageSize);
    CopyMessageBytes(to, from, messageSize);
    const auto store = [to](size_t offset, auto value) { std::memcpy(to + offset, &value, sizeof value); };
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, EnterpriseId), in.U8(offsetof(_TARNELHEADER, EnterpriseId)));
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, MsgId), uiId);
    // Both lengths name the bytes that follow, as for every answer delivered.
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, MsgLen), quint32(bodySize));
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, BodyLen), quint32(bodySize));
    m_callback(m_context, in.U32(offsetof(_TARNELHEADER, SeqId)), m_answer);
    return true;
}

void TarnelDll::ProcessFrame(const char *payload, int size, bool traced)
{
    // The frame was checked to hold its head when it was cut.
    _TARNELHEADER wire;
    if (!ByteReader(payload, size).Record(0, wire))
        return;
    _STRUCT_UIMESSAGE_HEAD_ head;
    if (!CTarnelParseMsg::HandleMsgHeadResp(head, wire)) {
        std::memset(&head, 0, sizeof head); // dropped by the dispatch, after it counted as an answer
    }
    HandleMsgResp(head, payload + kTarnelHeadSize, size - kTarnelHeadSize, traced);
}

// The per-answer chain is inline: it runs once for every frame received.
inline void TarnelDll::HandleMsgResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *wireBody, int wireBodySize,
                                     bool traced)
{
    m_echoCount = 0;
    if (head.MsgId != kEchoAnswer && Q_UNLIKELY(traced))
        LogAnswer(head.MsgId);
    if (head.EncryptFlag == 1) {
        HandleCipheredResp(head, wireBody, wireBodySize);
        return;
    }
    DispatchResp(head, wireBody, wireBodySize);
}

void TarnelDll::HandleCipheredResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *wireBody, int wireBodySize)
{
    QByteArray plain;
    int length = -1;
    if (!m_parser.DesCryptBody(QByteArray::fromRawData(wireBody, wireBodySize), plain,
                               CTarnelParseMsg::kDecrypt, length) ||
        length < 0 || head.BodyLen > quint32(wireBodySize == 0 ? 0 : length)) {
        qWarning() << "Dectry RespMsgFail MsgId =" << head.MsgId;
        return;
    }
    // Exactly the plain length the server named, not the cipher's padded blocks.
    DispatchResp(head, plain.constData(), wireBodySize == 0 ? 0 : int(head.BodyLen));
}

void TarnelDll::HandleConnectResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodySize)
{
    TN_ConnectResp_PRO_MSG answer;
    if (!answer.ParseFromArray(body, bodySize)) {
        qWarning() << "Tarnel ConnectResp ParseFromArray fail";
        return;
    }
    if (answer.result() != E_OPER_SUCCESS_PRO) {
        // Asked again on the reconnect period, never at once in a loop.
        qWarning() << "Tarnel connect refused, result=" << int(answer.result()) << "; asking again in"
                   << m_timings.reconnectMs << "ms";
        if (m_refusedTimerId == 0)
            m_refusedTimerId = startTimer(m_timings.reconnectMs);
    } else {
        if (m_refusedTimerId != 0) {
            killTimer(m_refusedTimerId);
            m_refusedTimerId = 0;
        }
        emit StartEchoTimer();
        m_connectedOnce = true;
    }
    CallBackRespMessage(head, body, bodySize);
}

inline void TarnelDll::DispatchResp(_STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodySize)
{
    if (IsListAnswer(head.MsgId))
        CallBackRespMessage(head, body, bodySize);
    else if (head.MsgId == kConnectAnswer)
        HandleConnectResp(head, body, bodySize);
    else if (head.MsgId != kEchoAnswer)
        WarnMsgId("TarnelSever Resp MsgError MsgId", head.MsgId);
}

inline void TarnelDll::CallBackRespMessage(_STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodySize)
{
    if (bodySize <= 0 || !m_callback) {
        WarnMsgId("TarnelMsg CallBack Build Error,MsgId=", head.MsgId);
        return;
    }
    // Both lengths name the bytes that follow.
    head.MsgLen = quint32(bodySize);
    head.BodyLen = quint32(bodySize);
    FillUiMessage(m_answer, head, body, bodySize);
    m_callback(m_context, head.SeqId, m_answer);
}

// ---- keep-alive and reconnection -------------------------------------------------

void TarnelDll::StartLotteryEchoTimer()
{
    KillLotteryEchoTimer();
    m_echoTimerId = startTimer(m_timings.echoMs);
    qInfo() << "TarnelSever EchoTimer Start";
}

void TarnelDll::KillLotteryEchoTimer()
{
    if (m_echoTimerId == 0)
        return;
    killTimer(m_echoTimerId);
    m_echoTimerId = 0;
    qInfo() << "TarnelSever EchoTimer Kill";
}

void TarnelDll::StartReconnectTimer()
{
    if (m_reconnectTimerId == 0)
        m_reconnectTimerId = startTimer(m_timings.reconnectMs);
}

void TarnelDll::KillReconnectTimer()
{
    if (m_reconnectTimerId != 0)
        killTimer(m_reconnectTimerId);
    m_reconnectTimerId = 0;
}

void TarnelDll::timerEvent(QTimerEvent *event)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const int id = event->timerId();
    if (id == m_echoTimerId && id != 0)
        OnEchoTick();
    else if (id == m_reconnectTimerId && id != 0)
        OnReconnectTick();
    else if (id == m_refusedTimerId && id != 0)
        OnRefusedTick();
    else
        QObject::timerEvent(event);
}

void TarnelDll::OnEchoTick()
{
    if (m_echoCount < m_timings.maxUnansweredEchoes) {
        BuildMsgEchoHead();
        return;
    }
    qWarning() << "Connected is Closed judge by Echo!";
    if (m_reconnectTimerId != 0)
        return;
    KillLotteryEchoTimer();
    StartReconnectTimer();
    // A line that carries no answers is dead even when the socket still
    // says connected: drop it, so that the reconnect makes a new one.
    if (IsLineUp())
        m_transport->DropConnection(QStringLiteral("no answer to %1 echoes").arg(m_echoCount));
}

void TarnelDll::OnReconnectTick()
{
    if (!m_transport)
        return;
    if (IsLineUp()) {
        KillReconnectTimer();
        return;
    }
    if (!m_transport->ReConnect())
        qWarning() << "ReConnect Fail";
}

void TarnelDll::OnRefusedTick()
{
    if (!IsLineUp())
        return; // asked once the line is back
    killTimer(m_refusedTimerId);
    m_refusedTimerId = 0;
    qInfo() << "Tarnel connect request sent again after a refusal";
    BuildConnectReqByLib();
}

void TarnelDll::SocketStateChanged(QAbstractSocket::SocketState state)
{
    Q_ASSERT(QThread::currentThread() == thread());
    m_lineUp = state == QAbstractSocket::ConnectedState;
    if (state == QAbstractSocket::ConnectedState) {
        {
            const std::lock_guard<std::mutex> lock(m_recvMutex);
            m_frames.Clear();
        }
        KillReconnectTimer();
        if (m_connectedOnce)
            BuildConnectReqByLib();
        return;
    }
    if (state == QAbstractSocket::UnconnectedState) {
        {
            // Half a frame of the old line never continues on the new one.
            const std::lock_guard<std::mutex> lock(m_recvMutex);
            m_frames.Clear();
        }
        if (m_reconnectTimerId == 0) {
            qWarning() << "Tarnel Link Is CLose By Socket";
            emit KillEchoTimer();
            StartReconnectTimer();
        }
    }
}
