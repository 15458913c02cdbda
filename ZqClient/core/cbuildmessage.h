#pragma once

#include "imchatsch.h"

#include "BaseClass/messagehead.h"
#include "followedlotteryrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * @brief Frames the client's requests: puts the 28-byte message head in front
 * of a body and hands the bytes to the scheduler's send entry.
 *
 * The argument order of each framer differs, and the request builders are
 * written against exactly these orders, so they must not be "tidied".
 */
class CBuildMessage
{
public:
    CBuildMessage() = delete;

    /** @brief Authentication link (1): head + body + one zero byte. */
    static bool SendAuthMessage(quint32 msgId, quint8 version, const void *body, quint32 bodyLength,
                                quint8 encryptFlag, quint8 businessId);

    /** @brief Login and IM link (2): head + body + one zero byte; the id is widened to 32 bits. */
    static bool SendCmdMessage(quint16 msgId, quint8 version, const void *body, quint32 bodyLength,
                               quint8 encryptFlag, quint8 businessId);

    /** @brief Chat-room link (5): head + body, SequenceId from the chat-room counter, business 5. */
    static bool SendRoomMessage(quint32 msgId, quint8 version, quint32 bodyLength, const void *body);

    /** @brief Lottery link (8): head + body, business 2. */
    static bool SendLotteryMessage(quint32 msgId, quint8 version, quint8 encryptFlag, quint32 bodyLength,
                                   const void *body);

    /** @brief Advertising link (10): head + body, business 1. */
    static bool SendAdvertMessage(quint32 msgId, quint8 version, quint8 encryptFlag, quint32 bodyLength,
                                  const void *body);

    /**
     * @brief The message id under which the answer to request @p requestId
     * sent on @p link arrives: the id plus 0x1000, except the login link's
     * connect request 2, which is answered as 4354.
     */
    static quint32 ReplyMsgId(unsigned link, quint32 requestId);

    /**
     * @brief Copies @p text as UTF-8 into the fixed-width field: the field is
     * zero-filled and the first min(n, width) bytes are copied, so a text of
     * exactly @p width bytes has no terminator. Fields that must keep a
     * terminator pass one byte less than their width.
     */
    static void CopyTextField(char *field, int width, const QString &text);

    /** @brief Builds the framed bytes without sending them (shared by every framer). */
    static QByteArray Frame(const STRUCT_MESSAGE_HEAD &head, const void *body, quint32 bodyLength,
                            bool trailingZero);

    /** @brief Test seam: sets the chat-room counter (the next request carries value + 1). */
    static void SetRoomSequenceForTest(quint32 value);

    // --- builders of the authentication, login and IM links ---
    // Account ids and texts are copied by CopyTextField, bounded by their
    // field. "Own id" is the logged-in user's id, fetched by the builder.

    // Authentication link (1).
    static bool BuildAuthConnect();
    static bool BuildAuthLogin(quint32 firstValue, quint32 accountType, const QString &account,
                               const QString &passwordText);
    static bool BuildGetFriendGroups(const QString &accountId);
    static bool BuildGetFriends(const QString &accountId);
    static bool BuildGetUserRooms(const QString &accountId);
    static bool BuildGetServerList(const QString &accountId);
    static bool BuildGetScreenUsers(const QString &accountId);
    /** @brief Message 150, sent plain; the link answers nothing. */
    static bool BuildAuthDisconnect(const QString &accountId);
    /** @brief Message 152: the account id, the count, then the server types. */
    static bool BuildGetAppointSevers(const QString &accountId, const QList<quint32> &severTypes);

