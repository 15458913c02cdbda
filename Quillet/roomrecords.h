#pragma once

#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief Bodies of the room messages of the login link: creating, joining
 * and finding rooms, recommended rooms, managers, member cards and the
 * Brimle room levels. Packed, little-endian, fixed-width fields only.
 */
namespace quillet {

#pragma pack(push, 1)

/** @brief Create room as the client sends it (82). */
struct STRUCT_ROOMMSG_CREATROOM_REQUEST_
{
    char ZqId[12];
    char RoomName[32];
    char Notice[256];
    qint8 Value1;
    quint16 Value2;
    qint16 Value3;
    quint32 Value4;
};

struct _ST_CMD_CREATEROOM_REQ
{
    char ZqId[12];
    char RoomName[32];
    char Notice[256];
    qint32 Value1;
    quint32 Value2;
    qint32 Value3;
    quint32 Value4;
};

/** @brief Create-room answer (4178), server body and record alike. */
struct STRUCT_ROOM_MESSAGE_CREATROOM_RESP_
{
    char ZqId[12];
    quint32 Result;
    quint32 RoomNumber;
    quint32 Value20;
    quint32 Value24;
    quint32 Value28;
    quint32 Value32;
    quint32 Value36;
};

/** @brief Join a room as the client sends it (89). */
struct STRUCT_ROOM_MESSAGE_ADDROOM_REQUEST_
{
    char ZqId[12];
    quint32 RoomNumber;
    quint32 Operation;
};

struct _ST_CMD_ADDROOM_REQ
{
    char ZqId[12];
    quint32 Operation;
    quint32 RoomNumber;
};

/** @brief The join answer as the server sends it (4185). */
struct _ST_CMD_ADDROOM_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 RoomNumber;
    quint32 Value20;
    quint32 Value24;
    char Text28[32];
    char Text60[256];
    quint32 Value316;
    quint32 Value320;
    quint32 Value324;
    quint32 Value328;
    quint32 Value332;
    quint32 Value336;
    quint32 Value340;
    quint32 Value344;
    quint32 Value348;
};

/** @brief The join record delivered as 4185 (fields named after their server offsets). */
struct STRUCT_ROOM_MESSAGE_ADDROOM_RESP_
{
    char ZqId[12];
    quint32 Value24;
    quint32 RoomNumber;
    quint32 Value20;
    char Text28[32];
    quint32 Value320;
    quint32 Value324;
    quint32 Value328;
    quint32 Value332;
    quint32 Value336;
    quint32 Value316;
    quint32 Result;
    quint32 Value340;
    char Text60[256];
    quint32 Value344;
    quint32 Value348;
};

/** @brief Find rooms as the client sends it (88). */
struct STRUCT_ROOM_MESSAGE_FINDROOM_REQUEST_
{
    char ZqId[12];
    char Keyword[128];
};

struct _ST_CMD_QUERYROOM_REQ
{
    char ZqId[12];
    char Keyword[128];
    quint32 Kind;
};

/** @brief Head of one find-rooms packet (4184); K room entries follow. */
struct _ST_CMD_QUERYROOM_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 Total;
    quint32 Count;
    char Unused24[4];
};

/** @brief Head of a room list as delivered (4184: N of the whole list; 4135: M). */
struct STRUCT_ROOM_LIST_REPLY
{
    char ZqId[12];
    quint32 Result;
    quint32 Count;
};

/** @brief Recommended rooms as the client sends it (39). */
struct STRUCT_MESSAGE_INTERESTED_REQUEST
{
    quint32 Kind;
    char ZqId[12];
};

/** @brief Room managers (40 / 134), client and server body alike. */
struct _STRUCT_MSG_GETROOMMANAGER_REQ_
{
    char ZqId[12];
    quint32 RoomNumber;
};

