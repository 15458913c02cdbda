// Friend requests and friend edits: adding a friend, the friend check
// between two users, the friend notice, deleting, aliasing and moving
// friends, and the friend groups.
#include "friendeditrecords.h"
#include "quillet.h"
#include "quilletbody.h"

#include <QDebug>

using namespace quillet;

namespace {

// An answer without a body is delivered as its preset record with an empty
// key; a body shorter than its record is dropped. True when @p wire was read.
template <typename Wire> bool ReadAnswer(const QByteArray &body, Wire &wire, const char *what, bool &empty)
{
    empty = body.isEmpty();
    if (empty) {
        qWarning().noquote() << "RespMsgBody is null" << what;
        return false;
    }
    if (!ByteReader(body).Record(0, wire)) {
        LogShortBody(what, body.size(), int(sizeof wire));
        return false;
    }
    return true;
}

} // namespace

bool Quillet::HandleAddFriendReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_FRIEND_ADD_REQUEST client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_ADDFRIEND_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.FriendId, client.FriendId);
    fixedfield::Copy(server.NameText, client.NameText);
    server.GroupId = client.GroupId;
    server.Value1 = client.Value1;
    server.Value2 = client.Value2;
    server.Value3 = client.Value3;
    fixedfield::Copy(server.VerifyText, client.VerifyText);
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleAddFriendAuthReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    _STRUCT_FRIENDCHECK_RESP client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_FRIENDCHECK_RESP server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.RequesterId, client.RequesterId);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.Text, client.Text);
    server.Answer = client.Answer;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleDeleteFriendNotify(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_FRIEND_DEL_REQUEST request;
    if (!ByteReader(clientBody).Record(0, request))
        return false;
    request.Value = request.Value != 0 ? 1 : 0;
    serverBody = RecordBytes(request);
    return true;
}

bool Quillet::HandleModFriendCommentReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_FRIENDALIASSET_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.FriendId, client.FriendId);
    fixedfield::Copy(server.Alias, client.Alias);
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleMoveFriendGroupReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_FRIENDGROUPMOD_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.FriendId, client.FriendId);
    server.FirstGroup = client.FirstGroup;
    server.SecondGroup = client.SecondGroup;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleAddModGroupReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_FRIENDGROUP_ADD_REQUEST client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_GROUPOPER_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    server.GroupId = client.GroupId;
    fixedfield::Copy(server.GroupName, client.GroupName);
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleDeleteGroupReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    // The delete body has the layout of the add and rename body.
    return HandleAddModGroupReq(clientBody, serverBody);
}

void Quillet::HandleAddFriendResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_MESSAGE_FRIEND_ADD_REPLY reply;
    memset(&reply, 0, sizeof reply);
    reply.Result = 0xFFFF;
    _ST_CMD_ADDFRIEND_RESP answer;
    bool empty = false;
    QString key;
    if (ReadAnswer(body, answer, "HandleAddFriendResp", empty)) {
        fixedfield::Copy(reply.ZqId, answer.ZqId);
        fixedfield::Copy(reply.FriendId, answer.FriendId);
        reply.Value24 = answer.Value28;
        reply.Value25 = answer.Value32;
        reply.Result = answer.Result;
        key = fixedfield::Utf8(answer.ZqId);
    } else if (!empty) {
        return;
    }
    InsertRecvMessage(kAddFriendWindowCode, key, head, reinterpret_cast<const char *>(&reply),
                      int(sizeof reply), true);
}

void Quillet::HandleAddFriendAuthResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    _STRUCT_FRIENDCHECK_REQ record;
    memset(&record, 0, sizeof record);
    _ST_CMD_ADDFRIEND_REQ request;
    bool empty = false;
    QString key;
    if (ReadAnswer(body, request, "HandleAddFriendAuthResp", empty)) {
        fixedfield::Copy(record.ZqId, request.ZqId);
        fixedfield::Copy(record.FriendId, request.FriendId);
        fixedfield::Copy(record.NameText, request.NameText);
        record.GroupId = request.GroupId;
        record.Value1 = request.Value1;
        record.Value2 = request.Value2;
        record.Value3 = request.Value3;
        fixedfield::Copy(record.VerifyText, request.VerifyText);
        key = fixedfield::Utf8(record.FriendId);
    } else if (!empty) {
        return;
    }
    InsertRecvMessage(kMainWindowCode, key, head, reinterpret_cast<const char *>(&record), int(sizeof record),
                      true);
}