    // Login and IM link (2).
    static bool BuildCmdLoginMessage(const QString &accountId, quint32 status);
    /** @brief Message 2 with up to 128 bytes of the account; sends it and returns false. */
    static bool BuildLoginMessage(const QString &account, quint32 status);
    static bool BuildOwnIdRequest(quint16 msgId, quint8 version);
    static bool BuildGetOnlineFriends();
    /** @brief Message 6: own id, then 1, 43793 and 1. */
    static bool BuildOwnIdValuesRequest();
    static bool BuildSelfStatusChange(quint8 status, quint8 flag);
    static bool BuildExactQueryFriend(const QString &idToFind, int mode);
    static bool BuildAddFriend(const QString &friendId, const QString &nameText, quint8 value1, quint8 value2,
                               quint16 groupId, const QString &verificationText, quint8 value3);
    static bool BuildModifyHeadPic(const QString &accountId, quint32 headPicture);
    static bool BuildGetPersonalInfo(const QString &accountId, const QString &idAskedFor);
    static bool BuildVagueQueryFriend(quint32 value1, quint32 value2, const QString &accountId,
                                      const QString &searchText, quint32 value3, quint32 value4,
                                      quint32 value5);
    static bool BuildDeleteFriend(const QString &friendId, quint8 value);
    // The record type is declared in personalinforecord.h.
    static bool BuildModifyPersonalInfo(const QString &accountId, struct PersonalInfoRecord record);
    /** @brief Kind 0 sends 19 (alias), any other kind 20 (move to another group). */
    static bool BuildFriendInfoMod(int kind, const QString &friendId, const QString &text, quint8 value,
                                   quint16 firstGroup, quint16 secondGroup);
    static bool BuildCommonNotify(const QString &senderId, const QString &receiverId, quint32 noticeType,
                                  quint32 value1, const QString &nameText, const QString &messageText,
                                  const QString &timeText, const QString &secondText, quint32 value2);
    /** @brief Message 22: the whole text follows the 48-byte fixed part, never cut. */
    static bool BuildChatMessage(const QString &peerId, const QString &timeText, const QString &text);
    /** @brief Operation 0 sends 24, 1 sends 25; any other sends nothing and returns true. */
    static bool BuildAddGroup(quint16 groupId, const QString &groupName, int operation);
    static bool BuildDeleteGroup(quint16 groupId);
    static bool BuildFeedBack(const QString &accountId, const QString &contactText,
                              const QString &feedbackText);
    static bool BuildSeachInterestedPerson(const QString &accountId);
    static bool BuildSeachInterestedRoom(const QString &accountId, quint32 value);
    static bool BuildGetRoomManager(const QString &accountId, quint32 roomNumber);
    static bool BuildGetShieldUsers(const QString &accountId);
    static bool BuildGetUrls(const QString &accountId);
    static bool BuildShakeMessage(quint16 msgId, quint8 version, const QString &peerId,
                                  const QString &timeText);
    static bool BuildSetSignature(const QString &accountId, const QString &signature);
    static bool BuildGetSystemsetInfo(const QString &accountId);
    static bool BuildSaveSysset(const QString &accountId, quint32 settings);
    static bool BuildScreenFriend(const QString &accountId, const QString &userId, quint32 operation);
    static bool BuildGetRoomLevels(const QString &accountId);
    /** @brief Message 80: the account id alone, business 5. */
    static bool BuildAccountRoomRequest(const QString &accountId);
    static bool BuildCreateRoom(const QString &accountId, const QString &roomName, const QString &noticeText,
                                quint8 value1, quint16 value2, quint16 value3, quint32 value4);
    static bool BuildFindRoom(const QString &accountId, const QString &keyword);
    static bool BuildAddRoom(const QString &accountId, quint32 roomNumber, quint32 operation);
    /** @brief Message 114; refused (false, nothing sent) unless @p userIds holds exactly @p count ids. */
    static bool BuildRoomNotify(const QString &accountId, quint32 roomNumber, const QString &roomName,
                                quint32 noticeType, quint32 count, const QString &text, quint32 value,
                                const QList<QString> &userIds);
    static bool BuildGetUserCard(const QString &accountId, const QString &userId, quint32 roomNumber);
    static bool BuildAddFriendAuth(const QString &accountId, const QString &requesterId, const QString &text,
                                   quint32 answer);
    // --- end of authentication, login and IM builders ---

