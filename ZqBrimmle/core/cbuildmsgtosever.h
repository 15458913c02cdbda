#pragma once

#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"
#include "enum.pro.pb.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/**
 * @brief The request builders of ZqBrimle and the three senders that frame
 * them: protocol-buffer requests to the Brimle server and to the room-list
 * server behind the 22-byte room head, fixed bodies to the main client behind
 * the 28-byte head. Every builder takes the module number it sends under
 * first. Ids and body types come from the room message table.
 *
 * A request whose handle does not exist yet is dropped with a log line. All
 * functions run on the GUI thread.
 */
class CBuildMsgToSever
{
public:
    // Message ids of the client link.
    static constexpr quint32 kMsgAddFriend = 0x100001;
    static constexpr quint32 kMsgChatWithUser = 0x100002;
    static constexpr quint32 kMsgShowUserInfo = 0x100003;
    static constexpr quint32 kMsgRoomIconUpdate = 0x100005;
    static constexpr quint32 kMsgExitRoom = 0x100006;
    static constexpr quint32 kMsgExitChairman = 0x100007;
    static constexpr quint32 kMsgInviteFriends = 0x100008;
    static constexpr quint32 kMsgSelfishMessage = 0x100009;
    static constexpr quint32 kMsgRoomNameUpdate = 0x10000A;
    static constexpr quint32 kMsgUploadFile = 0x10000D;
    static constexpr quint32 kMsgDownloadFile = 0x10000F;
    static constexpr quint32 kMsgJoinApplication = 0x100010;
    static constexpr quint32 kMsgRemovedFromRoom = 0x10001B;

    /** @brief Width of an account id field of the client-link bodies. */
    static constexpr int kIdWidth = 12;
    /** @brief Plans request 10 carries at most. */
    static constexpr int kMaxVipPlans = 9;
    /** @brief Lengths of the proving blocks of the room-list connect request. */
    static constexpr int kAuthInfoLength = 30;
    static constexpr int kCrcInfoLength = 20;
    /** @brief True when @p id fits an account id field of the client-link bodies. */
    static bool FitsIdField(const QString &id) { return id.toUtf8().size() <= kIdWidth; }
    /** @brief Text of an invitation to the room. */
    static constexpr const char *kInviteText = "欢迎加入本群";

    // Senders.
    /** @brief Frames the first @p length bytes of @p body behind the room head and hands it to the Brimle
     * handle. */
    static void SendMsgToBrimleSever(unsigned int module, quint32 msgId, const QByteArray &body, int length,
                                     quint8 flag);
    /** @brief As SendMsgToBrimleSever(), to the room-list handle. */
    static void SendMsgToTarnelSever(unsigned int module, quint32 msgId, const QByteArray &body, int length,
                                     quint8 flag);
    /** @brief Frames behind the 28-byte head and hands it to the main-client link. */
    static void SendMsgToZqClient(unsigned int module, quint32 msgId, const QByteArray &body, int length,
                                  quint8 flag);

