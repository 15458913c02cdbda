#include "cbuildmsgtosever.h"

#include "brimlemsghandle.h"
#include "izqclientmsgentry.h"
#include "requestbody.h"
#include "tarnelmsghandle.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "TarnelDll/tarneldll.h"
#include "roommessagehead.h"

#include <QDebug>

#include <cstring>

namespace {

// A room request: the head, then the first @p length bytes of @p body; empty when @p length is not within it.
QByteArray FrameRoomRequest(quint32 msgId, const QByteArray &body, int length, quint8 flag)
{
    if (length < 0 || length > body.size()) {
        qWarning().noquote() << "CBuildMsgToSever: body of request" << msgId << "holds" << body.size()
                             << "bytes, not" << length << ", not sent";
        return QByteArray();
    }
    return BuildUiRequest(msgId, body.left(length), flag);
}

template <typename T> void SendBrimle(unsigned int module, quint32 id, const T &body)
{
    const QByteArray bytes = RequestBody::Bytes(body);
    CBuildMsgToSever::SendMsgToBrimleSever(module, id, bytes, bytes.size(), 0);
}

template <typename T> void SendTarnel(unsigned int module, quint32 id, const T &body)
{
    const QByteArray bytes = RequestBody::Bytes(body);
    CBuildMsgToSever::SendMsgToTarnelSever(module, id, bytes, bytes.size(), 0);
}

std::string Std(const QString &text)
{
    return text.toStdString();
}

// Requests whose body is only the room number and the own id.
void SendBrimleCommon(unsigned int module, quint32 id, quint32 roomId, const QString &ownId)
{
    auto body = RequestBody::New<BMQ_CommonReq_PRO_MSG>(id);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    SendBrimle(module, id, *body);
}

void SendTarnelCommon(unsigned int module, quint32 id, quint32 roomId, const QString &ownId)
{
    auto body = RequestBody::New<TN_CommonReq_PRO_MSG>(id);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    SendTarnel(module, id, *body);
}

void SendChat(unsigned int module, quint32 id, quint32 roomId, const QString &ownId,
              e_ChatMsgType_PRO msgType, quint32 position, const QString &text)
{
    auto body = RequestBody::New<BMQ_ChatMsgReq_PRO_MSG>(id);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_msgtype(msgType);
    body->set_msgpostion(position);
    body->set_msg(Std(text));
    SendBrimle(module, id, *body);
}

// A proving block: the value, then zero bytes up to @p length.
std::string ProvingBlock(const QByteArray &value, int length)
{
    std::string block(size_t(length), '\0');
    std::memcpy(&block[0], value.constData(), size_t(qMin(value.size(), length)));
    return block;
}

} // namespace

// ---- senders -------------------------------------------------------------

void CBuildMsgToSever::SendMsgToBrimleSever(unsigned int module, quint32 msgId, const QByteArray &body,
                                            int length, quint8 flag)
{
    BrimleMsgHandle *handle = BrimleMsgHandle::Instance();
    if (!handle) {
        qWarning().noquote() << "CBuildMsgToSever: no Brimle handle yet, request" << msgId << "dropped";
        return;
    }
    const QByteArray message = FrameRoomRequest(msgId, body, length, flag);
    if (!message.isEmpty())
        handle->IEntryObjMsg2Handler(module, message, int(msgId));
}

void CBuildMsgToSever::SendMsgToTarnelSever(unsigned int module, quint32 msgId, const QByteArray &body,
                                            int length, quint8 flag)
{
    TarnelMsgHandle *handle = TarnelMsgHandle::Instance();
    if (!handle) {
        qWarning().noquote() << "CBuildMsgToSever: no room-list handle yet, request" << msgId << "dropped";
        return;
    }
    const QByteArray message = FrameRoomRequest(msgId, body, length, flag);
    if (!message.isEmpty())
        handle->IEntryObjMsg2Handler(module, message, int(msgId));
}

