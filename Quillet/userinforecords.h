#pragma once

#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief Bodies of the user-information, settings and web-address messages
 * of the login link. Packed, little-endian, fixed-width fields only.
 */
namespace quillet {

#pragma pack(push, 1)

/** @brief The profile block that request 18 carries and answer 4107 delivers. */
struct PersonalInfoRecord
{
    quint32 U1;
    quint32 U2;
    quint32 U3;
    quint32 U4;
    quint32 U5;
    char T1[32];
    char T2[32];
    char T3[20];
    char T4[12];
    char T5[22];
    char T6[128];
    char T7[128];
};

/** @brief Personal information request (11), client and server body alike. */
struct STRUCT_ROOM_ROOMMSG_SEARCHUSERINFO_REQ_
{
    char ZqId[12];
    char AskedId[12];
};

/** @brief The personal-information answer as the server sends it (4107). */
struct _ST_CMD_QUERYBASEINFO_RESP
{
    char ZqId[12];
    char UserId[12];
    quint32 Result;
    char T1[32];
    char T2[32];
    char T7[128];
    quint32 U3;
    quint32 U2;
    quint32 U1;
    char T3[20];
    char T6[128];
    char T4T5[34];
    quint32 U4;
    quint32 U5;
};

/** @brief The personal-information record delivered as 4107. */
struct STRUCT_ROOM_ROOMMSG_USERINFO_RESP_
{
    char ZqId[12];
    quint32 Result;
    char UserId[12];
    PersonalInfoRecord Info;
};

/** @brief Change own information as the client sends it (18). */
struct STRUCT_ROOM_ROOMMSG_MODIFYUSERINFO_REQ_
{
    char ZqId[12];
    PersonalInfoRecord Info;
};

struct _ST_CMD_SELFINFOMOD_REQ
{
    char ZqId[12];
    char T1[32];
    char T2[32];
    quint32 U3;
    char T7[128];
    char T3[20];
    quint32 U2;
    quint32 U1;
    char T6[128];
    char T4T5[34];
    quint32 U4;
    quint32 U5;
};

/** @brief Change head picture (10), client and server body alike. */
struct STRUCT_ROOM_ROOMMSG_MODIFYUSERHEAD_REQ_
{
    char ZqId[12];
    quint32 HeadPic;
};

/** @brief Set signature (49), client and server body alike. */
struct STRUCT_MESSAGE_ALTER_USER_AUTOGRAPH
{
    char ZqId[12];
    char Signature[128];
};

/** @brief Save system settings (56 / 40), client and server body alike. */
struct _STRUCT_SETSYSSET_REQ
{
    char ZqId[12];
    quint32 Settings;
};

/** @brief Screen a user (57 / 41), client and server body alike. */
struct _STRUCT_USERSCREEN_REQ
{
    char ZqId[12];
    quint32 Operation;
    char OtherId[12];
};

/** @brief Head of the system-settings list (4135 / 4151); M entries of 52 bytes follow. */
struct _ST_CMD_GETSYSSET_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 Value16;
    quint32 Count;
};

/** @brief Head of the screened-user and web-address lists (4138 / 4137, 4139 / 4138). */
struct _ST_CMD_COUNTEDLIST_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 Count;
};

#pragma pack(pop)

/** @brief A settings or screened-user entry (`_st_ScreenUser`) and a web-address entry. */
constexpr int kScreenUserEntrySize = 52;
constexpr int kUrlEntrySize = 260;

static_assert(sizeof(PersonalInfoRecord) == 394, "profile block is 394 bytes");
static_assert(offsetof(PersonalInfoRecord, T6) == 138, "profile block layout");
static_assert(offsetof(PersonalInfoRecord, T7) == 266, "profile block layout");
static_assert(sizeof(STRUCT_ROOM_ROOMMSG_SEARCHUSERINFO_REQ_) == 24,
              "personal information request is 24 bytes");
static_assert(sizeof(_ST_CMD_QUERYBASEINFO_RESP) == 422, "personal information answer is 422 bytes");
static_assert(offsetof(_ST_CMD_QUERYBASEINFO_RESP, T4T5) == 380, "personal information answer layout");
static_assert(sizeof(STRUCT_ROOM_ROOMMSG_USERINFO_RESP_) == 422, "personal information record is 422 bytes");
static_assert(sizeof(STRUCT_ROOM_ROOMMSG_MODIFYUSERINFO_REQ_) == 406, "change own information is 406 bytes");
static_assert(sizeof(_ST_CMD_SELFINFOMOD_REQ) == 406, "server change own information is 406 bytes");
static_assert(offsetof(_ST_CMD_SELFINFOMOD_REQ, T4T5) == 364, "server change own information layout");
static_assert(sizeof(STRUCT_ROOM_ROOMMSG_MODIFYUSERHEAD_REQ_) == 16, "head picture is 16 bytes");
static_assert(sizeof(STRUCT_MESSAGE_ALTER_USER_AUTOGRAPH) == 140, "signature is 140 bytes");
static_assert(sizeof(_STRUCT_SETSYSSET_REQ) == 16, "save settings is 16 bytes");
static_assert(sizeof(_STRUCT_USERSCREEN_REQ) == 28, "screen a user is 28 bytes");
static_assert(sizeof(_ST_CMD_GETSYSSET_RESP) == 24, "settings head is 24 bytes");
static_assert(sizeof(_ST_CMD_COUNTEDLIST_RESP) == 20, "list head is 20 bytes");

} // namespace quillet
