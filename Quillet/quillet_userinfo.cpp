// User information, settings and web addresses: a user's profile, the own
// profile, head picture and signature, the system settings kept on the
// server, screened users and the web addresses the server hands out.
#include "friendeditrecords.h"
#include "quillet.h"
#include "quilletbody.h"
#include "searchrecords.h"
#include "userinforecords.h"

#include <QDebug>

using namespace quillet;

namespace {

template <typename T> bool PassUnchanged(const QByteArray &clientBody, QByteArray &serverBody)
{
    T request;
    if (!ByteReader(clientBody).Record(0, request))
        return false;
    serverBody = RecordBytes(request);
    return true;
}

// The short answers that ZqClient is not told about: read and logged.
void LogNormalReply(const QByteArray &body, const char *what)
{
    STRUCT_MESSAGE_NORMAL_REPLY reply;
    if (!ByteReader(body).Record(0, reply)) {
        LogShortBody(what, body.size(), int(sizeof reply));
        return;
    }
    qInfo().noquote() << QStringLiteral("%1: result %2").arg(QLatin1String(what)).arg(reply.Result);
}

} // namespace

bool Quillet::HandleGetPersonalInfoReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return PassUnchanged<STRUCT_ROOM_ROOMMSG_SEARCHUSERINFO_REQ_>(clientBody, serverBody);
}

bool Quillet::HandleModPersonalInfoReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_ROOM_ROOMMSG_MODIFYUSERINFO_REQ_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    const PersonalInfoRecord &info = client.Info;
    _ST_CMD_SELFINFOMOD_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.T1, info.T1);
    fixedfield::Copy(server.T2, info.T2);
    server.U3 = info.U3;
    fixedfield::Copy(server.T7, info.T7);
    fixedfield::Copy(server.T3, info.T3);
    server.U2 = info.U2;
    server.U1 = info.U1;
    fixedfield::Copy(server.T6, info.T6);
    // T4 and T5 travel as they lie in the block, one after the other.
    static_assert(sizeof info.T4 + sizeof info.T5 == sizeof server.T4T5, "T4 and T5 fill the field");
    memcpy(server.T4T5, info.T4, sizeof info.T4);
    memcpy(server.T4T5 + sizeof info.T4, info.T5, sizeof info.T5);
    server.U4 = info.U4;
    server.U5 = info.U5;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleModfyPersonalHeadPicReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return PassUnchanged<STRUCT_ROOM_ROOMMSG_MODIFYUSERHEAD_REQ_>(clientBody, serverBody);
}

bool Quillet::HandleSetSingnatureReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return PassUnchanged<STRUCT_MESSAGE_ALTER_USER_AUTOGRAPH>(clientBody, serverBody);
}

bool Quillet::HandleGetSystemInfoReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return PassUnchanged<STRUCT_MESSAGE_NORMAL_REQUEST>(clientBody, serverBody);
}

bool Quillet::HandleSaveSystemInfoReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return PassUnchanged<_STRUCT_SETSYSSET_REQ>(clientBody, serverBody);
}

bool Quillet::HandleUserScreenReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return PassUnchanged<_STRUCT_USERSCREEN_REQ>(clientBody, serverBody);
}

bool Quillet::HandleGetScreenUserReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    serverBody = OwnIdBody(clientBody);
    return true;
}

bool Quillet::HandleGetUrlsReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    serverBody = OwnIdBody(clientBody);
    return true;
}

void Quillet::HandleUserInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_ROOM_ROOMMSG_USERINFO_RESP_ record;
    memset(&record, 0, sizeof record);
    QString key;
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleGetPersonalInfoResp";
    } else {
        _ST_CMD_QUERYBASEINFO_RESP answer;
        if (!ByteReader(body).Record(0, answer)) {
            LogShortBody("HandleUserInfoResp", body.size(), int(sizeof answer));
            return;
        }
        PersonalInfoRecord &info = record.Info;
        fixedfield::Copy(record.ZqId, answer.ZqId);
        record.Result = answer.Result;
        fixedfield::Copy(record.UserId, answer.UserId);
        info.U1 = answer.U1;
        info.U2 = answer.U2;
        info.U3 = answer.U3;
        info.U4 = answer.U4;
        info.U5 = answer.U5;
        fixedfield::Copy(info.T1, answer.T1);
        fixedfield::Copy(info.T2, answer.T2);
        fixedfield::Copy(info.T3, answer.T3);
        memcpy(info.T4, answer.T4T5, sizeof info.T4);
        memcpy(info.T5, answer.T4T5 + sizeof info.T4, sizeof info.T5);
        fixedfield::Copy(info.T6, answer.T6);
        fixedfield::Copy(info.T7, answer.T7);
        key = fixedfield::Utf8(record.UserId);
    }
    InsertRecvMessage(kUserInfoWindowCode, key, head, reinterpret_cast<const char *>(&record),
                      int(sizeof record), true);
}

void Quillet::HandleGetSystemInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleGetSystemInfoResp";
        return;
    }
    QByteArray record;
    if (!CountedList(body, int(sizeof(_ST_CMD_GETSYSSET_RESP)), int(offsetof(_ST_CMD_GETSYSSET_RESP, Count)),
                     kScreenUserEntrySize, "HandleGetSystemInfoResp", record))
        return;
    InsertRecvMessage(kSystemSettingsWindowCode, ByteReader(record).Utf8Field(0, 12), head,
                      record.constData(), record.size(), true);
}

void Quillet::HandleGetScreenUserResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "HandleGetScreenUserResp: empty body; dropped";
        return;
    }
    QByteArray record;
    if (!CountedList(body, int(sizeof(_ST_CMD_COUNTEDLIST_RESP)),
                     int(offsetof(_ST_CMD_COUNTEDLIST_RESP, Count)), kScreenUserEntrySize,
                     "HandleGetScreenUserResp", record))
        return;
    InsertRecvMessage(kScreenedUsersWindowCode, ByteReader(record).Utf8Field(0, 12), head, record.constData(),
                      record.size(), true);
}

void Quillet::HandleGetUrlsResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "HandleGetUrlsResp: empty body; dropped";
        return;
    }
    QByteArray record;
    if (!CountedList(body, int(sizeof(_ST_CMD_COUNTEDLIST_RESP)),
                     int(offsetof(_ST_CMD_COUNTEDLIST_RESP, Count)), kUrlEntrySize, "HandleGetUrlsResp",
                     record))
        return;
    InsertRecvMessage(kNotifyWindowCode, QString(), head, record.constData(), record.size(), true);
}

void Quillet::HandleChangeUserInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &)
{
    LogNormalReply(body, "HandleChangeUserInfoResp");
}

void Quillet::HandleSaveSystemInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &)
{
    LogNormalReply(body, "HandleSaveSystemInfoResp");
}

void Quillet::HandleUserScreenResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &)
{
    LogNormalReply(body, "HandleUserScreenResp");
}
