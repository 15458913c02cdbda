#pragma once

#include "authsheader.h"

#include "BaseClass/messagehead.h"

#include <QByteArray>
#include <QString>

#pragma pack(push, 1)
/** @brief The login request body (145): the client's and the server's have the same layout. */
struct STRUCT_MSG_AUTHS_LOGIN_REQ_
{
    quint32 FirstValue;
    quint32 AccountType;
    char Account[128];
    char Password[33];
};

/** @brief Login answer, on the wire and as delivered (4241). */
struct STRUCT_MSG_AUTHS_LOGIN_RESP_
{
    quint32 Result;
    char ZqId[12];
    char Email[128];
    char Phone[12];
    char NickName[32];
    char Signature[128];
    quint32 HeadPic;
    quint32 GroupVersion;
    quint32 FriendVersion;
    quint32 Reserved1;
    quint8 Reserved2;
};

/** @brief Fixed part of the friend groups, server list, blocked users and chosen servers. */
struct STRUCT_MSG_AUTHS_LIST_HEAD_
{
    quint32 Result;
    char ZqId[12];
    quint32 Count;
};

/** @brief Fixed part of one friend-list packet from the server. */
struct STRUCT_MSG_AUTHS_FRIENDLIST_RESP_
{
    quint32 Result;
    char ZqId[12];
    quint32 Total;
    quint32 FirstIndex;
    qint32 Count;
};

/** @brief Fixed part of a friend-list packet as delivered, and of the user's rooms. */
struct STRUCT_MSG_AUTHS_PACKET_HEAD_
{
    quint32 Result;
    char ZqId[12];
    quint32 Position;
    quint32 Count;
};
#pragma pack(pop)

static_assert(sizeof(STRUCT_MSG_AUTHS_LOGIN_REQ_) == 169, "login request");
static_assert(sizeof(STRUCT_MSG_AUTHS_LOGIN_RESP_) == 333, "login answer");
static_assert(sizeof(STRUCT_MSG_AUTHS_LIST_HEAD_) == 20, "list head");
static_assert(sizeof(STRUCT_MSG_AUTHS_FRIENDLIST_RESP_) == 28, "friend-list packet");
static_assert(sizeof(STRUCT_MSG_AUTHS_PACKET_HEAD_) == 24, "delivered packet head");

/**
 * @brief The message catalogue of the authentication link: id maps, request
 * packers (client body to server body) and reply parsers (server body to
 * client body). Every reader is bounded by the bytes it is given; a body
 * shorter than its layout, or a count larger than the entries present, is
 * refused with a log line.
 */
class CParseAuthStruct
{
public:
    CParseAuthStruct() = delete;

    // Client ids of the link.
    /** @brief An answer's id is its request's id plus this. */
    static constexpr quint32 kReplyOffset = 4096;
    static constexpr quint32 kConnect = 144;
    static constexpr quint32 kLogin = 145;
    static constexpr quint32 kFriendGroups = 146;
    static constexpr quint32 kFriendList = 147;
    static constexpr quint32 kUserRooms = 148;
    static constexpr quint32 kServerList = 149;
    static constexpr quint32 kDisconnect = 150;
    static constexpr quint32 kBlockedUsers = 151;
    static constexpr quint32 kChosenServers = 152;

    static constexpr int kIdWidth = 12;
    static constexpr int kConnectBodySize = 50;
    static constexpr int kLoginBodySize = int(sizeof(STRUCT_MSG_AUTHS_LOGIN_REQ_));
    static constexpr int kFriendGroupEntrySize = 24;
    static constexpr int kFriendEntrySize = 232;
    static constexpr int kRoomRecordSize = 344;
    static constexpr int kServerEntrySize = 22;
    static constexpr int kBlockedUserEntrySize = 52;

    // Packet positions of the delivered friend list.
    static constexpr quint32 kPacketFirst = 1;
    static constexpr quint32 kPacketMiddle = 2;
    static constexpr quint32 kPacketLast = 3;
    static constexpr quint32 kPacketOnly = 4;

    /** @brief Server command of a client id (150 maps to 0); false for an id outside 144..152. */
    static bool ServerCommand(quint32 clientId, quint32 &command);
    /** @brief Client reply id of a reply command; 0 for an unknown command. */
    static quint32 ReplyClientId(quint32 command);
    /** @brief Window code of a client reply id: 1 for connect and login, else 9. */
    static unsigned char ReplyWindowCode(quint32 clientReplyId);

    /** @brief The wire head of a request; false for an id outside 144..152. */
    static bool HandleMsgHeadReq(const STRUCT_MESSAGE_HEAD &head, _AUTHS_HEADER &wire);
    /** @brief Fills @p head from a wire head; false for an unknown command (head keeps its preset). */
    static bool HandleMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const _AUTHS_HEADER &wire);

    /**
     * @brief Server body of request @p clientId (145..152, not 144) from the
     * client body. False, and a log line, when the body is shorter than its
     * layout or the id has no packer. 150 yields an empty body.
     */
    static bool PackRequestBody(quint32 clientId, const QByteArray &clientBody, QByteArray &serverBody);

    static bool ParseLoginMsgBodyReq(const QByteArray &in, QByteArray &out);
    static bool ParseIdBodyReq(const QByteArray &in, QByteArray &out);
    static bool ParseGetAppointSeverIPBodyReq(const QByteArray &in, QByteArray &out);

    /** @brief The u32 result of a connect answer; false when the body is shorter than 4 bytes. */
    static bool ParseConnectMsgBodyResp(const QByteArray &in, quint32 &result);
    /** @brief The 333-byte login record; false when the body is shorter. */
    static bool ParseLoginMsgBodyResp(const QByteArray &in, QByteArray &out);
    /** @brief Result, id, count and @p entrySize-byte entries; false on a short body or a lying count. */
    static bool ParseListMsgBodyResp(const QByteArray &in, int entrySize, QByteArray &out);
    /** @brief One friend-list packet with its packet position. */
    static bool ParseGetFriendListMsgBodyResp(const QByteArray &in, QByteArray &out);
    /** @brief The user's rooms, copied as they come. */
    static bool ParseGetTarnelMsgBodyResp(const QByteArray &in, QByteArray &out);

    /**
     * @brief Wire message (head + body) of @p wire and @p body under the
     * encryption rule: flag 1 and a body: encrypted with @p key; flag 0: plain;
     * otherwise the head alone. Empty when encryption fails.
     */
    static QByteArray EncryptSendMsgBody(_AUTHS_HEADER wire, const QByteArray &body, const char *key);
};
