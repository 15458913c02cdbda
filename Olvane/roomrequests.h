#pragma once

#include <QtGlobal>

#include <cstddef>

// The bodies of the chat-room requests: what the client hands the library
// (after its 28-byte head) and what goes on the wire after the room head.
// Where the client body has the wire body's layout, one record serves both;
// texts are fixed-width fields copied up to their zero, the rest zero.
#pragma pack(push, 1)

/** @brief Room users (wire 2, 20, 11), creation time (19), get settings (22): client 81, 112, 119, 105, 124.
 */
struct RoomUsersReq
{
    quint32 Lead;
    quint32 RoomId;
    char ZqID[12];
};

/** @brief Rename a room (wire 3, client 83). */
struct RoomRenameReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 RoomId;
    char RoomName[32];
};

/** @brief Leave a room (wire 4, client 92) and dismiss one (wire 14, client 102). */
struct RoomLeaveReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 RoomId;
};

/** @brief Set a member's role (wire 9, client 93). */
struct RoomSetManagerReq
{
    quint32 Lead;
    char ZqID[12];
    char MemberId[12];
    quint32 RoomId;
    quint32 Role;
};

/** @brief Receive type of a room (wire 8, client 96). */
struct RoomRecvTypeReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 RoomId;
    quint32 RecvType;
};

/** @brief Apply to enter a room (wire 10, client 97). */
struct RoomApplyReq
{
    quint32 ClientType;
    char ZqID[12]; // the applicant
    char Text[32];
    quint32 Value;
    quint32 RoomId;
    char Note[128];
};

/** @brief The client's apply body: the wire body, then what the link needs to reach the room's server. */
struct RoomApplyClientBody
{
    RoomApplyReq Wire;
    char ServerIp[16];
    quint16 ServerPort;
    quint16 Reserved;
    qint32 Marker; // -1, or -2 for a link made only to carry the apply
};

/** @brief Room chat text (wire 7): the fixed part; the text follows. */
struct RoomChatReq
{
    quint32 Lead;
    quint32 RoomId;
    char ZqID[12];
    quint32 TextLength;
};

/** @brief The client's chat body (client 98): its fixed part; the text follows. */
struct RoomChatClientBody
{
    quint32 Lead;
    quint32 RoomId;
    char ZqID[12];
    char Reserved[20];
    quint32 TextLength;
};

/** @brief Remove a member (wire 5, client 99). */
struct RoomRemoveMemberReq
{
    quint32 Lead;
    char ZqID[12];     // the user who removes
    char MemberId[12]; // the member removed
    quint32 RoomId;
};

/** @brief Member alias (wire 12, client 100). */
struct RoomMemberAliasReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 RoomId;
    char Alias[32];
    char Text[128];
};

/** @brief Public notice (wire 13, client 101): only the notice's first 160 bytes fit the wire body. */
struct RoomNoticeReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 RoomId;
    char Notice[160];
};

/**
 * @brief Update user information (wire 15, client 103). The client puts a
 * text at 20 that must not be empty; the wire carries the constant 2 at 16
 * and zeros in its place.
 */
struct RoomUserInfoReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 Kind;
    char Text[40];
    quint32 RoomId;
};

/** @brief Offline messages (wire 16, client 104). */
struct RoomOfflineReq
{
    quint32 Lead;
    char ZqID[12];
    quint32 RoomId;
    char Text1[20];
    quint32 Value1;
    char Text2[20];
    quint32 Value2;
};

/** @brief Save room settings (wire 21, client 123). */
struct RoomSaveSettingsReq
{
    quint32 Lead;
    quint32 RoomId;
    char ZqID[12];
    quint32 Values[3];
};

/** @brief The fields of a picture notice (client 4452, and the reply 4370 without its last byte). */
struct RoomPicFields
{
    quint32 RoomId;
    char ZqID[12];
    char Text1[20];
    char Text2[256];
    char Text3[32];
};

/** @brief Picture sent (wire 4370); the reply of that type has the same layout. */
struct RoomPicBody
{
    RoomPicFields Fields;
    quint8 End; // 0
};

