/*
 * Runs the client's link to the lottery server. Requests enter IEntryObjMsgHandler, which has
 * BuildMessageFromClient turn them into wire messages and queues the result. Server frames enter
 * HandleFrame, which converts the head and leaves it to HandleMsgResp to decrypt, convert and
 * deliver the body. The link's own echo and connect requests use the same entry as the client's,
 * so they get the same session and key handling. A connect request sets m_strLoginUserId, which
 * later keys some answers and fills the connect requests the link builds itself.
 */
#include "pindrel.h"

#include "cparsestruct.h"

#include "BaseClass/bytereader.h"
#include "linkcore/descryptdata.h"
#include "linkcore/tcpnetwork.h"

#include <QDateTime>
#include <QDebug>

#include <cstring>

namespace {

constexpr quint32 kConnectId = 160;
constexpr quint32 kEchoId = 178;
constexpr quint32 kPushIgnoredId = 163;
constexpr quint32 kConnectAnswerId = 4256;
constexpr quint32 kEchoAnswerId = 4274;
constexpr int kIdWidth = LotteryLayout::kIdSize;
constexpr int kConnectBodySize = 66;

// Passed on as the settings group to read, so the spelling has to match the settings file.
const char *const kIniGroup = "SIEVOCPSEVER";
const char *const kDefaultServerIp = "127.0.0.1";
constexpr int kDefaultServerPort = 8082;

// Answers whose key is the link's account id rather than the record's.
bool KeyedByLink(quint32 msgId)
{
    // Push 181 starts with its record count, so reading an id from its first bytes would give a
    // wrong key.
    return msgId == 181 || msgId == 4276 || msgId == 4278;
}

} // namespace

Pindrel::Pindrel()
    : EchoTcpLinkBase(QStringLiteral("Lottery"), kEchoPeriodMs, kMaxUnansweredEchoes,
                      kRefusedConnectFirstDelayMs, kRefusedConnectMaxDelayMs)
{
    SetConnectRetryMs(kConnectRetryMs);
    SetReconnectMs(kReconnectMs);
    SetConnectTimeoutMs(kConnectTimeoutMs);
}

Pindrel::~Pindrel() = default;

void Pindrel::ConnectTcp()
{
    TcpLinkBase::ConnectTcp();
}

// True means queued, not sent. An empty message is the builder's only sign that the request was
// dropped.
bool Pindrel::IEntryObjMsgHandler(const QByteArray &request)
{
    if (request.isEmpty())
        return false;
    QByteArray message;
    BuildMessageFromClient(request, message);
    if (message.isEmpty())
        return false;
    AddReqMsgQueueCache(message);
    return true;
}

// Leaves the message empty on each failure. The result of HandleMsgHeadReq can go unused, because
// an id it does not know is refused by ConvertRequest as well.
void Pindrel::BuildMessageFromClient(const QByteArray &request, QByteArray &message)
{
    message.clear();
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head)) {
        qWarning() << "Lottery request shorter than its head," << request.size() << "bytes, dropped";
        return;
    }
    qInfo().noquote() << QStringLiteral("Lottery SendReq Msg MsgId=%1").arg(head.MsgId);

    _TICKETHEADER wire;
    CParseStruct::HandleMsgHeadReq(wire, request);
    const QByteArray clientBody = request.mid(kMessageHeadSize);

    if (head.MsgId == kConnectId) {
        // A connect starts a new session: what waited for the old one goes,
        // and the id it names is the link's from now on.
        ClearReqMsgQueueCache();
        m_strLoginUserId = CParseStruct::IdText(clientBody);
        NoteConnectRequestQueued();
    } else if (head.MsgId == kEchoId) {
        // Counts echoes since the last server frame; HandleMsgResp sets it back to 0.
        ++m_nEchoCount;
        PrintTimeLog(QStringLiteral("Req"));
    }

    QByteArray body;
    // Has to come before the encryption: for a connect request it makes the key that is read
    // there.
    if (CParseStruct::ConvertRequest(head.MsgId, clientBody, body) == CParseStruct::Convert::Refused)
        return;

    // Only the body is encrypted; the head stays plain so that its flag can be read. Flag 0 sends
    // the body as it is, and a value such as 2 sends the head alone.
    if (head.EncryptFlag == 1 && !body.isEmpty()) {
        QByteArray cipher;
        int length = 0;
        DesCryptData(body, cipher, kDesCryptEncrypt, length, CParseStruct::KeyMaterial().key);
        if (length < 0 || length > cipher.size()) {
            qWarning().noquote() << QStringLiteral("该消息加密失败 MsgId = %1").arg(head.MsgId);
            return;
        }
        body = cipher.left(length);
    } else if (head.EncryptFlag != 0) {
        body.clear();
    }
    message = QByteArray(reinterpret_cast<const char *>(&wire), kTicketHeadSize) + body;
}

// A frame of exactly 18 bytes is valid and has an empty body. A command without a row goes on with
// id 0 and ends in the default case of HandleMsgResp.
void Pindrel::HandleFrame(const QByteArray &payload)
{
    if (payload.size() < kTicketHeadSize) {
        qWarning().noquote() << QStringLiteral("Lottery frame of %1 bytes is shorter than its head, dropped")
                                    .arg(payload.size());
        return;
    }
    STRUCT_MESSAGE_HEAD head;
    CParseStruct::HandleMsgHeadResp(head, payload, &m_unknownCommands);
    HandleMsgResp(head, payload.mid(kTicketHeadSize));
}

