#pragma once

#include <QtGlobal>

#include <cstddef>

// The chat-room wire: every message is a 31-byte head and a body, integers
// little-endian. These records cross the wire and the pump's queue byte for
// byte, so they are packed and built from fixed-width fields only.
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
#error "chat-room wire records assume a little-endian host"
#endif

/** @brief First byte of every chat-room wire message. */
constexpr quint8 kRoomMark = 0xAA;

/** @brief Wire types that the link itself needs to know. */
enum RoomWireType : quint32
{
    kRoomWireConnect = 1,
    kRoomWireApply = 10,
    kRoomWireEcho = 17,
    kRoomWireReplyOffset = 4096,
};

#pragma pack(push, 1)
/** @brief The 31-byte head of every chat-room wire message. */
struct _ROOMHEADER
{
    quint8 Mark;         // 0xAA
    quint8 Reserved0;    // 0
    quint32 MsgType;     // wire type
    quint8 Reserved1;    // 0
    quint32 Reserved2;   // 0
    quint32 SequenceId;  // numbered messages never carry 0; the echo does
    quint32 Reserved3;   // 0
    quint32 TotalLength; // head plus body
    quint32 Version;     // the client head's version byte
    quint32 Reserved4;   // 0
};

/**
 * @brief Prefix of an item on the pump's send queue; the wire message (head
 * and body) follows it directly.
 */
struct RoomQueueItemHead
{
    quint32 SequenceId;
    qint32 RoomId; // chooses the socket; 0 for the echo
    quint32 MsgType;
    quint32 TotalLength; // of the wire message behind this prefix
};

/** @brief In-memory record of one room the user is connected or applying to. */
struct _ROOMLINK_
{
    char ServerIp[16];
    quint16 ServerPort;
    qint32 UserStatus; // online status, or -1 / -2 for an apply record
    quint32 RoomId;
    char NickName[32];
    quint32 HeadPic;
    quint32 ExtraValue1;
    qint32 LinkState; // 1 once the room's connect was answered with success
};
#pragma pack(pop)

static_assert(sizeof(_ROOMHEADER) == 31, "room head is 31 bytes");
static_assert(offsetof(_ROOMHEADER, MsgType) == 2, "room head layout");
static_assert(offsetof(_ROOMHEADER, SequenceId) == 11, "room head layout");
static_assert(offsetof(_ROOMHEADER, TotalLength) == 19, "room head layout");
static_assert(offsetof(_ROOMHEADER, Version) == 23, "room head layout");
static_assert(sizeof(RoomQueueItemHead) == 16, "queue item prefix is 16 bytes");
static_assert(sizeof(_ROOMLINK_) == 70, "room link record is 70 bytes");

constexpr int kRoomHeadSize = static_cast<int>(sizeof(_ROOMHEADER));
constexpr int kRoomQueuePrefixSize = static_cast<int>(sizeof(RoomQueueItemHead));
/** @brief Size of a queue item without its body: prefix and wire head. */
constexpr int kRoomQueueItemHeadSize = kRoomQueuePrefixSize + kRoomHeadSize;
/** @brief Apply-only link marker in `_ROOMLINK_::UserStatus`. */
constexpr qint32 kApplyOnlyMarker = -2;
