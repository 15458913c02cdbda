// Notices, status and feedback: the shake, the common chat notice, the room
// common notice, the feedback report, the own status change, and the
// server's relogin and Brimle room notices.
#include "noticerecords.h"
#include "quillet.h"
#include "quilletbody.h"

#include <QDebug>

using namespace quillet;

namespace {

constexpr int kIdSize = 12;

} // namespace

bool Quillet::HandleShakeNotify(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_INTERACTIVE_NORMAL client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_SHACKMSG_NOTIFY server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.SenderId, client.SenderId);
    fixedfield::Copy(server.ReceiverId, client.ReceiverId);
    fixedfield::Copy(server.Text, client.Text);
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleChatCommonNotifyReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_COMMOM_NOTIFY_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_COMMONNOTIFY server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.SenderId, client.szSrcZqId);
    fixedfield::Copy(server.ReceiverId, client.szDstZqId);
    fixedfield::Copy(server.TimeText, client.szTime);
    server.NoticeType = client.ulNotifyType;
    server.PayloadLength = kCommonNotifyPayloadSize;
    fixedfield::Copy(server.Payload, client.szContent);
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleRoomCommonMsgNotify(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_ROOM_MESSAGE_NOTIFY_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    const qint64 idBytes = qint64(client.MemberCount) * kIdSize;
    if (idBytes > clientBody.size() - qint64(sizeof client)) {
        qWarning().noquote() << QStringLiteral(
                                    "Room notice names %1 members but carries %2 id bytes; refused")
                                    .arg(client.MemberCount)
                                    .arg(clientBody.size() - int(sizeof client));
        return false;
    }
    _ST_CMD_ROOMCOMMONNOTIFY_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.RoomName, client.RoomName);
    server.RoomNumber = client.RoomNumber;
    server.NoticeType = client.NoticeType;
    server.Value = client.Value;
    fixedfield::Copy(server.Text, client.Text);
    server.MemberCount = client.MemberCount;
    serverBody = RecordBytes(server) + clientBody.mid(int(sizeof client), int(idBytes));
    return true;
}

bool Quillet::HandleFeedBackNotify(const QByteArray &clientBody, QByteArray &serverBody)
{
    _ST_CMD_BUGREPORT_NOTIFY report;
    if (!ByteReader(clientBody).Record(0, report))
        return false;
    serverBody = RecordBytes(report);
    return true;
}

bool Quillet::HandleSelfStatusChangeReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_LINESTATUS_CHANGE_REQUEST client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_LINESTATUSSET_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    server.Status = client.Status; // sign-extended
    serverBody = RecordBytes(server);
    return true;
}

void Quillet::HandleFriendShakeMsg(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_MESSAGE_INTERACTIVE_NORMAL record;
    memset(&record, 0, sizeof record);
    QString key;
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleFriendShakeMsg";
    } else {
        _ST_CMD_SHACKMSG_NOTIFY shake;
        if (!ByteReader(body).Record(0, shake)) {
            LogShortBody("HandleFriendShakeMsg", body.size(), int(sizeof shake));
            return;
        }
        fixedfield::Copy(record.ReceiverId, shake.ReceiverId);
        fixedfield::Copy(record.SenderId, shake.SenderId);
        fixedfield::Copy(record.Text, shake.Text);
        key = fixedfield::Utf8(record.ReceiverId);
    }
    InsertRecvMessage(kMainWindowCode, key, head, reinterpret_cast<const char *>(&record), int(sizeof record),
                      true);
}

void Quillet::HandleChatCommonNotify(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleChatCommonNotify";
        return;
    }
    constexpr int kFixed = int(offsetof(_ST_CMD_COMMONNOTIFY, Payload));
    if (body.size() < kFixed) {
        LogShortBody("HandleChatCommonNotify", body.size(), kFixed);
        return;
    }
    ByteReader r(body);
    _ST_CMD_COMMONNOTIFY notice;
    memset(&notice, 0, sizeof notice);
    memcpy(&notice, r.Bytes(0, kFixed).constData(), size_t(kFixed));
    if (notice.PayloadLength > quint32(body.size() - kFixed)) {
        qWarning().noquote() << QStringLiteral(
                                    "Common notice claims %1 payload bytes but carries %2; dropped")
                                    .arg(notice.PayloadLength)
                                    .arg(body.size() - kFixed);
        return;
    }
    STRUCT_MESSAGE_COMMOM_NOTIFY_ record;
    memset(&record, 0, sizeof record);
    fixedfield::Copy(record.szSrcZqId, notice.SenderId);
    fixedfield::Copy(record.szDstZqId, notice.ReceiverId);
    fixedfield::Copy(record.szTime, notice.TimeText);
    record.ulNotifyType = notice.NoticeType;
    const int payload = int(qMin(notice.PayloadLength, quint32(kCommonNotifyDeliveredPayload)));
    const QByteArray carried = r.Bytes(kFixed, payload);
    memcpy(record.szContent, carried.constData(), size_t(carried.size()));
    InsertRecvMessage(kMainWindowCode, QString(), head, reinterpret_cast<const char *>(&record),
                      int(sizeof record), true);
}

void Quillet::HandleWebNotifyResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgbody is null"
                   << "CParseMessageStruct::HandleRoomCommonMsg";
        return;
    }
    _ST_CMD_ROOMCOMMONNOTIFY notice;
    if (!ByteReader(body).Record(0, notice)) {
        LogShortBody("HandleWebNotifyResp", body.size(), int(sizeof notice));
        return;
    }
    STRUCT_ROOM_MESSAGE_NOTIFY_ONE record;
    memset(&record, 0, sizeof record);
    fixedfield::Copy(record.Notice.ZqId, notice.ZqId);
    record.Notice.RoomNumber = notice.RoomNumber;
    fixedfield::Copy(record.Notice.RoomName, notice.RoomName);
    record.Notice.NoticeType = notice.NoticeType;
    fixedfield::Copy(record.Notice.Text, notice.Text);
    record.Notice.Value = notice.Value;
    record.Notice.MemberCount = 1;
    fixedfield::Copy(record.MemberId, notice.SenderId);
    InsertRecvMessage(kMainWindowCode, QString(), head, reinterpret_cast<const char *>(&record),
                      int(sizeof record), true);
}

void Quillet::HandleReLogin(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleUserReloginNotify";
        return;
    }
    STRUCT_MESSAGE_RELOGIN_NOTIFY_ record;
    if (!ByteReader(body).Record(0, record)) {
        LogShortBody("HandleReLogin", body.size(), int(sizeof record));
        return;
    }
    InsertRecvMessage(kNotifyWindowCode, QString(), head, reinterpret_cast<const char *>(&record),
                      int(sizeof record), true);
}

void Quillet::HandleGetBrimleNotify(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.size() < kBrimleNoticeSize) {
        LogShortBody("HandleGetBrimleNotify", body.size(), kBrimleNoticeSize);
        return;
    }
    InsertRecvMessage(kNotifyWindowCode, QString(), head, body.constData(), kBrimleNoticeSize, true);
}
