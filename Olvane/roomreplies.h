#pragma once

#include "roomrequests.h"

#include <QtGlobal>

#include <cstddef>

// The records the pump delivers to the client after a 28-byte head, and the
// wire bodies of the replies where they differ from them. Where a record
// mirrors its wire body, the wire body is read into the record's own type.
#pragma pack(push, 1)

/** @brief Connect answer (wire 4097, client 4202). */
struct _st_RoomConnectResp
{
    quint32 Result; // 0 = connected
    quint32 RoomId;
    char ZqID[12];
    quint32 Values[3]; // passed through
};

/** @brief Fixed part of the member lists (wire 4098, 4107, 4116; client 4177, 4215); members follow. */
struct _st_RoomUserListResp
{
    quint32 Result;
    char ZqID[12];
    quint32 RoomId;
    quint32 Count;
};

/** @brief Set-manager answer (wire 4105, client 4189). */
struct _st_SetRoomManagerResp
{
    quint32 Result;
    quint32 Value;
    char ZqID[12];
    char MemberId[12];
    quint32 Values[2];
};

/** @brief Apply answer (wire 4106, client 4193). */
struct _st_ApplyRoomResp
{
    quint32 Result;
    quint32 RoomId;
    char ZqID[12];
};

/** @brief Offline summary as delivered (client 4200); its fields sit elsewhere on the wire. */
struct _st_RoomOffLineMsgResp
{
    char Text1[20];
    quint32 Value1;
    char Text2[20];
    quint32 Value2;
    quint32 RoomId;
    quint32 Result;
    quint32 Count;
};

/** @brief Offline summary on the wire (4112); Count items follow. */
struct RoomOffLineMsgWire
{
    quint32 Result;
    char Text1[20];
    quint32 Value1;
    char Text2[20];
    quint32 Value2;
    quint32 RoomId;
    quint32 Count;
};

/** @brief One offline item on the wire. */
struct RoomOffLineItem
{
    quint32 RoomId;
    quint32 Value;
    char Reserved0[4];
    char SenderId[12];
    char Time[20];
    char Reserved1[33];
    char Text[1024];
};

/** @brief Fixed part of a room chat message (wire 50, client 122); the text follows. */
struct _st_RoomChatMsg
{
    quint32 RoomId;
    quint32 Value;
    char SenderId[12];
    char Time[20];
    quint32 TextLength;
};

/** @brief Creation time (wire 4115, client 4201). */
struct _st_RoomCreateTimeResp
{
    quint32 Result;
    quint32 RoomId;
    char ZqID[12];
    char CreateTime[20];
};

/** @brief Room settings (wire 4118, client 4220). */
struct _st_RoomSettingResp
{
    quint32 Result;
    quint32 Value;
    char ZqID[12];
    quint32 Key;
    quint32 Settings[4];
};

/** @brief The room moved to another server (wire 4119, client 4221). */
struct _st_RoomLevelUpNotify
{
    qint32 RoomId;
    char ZqID[12];
    quint32 Level;
    char ServerIp[16];
    quint32 ServerPort;
    char Text[20];
};

/** @brief Room notice (wire 49 with the wire kind in NoticeId, client 117 with the mapped notice id). */
struct _st_RoomNotify
{
    quint32 RoomId;
    quint32 NoticeId;
    char ZqID[12];
    char MemberId[12];
    quint32 Value;
    char Text[128];
};

/** @brief Picture notice (wire 4370, client 4452): the request's layout. */
using _st_RoomPicNotify = RoomPicBody;
#pragma pack(pop)

static_assert(sizeof(_st_RoomConnectResp) == 32, "connect answer");
static_assert(sizeof(_st_RoomUserListResp) == 24 && offsetof(_st_RoomUserListResp, Count) == 20,
              "member list");
static_assert(sizeof(_st_SetRoomManagerResp) == 40, "set-manager answer");
static_assert(sizeof(_st_ApplyRoomResp) == 20, "apply answer");
static_assert(sizeof(_st_RoomOffLineMsgResp) == 60 && offsetof(_st_RoomOffLineMsgResp, Result) == 52,
              "offline summary");
static_assert(sizeof(RoomOffLineMsgWire) == 60 && offsetof(RoomOffLineMsgWire, Text2) == 28 &&
                  offsetof(RoomOffLineMsgWire, RoomId) == 52,
              "offline summary on the wire");
static_assert(sizeof(RoomOffLineItem) == 1101 && offsetof(RoomOffLineItem, SenderId) == 12 &&
                  offsetof(RoomOffLineItem, Text) == 77,
              "offline item");
static_assert(sizeof(_st_RoomChatMsg) == 44, "chat message");
static_assert(sizeof(_st_RoomCreateTimeResp) == 40, "creation time");
static_assert(sizeof(_st_RoomSettingResp) == 40 && offsetof(_st_RoomSettingResp, Key) == 20, "room settings");
static_assert(sizeof(_st_RoomLevelUpNotify) == 60 && offsetof(_st_RoomLevelUpNotify, Text) == 40,
              "level change");
static_assert(sizeof(_st_RoomNotify) == 164 && offsetof(_st_RoomNotify, Text) == 36, "room notice");
