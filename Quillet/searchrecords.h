#pragma once

#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief Bodies of the online-friends list and the person searches: the
 * client requests, the server's bodies and the records delivered back.
 * Packed, little-endian, fixed-width fields only.
 */
namespace quillet {

#pragma pack(push, 1)

/** @brief A request that carries nothing but the own account id (5, 38, 55). */
struct STRUCT_MESSAGE_NORMAL_REQUEST
{
    char ZqId[12];
};

/** @brief Exact search, client and server body alike (8). */
struct STRUCT_MESSAGE_SEARCH_REQUEST
{
    char ZqId[12];
    char SearchId[12];
};

/** @brief Search by conditions as the client sends it (12). */
struct STRUCT_MESSAGE_VAGUEQUERY_REQUEST_
{
    char ZqId[12];
    char SearchText[32];
    quint32 Value3;
    quint32 Value4;
    quint32 Value5;
    quint32 Value1;
    quint32 Value2;
};

/** @brief Search by conditions as the server reads it: the five numbers in its order. */
struct _ST_CMD_VAGUEQUERYFRIEND_REQ
{
    char ZqId[12];
    char SearchText[32];
    quint32 Value1;
    quint32 Value2;
    quint32 Value5;
    quint32 Value3;
    quint32 Value4;
};

/** @brief Head of one packet of the online-friends list (4101); K entries follow. */
struct _ST_CMD_GETONLINEFRIENDS_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 Total;
    quint32 First;
    quint32 Count;
};

/** @brief One online friend, passed on unchanged. */
struct _st_OnlineFriend
{
    char ZqId[12];
    char NickName[32];
    quint32 HeadPic;
    quint32 Value48;
    quint32 OnlineStatus;
    quint32 Value56;
};

/** @brief Head of the online-friends record delivered as 4101; N entries follow. */
struct STRUCT_MESSAGE_ONLINEFRIEND_REPLY
{
    char ZqId[12];
    quint32 Result;
    quint32 Total;
};

/** @brief The exact-search answer as the server sends it (4104). */
struct _ST_CMD_EXACTQUERYFRIEND_RESP
{
    char ZqId[12];
    char FoundId[12];
    quint16 Result;
    char Unused26[2];
    quint8 Value28;
    quint32 UserNumber;
    quint32 Value33;
    quint16 HeadPic;
    char Unused39[2];
    quint8 Value41;
    char Unused42[3];
    quint8 Value45;
    char Unused46[3];
    char NickName[32];
    char Signature[128];
};

/** @brief The exact-search record delivered as 4104. */
struct STRUCT_MESSAGE_SEARCH_REPLY
{
    char ZqId[12];
    quint16 Result;
    char FoundId[12];
    quint8 Value26;
    quint32 UserNumber;
    quint32 Value31;
    quint16 HeadPic;
    quint8 Value37;
    quint8 Value38;
    char NickName[32];
    char Signature[128];
};

/** @brief Head of a person list as the server sends it (4108, 4134); M entries follow. */
struct _ST_CMD_PERSONLIST_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 Count;
    quint32 Value20;
};

/** @brief Head of the person-list record delivered as 4108 or 4134; M entries follow. */
struct STRUCT_MESSAGE_PERSONLIST_REPLY
{
    quint32 Result;
    char ZqId[12];
    quint32 Value16;
    quint32 Count;
};

#pragma pack(pop)

/** @brief One person of a person list (a `_st_LikeMenInfo`), passed on unchanged. */
constexpr int kPersonEntrySize = 204;

static_assert(sizeof(STRUCT_MESSAGE_NORMAL_REQUEST) == 12, "own-id request is 12 bytes");
static_assert(sizeof(STRUCT_MESSAGE_SEARCH_REQUEST) == 24, "exact search is 24 bytes");
static_assert(sizeof(STRUCT_MESSAGE_VAGUEQUERY_REQUEST_) == 64, "vague search is 64 bytes");
static_assert(sizeof(_ST_CMD_VAGUEQUERYFRIEND_REQ) == 64, "vague search is 64 bytes");
static_assert(sizeof(_ST_CMD_GETONLINEFRIENDS_RESP) == 28, "online-friends packet head is 28 bytes");
static_assert(sizeof(_st_OnlineFriend) == 60, "online friend is 60 bytes");
static_assert(sizeof(STRUCT_MESSAGE_ONLINEFRIEND_REPLY) == 20, "online-friends record head is 20 bytes");
static_assert(sizeof(_ST_CMD_EXACTQUERYFRIEND_RESP) == 209, "exact-search answer is 209 bytes");
static_assert(offsetof(_ST_CMD_EXACTQUERYFRIEND_RESP, NickName) == 49, "exact-search answer layout");
static_assert(sizeof(STRUCT_MESSAGE_SEARCH_REPLY) == 199, "exact-search record is 199 bytes");
static_assert(offsetof(STRUCT_MESSAGE_SEARCH_REPLY, NickName) == 39, "exact-search record layout");
static_assert(sizeof(_ST_CMD_PERSONLIST_RESP) == 24, "person-list head is 24 bytes");
static_assert(sizeof(STRUCT_MESSAGE_PERSONLIST_REPLY) == 24, "person-list record head is 24 bytes");

} // namespace quillet
