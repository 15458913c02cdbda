#pragma once

#include <QtGlobal>

#include <cstddef>

// Records of the Brimle server link: its 31-byte wire head and the room
// record ZqBrimle hands over to connect. Packed, fixed-width fields.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the Brimle wire head is laid out for a little-endian host");

#pragma pack(push, 1)
/** @brief The Brimle server's wire head; the body follows and a frame is TotalLen bytes. */
struct CLIENTHEADER
{
    quint8 EnterpriseId; // 0xAA at the start of every frame
    quint8 BusinessId;   // 5 in requests
    quint32 CmdId;       // the server command
    quint8 EncryptFlag;
    quint32 ClientType;
    quint32 SeqId;
    quint32 BodyLen;
    quint32 TotalLen; // head + body
    quint32 Reserved1;
    quint32 Reserved2;
};

/** @brief The room that BrimleDll::HandleRoomConnect connects to. */
struct _BRIMLE_INFO_
{
    char RoomName[32];      // UTF-8, zero-padded; not read by the link
    char Reserved[20];      // zero
    char ServerAddress[16]; // dotted IPv4 text, NUL-terminated
    quint16 ServerPort;
    quint32 RoomId;
    quint32 OnlineState;   // sent in the connect request
    quint32 BusinessState; // 0 until the server accepted the room connect, then 1
};
#pragma pack(pop)

static_assert(sizeof(CLIENTHEADER) == 31, "Brimle wire head is 31 bytes");
static_assert(offsetof(CLIENTHEADER, CmdId) == 2, "Brimle wire head layout");
static_assert(offsetof(CLIENTHEADER, EncryptFlag) == 6, "Brimle wire head layout");
static_assert(offsetof(CLIENTHEADER, ClientType) == 7, "Brimle wire head layout");
static_assert(offsetof(CLIENTHEADER, SeqId) == 11, "Brimle wire head layout");
static_assert(offsetof(CLIENTHEADER, BodyLen) == 15, "Brimle wire head layout");
static_assert(offsetof(CLIENTHEADER, TotalLen) == 19, "Brimle wire head layout");
static_assert(sizeof(_BRIMLE_INFO_) == 82, "Brimle room record is 82 bytes");
static_assert(offsetof(_BRIMLE_INFO_, ServerAddress) == 52, "Brimle room record layout");
static_assert(offsetof(_BRIMLE_INFO_, ServerPort) == 68, "Brimle room record layout");
static_assert(offsetof(_BRIMLE_INFO_, RoomId) == 70, "Brimle room record layout");
static_assert(offsetof(_BRIMLE_INFO_, OnlineState) == 74, "Brimle room record layout");
static_assert(offsetof(_BRIMLE_INFO_, BusinessState) == 78, "Brimle room record layout");

constexpr int kClientHeadSize = static_cast<int>(sizeof(CLIENTHEADER));
/** @brief Longest frame the link takes from the server: one reassembly buffer. */
constexpr quint32 kMaxBrimleFrame = 1048576;
/** @brief BusinessId of every request to the Brimle server. */
constexpr quint8 kBrimleBusinessId = 5;
/** @brief Server command of the room connect; the only one sent before the room is accepted. */
constexpr quint32 kBrimleConnectCmd = 1;
