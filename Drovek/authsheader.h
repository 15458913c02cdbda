#pragma once

#include <QtGlobal>

#pragma pack(push, 1)
/** @brief The authentication server's wire head in front of every body. */
struct _AUTHS_HEADER
{
    quint8 EnterpriseId; ///< 0xAA
    quint8 EncryptFlag;  ///< 1: the body is DES-encrypted
    quint8 BusinessId;   ///< 1, or 5 for the user's rooms
    quint32 Command;     ///< the server's command number
    quint32 Version;
    quint8 ClientType; ///< 0
    quint32 Sequence;
    quint32 TotalLength; ///< this head plus the wire body
};
#pragma pack(pop)

static_assert(sizeof(_AUTHS_HEADER) == 20, "_AUTHS_HEADER is 20 bytes");

constexpr int kAuthsHeaderSize = int(sizeof(_AUTHS_HEADER));