void CBuildMsgToSever::SendMsgToZqClient(unsigned int module, quint32 msgId, const QByteArray &body,
                                         int length, quint8 flag)
{
    IZqClientMsgEntry *entry = IZqClientMsgEntry::Instance();
    if (!entry) {
        qWarning().noquote() << "CBuildMsgToSever: no main-client link yet, message 0x" +
                                    QString::number(msgId, 16)
                             << "dropped";
        return;
    }
    if (length < 0 || length > body.size()) {
        qWarning().noquote() << "CBuildMsgToSever: body of message 0x" + QString::number(msgId, 16) << "holds"
                             << body.size() << "bytes, not" << length << ", not sent";
        return;
    }
    STRUCT_MESSAGE_HEAD head;
    head.SequenceId = 0;
    head.EncryptFlag = flag;
    head.BusinessId = 1;
    head.MsgId = msgId;
    head.Version = 1;
    head.BodyLength = quint32(length);
    QByteArray message = RecordBytes(head);
    message.append(body.constData(), length);
    entry->IEntryObjMsg2Handler(module, message, msgId);
}

// ---- Brimle server requests --------------------------------------------

void CBuildMsgToSever::BuildGetBrimleBaseInfoReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendBrimleCommon(module, RoomMsg::BmqGetBaseInfo, roomId, ownId);
}

void CBuildMsgToSever::BuildSetBrimleBaseInfoReq(unsigned int module, const QString &ownId,
                                                 const BMQ_UserBrimleInfo_PRO &info)
{
    auto body = RequestBody::New<BMQ_SetBrimleBaseInfoReq_PRO_MSG>(RoomMsg::BmqSetBaseInfo);
    if (!body)
        return;
    body->set_zqid(Std(ownId));
    body->mutable_info()->CopyFrom(info);
    SendBrimle(module, RoomMsg::BmqSetBaseInfo, *body);
}

void CBuildMsgToSever::BuildGetBrimleManagerInfoReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendBrimleCommon(module, RoomMsg::BmqGetManagerInfo, roomId, ownId);
}

void CBuildMsgToSever::BuildSetBrimleFlashOKReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                quint32 lotteryId, quint32 flashId)
{
    auto body = RequestBody::New<BMQ_SetBrimleFlashOKReq_PRO_MSG>(RoomMsg::BmqSetFlashOk);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_lotteryid(lotteryId);
    body->set_flashid(flashId);
    SendBrimle(module, RoomMsg::BmqSetFlashOk, *body);
}

void CBuildMsgToSever::BuildGetBrimleSetingReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendBrimleCommon(module, RoomMsg::BmqGetSeting, roomId, ownId);
}

void CBuildMsgToSever::BuildSetBrimleSetingReq(unsigned int module, quint32 roomId, const QString &ownId,
                                               e_IdentityCheckType_PRO identity, e_VisitType_PRO visit,
                                               e_BOOLType_PRO enableUpdate)
{
    auto body = RequestBody::New<BMQ_SetBrimleSetingReq_PRO_MSG>(RoomMsg::BmqSetSeting);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_identity(identity);
    body->set_visit(visit);
    body->set_enableupdate(enableUpdate);
    SendBrimle(module, RoomMsg::BmqSetSeting, *body);
}

void CBuildMsgToSever::BuildGetBrimleUserZQIDListReq(unsigned int module, quint32 roomId,
                                                     const QString &ownId)
{
    auto body = RequestBody::New<BMQ_GetBrimleUserZQIDListReq_PRO_MSG>(RoomMsg::BmqGetUserZqidList);
    if (!body)
        return;
    body->set_id(roomId);
    body->set_zqid(Std(ownId));
    SendBrimle(module, RoomMsg::BmqGetUserZqidList, *body);
}

