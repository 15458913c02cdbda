/*
 * Runs the client side of the advertising server link. Requests, whether from the client or the
 * link's own connect and echo, enter through IEntryObjMsgHandler, get a 22-byte wire head and join
 * the request queue. Frames coming back go through HandleFrame, which decodes the head, to
 * HandleMsgResp, which acts by client id and delivers accepted connect answers and adverts. The
 * two directions meet in the echo counter: building an echo raises it, and a frame with a
 * full-sized head clears it.
 */
#include "sarnow.h"

#include "cparseadverstruct.h"

#include "BaseClass/bytereader.h"
#include "linkcore/tcpnetwork.h"

#include <QDebug>

#include <cstring>

namespace {

// Client-side ids, which must agree with the tables behind CParseAdverStruct: a request id without
// a row there is refused before the switch in BuildMessageFromClient sees it.
constexpr quint32 kConnectId = 208;
constexpr quint32 kLogoutId = 209;
constexpr quint32 kGetAdvertId = 210;
constexpr quint32 kEchoId = 212;
constexpr quint32 kConnectAnswerId = 4304;
constexpr quint32 kEchoAnswerId = 4308;
constexpr quint32 kPushId = 4563;
constexpr int kIdWidth = 12;

const char *const kIniGroup = "ADVERTICETCPSEVER";
const char *const kDefaultServerIp = "127.0.0.1";
constexpr int kDefaultServerPort = 8808;

// The account id text of a client body: up to its first zero, at most 12 bytes.
QByteArray IdField(const QByteArray &body)
{
    // Starts as 12 zeros, so a short id is padded and whatever follows the first zero is not
    // passed on: ab, a zero and xyz become ab and ten zeros.
    QByteArray id(kIdWidth, '\0');
    const int limit = qMin(kIdWidth, body.size());
    for (int i = 0; i < limit && body.at(i) != '\0'; ++i)
        id[i] = body.at(i);
    return id;
}

} // namespace

Sarnow::Sarnow()
    : EchoTcpLinkBase(QStringLiteral("Advertise"), kEchoPeriodMs, kMaxUnansweredEchoes,
                      kRefusedConnectFirstDelayMs, kRefusedConnectMaxDelayMs)
{
    SetConnectRetryMs(kConnectRetryMs);
    SetReconnectMs(kReconnectMs);
    SetConnectTimeoutMs(kConnectTimeoutMs);
}

Sarnow::~Sarnow() = default;

bool Sarnow::IEntryObjMsgHandler(const QByteArray &request)
{
    if (request.isEmpty())
        return false;
    QByteArray message;
    BuildMessageFromClient(request, message);
    if (message.isEmpty()) {
        qWarning() << "AdvertiseDll Req Msg Fail";
        return false;
    }
    // Queued only after building, because building a connect empties the queue; in the other order
    // the connect would discard itself.
    AddReqMsgQueueCache(message);
    return true;
}

bool Sarnow::ParseStructHead(_ADHEADER &wire, const STRUCT_MESSAGE_HEAD *head)
{
    if (head == nullptr)
        return false;
    const quint32 command = CParseAdverStruct::RequestCommand(head->MsgId);
    if (command == 0) {
        qWarning().noquote() << QStringLiteral("MsgId is Error: %1").arg(head->MsgId);
        return false;
    }
    wire.EnterpriseId = head->EnterpriseId;
    wire.Command = command;
    wire.Version = head->Version;
    wire.EncryptFlag = head->EncryptFlag;
    wire.Result = head->Result;
    // Taken after the id lookup, so an unknown id leaves no gap in the sequence numbers.
    wire.Sequence = ++m_nSequence;
    wire.TotalLength = quint32(kAdHeadSize);
    return true;
}

void Sarnow::BuildMessageFromClient(const QByteArray &request, QByteArray &message)
{
    message.clear();
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head)) {
        qWarning() << "Sarnow: request shorter than its head," << request.size() << "bytes";
        return;
    }
    const QByteArray clientBody = request.mid(kMessageHeadSize);
    qInfo().noquote() << QStringLiteral("Sarnow MsgReq MsgId=%1").arg(head.MsgId);

    // The body is checked before the head takes a sequence number, so that a
    // refused request never consumes one.
    if (head.MsgId == kGetAdvertId && clientBody.size() < kIdWidth + 4) {
        qWarning().noquote()
            << QStringLiteral("Sarnow: advert request body of %1 bytes is too short").arg(clientBody.size());
        return;
    }
    _ADHEADER wire;
    if (!ParseStructHead(wire, &head)) {
        qWarning().noquote() << QStringLiteral("ReqMsg ParseStructHead Error, MsgId=%1").arg(head.MsgId);
        return;
    }

    QByteArray body;
    switch (head.MsgId) {
    case kConnectId:
        // A connect starts over: whatever waited for the old session goes.
        ClearReqMsgQueueCache();
        body = IdField(clientBody);
        NoteConnectRequestQueued();
        break;
    case kLogoutId:
        body = IdField(clientBody);
        break;
    case kGetAdvertId:
        // The 4 bytes after the id are copied as they are, giving a 16-byte body; the size check
        // above guarantees that they exist.
        body = IdField(clientBody) + clientBody.mid(kIdWidth, 4);
        break;
    case kEchoId:
        ++m_nEchoCount;
        break;
    default:
        break;
    }
    // Replaces the head-only length from ParseStructHead and must be set before wire is copied out
    // below. A connect gives 22 + 12 = 34, an advert request 22 + 16 = 38, an echo just 22.
    wire.TotalLength = quint32(kAdHeadSize + body.size());
    message = QByteArray(reinterpret_cast<const char *>(&wire), kAdHeadSize) + body;
}