/** @brief Head of the room-manager list (4230 / 4136); M entries of 52 bytes follow. */
struct _ST_CMD_GETROOMMANAGER_RESP
{
    char ZqId[12];
    quint32 Result;
    quint32 RoomNumber;
    quint32 Count;
};

/** @brief Member card request (116 / 131), client and server body alike. */
struct STRUCT_ROOM_MESSAGE_GETUSERCARD_REQ_
{
    char ZqId[12];
    char MemberId[12];
    quint32 RoomNumber;
};

/** @brief Member card (4227 / 4212), server body and record alike. */
struct STRUCT_ROOM_MESSAGE_GETUSERCARD_RESP_
{
    char ZqId[12];
    char MemberId[12];
    quint32 Value24;
    quint32 RoomNumber;
    quint32 Value32;
    char Text36[32];
    quint32 Value68;
    quint32 Value72;
    quint32 Value76;
    char Text80[128];
    char Text208[128];
};

/** @brief Head of the Brimle room-level list (4256 / 4154); M entries of 52 bytes follow. */
struct _ST_CMD_BRIMLELEVEL_RESP
{
    quint32 Result;
    char ZqId[12];
    quint32 Value16;
    quint32 Count;
};

#pragma pack(pop)

/** @brief One room (a `_st_RoomInfo`), passed on unchanged. */
constexpr int kRoomEntrySize = 384;
/** @brief One room manager and one room level: 52 bytes each. */
constexpr int kManagerEntrySize = 52;
constexpr int kLevelEntrySize = 52;
/** @brief The value the find-rooms request always carries at its end. */
constexpr quint32 kFindRoomKind = 6;

static_assert(sizeof(STRUCT_ROOMMSG_CREATROOM_REQUEST_) == 309, "create room is 309 bytes");
static_assert(offsetof(STRUCT_ROOMMSG_CREATROOM_REQUEST_, Value4) == 305, "create room layout");
static_assert(sizeof(_ST_CMD_CREATEROOM_REQ) == 316, "server create room is 316 bytes");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_CREATROOM_RESP_) == 40, "create-room answer is 40 bytes");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_ADDROOM_REQUEST_) == 20, "join is 20 bytes");
static_assert(sizeof(_ST_CMD_ADDROOM_REQ) == 20, "server join is 20 bytes");
static_assert(sizeof(_ST_CMD_ADDROOM_RESP) == 352, "join answer is 352 bytes");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_ADDROOM_RESP_) == 352, "join record is 352 bytes");
static_assert(offsetof(STRUCT_ROOM_MESSAGE_ADDROOM_RESP_, Result) == 80, "join record layout");
static_assert(offsetof(STRUCT_ROOM_MESSAGE_ADDROOM_RESP_, Text60) == 88, "join record layout");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_FINDROOM_REQUEST_) == 140, "find rooms is 140 bytes");
static_assert(sizeof(_ST_CMD_QUERYROOM_REQ) == 144, "server find rooms is 144 bytes");
static_assert(sizeof(_ST_CMD_QUERYROOM_RESP) == 28, "find-rooms packet head is 28 bytes");
static_assert(sizeof(STRUCT_ROOM_LIST_REPLY) == 20, "room list head is 20 bytes");
static_assert(sizeof(STRUCT_MESSAGE_INTERESTED_REQUEST) == 16, "recommended rooms is 16 bytes");
static_assert(sizeof(_STRUCT_MSG_GETROOMMANAGER_REQ_) == 16, "room managers is 16 bytes");
static_assert(sizeof(_ST_CMD_GETROOMMANAGER_RESP) == 24, "room-manager head is 24 bytes");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_GETUSERCARD_REQ_) == 28, "member card request is 28 bytes");
static_assert(sizeof(STRUCT_ROOM_MESSAGE_GETUSERCARD_RESP_) == 336, "member card is 336 bytes");
static_assert(sizeof(_ST_CMD_BRIMLELEVEL_RESP) == 24, "room-level head is 24 bytes");

} // namespace quillet