void CBuildMsgToSever::BuildSetBrimleUserSpeakReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                  const QString &dstId, e_BOOLType_PRO enableSpeak,
                                                  e_BrimleRolesType_PRO role)
{
    auto body = RequestBody::New<BMQ_SetBrimleUserSpeakReq_PRO_MSG>(RoomMsg::BmqSetUserSpeak);
    if (!body)
        return;
    body->set_id(roomId);
    body->set_srczqid(Std(ownId));
    body->set_dstzqid(Std(dstId));
    body->set_enbalespeak(enableSpeak);
    body->set_role(role);
    SendBrimle(module, RoomMsg::BmqSetUserSpeak, *body);
}

void CBuildMsgToSever::BuildGetBrimleLastPubNoteReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    auto body = RequestBody::New<BMQ_GetBrimleLastPubNoteReq_PRO_MSG>(RoomMsg::BmqGetLastPubNote);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_count(3);
    SendBrimle(module, RoomMsg::BmqGetLastPubNote, *body);
}

void CBuildMsgToSever::BuildSetBrimlePubNoteReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                const QString &pubNote)
{
    auto body = RequestBody::New<BMQ_SetBrimlePubNoteReq_PRO_MSG>(RoomMsg::BmqSetPubNote);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_pubnote(Std(pubNote));
    SendBrimle(module, RoomMsg::BmqSetPubNote, *body);
}

void CBuildMsgToSever::BuildChatMsgReq(unsigned int module, quint32 roomId, const QString &ownId,
                                       e_ChatMsgType_PRO msgType, quint32 position, const QString &text)
{
    SendChat(module, RoomMsg::BmqChatMsg, roomId, ownId, msgType, position, text);
}

void CBuildMsgToSever::BuildUpLoadCompleteNotify(unsigned int module, quint32 roomId, const QString &ownId,
                                                 const QString &md5, const QString &name)
{
    auto body = RequestBody::New<BMQ_UpLoadCompleteNotify_PRO_MSG>(RoomMsg::BmqUploadComplete);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_md5(Std(md5));
    body->set_name(Std(name));
    SendBrimle(module, RoomMsg::BmqUploadComplete, *body);
}

void CBuildMsgToSever::BuildSetManagerReq(unsigned int module, quint32 roomId, const QString &ownId,
                                          const QString &dstId, e_BrimleRolesType_PRO role)
{
    auto body = RequestBody::New<BMQ_SetManagerReq_PRO_MSG>(RoomMsg::BmqSetManager);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_srczqid(Std(ownId));
    body->set_dstzqid(Std(dstId));
    body->set_role(role);
    SendBrimle(module, RoomMsg::BmqSetManager, *body);
}

void CBuildMsgToSever::BuildGetManagerRoleTypeLimitsReq(unsigned int module, quint32 roomId,
                                                        const QString &ownId)
{
    SendBrimleCommon(module, RoomMsg::BmqGetRoleLimits, roomId, ownId);
}

void CBuildMsgToSever::BuildSetManagerRoleTypeLimitsReq(unsigned int module, quint32 roomId,
                                                        const QString &ownId,
                                                        const QList<BMQ_BrimleRoleTypeLimits_PRO> &limits)
{
    auto body = RequestBody::New<BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG>(RoomMsg::BmqSetRoleLimits);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    for (const BMQ_BrimleRoleTypeLimits_PRO &limit : limits)
        body->add_role()->CopyFrom(limit);
    SendBrimle(module, RoomMsg::BmqSetRoleLimits, *body);
}

void CBuildMsgToSever::BuildDiscardRoomUserReq(unsigned int module, quint32 roomId, const QString &ownId,
                                               const QString &dstId)
{
    auto body = RequestBody::New<BMQ_DiscardRoomReq_PRO_MSG>(RoomMsg::BmqRemoveMember);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_srczqid(Std(ownId));
    body->set_dstzqid(Std(dstId));
    SendBrimle(module, RoomMsg::BmqRemoveMember, *body);
}