void Quillet::HandleAddFriendAuthReply(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    // A peer's answer arrives in the server layout and is passed on in the
    // client record's field order without swapping the ids.
    _STRUCT_FRIENDCHECK_RESP record;
    memset(&record, 0, sizeof record);
    _ST_CMD_FRIENDCHECK_RESP answer;
    bool empty = false;
    QString key;
    if (ReadAnswer(body, answer, "HandleAddFriendAuthRply", empty)) {
        fixedfield::Copy(record.ZqId, answer.RequesterId);
        fixedfield::Copy(record.RequesterId, answer.ZqId);
        fixedfield::Copy(record.Text, answer.Text);
        record.Answer = answer.Answer;
        key = fixedfield::Utf8(record.RequesterId);
    } else if (!empty) {
        return;
    }
    InsertRecvMessage(kMainWindowCode, key, head, reinterpret_cast<const char *>(&record), int(sizeof record),
                      true);
}

void Quillet::HandleAddFriendNotify(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_MESSAGE_FRIEND_ADD_NOTIFY record;
    memset(&record, 0, sizeof record);
    bool empty = false;
    QString key;
    if (ReadAnswer(body, record, "HandleAddFriendNotify", empty))
        key = fixedfield::Utf8(record.ZqId);
    else if (!empty)
        return;
    InsertRecvMessage(kMainWindowCode, key, head, reinterpret_cast<const char *>(&record), int(sizeof record),
                      true);
}

namespace {

template <typename Deliver> void NormalReply(const QByteArray &body, const char *what, Deliver deliver)
{
    STRUCT_MESSAGE_NORMAL_REPLY reply;
    memset(&reply, 0, sizeof reply);
    reply.Result = 0xFFFF;
    bool empty = false;
    STRUCT_MESSAGE_NORMAL_REPLY answer;
    QString key;
    if (ReadAnswer(body, answer, what, empty)) {
        reply = answer;
        key = fixedfield::Utf8(answer.ZqId);
    } else if (!empty) {
        return;
    }
    deliver(key, reply);
}

} // namespace

void Quillet::HandleModFriendCommentResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    NormalReply(body, "HandleModFriendCommentResp",
                [&](const QString &key, const STRUCT_MESSAGE_NORMAL_REPLY &r) {
                    InsertRecvMessage(kFriendGroupWindowCode, key, head, reinterpret_cast<const char *>(&r),
                                      int(sizeof r), true);
                });
}

void Quillet::HandleModFriendGroupResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    NormalReply(body, "HandleModFriendGroupResp",
                [&](const QString &key, const STRUCT_MESSAGE_NORMAL_REPLY &r) {
                    InsertRecvMessage(kFriendGroupWindowCode, key, head, reinterpret_cast<const char *>(&r),
                                      int(sizeof r), true);
                });
}

void Quillet::HandleFriendGroupOperResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_MESSAGE_FRIENDGROUP_OPER_REPLY reply;
    memset(&reply, 0, sizeof reply);
    reply.Result = 0xFFFF;
    _ST_CMD_GROUPOPER_RESP answer;
    bool empty = false;
    QString key;
    if (ReadAnswer(body, answer, "HandleFriendGroupOperResp", empty)) {
        fixedfield::Copy(reply.ZqId, answer.ZqId);
        reply.Result = answer.Result;
        reply.Value14 = answer.Value16;
        key = fixedfield::Utf8(answer.ZqId);
    } else if (!empty) {
        return;
    }
    InsertRecvMessage(kFriendGroupWindowCode, key, head, reinterpret_cast<const char *>(&reply),
                      int(sizeof reply), true);
}