    // Brimle server requests (room number and own id as the room record holds them).
    static void BuildGetBrimleBaseInfoReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetBrimleBaseInfoReq(unsigned int module, const QString &ownId,
                                          const BMQ_UserBrimleInfo_PRO &info);
    static void BuildGetBrimleManagerInfoReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetBrimleFlashOKReq(unsigned int module, quint32 roomId, const QString &ownId,
                                         quint32 lotteryId, quint32 flashId);
    static void BuildGetBrimleSetingReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetBrimleSetingReq(unsigned int module, quint32 roomId, const QString &ownId,
                                        e_IdentityCheckType_PRO identity, e_VisitType_PRO visit,
                                        e_BOOLType_PRO enableUpdate);
    static void BuildGetBrimleUserZQIDListReq(unsigned int module, quint32 roomId, const QString &ownId);
    /** @brief @p dstId empty for a whole role; @p enableSpeak 0 bans, 1 lets speak again. */
    static void BuildSetBrimleUserSpeakReq(unsigned int module, quint32 roomId, const QString &ownId,
                                           const QString &dstId, e_BOOLType_PRO enableSpeak,
                                           e_BrimleRolesType_PRO role);
    static void BuildGetBrimleLastPubNoteReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetBrimlePubNoteReq(unsigned int module, quint32 roomId, const QString &ownId,
                                         const QString &pubNote);
    static void BuildChatMsgReq(unsigned int module, quint32 roomId, const QString &ownId,
                                e_ChatMsgType_PRO msgType, quint32 position, const QString &text);
    static void BuildUpLoadCompleteNotify(unsigned int module, quint32 roomId, const QString &ownId,
                                          const QString &md5, const QString &name);
    static void BuildSetManagerReq(unsigned int module, quint32 roomId, const QString &ownId,
                                   const QString &dstId, e_BrimleRolesType_PRO role);
    static void BuildGetManagerRoleTypeLimitsReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetManagerRoleTypeLimitsReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                 const QList<BMQ_BrimleRoleTypeLimits_PRO> &limits);
    static void BuildDiscardRoomUserReq(unsigned int module, quint32 roomId, const QString &ownId,
                                        const QString &dstId);
    static void BuildModAliasReq(unsigned int module, quint32 roomId, const QString &ownId,
                                 const QString &dstId, const QString &alias);
    static void BuildExitRoomReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetTipsReq(unsigned int module, quint32 roomId, const QString &ownId,
                                const QString &tips);
    static void BuildGetVipMsgRecordNumReq(unsigned int module, quint32 roomId, const QString &ownId,
                                           e_VIPMsgType_PRO type);
    /** @brief From the start of the history to its newest row (@p timeEnd, @p versionEnd). */
    static void BuildGetOfflineMsgReq(unsigned int module, quint32 roomId, const QString &ownId,
                                      const QString &timeEnd, quint32 versionEnd);
    static void BuildDissolveBrimleReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildChangeUserStatusReq(unsigned int module, quint32 roomId, const QString &ownId,
                                         eONLINESTATUS_PRO status);
    static void BuildGetBrimleUserInfoReq(unsigned int module, quint32 roomId, const QString &ownId,
                                          const QStringList &ids);
    static void BuildSetBrimleHeadPicReq(unsigned int module, quint32 roomId, const QString &ownId,
                                         quint32 pictureId);
    static void BuildMagicFaceChatMsgReq(unsigned int module, quint32 roomId, const QString &ownId,
                                         e_ChatMsgType_PRO msgType, quint32 position, const QString &text);
    static void BuildPersonalChatNotifyReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildCommonNotifyReq(unsigned int module, quint32 roomId, const QString &ownId,
                                     quint32 msgType);
    /** @brief Request 83: sent at most once per run (per Brimle handle). */
    static void BuildBrimleCommonReqOnce(unsigned int module, quint32 roomId, const QString &ownId);

    // Room-list server requests.
    /** @brief Request 1; the proving value comes from @p iniPath (default: the program's "Brimle.ini"). */
    static void BuildTarnelConnectReq(unsigned int module, const QString &ownId,
                                      const QString &iniPath = QString());
    static void BuildTarnelCommonReq(unsigned int module, quint32 roomId, const QString &ownId);
    /** @brief Request 10 with at most nine plans; ten or more are logged and nothing is sent. */
    static void BuildSetRoomRecommandVipAppsReq(unsigned int module, quint32 roomId, const QString &ownId,
                                                const QList<BMQ_RecommendPlanInfo_PRO> &plans);
    static void BuildGetRoomRecommendListReq(unsigned int module, quint32 roomId, const QString &ownId);
    static void BuildSetBrimleFlashInfoReq(unsigned int module, quint32 roomId, const QString &ownId,
                                           quint32 lotteryId, quint32 flashId);
    static void BuildGetBrimleFlashInfoReq(unsigned int module, quint32 roomId, const QString &ownId);

    // Client-link bodies. An id longer than 12 bytes refuses the message with
    // a log line; texts are cut to their field at a character boundary.
    /** @brief 28 bytes: room, own id, other id (zero when empty). */
    static void BuildZqClientUserReq(unsigned int module, quint32 msgId, quint32 roomId, const QString &ownId,
                                     const QString &otherId);
    /** @brief 20 bytes: room, own id, new own role. */
    static void BuildExitChairmanReq(unsigned int module, quint32 msgId, quint32 roomId, const QString &ownId,
                                     quint32 role);
    /** @brief 20 bytes: room, head-picture number, own id. */
    static void BuildRoomIconUpdateReq(unsigned int module, quint32 msgId, quint32 roomId, quint32 pictureId,
                                       const QString &ownId);
    /** @brief 48 bytes: room, own id, room name. */
    static void BuildRoomNameUpdateReq(unsigned int module, quint32 msgId, quint32 roomId,
                                       const QString &ownId, const QString &roomName);
    /** @brief 156 bytes: room, own id, applicant id, application text. */
    static void BuildJoinApplicationReq(unsigned int module, quint32 msgId, quint32 roomId,
                                        const QString &ownId, const QString &applicantId,
                                        const QString &text);
    /** @brief 536 bytes: room, own id, file name, local path, size. */
    static void BuildBrimleUploadFileReq(unsigned int module, quint32 msgId, quint32 roomId,
                                         const QString &ownId, const QString &fileName,
                                         const QString &filePath, qint64 fileSize);
    /** @brief 305 bytes: room, file name, uploader id, MD5 text. */
    static void BuildBrimleDownloadFileReq(unsigned int module, quint32 msgId, quint32 roomId,
                                           const QString &fileName, const QString &uploaderId,
                                           const QString &md5);
    /** @brief 1044 + 12 per recipient: room, own id, text (at most 1023 bytes), count, ids. */
    static void BuildSendSelfishMessageReq(unsigned int module, quint32 msgId, quint32 roomId,
                                           const QString &ownId, const QString &text,
                                           const QStringList &recipients);
    /** @brief 184 + 12 per friend: own id, room, room name, count, text (at most 127 bytes), 0, ids. */
    static void BuildInviteFriendsJoinRoomReq(unsigned int module, quint32 msgId, const QString &ownId,
                                              quint32 roomId, const QString &roomName, const QString &text,
                                              const QStringList &friends);
};