void CBuildMsgToSever::BuildModAliasReq(unsigned int module, quint32 roomId, const QString &ownId,
                                        const QString &dstId, const QString &alias)
{
    auto body = RequestBody::New<BMQ_ModAliasReq_PRO_MSG>(RoomMsg::BmqModAlias);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_srczqid(Std(ownId));
    body->set_dstzqid(Std(dstId));
    body->set_alias(Std(alias));
    SendBrimle(module, RoomMsg::BmqModAlias, *body);
}

void CBuildMsgToSever::BuildExitRoomReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    auto body = RequestBody::New<BMQ_DiscardRoomReq_PRO_MSG>(RoomMsg::BmqExitRoom);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_srczqid(Std(ownId));
    body->set_dstzqid(Std(ownId));
    SendBrimle(module, RoomMsg::BmqExitRoom, *body);
}

void CBuildMsgToSever::BuildSetTipsReq(unsigned int module, quint32 roomId, const QString &ownId,
                                       const QString &tips)
{
    auto body = RequestBody::New<BMQ_SetTipsReq_PRO_MSG>(RoomMsg::BmqSetTips);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_tipsinfo(Std(tips));
    SendBrimle(module, RoomMsg::BmqSetTips, *body);
}

void CBuildMsgToSever::BuildGetVipMsgRecordNumReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                  e_VIPMsgType_PRO type)
{
    auto body = RequestBody::New<BMQ_GetVipMsgRecordNumReq_PRO_MSG>(RoomMsg::BmqGetVipMsgRecordNum);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_vipmsgtype(type);
    SendBrimle(module, RoomMsg::BmqGetVipMsgRecordNum, *body);
}

void CBuildMsgToSever::BuildGetOfflineMsgReq(unsigned int module, quint32 roomId, const QString &ownId,
                                             const QString &timeEnd, quint32 versionEnd)
{
    auto body = RequestBody::New<BMQ_GetOfflineMsgReq_PRO_MSG>(RoomMsg::BmqGetOfflineMsg);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_msgtime_begin(std::string());
    body->set_msgver_begin(0);
    body->set_msgtime_end(Std(timeEnd));
    body->set_msgver_end(versionEnd);
    SendBrimle(module, RoomMsg::BmqGetOfflineMsg, *body);
}

void CBuildMsgToSever::BuildDissolveBrimleReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendBrimleCommon(module, RoomMsg::BmqDissolveRoom, roomId, ownId);
}

void CBuildMsgToSever::BuildChangeUserStatusReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                eONLINESTATUS_PRO status)
{
    auto body = RequestBody::New<BMQ_ChangeUserStatusReq_PRO_MSG>(RoomMsg::BmqChangeUserStatus);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_stauts(status);
    SendBrimle(module, RoomMsg::BmqChangeUserStatus, *body);
}

void CBuildMsgToSever::BuildGetBrimleUserInfoReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                 const QStringList &ids)
{
    auto body = RequestBody::New<BMQ_GetBrimleUserInfoReq_PRO_MSG>(RoomMsg::BmqGetUserInfo);
    if (!body)
        return;
    body->set_id(roomId);
    body->set_srczqid(Std(ownId));
    for (const QString &id : ids)
        body->add_dstzqid(Std(id));
    SendBrimle(module, RoomMsg::BmqGetUserInfo, *body);
}

void CBuildMsgToSever::BuildSetBrimleHeadPicReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                quint32 pictureId)
{
    auto body = RequestBody::New<BMQ_SetBrimleHeadPicReq_PRO_MSG>(RoomMsg::BmqSetHeadPic);
    if (!body)
        return;
    body->set_zqid(Std(ownId));
    body->set_id(roomId);
    body->set_picture_id(pictureId);
    body->set_picture_md5(std::string());
    SendBrimle(module, RoomMsg::BmqSetHeadPic, *body);
}

void CBuildMsgToSever::BuildMagicFaceChatMsgReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                e_ChatMsgType_PRO msgType, quint32 position,
                                                const QString &text)
{
    SendChat(module, RoomMsg::BmqMagicFace, roomId, ownId, msgType, position, text);
}

