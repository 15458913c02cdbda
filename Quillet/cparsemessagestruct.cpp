#include "cparsemessagestruct.h"

#include "quilletcatalogue.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/unknownidlog.h"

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

bool CParseMessageStruct::ParseRecvMsgHead(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload,
                                           UnknownIdLog *unknownCommands)
{
    head = STRUCT_MESSAGE_HEAD();
    _CMDHEADER wire;
    if (!ByteReader(payload).Record(0, wire))
        return false;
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
        if (unknownCommands)
            unknownCommands->Note(wire.Command);
        else
            qWarning() << "MsgId error:" << wire.Command;
        head.MsgId = 0;
    }
    return true;
}

bool CParseMessageStruct::BuildSendMsgHead(_CMDHEADER &header, const QByteArray &request)
{
    header = _CMDHEADER();
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head))
        return false;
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
    STRUCT_MESSAGE_LOGIN_REQUEST login;
    if (!ByteReader(clientBody).Record(0, login))
        return false;
    memcpy(record.ZqId, login.ZqId, sizeof record.ZqId); // the first 12 bytes of the 128-byte field
    memcpy(record.szAuthInfo, authInfo, sizeof record.szAuthInfo);
    memcpy(record.szCrcInfo, crcInfo, sizeof record.szCrcInfo);
    record.OnlineStatus = quint32(login.OnlineStatus);
    return true;
}

bool CParseMessageStruct::HandleConnectResp(const QByteArray &body, STRUCT_MESSAGE_LOGIN_REPLY &reply)
{
    _ST_CMD_CONNECT_RESP answer;
    if (!ByteReader(body).Record(0, answer))
        return false;
    fixedfield::Copy(reply.ZqId, answer.ZqId);
    reply.Result = answer.Result;
    reply.ServerTime = answer.ServerTime;
    reply.OnlineStatus = answer.OnlineStatus;
    return true;
}

namespace {

// The text length of a chat body, checked against the bytes present.
bool ChatLength(const QByteArray &body, quint32 &textLength)
{
    STRUCT_MESSAGE_CHAT_REQUEST fixed;
    if (!ByteReader(body).Record(0, fixed))
        return false;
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
    ByteReader r(body);
    STRUCT_MESSAGE_CHAT_REQUEST fixed;
    r.Record(0, fixed);
    STRUCT_MESSAGE_CHAT_REQUEST swapped = fixed;
    fixedfield::Copy(swapped.SenderId, fixed.ReceiverId);
    fixedfield::Copy(swapped.ReceiverId, fixed.SenderId);
    record = RecordBytes(swapped) + r.Bytes(int(sizeof fixed), int(textLength));
    senderKey = fixedfield::Bytes(fixed.SenderId);
    return true;
}
