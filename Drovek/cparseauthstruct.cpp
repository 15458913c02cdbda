#include "cparseauthstruct.h"

#include "BaseClass/bytereader.h"
#include "linkcore/descryptdata.h"

#include <QDebug>

#include <cstring>

namespace {

struct IdMapEntry
{
    quint32 clientId;
    quint32 command; // request command; its reply is command + 4096
};

constexpr IdMapEntry kIdMap[] = {
    {144, 1}, {145, 2}, {146, 6}, {147, 7}, {148, 8}, {149, 9}, {150, 0}, {151, 20}, {152, 25},
};

constexpr quint32 kReplyOffset = CParseAuthStruct::kReplyOffset;

} // namespace

bool CParseAuthStruct::ServerCommand(quint32 clientId, quint32 &command)
{
    for (const IdMapEntry &e : kIdMap) {
        if (e.clientId == clientId) {
            command = e.command;
            return true;
        }
    }
    return false;
}

quint32 CParseAuthStruct::ReplyClientId(quint32 command)
{
    for (const IdMapEntry &e : kIdMap) {
        if (e.command != 0 && e.command + kReplyOffset == command)
            return e.clientId + kReplyOffset;
    }
    return 0;
}

unsigned char CParseAuthStruct::ReplyWindowCode(quint32 clientReplyId)
{
    return (clientReplyId == kConnect + kReplyOffset || clientReplyId == kLogin + kReplyOffset) ? 1 : 9;
}

bool CParseAuthStruct::HandleMsgHeadReq(const STRUCT_MESSAGE_HEAD &head, _AUTHS_HEADER &wire)
{
    quint32 command = 0;
    if (!ServerCommand(head.MsgId, command))
        return false;
    wire.EnterpriseId = head.EnterpriseId;
    wire.EncryptFlag = head.EncryptFlag;
    wire.BusinessId = head.BusinessId;
    wire.Command = command;
    wire.Version = head.Version;
    wire.ClientType = quint8(head.Result);
    wire.Sequence = head.SequenceId;
    wire.TotalLength = kAuthsHeaderSize;
    return true;
}

bool CParseAuthStruct::HandleMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const _AUTHS_HEADER &wire)
{
    const quint32 clientId = ReplyClientId(wire.Command);
    if (clientId == 0)
        return false;
    head.EnterpriseId = wire.EnterpriseId;
    head.EncryptFlag = wire.EncryptFlag;
    head.BusinessId = wire.BusinessId;
    head.MsgId = clientId;
    head.Version = quint8(wire.Version);
    head.Result = wire.ClientType;
    head.SequenceId = wire.Sequence;
    head.BodyLength = wire.TotalLength;
    return true;
}

bool CParseAuthStruct::PackRequestBody(quint32 clientId, const QByteArray &clientBody, QByteArray &serverBody)
{
    switch (clientId) {
    case kLogin:
        return ParseLoginMsgBodyReq(clientBody, serverBody);
    case kFriendGroups:
    case kFriendList:
    case kUserRooms:
    case kServerList:
    case kBlockedUsers:
        return ParseIdBodyReq(clientBody, serverBody);
    case kChosenServers:
        return ParseGetAppointSeverIPBodyReq(clientBody, serverBody);
    case kDisconnect:
        serverBody.clear();
        return true;
    default:
        return false;
    }
}

bool CParseAuthStruct::ParseLoginMsgBodyReq(const QByteArray &in, QByteArray &out)
{
    STRUCT_MSG_AUTHS_LOGIN_REQ_ client;
    if (!ByteReader(in).Record(0, client)) {
        qWarning() << "Drovek: login request body of" << in.size() << "bytes, need" << kLoginBodySize;
        return false;
    }
    STRUCT_MSG_AUTHS_LOGIN_REQ_ server{};
    server.FirstValue = client.FirstValue; // two numbers, unchanged
    server.AccountType = client.AccountType;
    fixedfield::CopyText(server.Account, client.Account);
    fixedfield::CopyText(server.Password, client.Password);
    out = RecordBytes(server);
    return true;
}

bool CParseAuthStruct::ParseIdBodyReq(const QByteArray &in, QByteArray &out)
{
    char id[kIdWidth];
    if (!ByteReader(in).Record(0, id)) {
        qWarning() << "Drovek: id request body of" << in.size() << "bytes, need" << kIdWidth;
        return false;
    }
    char field[kIdWidth];
    fixedfield::CopyText(field, id);
    out = RecordBytes(field);
    return true;
}

bool CParseAuthStruct::ParseGetAppointSeverIPBodyReq(const QByteArray &in, QByteArray &out)
{
    constexpr int kFixed = kIdWidth + 4;
    ByteReader r(in);
    char id[kIdWidth];
    const quint32 count = r.U32(kIdWidth);
    if (!r.Record(0, id) || !r.Ok()) {
        qWarning() << "Drovek: chosen-servers request body of" << in.size() << "bytes";
        return false;
    }
    if (count > quint32((in.size() - kFixed) / 4)) {
        qWarning() << "Drovek: chosen-servers request counts" << count << "types in" << in.size() << "bytes";
        return false;
    }
    char field[kIdWidth];
    fixedfield::CopyText(field, id);
    out = RecordBytes(field) + r.Bytes(kIdWidth, 4 + int(count) * 4);
    return true;
}

