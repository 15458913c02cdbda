#pragma once

#include <QtGlobal>

#include <cstddef>

// Every record here crosses a process or library boundary byte for byte, so
// the layout is fixed: packed, little-endian, fixed-width fields only.
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
#error "wire records assume a little-endian host"
#endif

/** @brief Value of EnterpriseId in every message head. */
constexpr quint8 kEnterpriseId = 0xAA;

/** @brief Offset added to a request's message id to form its reply id. */
constexpr quint32 kReplyIdOffset = 0x1000;

#pragma pack(push, 1)
/**
 * @brief The 28-byte head in front of every message between ZqClient, its
 * link libraries and ZqBrimle. The body starts at byte 28.
 */
struct STRUCT_MESSAGE_HEAD
{
    quint32 SequenceId = 0;
    quint8 EnterpriseId = kEnterpriseId;
    quint8 EncryptFlag = 0;
    quint8 BusinessId = 1;
    quint32 MsgId = 0;
    quint8 Version = 1;
    quint32 Result = 0;
    quint32 Reserved1 = 0;
    quint32 Reserved2 = 0;
    quint32 BodyLength = 0;
};
#pragma pack(pop)

static_assert(sizeof(STRUCT_MESSAGE_HEAD) == 28, "message head is 28 bytes");
static_assert(offsetof(STRUCT_MESSAGE_HEAD, EnterpriseId) == 4, "head layout");
static_assert(offsetof(STRUCT_MESSAGE_HEAD, MsgId) == 7, "head layout");
static_assert(offsetof(STRUCT_MESSAGE_HEAD, Version) == 11, "head layout");
static_assert(offsetof(STRUCT_MESSAGE_HEAD, Result) == 12, "head layout");
static_assert(offsetof(STRUCT_MESSAGE_HEAD, BodyLength) == 24, "head layout");

constexpr int kMessageHeadSize = static_cast<int>(sizeof(STRUCT_MESSAGE_HEAD));
