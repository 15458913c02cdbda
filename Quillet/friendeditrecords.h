#pragma once

#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief Bodies of the friend requests and friend edits: the client
 * requests, the server's bodies and the records delivered back. Packed,
 * little-endian, fixed-width fields only.
 */
namespace quillet {

#pragma pack(push, 1)

/** @brief Add friend as the client sends it (9). */
struct STRUCT_MESSAGE_FRIEND_ADD_REQUEST
{
    char ZqId[12];
    char FriendId[12];
    char NameText[32];
    quint8 Value1;
    quint8 Value2;
    quint16 GroupId;
    quint8 Value3;
    char VerifyText[128];
};

/** @brief Add friend as the server reads it (9), and a peer's friend check (16). */
struct _ST_CMD_ADDFRIEND_REQ
{
    char ZqId[12];
    char FriendId[12];
    char NameText[32];
    quint32 GroupId;
    quint32 Value1;
    quint32 Value2;
    quint32 Value3;
    char VerifyText[128];
};

/** @brief A peer's friend check delivered as 16: the server layout, copied field by field. */
struct _STRUCT_FRIENDCHECK_REQ
{
    char ZqId[12];
    char FriendId[12];
    char NameText[32];
    quint32 GroupId;
    quint32 Value1;
    quint32 Value2;
    quint32 Value3;
    char VerifyText[128];
};

/** @brief The add-friend answer as the server sends it (4105). */
struct _ST_CMD_ADDFRIEND_RESP
{
    char ZqId[12];
    char FriendId[12];
    quint16 Result;
    char Unused26[2];
    quint8 Value28;
    char Unused29[3];
    quint8 Value32;
};

/** @brief The add-friend record delivered as 4105. */
struct STRUCT_MESSAGE_FRIEND_ADD_REPLY
{
    char ZqId[12];
    char FriendId[12];
    quint8 Value24;
    quint8 Value25;
    quint16 Result;
};

/** @brief A friend-check answer as the client sends it and as a peer's answer is delivered (4112). */
struct _STRUCT_FRIENDCHECK_RESP
{
    char ZqId[12];
    char RequesterId[12];
    char Text[32];
    quint32 Answer;
};

/** @brief A friend-check answer as the server reads it: the requester first. */
struct _ST_CMD_FRIENDCHECK_RESP
{
    char RequesterId[12];
    char ZqId[12];
    char Text[32];
    quint32 Answer;
};

/** @brief Friend notice (4113), server body and record alike. */
struct STRUCT_MESSAGE_FRIEND_ADD_NOTIFY
{
    char ZqId[12];
    char FriendId[12];
    quint8 Value;
};

/** @brief Delete friend (17), client and server body alike; the server reads the value as 0 or 1. */
struct STRUCT_MESSAGE_FRIEND_DEL_REQUEST
{
    char ZqId[12];
    char FriendId[12];
    quint8 Value;
};

/** @brief Friend alias (19) and move to a group (20) as the client sends them. */
struct STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST
{
    char ZqId[12];
    char FriendId[12];
    quint16 FirstGroup;
    quint16 SecondGroup;
    char Alias[32];
    quint8 Value;
};

struct _ST_CMD_FRIENDALIASSET_REQ
{
    char ZqId[12];
    char FriendId[12];
    char Alias[32];
};

struct _ST_CMD_FRIENDGROUPMOD_REQ
{
    char ZqId[12];
    char FriendId[12];
    quint32 FirstGroup;
    quint32 SecondGroup;
};

/** @brief Add, rename (24, 25) or delete (26) a friend group as the client sends it. */
struct STRUCT_MESSAGE_FRIENDGROUP_ADD_REQUEST
{
    char ZqId[12];
    quint16 GroupId;
    char GroupName[20];
};

struct _ST_CMD_GROUPOPER_REQ
{
    char ZqId[12];
    quint32 GroupId;
    char GroupName[20];
};

/** @brief The id and result of a short answer, on the wire and as delivered. */
struct STRUCT_MESSAGE_NORMAL_REPLY
{
    char ZqId[12];
    quint16 Result;
};

/** @brief A group operation's answer as the server sends it (4122). */
struct _ST_CMD_GROUPOPER_RESP
{
    char ZqId[12];
    quint16 Result;
    char Unused14[2];
    quint16 Value16;
};

/** @brief A group operation's record delivered as 4122. */
struct STRUCT_MESSAGE_FRIENDGROUP_OPER_REPLY
{
    char ZqId[12];
    quint16 Result;
    quint16 Value14;
};

#pragma pack(pop)

static_assert(sizeof(STRUCT_MESSAGE_FRIEND_ADD_REQUEST) == 189, "add friend is 189 bytes");
static_assert(offsetof(STRUCT_MESSAGE_FRIEND_ADD_REQUEST, VerifyText) == 61, "add friend layout");
static_assert(sizeof(_ST_CMD_ADDFRIEND_REQ) == 200, "server add friend is 200 bytes");
static_assert(offsetof(_ST_CMD_ADDFRIEND_REQ, VerifyText) == 72, "server add friend layout");
static_assert(sizeof(_STRUCT_FRIENDCHECK_REQ) == 200, "friend check is 200 bytes");
static_assert(sizeof(_ST_CMD_ADDFRIEND_RESP) == 33, "add-friend answer is 33 bytes");
static_assert(sizeof(STRUCT_MESSAGE_FRIEND_ADD_REPLY) == 28, "add-friend record is 28 bytes");
static_assert(sizeof(_STRUCT_FRIENDCHECK_RESP) == 60, "friend-check answer is 60 bytes");
static_assert(sizeof(_ST_CMD_FRIENDCHECK_RESP) == 60, "friend-check answer is 60 bytes");
static_assert(sizeof(STRUCT_MESSAGE_FRIEND_ADD_NOTIFY) == 25, "friend notice is 25 bytes");
static_assert(sizeof(STRUCT_MESSAGE_FRIEND_DEL_REQUEST) == 25, "delete friend is 25 bytes");
static_assert(sizeof(STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST) == 61, "friend edit is 61 bytes");
static_assert(sizeof(_ST_CMD_FRIENDALIASSET_REQ) == 56, "alias is 56 bytes");
static_assert(sizeof(_ST_CMD_FRIENDGROUPMOD_REQ) == 32, "move friend is 32 bytes");
static_assert(sizeof(STRUCT_MESSAGE_FRIENDGROUP_ADD_REQUEST) == 34, "group operation is 34 bytes");
static_assert(sizeof(_ST_CMD_GROUPOPER_REQ) == 36, "server group operation is 36 bytes");
static_assert(sizeof(STRUCT_MESSAGE_NORMAL_REPLY) == 14, "short answer is 14 bytes");
static_assert(sizeof(_ST_CMD_GROUPOPER_RESP) == 18, "group answer is 18 bytes");
static_assert(sizeof(STRUCT_MESSAGE_FRIENDGROUP_OPER_REPLY) == 16, "group record is 16 bytes");

} // namespace quillet