void CBuildMsgToSever::BuildPersonalChatNotifyReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendBrimleCommon(module, RoomMsg::BmqPrivateMsgSent, roomId, ownId);
}

void CBuildMsgToSever::BuildCommonNotifyReq(unsigned int module, quint32 roomId, const QString &ownId,
                                            quint32 msgType)
{
    auto body = RequestBody::New<BMQ_CommonNotifyReq_PRO_MSG>(RoomMsg::BmqCommonNotify);
    if (!body)
        return;
    body->set_msgtype(msgType);
    body->set_roomid(roomId);
    body->set_srczqid(Std(ownId));
    SendBrimle(module, RoomMsg::BmqCommonNotify, *body);
}

void CBuildMsgToSever::BuildBrimleCommonReqOnce(unsigned int module, quint32 roomId, const QString &ownId)
{
    BrimleMsgHandle *handle = BrimleMsgHandle::Instance();
    if (!handle) {
        qWarning().noquote() << "CBuildMsgToSever: no Brimle handle yet, request"
                             << RoomMsg::BmqAllUserInfoAsked << "dropped";
        return;
    }
    if (!handle->TakeOncePerRun(RoomMsg::BmqAllUserInfoAsked))
        return;
    SendBrimleCommon(module, RoomMsg::BmqAllUserInfoAsked, roomId, ownId);
}

// ---- room-list server requests -----------------------------------------

void CBuildMsgToSever::BuildTarnelConnectReq(unsigned int module, const QString &ownId,
                                             const QString &iniPath)
{
    auto body = RequestBody::New<TN_ConnectReq_PRO_MSG>(RoomMsg::TnConnect);
    if (!body)
        return;
    // The proving value is a setting; it is never logged.
    const QByteArray code = TarnelDll::ReadConnectCode(iniPath);
    body->set_szauthinfo(ProvingBlock(code, kAuthInfoLength));
    body->set_szcrcinfo(ProvingBlock(code, kCrcInfoLength));
    body->set_zqid(Std(ownId));
    SendTarnel(module, RoomMsg::TnConnect, *body);
}

void CBuildMsgToSever::BuildTarnelCommonReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendTarnelCommon(module, RoomMsg::TnGetAllPlans, roomId, ownId);
}

void CBuildMsgToSever::BuildSetRoomRecommandVipAppsReq(unsigned int module, quint32 roomId,
                                                       const QString &ownId,
                                                       const QList<BMQ_RecommendPlanInfo_PRO> &plans)
{
    if (plans.size() > kMaxVipPlans) {
        qWarning().noquote() << "Add VipPlan Count is Error" << plans.size();
        return;
    }
    auto body = RequestBody::New<TN_SetRoomRecommendListReq_PRO_MSG>(RoomMsg::TnSetVipPlans);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    for (const BMQ_RecommendPlanInfo_PRO &plan : plans)
        body->add_info()->CopyFrom(plan);
    SendTarnel(module, RoomMsg::TnSetVipPlans, *body);
}

void CBuildMsgToSever::BuildGetRoomRecommendListReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendTarnelCommon(module, RoomMsg::TnGetVipPlans, roomId, ownId);
}

void CBuildMsgToSever::BuildSetBrimleFlashInfoReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                  quint32 lotteryId, quint32 flashId)
{
    auto body = RequestBody::New<TN_SetBrimleFlashInfoReq_PRO_MSG>(RoomMsg::TnSetFlashInfo);
    if (!body)
        return;
    body->set_roomid(roomId);
    body->set_zqid(Std(ownId));
    body->set_lotteryid(lotteryId);
    body->set_flashid(flashId);
    SendTarnel(module, RoomMsg::TnSetFlashInfo, *body);
}

void CBuildMsgToSever::BuildGetBrimleFlashInfoReq(unsigned int module, quint32 roomId, const QString &ownId)
{
    SendTarnelCommon(module, RoomMsg::TnGetFlashInfo, roomId, ownId);
}
