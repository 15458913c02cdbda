#pragma once

#include <QtGlobal>

#include <cstddef>

#pragma pack(push, 1)
/**
 * @brief The lottery server's 18-byte head. It has no length field: the body
 * is whatever follows it inside the frame.
 */
struct _TICKETHEADER
{
    quint8 EnterpriseId = 0;
    quint32 Command = 0;
    quint32 Version = 0;
    quint8 EncryptFlag = 0;
    quint32 Result = 0;
    quint32 Sequence = 0;
};

/** @brief The connect request as the server reads it (66 bytes). */
struct _TICKET_CONNECT_REQ
{
    char ZqID[12] = {};
    quint32 TickCount = 0;
    char AuthInfo[30] = {};
    char CrcInfo[20] = {};
};

/** @brief Group operation answer as the server sends it (44 bytes). */
struct _TICKETGROUPOPER_RESP
{
    char ZqID[12] = {};
    quint32 Operation = 0;
    quint32 GroupId = 0;
    char GroupName[20] = {};
    quint32 Result = 0;
};

/** @brief Group operation answer as the client reads it (44 bytes): result moved forward. */
struct _STRUCT_TICKETGROUPOPER_RESP
{
    char ZqID[12] = {};
    quint32 Operation = 0;
    quint32 GroupId = 0;
    quint32 Result = 0;
    char GroupName[20] = {};
};
#pragma pack(pop)

static_assert(sizeof(_TICKETHEADER) == 18, "lottery head is 18 bytes");
static_assert(offsetof(_TICKETHEADER, EncryptFlag) == 9, "lottery head layout");
static_assert(offsetof(_TICKETHEADER, Sequence) == 14, "lottery head layout");
static_assert(sizeof(_TICKET_CONNECT_REQ) == 66, "lottery connect request");
static_assert(offsetof(_TICKET_CONNECT_REQ, CrcInfo) == 46, "lottery connect request");
static_assert(sizeof(_TICKETGROUPOPER_RESP) == 44, "lottery group answer");
static_assert(offsetof(_TICKETGROUPOPER_RESP, Result) == 40, "lottery group answer");
static_assert(sizeof(_STRUCT_TICKETGROUPOPER_RESP) == 44, "lottery group record");
static_assert(offsetof(_STRUCT_TICKETGROUPOPER_RESP, GroupName) == 24, "lottery group record");

/** @brief Sizes of the lottery answers' fixed parts and records. */
namespace LotteryLayout {
constexpr int kIdSize = 12;
constexpr int kConnectAnswerSize = 32;
constexpr int kListHeadSize = 20;
constexpr int kGroupRecordSize = 36;
constexpr int kLotteryListRecordSize = 209;
constexpr int kLotteryClassRecordSize = 333;
constexpr int kDrawRecordSize = 172;
constexpr int kPlayExplainSize = 349;
constexpr int kOmitHeadSize = 212;
constexpr int kOmitEntrySize = 6;
} // namespace LotteryLayout
