#pragma once

#include "linkcore/commonnotify.h"

#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief Bodies of the shake, the common notices, the feedback report, the
 * own status change and the server's relogin and Brimle room notices.
 * Packed, little-endian, fixed-width fields only.
 */
namespace quillet {

#pragma pack(push, 1)

/** @brief Shake as the client sends it and as it is delivered (48): receiver first. */
struct STRUCT_MESSAGE_INTERACTIVE_NORMAL
{
    char ReceiverId[12];
    char SenderId[12];
    char Text[20];
    char Unused44[4];
};

/** @brief Shake on the wire (48): sender first. */
struct _ST_CMD_SHACKMSG_NOTIFY
{
    char SenderId[12];
    char ReceiverId[12];
    char Text[20];
};

constexpr int kCommonNotifyPayloadSize = 1023;
/** @brief Payload bytes of a received common notice that reach the client record. */
constexpr int kCommonNotifyDeliveredPayload = 980;

/** @brief Common chat notice as the client sends it and as it is delivered (21). */
using ::STRUCT_MESSAGE_COMMOM_NOTIFY_;

/** @brief Common chat notice on the wire (21), in both directions. */
struct _ST_CMD_COMMONNOTIFY
{
    char SenderId[12];
    char ReceiverId[12];
    char TimeText[20];
    quint32 NoticeType;
    quint32 PayloadLength;
    char Payload[kCommonNotifyPayloadSize];
};

/** @brief Fixed part of a room common notice as the client sends it (114); M member ids follow. */
struct STRUCT_ROOM_MESSAGE_NOTIFY_
{
    char ZqId[12];
    quint32 RoomNumber;
    char RoomName[32];
    quint32 NoticeType;
    char Unused52[4];
    char Text[128];
    quint32 Value;
    quint32 MemberCount;
};

/** @brief A received room common notice as delivered (114): one member id, the sender. */
struct STRUCT_ROOM_MESSAGE_NOTIFY_ONE
{
    STRUCT_ROOM_MESSAGE_NOTIFY_ Notice;
    char MemberId[12];
};

/** @brief Fixed part of a room common notice as the server reads it (129); M ids follow. */
struct _ST_CMD_ROOMCOMMONNOTIFY_REQ
{
    char ZqId[12];
    char RoomName[32];
    quint32 RoomNumber;
    quint32 NoticeType;
    quint32 Value;
    char Text[128];
    quint32 MemberCount;
};

/** @brief A room common notice as the server sends it (129). */
struct _ST_CMD_ROOMCOMMONNOTIFY
{
    char ZqId[12];
    char SenderId[12];
    char RoomName[32];
    quint32 RoomNumber;
    char Unused60[4];
    quint32 NoticeType;
    quint32 Value;
    char Text[128];
};

/** @brief Feedback report (37), client and server body alike. */
struct _ST_CMD_BUGREPORT_NOTIFY
{
    char ZqId[12];
    char Contact[32];
    char Feedback[1024];
};

/** @brief Own status change as the client sends it (7). */
struct STRUCT_MESSAGE_LINESTATUS_CHANGE_REQUEST
{
    char ZqId[12];
    qint8 Status;
    quint8 Flag;
};

struct _ST_CMD_LINESTATUSSET_REQ
{
    char ZqId[12];
    qint32 Status;
};

/** @brief Relogin notice (13), server body and record alike. */
struct STRUCT_MESSAGE_RELOGIN_NOTIFY_
{
    char ZqId[12];
    quint32 Kind;
};

#pragma pack(pop)

/** @brief Bytes of a Brimle room notice (176) passed on as 4155. */
constexpr int kBrimleNoticeSize = 160;

static_assert(sizeof(STRUCT_MESSAGE_INTERACTIVE_NORMAL) == 48, "shake record is 48 bytes");
static_assert(sizeof(_ST_CMD_SHACKMSG_NOTIFY) == 44, "shake is 44 bytes on the wire");
static_assert(sizeof(_ST_CMD_COMMONNOTIFY) == 1075, "common notice is 1075 bytes on the wire");
static_assert(offsetof(_ST_CMD_COMMONNOTIFY, Payload) == 52, "common notice layout");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_NOTIFY_) == 192, "room notice fixed part is 192 bytes");
static_assert(offsetof(STRUCT_ROOM_MESSAGE_NOTIFY_, Value) == 184, "room notice layout");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_NOTIFY_ONE) == 204, "received room notice is 204 bytes");
static_assert(sizeof(_ST_CMD_ROOMCOMMONNOTIFY_REQ) == 188, "server room notice fixed part is 188 bytes");
static_assert(sizeof(_ST_CMD_ROOMCOMMONNOTIFY) == 200, "room notice from the server is 200 bytes");
static_assert(offsetof(_ST_CMD_ROOMCOMMONNOTIFY, Text) == 72, "room notice layout");
static_assert(sizeof(_ST_CMD_BUGREPORT_NOTIFY) == 1068, "feedback is 1068 bytes");
static_assert(sizeof(STRUCT_MESSAGE_LINESTATUS_CHANGE_REQUEST) == 14, "status change is 14 bytes");
static_assert(sizeof(_ST_CMD_LINESTATUSSET_REQ) == 16, "server status change is 16 bytes");
static_assert(sizeof(STRUCT_MESSAGE_RELOGIN_NOTIFY_) == 16, "relogin notice is 16 bytes");

} // namespace quillet