    // --- builders of the chat-room, file, lottery and advertising links ---
    // Chat-room link (5). Parameters are named by what the room server reads
    // at each place; "value" is a number the caller passes through.
    static bool BuildAskForRoomUsers(const QString &accountId, quint32 roomId, quint32 value);
    static bool BuildModChatRoomAlias(const QString &accountId, quint32 roomId, const QString &newName,
                                      quint32 value);
    static bool BuildApplyLeaveChatRoom(const QString &accountId, quint32 roomId, quint32 value);
    static bool BuildSetChatRoomManager(const QString &accountId, const QString &userId, quint32 roomId,
                                        quint32 role, quint32 value);
    static bool BuildSetChatRoomRecvMsgType(const QString &accountId, quint32 roomId, quint32 receiveMode,
                                            quint32 value);
    /** @brief Request 97; refuses room level 6 (false, nothing sent). */
    static bool BuildApplyAddChatRoom(const QString &shortText, quint32 value1, const QString &accountId,
                                      quint32 value2, quint32 roomId, const QString &text1,
                                      const QString &text2, quint32 roomLevel, quint32 clientType);
    /** @brief Request 98: the whole text follows the fixed part, never cut. */
    static bool BuildChatRoomMsgSend(const QString &accountId, quint32 roomId, const QString &text,
                                     const QString &timeText, quint32 value);
    static bool BuildThrowChatRoom(const QString &accountId, const QString &memberId, quint32 roomId,
                                   quint32 value);
    static bool BuildModRoomUserAlias(const QString &accountId, const QString &alias, quint32 roomId,
                                      const QString &text, quint32 value);
    static bool BuildModRoomPubTalk(const QString &accountId, quint32 roomId, const QString &notice,
                                    quint32 value);
    static bool BuildDisMissRoom(const QString &accountId, quint32 roomId, quint32 value);
    static bool BuildGetRoomOffLineMsg(const QString &accountId, quint32 value1, quint32 value2,
                                       const QString &text1, const QString &text2, quint32 roomId,
                                       quint32 value);
    static bool BuildGetCreatTime(const QString &accountId, quint32 roomId, quint32 value);
    /**
     * @brief Requests 106 and 107: @p block is a RoomConnectHead followed by
     * its RoomCount room records. A block whose size is not exactly
     * 64 + 356 x RoomCount is refused (false, nothing sent).
     */
    static bool BuildRoomConnect(const QByteArray &block);
    static bool BuildNewRoomConnect(const QByteArray &block);
    static bool BuildChangeRoomUserInfo(quint32 headPicture, quint32 onlineStatus, quint32 value);
    static bool BuildGetRoomMembers(const QString &accountId, quint32 roomId, quint32 value);
    static bool BuildGetRoomUserList(const QString &accountId, quint32 roomId, quint32 value);
    static bool BuildSetRoomSetting(const QString &accountId, quint32 roomId, quint32 value1, quint32 value2,
                                    quint32 value3);
    static bool BuildGetRoomSetting(const QString &accountId, quint32 roomId);
    /** @brief Message 4452; a path longer than its 256-byte field is refused. */
    static bool BuildImageTransferNotify(quint32 roomId, const QString &accountId, const QString &filePath,
                                         const QString &md5Text);

    // File-transfer link (4): 634-byte requests without a head. Paths and
    // file names longer than their fields are refused rather than cut.
    static bool BuildUpLoadsFileMsg(const QString &roomIdText, const QString &filePath,
                                    const QString &fileName, quint32 sizeLow, quint32 sizeHigh);
    static bool BuildDownLoadFileMsg(const QString &roomIdText, const QString &filePath,
                                     const QString &accountId, const QString &md5Text);
    /**
     * @brief A file-transfer request from zero-terminated byte strings; each
     * copy stops at its field's width. @p nameText and @p md5Text may be
     * null; a null @p idText, @p timeText, @p filePath or @p text611 counts as
     * empty. A path longer than 256 bytes is refused.
     */
    static bool BuildFileTransRequest(quint8 operation, const char *idText, const char *timeText,
                                      const char *filePath, quint32 number594, quint32 number598,
                                      quint32 number602, const char *text611, quint16 number627,
                                      quint32 number590, quint8 number629, const char *nameText,
                                      const char *md5Text);

    // Lottery link (8).
    static bool BuildLotteryConnect(const QString &accountId);
    static bool BuildGetLotteryGroup(const QString &accountId);
    static bool BuildGetAttentionLottery(const QString &accountId);
    /** @brief Operation 0 sends 164, 1 sends 166, 2 sends 165; any other is refused. */
    static bool BuildLotteryGroupOper(const QString &accountId, quint32 operation, quint32 groupId,
                                      const QString &groupName);
    static bool BuildManagerLottery(const QString &accountId, QList<FollowedLotteryRecord> items);
    static bool BuildDelLottery(const QString &accountId, quint32 lotteryId);
    static bool BuildMoveLottery(const QString &accountId, quint32 value1, quint32 value2);
    static bool BuildGetPlayExplain(const QString &accountId, quint32 lotteryId);
    static bool BuildGetAllLottery(const QString &accountId);
    static bool BuildGetLotteryClassVer(const QString &accountId);
    static bool BuildUpdateWinNums(const QString &accountId, QList<quint32> lotteryIds);
    static bool BuildGetLotteryOmitNums(quint32 lotteryId, const QString &text, const QString &accountId);

    // Advertising link (10).
    static bool BuildAdvertLogin(const QString &accountId);
    static bool BuildAdvertLogout(const QString &accountId);
    static bool BuildGetAdvertise(const QString &accountId, quint32 kind);
    // --- end of chat-room, file, lottery and advertising builders ---

private:
    static bool Hand(unsigned link, const STRUCT_MESSAGE_HEAD &head, const void *body, quint32 bodyLength,
                     bool trailingZero);
};
