#include "roommsgbinding.h"

#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

#include <google/protobuf/unknown_field_set.h>

#include <algorithm>

namespace RoomMsg {

namespace {

using google::protobuf::Message;

constexpr Server L = Server::RoomList;
constexpr Server B = Server::Brimle;

Binding Req(Server s, quint32 id, const Message &body)
{
    return {id, s, Kind::Request, BodyKind::Message, &body, nullptr};
}

Binding Resp(Server s, quint32 request, const Message &body)
{
    return {AnswerId(request), s, Kind::Answer, BodyKind::Message, &body, nullptr};
}

Binding Notice(quint32 id, const Message &body)
{
    return {id, B, Kind::Notice, BodyKind::Message, &body, nullptr};
}

Binding Bare(Server s, quint32 id, Kind kind, BodyKind body)
{
    return {id, s, kind, body, nullptr, nullptr};
}

std::vector<Binding> BuildTable()
{
    const Message &tnCommonReq = TN_CommonReq_PRO_MSG::default_instance();
    const Message &tnList = TN_GetRoomRecommendListResp_PRO_MSG::default_instance();
    const Message &bmqCommonReq = BMQ_CommonReq_PRO_MSG::default_instance();
    const Message &bmqCommonResp = BMQ_CommonResp_PRO_MSG::default_instance();
    const Message &chat = BMQ_ChatMsgReq_PRO_MSG::default_instance();
    const Message &speak = BMQ_SetBrimleUserSpeakReq_PRO_MSG::default_instance();
    const Message &manager = BMQ_SetManagerReq_PRO_MSG::default_instance();
    const Message &limits = BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG::default_instance();
    const Message &discard = BMQ_DiscardRoomReq_PRO_MSG::default_instance();
    const Message &discardResp = BMQ_DiscardRoomResp_PRO_MSG::default_instance();
    const Message &alias = BMQ_ModAliasResp_PRO_MSG::default_instance();
    const Message &pubNote = BMQ_SetBrimlePubNoteReq_PRO_MSG::default_instance();
    const Message &upload = BMQ_UpLoadCompleteNotify_PRO_MSG::default_instance();
    const Message &flashOk = BMQ_SetBrimleFlashOKReq_PRO_MSG::default_instance();
    const Message &tips = BMQ_SetTipsReq_PRO_MSG::default_instance();
    const Message &status = BMQ_ChangeUserStatusReq_PRO_MSG::default_instance();
    const Message &headPic = BMQ_SetBrimleHeadPicReq_PRO_MSG::default_instance();
    const Message &commonNotify = BMQ_CommonNotifyReq_PRO_MSG::default_instance();
    const Message &baseInfo = BMQ_SetBrimleBaseInfoReq_PRO_MSG::default_instance();

    std::vector<Binding> t = {
        // Room-list server.
        Req(L, TnConnect, TN_ConnectReq_PRO_MSG::default_instance()),
        Resp(L, TnConnect, TN_ConnectResp_PRO_MSG::default_instance()),
        Req(L, TnGetAllPlans, tnCommonReq),
        Resp(L, TnGetAllPlans, tnList),
        Req(L, TnSetVipPlans, TN_SetRoomRecommendListReq_PRO_MSG::default_instance()),
        Resp(L, TnSetVipPlans, TN_SetRoomRecommendListResp_PRO_MSG::default_instance()),
        Req(L, TnGetVipPlans, tnCommonReq),
        Resp(L, TnGetVipPlans, tnList),
        Req(L, TnSetFlashInfo, TN_SetBrimleFlashInfoReq_PRO_MSG::default_instance()),
        Resp(L, TnSetFlashInfo, TN_CommonResp_PRO_MSG::default_instance()),
        Req(L, TnGetFlashInfo, tnCommonReq),
        Resp(L, TnGetFlashInfo, TN_GetBrimleFlashInfoResp_PRO_MSG::default_instance()),
        Bare(L, TnEcho, Kind::Request, BodyKind::NoBody),
        Bare(L, AnswerId(TnEcho), Kind::Answer, BodyKind::NotParsed),

        // Brimle server.
        Req(B, BmqConnect, BMQ_ConnectReq_PRO_MSG::default_instance()),
        Resp(B, BmqConnect, BMQ_ConnectResp_PRO_MSG::default_instance()),
        Req(B, BmqEcho, bmqCommonReq),
        Bare(B, AnswerId(BmqEcho), Kind::Answer, BodyKind::NotParsed),
        Req(B, BmqGetBaseInfo, bmqCommonReq),
        Resp(B, BmqGetBaseInfo, BMQ_GetBrimleBaseInfoResp_PRO_MSG::default_instance()),
        Req(B, BmqSetBaseInfo, baseInfo),
        Resp(B, BmqSetBaseInfo, bmqCommonResp),
        Req(B, BmqGetManagerInfo, bmqCommonReq),
        Resp(B, BmqGetManagerInfo, BMQ_GetBrimleManagerInfoResp_PRO_MSG::default_instance()),
        Req(B, BmqSetFlashOk, flashOk),
        Bare(B, AnswerId(BmqSetFlashOk), Kind::Answer, BodyKind::NotParsed),
        Notice(NoticeId(BmqSetFlashOk), flashOk),
        Req(B, BmqGetSeting, bmqCommonReq),
        Resp(B, BmqGetSeting, BMQ_GetBrimleSetingResp_PRO_MSG::default_instance()),
        Req(B, BmqSetSeting, BMQ_SetBrimleSetingReq_PRO_MSG::default_instance()),
        Resp(B, BmqSetSeting, bmqCommonResp),
        Req(B, BmqGetUserZqidList, BMQ_GetBrimleUserZQIDListReq_PRO_MSG::default_instance()),
        Resp(B, BmqGetUserZqidList, BMQ_GetBrimleUserZQIDListResp_PRO_MSG::default_instance()),
        Req(B, BmqSetUserSpeak, speak),
        Resp(B, BmqSetUserSpeak, bmqCommonResp),
        Notice(NoticeId(BmqSetUserSpeak), speak),
        Req(B, BmqGetLastPubNote, BMQ_GetBrimleLastPubNoteReq_PRO_MSG::default_instance()),
        Resp(B, BmqGetLastPubNote, BMQ_GetBrimleLastPubNoteResp_PRO_MSG::default_instance()),
        Req(B, BmqSetPubNote, pubNote),
        Resp(B, BmqSetPubNote, bmqCommonResp),
        Notice(NoticeId(BmqSetPubNote), pubNote),
        Req(B, BmqChatMsg, chat),
        Resp(B, BmqChatMsg, bmqCommonResp),
        Notice(NoticeId(BmqChatMsg), chat),
        Req(B, BmqUploadComplete, upload),
        Bare(B, AnswerId(BmqUploadComplete), Kind::Answer, BodyKind::NotParsed),
        Notice(NoticeId(BmqUploadComplete), upload),
        Req(B, BmqSetManager, manager),
        Resp(B, BmqSetManager, bmqCommonResp),
        Notice(NoticeId(BmqSetManager), manager),
        Req(B, BmqGetRoleLimits, bmqCommonReq),
        Resp(B, BmqGetRoleLimits, BMQ_GetManagerRoleTypeLimitsResp_PRO_MSG::default_instance()),
        Req(B, BmqSetRoleLimits, limits),
        Resp(B, BmqSetRoleLimits, bmqCommonResp),
        Notice(NoticeId(BmqSetRoleLimits), limits),
        Req(B, BmqRemoveMember, discard),
        Resp(B, BmqRemoveMember, discardResp),
        Notice(NoticeId(BmqRemoveMember), discard),
        Req(B, BmqModAlias, BMQ_ModAliasReq_PRO_MSG::default_instance()),
        Resp(B, BmqModAlias, alias),
        // The notice carries the answer's message, not the request's.
        Notice(NoticeId(BmqModAlias), alias),
        Bare(B, BmqUnbound67, Kind::Request, BodyKind::NoneBound),
        Bare(B, AnswerId(BmqUnbound67), Kind::Answer, BodyKind::NotParsed),
        Req(B, BmqExitRoom, discard),
        Resp(B, BmqExitRoom, discardResp),
        Notice(NoticeId(BmqExitRoom), discard),
        Req(B, BmqSetTips, tips),
        Resp(B, BmqSetTips, bmqCommonResp),
        Notice(NoticeId(BmqSetTips), tips),
        Bare(B, BmqChatMsgCount, Kind::Request, BodyKind::NoneBound),
        Resp(B, BmqChatMsgCount, BMQ_ChatMsgCountNotifyResp_PRO_MSG::default_instance()),
        Req(B, BmqGetVipMsgRecordNum, BMQ_GetVipMsgRecordNumReq_PRO_MSG::default_instance()),
        Resp(B, BmqGetVipMsgRecordNum, BMQ_GetVipMsgRecordNumResp_PRO_MSG::default_instance()),
        Req(B, BmqGetOfflineMsg, BMQ_GetOfflineMsgReq_PRO_MSG::default_instance()),
        // Each answer carries one stored chat message in the request's form.
        Resp(B, BmqGetOfflineMsg, chat),
        Req(B, BmqApplyJoin, bmqCommonReq),
        Bare(B, AnswerId(BmqApplyJoin), Kind::Answer, BodyKind::NotParsed),
        Notice(NoticeId(BmqApplyJoin), BMQ_ApplyBrimlereq_PRO_MSG::default_instance()),
        Notice(BmqJoinNotice, BMQ_JoinBrimleNotify_PRO_MSG::default_instance()),
        Req(B, BmqDissolveRoom, bmqCommonReq),
        Resp(B, BmqDissolveRoom, bmqCommonResp),
        Req(B, BmqChangeUserStatus, status),
        Resp(B, BmqChangeUserStatus, bmqCommonResp),
        Notice(NoticeId(BmqChangeUserStatus), status),
        Req(B, BmqGetUserInfo, BMQ_GetBrimleUserInfoReq_PRO_MSG::default_instance()),
        Resp(B, BmqGetUserInfo, BMQ_GetBrimleUserInfoResp_PRO_MSG::default_instance()),
        Req(B, BmqSetHeadPic, headPic),
        Resp(B, BmqSetHeadPic, bmqCommonResp),
        Notice(NoticeId(BmqSetHeadPic), headPic),
        Req(B, BmqMagicFace, chat),
        Resp(B, BmqMagicFace, bmqCommonResp),
        Notice(NoticeId(BmqMagicFace), chat),
        Req(B, BmqPrivateMsgSent, bmqCommonReq),
        Resp(B, BmqPrivateMsgSent, bmqCommonResp),
        Req(B, BmqCommonNotify, commonNotify),
        Resp(B, BmqCommonNotify, bmqCommonResp),
        // Either a common notice or, when that does not parse, the room
        // base-information change another member made with request 51.
        {NoticeId(BmqCommonNotify), B, Kind::Notice, BodyKind::Message, &commonNotify, &baseInfo},
        Req(B, BmqAllUserInfoAsked, bmqCommonReq),
    };
    return t;
}

} // namespace

const std::vector<Binding> &AllBindings()
{
    static const std::vector<Binding> table = BuildTable();
    return table;
}

const Binding *FindBinding(quint32 id)
{
    const std::vector<Binding> &t = AllBindings();
    auto it = std::find_if(t.begin(), t.end(), [id](const Binding &b) { return b.id == id; });
    return it == t.end() ? nullptr : &*it;
}

const google::protobuf::Message *BodyPrototype(quint32 id)
{
    const Binding *b = FindBinding(id);
    return b ? b->prototype : nullptr;
}

std::unique_ptr<google::protobuf::Message> NewBody(quint32 id)
{
    const Message *proto = BodyPrototype(id);
    return std::unique_ptr<Message>(proto ? proto->New() : nullptr);
}

std::unique_ptr<google::protobuf::Message> ParseBody(quint32 id, const void *data, int size)
{
    const Binding *b = FindBinding(id);
    if (!b || !b->prototype) {
        qWarning() << "No body is bound to MsgId:" << id;
        return nullptr;
    }
    if (size < 0 || (size > 0 && !data)) {
        qWarning() << "Bad body length" << size << "->MsgId:" << id;
        return nullptr;
    }
    std::unique_ptr<Message> msg(b->prototype->New());
    if (msg->ParseFromArray(data, size))
        return msg;
    if (b->alternate) {
        // The second body is only taken when every byte belongs to it. A
        // damaged first body (a common notice that lost its room number, say)
        // would otherwise read as an empty room-information change and wipe
        // the room's name and texts.
        msg.reset(b->alternate->New());
        if (msg->ParseFromArray(data, size) && msg->GetReflection()->GetUnknownFields(*msg).empty())
            return msg;
    }
    qWarning() << "ParseFromArray Is Fail ->MsgId:" << id;
    return nullptr;
}

bool IsAcceptedRequest(Server server, quint32 id)
{
    const Binding *b = FindBinding(id);
    return b && b->kind == Kind::Request && b->server == server;
}

} // namespace RoomMsg
