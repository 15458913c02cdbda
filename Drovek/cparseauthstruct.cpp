#include "cparseauthstruct.h"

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

constexpr quint32 kReplyOffset = 4096;

template <typename T> T ZeroedRecord()
{
    T record;
    std::memset(static_cast<void *>(&record), 0, sizeof record);
    return record;
}

template <typename T> QByteArray RecordBytes(const T &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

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

void CParseAuthStruct::CopyField(char *field, const char *source, int width)
{
    std::memset(field, 0, size_t(width));
    const void *zero = std::memchr(source, 0, size_t(width));
    const int n = zero ? int(static_cast<const char *>(zero) - source) : width;
    std::memcpy(field, source, size_t(n));
}

QString CParseAuthStruct::FieldText(const char *field, int width)
{
    const void *zero = std::memchr(field, 0, size_t(width));
    const int n = zero ? int(static_cast<const char *>(zero) - field) : width;
    return QString::fromUtf8(field, n);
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
    if (in.size() < kLoginBodySize) {
        qWarning() << "Drovek: login request body of" << in.size() << "bytes, need" << kLoginBodySize;
        return false;
    }
    const char *p = in.constData();
    out = QByteArray(kLoginBodySize, '\0');
    char *o = out.data();
    std::memcpy(o, p, 8); // two numbers, unchanged
    CopyField(o + 8, p + 8, 128);
    CopyField(o + 136, p + 136, 33);
    return true;
}

bool CParseAuthStruct::ParseIdBodyReq(const QByteArray &in, QByteArray &out)
{
    if (in.size() < kIdWidth) {
        qWarning() << "Drovek: id request body of" << in.size() << "bytes, need" << kIdWidth;
        return false;
    }
    out = QByteArray(kIdWidth, '\0');
    CopyField(out.data(), in.constData(), kIdWidth);
    return true;
}

bool CParseAuthStruct::ParseGetAppointSeverIPBodyReq(const QByteArray &in, QByteArray &out)
{
    constexpr int kFixed = kIdWidth + 4;
    if (in.size() < kFixed) {
        qWarning() << "Drovek: chosen-servers request body of" << in.size() << "bytes";
        return false;
    }
    quint32 count = 0;
    std::memcpy(&count, in.constData() + kIdWidth, 4);
    if (count > quint32((in.size() - kFixed) / 4)) {
        qWarning() << "Drovek: chosen-servers request counts" << count << "types in" << in.size() << "bytes";
        return false;
    }
    const int size = kFixed + int(count) * 4;
    out = QByteArray(size, '\0');
    CopyField(out.data(), in.constData(), kIdWidth);
    std::memcpy(out.data() + kIdWidth, in.constData() + kIdWidth, size_t(size - kIdWidth));
    return true;
}

bool CParseAuthStruct::ParseConnectMsgBodyResp(const QByteArray &in, quint32 &result)
{
    if (in.size() < 4)
        return false;
    std::memcpy(&result, in.constData(), 4);
    return true;
}

bool CParseAuthStruct::ParseLoginMsgBodyResp(const QByteArray &in, QByteArray &out)
{
    if (in.size() < int(sizeof(STRUCT_MSG_AUTHS_LOGIN_RESP_)))
        return false;
    const auto *src = reinterpret_cast<const STRUCT_MSG_AUTHS_LOGIN_RESP_ *>(in.constData());
    auto rec = ZeroedRecord<STRUCT_MSG_AUTHS_LOGIN_RESP_>();
    rec.Result = src->Result;
    CopyField(rec.ZqId, src->ZqId, sizeof rec.ZqId);
    CopyField(rec.Email, src->Email, sizeof rec.Email);
    CopyField(rec.Phone, src->Phone, sizeof rec.Phone);
    CopyField(rec.NickName, src->NickName, sizeof rec.NickName);
    CopyField(rec.Signature, src->Signature, sizeof rec.Signature);
    rec.HeadPic = src->HeadPic;
    rec.GroupVersion = src->GroupVersion;
    rec.FriendVersion = src->FriendVersion;
    rec.Reserved1 = src->Reserved1;
    rec.Reserved2 = src->Reserved2;
    out = RecordBytes(rec);
    return true;
}

bool CParseAuthStruct::ParseListMsgBodyResp(const QByteArray &in, int entrySize, QByteArray &out)
{
    constexpr int kFixed = int(sizeof(STRUCT_MSG_AUTHS_LIST_HEAD_));
    if (in.size() < kFixed || entrySize <= 0)
        return false;
    const auto *src = reinterpret_cast<const STRUCT_MSG_AUTHS_LIST_HEAD_ *>(in.constData());
    const quint32 count = src->Count;
    if (count > quint32((in.size() - kFixed) / entrySize)) {
        qWarning() << "Drovek: list counts" << count << "entries of" << entrySize << "bytes in a body of"
                   << in.size();
        return false;
    }
    auto head = ZeroedRecord<STRUCT_MSG_AUTHS_LIST_HEAD_>();
    head.Result = src->Result;
    CopyField(head.ZqId, src->ZqId, kIdWidth);
    head.Count = count;
    out = RecordBytes(head);
    out.append(in.constData() + kFixed, int(count) * entrySize);
    return true;
}

bool CParseAuthStruct::ParseGetFriendListMsgBodyResp(const QByteArray &in, QByteArray &out)
{
    constexpr int kFixed = int(sizeof(STRUCT_MSG_AUTHS_FRIENDLIST_RESP_));
    if (in.size() < kFixed)
        return false;
    const auto *src = reinterpret_cast<const STRUCT_MSG_AUTHS_FRIENDLIST_RESP_ *>(in.constData());
    if (src->Count < 0) {
        qWarning() << "FriendList Count is Error";
        return false;
    }
    const quint32 count = quint32(src->Count);
    if (count > quint32((in.size() - kFixed) / kFriendEntrySize)) {
        qWarning() << "Drovek: friend-list packet counts" << count << "friends in a body of" << in.size();
        return false;
    }
    auto head = ZeroedRecord<STRUCT_MSG_AUTHS_PACKET_HEAD_>();
    head.Result = src->Result;
    CopyField(head.ZqId, src->ZqId, kIdWidth);
    head.Count = count;
    // 64-bit sum: a first index near 2^32 must not wrap onto the total.
    if (quint64(src->FirstIndex) + count == quint64(src->Total)) {
        head.Position = src->FirstIndex == 0 ? kPacketOnly : kPacketLast;
        qInfo() << "FriendList Recv Finish, FriendCount=" << src->Total;
    } else {
        head.Position = src->FirstIndex == 0 ? kPacketFirst : kPacketMiddle;
    }
    out = RecordBytes(head);
    out.append(in.constData() + kFixed, int(count) * kFriendEntrySize);
    return true;
}

bool CParseAuthStruct::ParseGetTarnelMsgBodyResp(const QByteArray &in, QByteArray &out)
{
    constexpr int kFixed = int(sizeof(STRUCT_MSG_AUTHS_PACKET_HEAD_));
    if (in.size() < kFixed)
        return false;
    const auto *src = reinterpret_cast<const STRUCT_MSG_AUTHS_PACKET_HEAD_ *>(in.constData());
    const quint32 count = src->Count;
    if (count > quint32((in.size() - kFixed) / kRoomRecordSize)) {
        qWarning() << "Drovek: room list counts" << count << "rooms in a body of" << in.size();
        return false;
    }
    auto head = *src;
    CopyField(head.ZqId, src->ZqId, kIdWidth);
    out = RecordBytes(head);
    out.append(in.constData() + kFixed, int(count) * kRoomRecordSize);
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
    QByteArray message(reinterpret_cast<const char *>(&wire), kAuthsHeaderSize);
    message.append(wireBody);
    return message;
}