bool Sarnow::AdvCallBackRespMsg(unsigned char windowCode, const QString &, STRUCT_MESSAGE_HEAD &head,
                                const char *body, int length, bool deliver)
{
    return InsertRecvMessageKeepHead(windowCode, QString(), head, body, length, deliver);
}

void Sarnow::BuildConnectReq()
{
    // The id is cut to 12 bytes of UTF-8, not 12 characters. Since the request takes the common
    // entry point, this connect clears the queue as well.
    ByteWriter body(kIdWidth);
    body.Bytes(0, m_strLoginUserId.toUtf8().left(kIdWidth));
    IEntryObjMsgHandler(OwnRequest(kConnectId, body.Data(), quint32(kIdWidth)));
}

void Sarnow::BuildEchoMsgReq()
{
    IEntryObjMsgHandler(OwnRequest(kEchoId, QByteArray(), quint32(kMessageHeadSize)));
}

void Sarnow::HandleFrame(const QByteArray &payload)
{
    if (payload.size() < kAdHeadSize) {
        qWarning().noquote() << QStringLiteral("Sarnow: frame of %1 bytes is shorter than its head, dropped")
                                    .arg(payload.size());
        return;
    }
    STRUCT_MESSAGE_HEAD head;
    // A rejected head is still passed on, so the frame resets the echo counter even when its
    // command is unknown.
    CParseAdverStruct::ParseMsgHeadResp(head, payload, &m_unknownCommands);
    HandleMsgResp(head, payload.mid(kAdHeadSize));
}

bool Sarnow::HandleMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body)
{
    m_nEchoCount = 0;
    qInfo().noquote() << QStringLiteral("Sarnow MsgResp MsgId=%1").arg(head.MsgId);
    switch (head.MsgId) {
    case kConnectAnswerId: {
        ByteReader answer(body);
        // Read on its own first, because a refusal needs only these 4 bytes; the full 20-byte
        // fixed part is required only when the result is 0.
        const quint32 result = answer.U32(0);
        if (!answer.Ok()) {
            qWarning() << "Sarnow: connect answer without its result, dropped";
            return false;
        }
        if (result != 0) {
            ConnectRefused(result);
            return true;
        }
        QByteArray record;
        if (!CParseAdverStruct::ConnectAnswer(body, record)) {
            qWarning().noquote() << QStringLiteral("Sarnow: connect answer of %1 bytes is too short, dropped")
                                        .arg(body.size());
            return false;
        }
        // Reached only by an accepted answer that also converted, so one that is too short neither
        // starts the echoes nor resets the retry delay.
        m_bConnectedOnce = true;
        ResetRefusedConnectDelay();
        emit StartEchoTimer();
        return AdvCallBackRespMsg(kWindowCode, QString(), head, record.constData(), record.size(), true);
    }
    // Nothing to deliver: its whole effect is the counter reset at the top.
    case kEchoAnswerId:
        return true;
    case kPushId: {
        _ADVERTPUSH_RESP record;
        if (!CParseAdverStruct::AdvertPush(body, record)) {
            qWarning().noquote()
                << QStringLiteral("Sarnow: advert push of %1 bytes is too short, dropped").arg(body.size());
            return false;
        }
        return AdvCallBackRespMsg(kWindowCode, QString(), head, reinterpret_cast<const char *>(&record),
                                  int(sizeof(record)), true);
    }
    default:
        qWarning().noquote() << QStringLiteral("Aaver RespMsg's id is Wrong：%1").arg(head.MsgId);
        return false;
    }
}

void Sarnow::ConnectRefused(quint32 result)
{
    // The server said no: ask again, but never in a tight loop.
    qWarning().noquote() << QStringLiteral(
                                "Advertise connect refused, result=%1; next connect request in %2 ms")
                                .arg(result)
                                .arg(NextRefusedConnectDelayMs());
    // The timer takes the place of an immediate BuildConnectReq; the accepted branch of
    // HandleMsgResp resets its delay.
    StartRefusedConnectTimer();
}

void Sarnow::GetTcpServerInfo(const QString &folder)
{
    ReadServerInfo(folder, QString::fromLatin1(kIniGroup), QString::fromLatin1(kDefaultServerIp),
                   kDefaultServerPort);
}
