#pragma once

#include <QtGlobal>

#include <cstddef>

// The client bodies of the lottery link's requests, under the names the link
// reads them by. Fixed parts only; the list requests 167 and 180 carry their
// entries behind the fixed part.
#pragma pack(push, 1)

/** @brief Request 160 (66 bytes); the link writes its key material into the two areas. */
struct _STRUCT_TICKET_CONNECT_REQ
{
    char ZqID[12] = {};
    quint32 TickCount = 0;
    char AuthArea[30] = {};
    char CheckArea[20] = {};
};

/** @brief Requests 161, 162, 173 and 179: the account id alone. */
struct _STRUCT_GETTICKETGROUP_REQ
{
    char ZqID[12] = {};
};
using _STRUCT_GETATTENTIONTICKETLIST_REQ = _STRUCT_GETTICKETGROUP_REQ;
using _STRUCT_GETALLTICKET_REQ = _STRUCT_GETTICKETGROUP_REQ;
using _STRUCT_GETLOTTERYCLASSVER_REQ = _STRUCT_GETTICKETGROUP_REQ;

/** @brief Requests 164 to 166 (52 bytes). */
struct _STRUCT_TICKETGROUPOPER_REQ
{
    char ZqID[12] = {};
    quint32 Operation = 0;
    quint32 GroupId = 0;
    char GroupName[32] = {};
};

/** @brief Fixed part of request 167 (16 bytes); Count 12-byte entries follow. */
struct _STRUCT_TICKETMANAGER_REQ
{
    char ZqID[12] = {};
    quint32 Count = 0;
};

/** @brief Request 168 (16 bytes). */
struct _STRUCT_DELTICKET_REQ
{
    char ZqID[12] = {};
    quint32 LotteryId = 0;
};

/** @brief Request 170 (20 bytes). */
struct _STRUCT_MOVETICKET_REQ
{
    char ZqID[12] = {};
    quint32 Value12 = 0;
    quint32 Value16 = 0;
};

/** @brief Request 171 (16 bytes). */
struct _STRUCT_GETPLAYEXPLAIN_REQ
{
    char ZqID[12] = {};
    quint32 LotteryId = 0;
};

/** @brief Fixed part of request 180 (16 bytes); Count u32 lottery ids follow. */
struct _STRUCT_UPDATEWINNUMS_REQ
{
    char ZqID[12] = {};
    quint32 Count = 0;
};

/** @brief Request 182 (36 bytes). */
struct _STRUCT_OMITSNUM_REQ
{
    char ZqID[12] = {};
    quint32 LotteryId = 0;
    char Text[20] = {};
};

#pragma pack(pop)

static_assert(sizeof(_STRUCT_TICKET_CONNECT_REQ) == 66, "lottery connect body");
static_assert(offsetof(_STRUCT_TICKET_CONNECT_REQ, CheckArea) == 46, "lottery connect body");
static_assert(sizeof(_STRUCT_GETTICKETGROUP_REQ) == 12, "lottery id-only body");
static_assert(sizeof(_STRUCT_TICKETGROUPOPER_REQ) == 52, "lottery group body");
static_assert(sizeof(_STRUCT_TICKETMANAGER_REQ) == 16, "lottery manager body");
static_assert(sizeof(_STRUCT_DELTICKET_REQ) == 16, "lottery delete body");
static_assert(sizeof(_STRUCT_MOVETICKET_REQ) == 20, "lottery move body");
static_assert(sizeof(_STRUCT_GETPLAYEXPLAIN_REQ) == 16, "lottery explanation body");
static_assert(sizeof(_STRUCT_UPDATEWINNUMS_REQ) == 16, "lottery draw-number body");
static_assert(sizeof(_STRUCT_OMITSNUM_REQ) == 36, "lottery omitted-numbers body");