bool CParseAuthStruct::ParseConnectMsgBodyResp(const QByteArray &in, quint32 &result)
{
    ByteReader r(in);
    const quint32 value = r.U32(0);
    if (!r.Ok())
        return false;
    result = value;
    return true;
}

bool CParseAuthStruct::ParseLoginMsgBodyResp(const QByteArray &in, QByteArray &out)
{
    STRUCT_MSG_AUTHS_LOGIN_RESP_ src;
    if (!ByteReader(in).Record(0, src))
        return false;
    STRUCT_MSG_AUTHS_LOGIN_RESP_ rec{};
    rec.Result = src.Result;
    fixedfield::CopyText(rec.ZqId, src.ZqId);
    fixedfield::CopyText(rec.Email, src.Email);
    fixedfield::CopyText(rec.Phone, src.Phone);
    fixedfield::CopyText(rec.NickName, src.NickName);
    fixedfield::CopyText(rec.Signature, src.Signature);
    rec.HeadPic = src.HeadPic;
    rec.GroupVersion = src.GroupVersion;
    rec.FriendVersion = src.FriendVersion;
    rec.Reserved1 = src.Reserved1;
    rec.Reserved2 = src.Reserved2;
    out = RecordBytes(rec);
    return true;
}

bool CParseAuthStruct::ParseListMsgBodyResp(const QByteArray &in, int entrySize, QByteArray &out)
{
    constexpr int kFixed = int(sizeof(STRUCT_MSG_AUTHS_LIST_HEAD_));
    ByteReader r(in);
    STRUCT_MSG_AUTHS_LIST_HEAD_ src;
    if (entrySize <= 0 || !r.Record(0, src))
        return false;
    const quint32 count = src.Count;
    if (count > quint32((in.size() - kFixed) / entrySize)) {
        qWarning() << "Drovek: list counts" << count << "entries of" << entrySize << "bytes in a body of"
                   << in.size();
        return false;
    }
    STRUCT_MSG_AUTHS_LIST_HEAD_ head{};
    head.Result = src.Result;
    fixedfield::CopyText(head.ZqId, src.ZqId);
    head.Count = count;
    out = RecordBytes(head) + r.Bytes(kFixed, int(count) * entrySize);
    return true;
}

bool CParseAuthStruct::ParseGetFriendListMsgBodyResp(const QByteArray &in, QByteArray &out)
{
    constexpr int kFixed = int(sizeof(STRUCT_MSG_AUTHS_FRIENDLIST_RESP_));
    ByteReader r(in);
    STRUCT_MSG_AUTHS_FRIENDLIST_RESP_ src;
    if (!r.Record(0, src))
        return false;
    if (src.Count < 0) {
        qWarning() << "FriendList Count is Error";
        return false;
    }
    const quint32 count = quint32(src.Count);
    if (count > quint32((in.size() - kFixed) / kFriendEntrySize)) {
        qWarning() << "Drovek: friend-list packet counts" << count << "friends in a body of" << in.size();
        return false;
    }
    STRUCT_MSG_AUTHS_PACKET_HEAD_ head{};
    head.Result = src.Result;
    fixedfield::CopyText(head.ZqId, src.ZqId);
    head.Count = count;
    // 64-bit sum: a first index near 2^32 must not wrap onto the total.
    if (quint64(src.FirstIndex) + count == quint64(src.Total)) {
        head.Position = src.FirstIndex == 0 ? kPacketOnly : kPacketLast;
        qInfo() << "FriendList Recv Finish, FriendCount=" << src.Total;
    } else {
        head.Position = src.FirstIndex == 0 ? kPacketFirst : kPacketMiddle;
    }
    out = RecordBytes(head) + r.Bytes(kFixed, int(count) * kFriendEntrySize);
    return true;
}

bool CParseAuthStruct::ParseGetTarnelMsgBodyResp(const QByteArray &in, QByteArray &out)
{
    constexpr int kFixed = int(sizeof(STRUCT_MSG_AUTHS_PACKET_HEAD_));
    ByteReader r(in);
    STRUCT_MSG_AUTHS_PACKET_HEAD_ src;
    if (!r.Record(0, src))
        return false;
    const quint32 count = src.Count;
    if (count > quint32((in.size() - kFixed) / kRoomRecordSize)) {
        qWarning() << "Drovek: room list counts" << count << "rooms in a body of" << in.size();
        return false;
    }
    STRUCT_MSG_AUTHS_PACKET_HEAD_ head = src;
    fixedfield::CopyText(head.ZqId, src.ZqId);
    out = RecordBytes(head) + r.Bytes(kFixed, int(count) * kRoomRecordSize);
    return true;
}

QByteArray CParseAuthStruct::EncryptSendMsgBody(_AUTHS_HEADER wire, const QByteArray &body, const char *key)
{
    QByteArray wireBody;
    if (wire.EncryptFlag == 1 && !body.isEmpty()) {
        int length = 0;
        DesCryptData(body, wireBody, kDesCryptEncrypt, length, key);
        if (length < 0 || length > wireBody.size()) {
            qWarning() << "该消息加密失败 MsgId = " << wire.Command;
            return QByteArray();
        }
        wireBody.truncate(length);
    } else if (wire.EncryptFlag == 0) {
        wireBody = body;
    }
    wire.TotalLength = quint32(kAuthsHeaderSize + wireBody.size());
    return RecordBytes(wire) + wireBody;
}
