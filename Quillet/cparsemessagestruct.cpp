#include "cparsemessagestruct.h"

#include "quilletcatalogue.h"

#include <QDebug>

#include <cstring>

using namespace quillet;

namespace {

// The login link's sequence counter: one per loaded library, used on the GUI
// thread only; the first request carries 1 and it wraps at 2^32.
quint32 g_loginSeqCounter = 0;

} // namespace

quint32 CParseMessageStruct::NextSequenceForTest()
{
    return g_loginSeqCounter + 1;
}

QByteArray CParseMessageStruct::FieldText(const char *field, int width)
{
    const void *zero = memchr(field, 0, size_t(width));
    const int length = zero ? int(static_cast<const char *>(zero) - field) : width;
    return QByteArray(field, length);
}

bool CParseMessageStruct::ParseRecvMsgHead(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload)
{
    head = STRUCT_MESSAGE_HEAD();
    if (payload.size() < kCmdHeaderSize)
        return false;
    _CMDHEADER wire;
    memcpy(&wire, payload.constData(), sizeof wire);
    head.EnterpriseId = wire.EnterpriseId;
    head.BusinessId = wire.BusinessId;
    head.EncryptFlag = wire.EncryptFlag;
    head.Result = wire.Result;
    head.SequenceId = wire.SequenceId;
    head.BodyLength = wire.TotalLength;
    head.Version = quint8(wire.Version & 0xFF);
    if (const QuilletReplyRow *row = FindQuilletReply(wire.Command)) {
        head.MsgId = row->clientId;
    } else {
        qWarning() << "MsgId error:" << wire.Command;
        head.MsgId = 0;
    }
    return true;
}

bool CParseMessageStruct::BuildSendMsgHead(_CMDHEADER &header, const QByteArray &request)
{
    memset(&header, 0, sizeof header);
    if (request.size() < kMessageHeadSize)
        return false;
    STRUCT_MESSAGE_HEAD head;
    memcpy(&head, request.constData(), sizeof head);
    ++g_loginSeqCounter;
    header.EnterpriseId = head.EnterpriseId;
    header.BusinessId = head.BusinessId;
    header.EncryptFlag = head.EncryptFlag;
    header.Result = head.Result;
    header.SequenceId = g_loginSeqCounter;
    header.Version = head.Version;
    if (const QuilletRequestRow *row = FindQuilletRequest(head.MsgId)) {
        header.Command = row->command;
    } else {
        qWarning().noquote() << QStringLiteral("Invalid Login Message MsgId = %1").arg(head.MsgId);
        header.Command = 0;
    }
    return true;
}

bool CParseMessageStruct::HandleConnectReq(const QByteArray &clientBody, const char *authInfo,
                                           const char *crcInfo, _ST_CMD_CONNECT_REQ &record)
{
    memset(&record, 0, sizeof record);
    if (clientBody.size() < int(sizeof(STRUCT_MESSAGE_LOGIN_REQUEST)))
        return false;
    STRUCT_MESSAGE_LOGIN_REQUEST login;
    memcpy(&login, clientBody.constData(), sizeof login);
    memcpy(record.ZqId, login.ZqId, sizeof record.ZqId);
    memcpy(record.szAuthInfo, authInfo, sizeof record.szAuthInfo);
    memcpy(record.szCrcInfo, crcInfo, sizeof record.szCrcInfo);
    record.OnlineStatus = quint32(login.OnlineStatus);
    return true;
}

bool CParseMessageStruct::HandleConnectResp(const QByteArray &body, STRUCT_MESSAGE_LOGIN_REPLY &reply)
{
    if (body.size() < int(sizeof(_ST_CMD_CONNECT_RESP)))
        return false;
    _ST_CMD_CONNECT_RESP answer;
    memcpy(&answer, body.constData(), sizeof answer);
    memcpy(reply.ZqId, answer.ZqId, sizeof reply.ZqId);
    reply.Result = answer.Result;
    reply.ServerTime = answer.ServerTime;
    reply.OnlineStatus = answer.OnlineStatus;
    return true;
}

namespace {

// The text length of a chat body, checked against the bytes present.
bool ChatLength(const QByteArray &body, quint32 &textLength)
{
    if (body.size() < int(sizeof(STRUCT_MESSAGE_CHAT_REQUEST)))
        return false;
    STRUCT_MESSAGE_CHAT_REQUEST fixed;
    memcpy(&fixed, body.constData(), sizeof fixed);
    const quint32 available = quint32(body.size()) - quint32(sizeof fixed);
    if (fixed.TextLength > available)
        return false;
    textLength = fixed.TextLength;
    return true;
}

} // namespace

bool CParseMessageStruct::HandleSendChatMsgReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    quint32 textLength = 0;
    if (!ChatLength(clientBody, textLength))
        return false;
    serverBody = clientBody.left(int(sizeof(STRUCT_MESSAGE_CHAT_REQUEST) + textLength));
    return true;
}

bool CParseMessageStruct::HandleSendChatMsgResp(const QByteArray &body, QByteArray &record,
                                                QByteArray &senderKey)
{
    quint32 textLength = 0;
    if (!ChatLength(body, textLength))
        return false;
    STRUCT_MESSAGE_CHAT_REQUEST fixed;
    memcpy(&fixed, body.constData(), sizeof fixed);
    STRUCT_MESSAGE_CHAT_REQUEST swapped = fixed;
    memcpy(swapped.SenderId, fixed.ReceiverId, sizeof swapped.SenderId);
    memcpy(swapped.ReceiverId, fixed.SenderId, sizeof swapped.ReceiverId);
    record = QByteArray(reinterpret_cast<const char *>(&swapped), int(sizeof swapped));
    record.append(body.constData() + sizeof fixed, int(textLength));
    senderKey = FieldText(fixed.SenderId, int(sizeof fixed.SenderId));
    return true;
}
