#pragma once

#include <QtGlobal>

#include <cstddef>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "the room-list wire head is laid out for a little-endian host");

#pragma pack(push, 1)
/** @brief The room-list server's wire head; the body follows at once. */
struct _TARNELHEADER
{
    quint8 EnterpriseId; // 0xAA
    quint8 BusinessId;   // 1 in requests
    quint32 CmdId;       // the server command
    quint8 EncryptFlag;  // 1: the body is DES-enciphered
    quint32 ClientType;
    quint32 SeqId;
    quint32 BodyLen;  // the plain body's length
    quint32 TotalLen; // head + the body bytes that travel
};
#pragma pack(pop)

static_assert(sizeof(_TARNELHEADER) == 23, "room-list wire head is 23 bytes");
static_assert(offsetof(_TARNELHEADER, CmdId) == 2, "room-list wire head layout");
static_assert(offsetof(_TARNELHEADER, EncryptFlag) == 6, "room-list wire head layout");
static_assert(offsetof(_TARNELHEADER, ClientType) == 7, "room-list wire head layout");
static_assert(offsetof(_TARNELHEADER, SeqId) == 11, "room-list wire head layout");
static_assert(offsetof(_TARNELHEADER, BodyLen) == 15, "room-list wire head layout");
static_assert(offsetof(_TARNELHEADER, TotalLen) == 19, "room-list wire head layout");

constexpr int kTarnelHeadSize = static_cast<int>(sizeof(_TARNELHEADER));
constexpr quint8 kTarnelBusinessId = 1;
