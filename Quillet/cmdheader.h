#pragma once

#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief The login server's wire head and the records of the connect and
 * chat messages, as they travel between the server, the link and ZqClient.
 * Packed, little-endian, fixed-width fields only.
 */
namespace quillet {

#pragma pack(push, 1)

/** @brief The 31-byte head in front of every body to and from the login server. */
struct _CMDHEADER
{
    quint8 EnterpriseId;
    quint8 BusinessId;
    quint32 Command;
    quint8 EncryptFlag;
    quint32 Result;
    quint32 SequenceId;
    quint32 Unused1;
    quint32 TotalLength;
    quint32 Version;
    quint32 Unused2;
};

/** @brief Client body of the login request (message 2). */
struct STRUCT_MESSAGE_LOGIN_REQUEST
{
    char ZqId[128];
    qint32 OnlineStatus;
};

/** @brief Server body of the connect request (command 2). */
struct _ST_CMD_CONNECT_REQ
{
    char ZqId[12];
    char szAuthInfo[30];
    char szCrcInfo[20];
    quint32 OnlineStatus;
};

/** @brief Server body of the connect answer (command 4098). */
struct _ST_CMD_CONNECT_RESP
{
    char ZqId[12];
    quint32 OnlineStatus;
    quint16 Result;
    quint16 Unused;
    quint32 ServerTime;
};

/** @brief Client record of the connect answer, delivered as 4354. */
struct STRUCT_MESSAGE_LOGIN_REPLY
{
    char ZqId[12];
    quint16 Result;
    quint32 ServerTime;
    quint32 OnlineStatus;
};

/** @brief Fixed part of a chat message; the text of TextLength bytes follows. */
struct STRUCT_MESSAGE_CHAT_REQUEST
{
    char SenderId[12];
    char ReceiverId[12];
    char SendTime[20];
    quint32 TextLength;
};

/** @brief The line-state report (4103) the link sends to the main window itself. */
struct STRUCT_MESSAGE_LINESTATE_REPORT
{
    char ZqId[12];
    char ZqIdAgain[12];
    char Unused[208];
    quint32 LineStatus;
    char Tail[4];
};

#pragma pack(pop)

static_assert(sizeof(_CMDHEADER) == 31, "_CMDHEADER is 31 bytes");
static_assert(offsetof(_CMDHEADER, Command) == 2, "_CMDHEADER layout");
static_assert(offsetof(_CMDHEADER, EncryptFlag) == 6, "_CMDHEADER layout");
static_assert(offsetof(_CMDHEADER, Result) == 7, "_CMDHEADER layout");
static_assert(offsetof(_CMDHEADER, SequenceId) == 11, "_CMDHEADER layout");
static_assert(offsetof(_CMDHEADER, TotalLength) == 19, "_CMDHEADER layout");
static_assert(offsetof(_CMDHEADER, Version) == 23, "_CMDHEADER layout");
static_assert(sizeof(STRUCT_MESSAGE_LOGIN_REQUEST) == 132, "login request is 132 bytes");
static_assert(sizeof(_ST_CMD_CONNECT_REQ) == 66, "connect request is 66 bytes");
static_assert(offsetof(_ST_CMD_CONNECT_REQ, szCrcInfo) == 42, "connect request layout");
static_assert(sizeof(_ST_CMD_CONNECT_RESP) == 24, "connect answer is 24 bytes");
static_assert(offsetof(_ST_CMD_CONNECT_RESP, Result) == 16, "connect answer layout");
static_assert(sizeof(STRUCT_MESSAGE_LOGIN_REPLY) == 22, "login reply is 22 bytes");
static_assert(sizeof(STRUCT_MESSAGE_CHAT_REQUEST) == 48, "chat fixed part is 48 bytes");
static_assert(sizeof(STRUCT_MESSAGE_LINESTATE_REPORT) == 240, "line-state report is 240 bytes");
static_assert(offsetof(STRUCT_MESSAGE_LINESTATE_REPORT, LineStatus) == 232, "line-state layout");

constexpr int kCmdHeaderSize = int(sizeof(_CMDHEADER));

} // namespace quillet
