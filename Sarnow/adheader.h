#pragma once

#include <QtGlobal>

#include <cstddef>

#pragma pack(push, 1)
/** @brief The advertising server's 22-byte head; the total length counts the head. */
struct _ADHEADER
{
    quint8 EnterpriseId = 0;
    quint32 Command = 0;
    quint32 Version = 0;
    quint8 EncryptFlag = 0;
    quint32 Result = 0;
    quint32 Sequence = 0;
    quint32 TotalLength = 0;
};

/** @brief Fixed part of the connect answer (20 bytes); n entries of 8 bytes follow. */
struct _ADCONNECT_RESP
{
    quint32 Result = 0;
    char ZqID[12] = {};
    quint32 Count = 0;
};

/** @brief One entry of the connect answer: an advert kind and its version. */
struct _ADVERSION_ENTRY
{
    quint32 Kind = 0;
    quint32 Version = 0;
};

/** @brief The advert push as delivered to the client (280 bytes). */
struct _ADVERTPUSH_RESP
{
    quint32 Reserved = 0;
    char ZqID[12] = {};
    quint32 Version = 0;
    quint32 Kind = 0;
    char Content[256] = {};
};
#pragma pack(pop)

static_assert(sizeof(_ADHEADER) == 22, "advert head is 22 bytes");
static_assert(offsetof(_ADHEADER, Sequence) == 14, "advert head layout");
static_assert(offsetof(_ADHEADER, TotalLength) == 18, "advert head layout");
static_assert(sizeof(_ADCONNECT_RESP) == 20, "advert connect answer");
static_assert(sizeof(_ADVERSION_ENTRY) == 8, "advert version entry");
static_assert(sizeof(_ADVERTPUSH_RESP) == 280, "advert push record");
static_assert(offsetof(_ADVERTPUSH_RESP, Content) == 24, "advert push layout");