bool Pindrel::HandleMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &wireBody)
{
    // Any frame with a whole head shows that the server is alive, so even an unknown command
    // clears the count.
    m_nEchoCount = 0;
    qInfo().noquote() << QStringLiteral("Lottery SendResp Msg MsgId=%1").arg(head.MsgId);

    QByteArray body = wireBody;
    if (head.EncryptFlag == 1 && !wireBody.isEmpty()) {
        // The cipher reads the body and one zero byte behind it; only whole
        // blocks of it carry plain bytes.
        QByteArray plain;
        int length = 0;
        DesCryptData(wireBody + QByteArray(1, '\0'), plain, kDesCryptDecrypt, length,
                     CParseStruct::KeyMaterial().key);
        // Cuts off what the added byte may have produced: for a 24-byte body the cipher gets 25
        // bytes and at most 24 are kept.
        body = plain.left(wireBody.size());
    }

    switch (head.MsgId) {
    case kPushIgnoredId:
        return true;
    case kEchoAnswerId:
        m_nEchoCount = 0;
        PrintTimeLog(QStringLiteral("Resp"));
        return true;
    case kConnectAnswerId: {
        QByteArray record;
        if (!CParseStruct::ConvertAnswer(head.MsgId, body, record)) {
            qWarning().noquote()
                << QStringLiteral("LOTTERY_CONNECT_RESP of %1 bytes is too short, dropped").arg(body.size());
            return false;
        }
        // The result follows the 12-byte id. A refusal still returns true, as the answer was
        // understood; only a short body gives false.
        const quint32 result = ByteReader(record).U32(12);
        if (result != 0) {
            ConnectRefused(result);
            return true;
        }
        ResetRefusedConnectDelay();
        emit StartEchoTimer();
        const QString key = CParseStruct::IdText(record);
        qInfo().noquote() << QStringLiteral("LOTTERY_CONNECT_RESP ZqID==[%1]").arg(key);
        // The record is a local, so the pointer handed over is valid only until this case returns.
        CallBackRespMessage(kWindowCode, key, head, record.constData(), record.size(), true);
        m_bConnectedOnce = true;
        return true;
    }
    case 181:
    case 4257:
    case 4258:
    case 4260:
    case 4261:
    case 4262:
    case 4263:
    case 4264:
    case 4266:
    case 4267:
    case 4269:
    case 4275:
    case 4276:
    case 4278: {
        const QString name = CParseStruct::MessageName(head.MsgId);
        QByteArray record;
        if (!CParseStruct::ConvertAnswer(head.MsgId, body, record)) {
            qWarning().noquote()
                << QStringLiteral("%1 of %2 bytes is too short, dropped").arg(name).arg(body.size());
            return false;
        }
        // The key names the account the answer is delivered under; it is the link's own id where
        // KeyedByLink says so.
        const QString key = KeyedByLink(head.MsgId) ? m_strLoginUserId : CParseStruct::IdText(record);
        qInfo().noquote() << QStringLiteral("%1 ZqID==[%2]").arg(name, key);
        return CallBackRespMessage(kWindowCode, key, head, record.constData(), record.size(), true);
    }
    default:
        qWarning().noquote() << QStringLiteral("LotterySever Resp MsgError MsgId%1").arg(head.MsgId);
        return false;
    }
}

bool Pindrel::CallBackRespMessage(unsigned char windowCode, const QString &key, STRUCT_MESSAGE_HEAD &head,
                                  const char *body, int length, bool deliver)
{
    return InsertRecvMessageKeepHead(windowCode, key, head, body, length, deliver);
}

// Reached when a connect answer has a nonzero result. The echo timer is not started on this path,
// and the timer started here leads to the next connect request.
void Pindrel::ConnectRefused(quint32 result)
{
    // Each new attempt renews the key; the server is asked again, but never
    // in a tight loop.
    qWarning().noquote() << QStringLiteral(
                                "Connect LotterySever Fail, ErrorId=%1; next connect request in %2 ms")
                                .arg(result)
                                .arg(NextRefusedConnectDelayMs());
    StartRefusedConnectTimer();
}

void Pindrel::BuildMsgEchoHead()
{
    IEntryObjMsgHandler(OwnRequest(kEchoId, QByteArray(), 0));
}

// Uses the id of the last connect request, so a session can be renewed without the client. Passing
// through the entry point also clears the queue and makes a new key. Of the 66 bytes the converter
// reads only the first 16.
void Pindrel::BuildConnectReqByLib()
{
    ByteWriter body(kConnectBodySize);
    // Cut by bytes, not characters, so that a long id cannot run into the tick count at offset 12.
    body.Bytes(0, m_strLoginUserId.toUtf8().left(kIdWidth));
    // The low 32 bits of the millisecond clock, which start again from 0 after about 49.7 days.
    body.U32(kIdWidth, quint32(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFFu));
    IEntryObjMsgHandler(OwnRequest(kConnectId, body.Data(), quint32(body.Size())));
}

void Pindrel::PrintTimeLog(const QString &tag)
{
    qInfo().noquote() << tag + QStringLiteral("Echo Time:【%1】")
                                   .arg(QDateTime::currentDateTime().toString(
                                       QStringLiteral("yyyy/MM/dd hh:mm:ss")));
}

void Pindrel::GetTcpServerInfo(const QString &folder)
{
    ReadServerInfo(folder, QString::fromLatin1(kIniGroup), QString::fromLatin1(kDefaultServerIp),
                   kDefaultServerPort);
}