/** @brief Connect a room (wire 1), built from its link record. */
struct RoomConnectReq
{
    quint32 Lead;
    quint32 RoomId;
    quint32 Reserved0;
    quint32 UserStatus;
    char ZqID[12];
    char NickName[32];
    quint32 HeadPic;
    quint32 Reserved1;
    char Reserved2[28];
    quint16 Reserved3;
    char Reserved4[20];
};

/** @brief The echo (wire 17). */
struct RoomEchoReq
{
    char ZqID[12];
    quint32 ExtraValue2;
    quint32 OnlineStatus;
    quint32 HeadPic;
    quint32 ExtraValue1;
};

/** @brief Fixed part of the client's room connect request (client 106 and 107); room records follow. */
struct RoomConnectClientHead
{
    quint32 Lead;
    char ZqID[12];
    quint32 OnlineStatus;
    qint32 RoomCount;
    char NickName[32];
    quint32 HeadPic;
    quint32 ExtraValue1;
};

/** @brief One room record of the connect request, as far as the link reads it. */
struct RoomOfUserRecord
{
    quint32 RoomId;
    char ServerIp[16];
    quint32 Reserved0;
    quint16 ServerPort;
    char Rest[330];
};

/** @brief The client's user values (client 111); 0xFFFFFFFF keeps a value. */
struct RoomUserValuesBody
{
    quint32 HeadPic;
    quint32 OnlineStatus;
    quint32 ExtraValue2;
    quint32 ExtraValue1;
};
#pragma pack(pop)

static_assert(sizeof(RoomUsersReq) == 20, "room users body");
static_assert(sizeof(RoomRenameReq) == 52, "rename body");
static_assert(sizeof(RoomLeaveReq) == 20, "leave body");
static_assert(sizeof(RoomSetManagerReq) == 36, "set manager body");
static_assert(sizeof(RoomRecvTypeReq) == 24, "receive type body");
static_assert(sizeof(RoomApplyReq) == 184, "apply body");
static_assert(offsetof(RoomApplyReq, RoomId) == 52 && offsetof(RoomApplyReq, Note) == 56, "apply body");
static_assert(sizeof(RoomApplyClientBody) == 208, "client apply body");
static_assert(offsetof(RoomApplyClientBody, ServerIp) == 184 &&
                  offsetof(RoomApplyClientBody, ServerPort) == 200 &&
                  offsetof(RoomApplyClientBody, Marker) == 204,
              "client apply body");
static_assert(sizeof(RoomChatReq) == 24, "chat body head");
static_assert(sizeof(RoomChatClientBody) == 44 && offsetof(RoomChatClientBody, TextLength) == 40,
              "client chat body head");
static_assert(sizeof(RoomRemoveMemberReq) == 32, "remove member body");
static_assert(sizeof(RoomMemberAliasReq) == 180 && offsetof(RoomMemberAliasReq, Text) == 52, "alias body");
static_assert(sizeof(RoomNoticeReq) == 180, "notice body");
static_assert(sizeof(RoomUserInfoReq) == 64 && offsetof(RoomUserInfoReq, RoomId) == 60, "user info body");
static_assert(sizeof(RoomOfflineReq) == 68 && offsetof(RoomOfflineReq, Text2) == 44, "offline body");
static_assert(sizeof(RoomSaveSettingsReq) == 32, "settings body");
static_assert(sizeof(RoomPicFields) == 324 && offsetof(RoomPicFields, Text3) == 292, "picture fields");
static_assert(sizeof(RoomPicBody) == 325, "picture body");
static_assert(sizeof(RoomConnectReq) == 118 && offsetof(RoomConnectReq, ZqID) == 16 &&
                  offsetof(RoomConnectReq, HeadPic) == 60 && offsetof(RoomConnectReq, Reserved3) == 96,
              "connect body");
static_assert(sizeof(RoomEchoReq) == 28, "echo body");
static_assert(sizeof(RoomConnectClientHead) == 64 && offsetof(RoomConnectClientHead, NickName) == 24,
              "client connect head");
static_assert(sizeof(RoomOfUserRecord) == 356 && offsetof(RoomOfUserRecord, ServerPort) == 24,
              "room record of the connect request");
static_assert(sizeof(RoomUserValuesBody) == 16, "user values body");
