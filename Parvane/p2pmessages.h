#pragma once

#include "BaseClass/bytereader.h"
#include "linkcore/transfilerecords.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

/**
 * @file
 * @brief The messages of the peer-to-peer path over UDT: with the P2P server
 * (log-in, address queries, hole punching, relayed jobs) and between two
 * clients (offer, answers, file data). Every message starts with the 6-byte
 * head; numbers are little-endian, a LAN address travels in network order
 * (as inet_addr gives it), a WAN address as a number whose most significant
 * byte is the first octet.
 */

/** @brief Message ids. */
namespace P2PMsg {
constexpr quint8 FileSendReq = 100;
constexpr quint8 FileSendPackReq = 102;
constexpr quint8 FileSendCancel = 103;
constexpr quint8 FileSendClose = 104;
constexpr quint8 FileSendClose2 = 105;
constexpr quint8 FileRecvRefuse = 110;
constexpr quint8 FileRecvClose = 111;
constexpr quint8 FileRecvAgree = 112;
constexpr quint8 FileRecvStop = 113;
constexpr quint8 FileRecvNotify = 114;
constexpr quint8 Login = 150;
constexpr quint8 LoginResp = 151;
constexpr quint8 GetPeerInfo = 152;
constexpr quint8 PeerInfo = 153;
constexpr quint8 CreateHole = 154;
constexpr quint8 HoleNotify = 155;
constexpr quint8 LoginToPeer = 159;

/** @brief True for the job messages: the head and a 634-byte STRUCT_TRANSFILES. */
constexpr bool IsJob(quint8 id)
{
    return id == FileSendReq || (id >= FileSendCancel && id <= FileSendClose2) ||
           (id >= FileRecvRefuse && id <= FileRecvNotify);
}
} // namespace P2PMsg

constexpr quint8 kP2PMark = 0xFF;
constexpr int kP2PHeadSize = 6;
constexpr int kP2PJobSize = 640;
constexpr int kP2PDataMax = 8192;
constexpr int kP2PPacketSize = 8472;
constexpr int kP2PLoginSize = 16;
constexpr int kP2PGetPeerInfoSize = 10;
constexpr int kP2PPeerInfoSize = 22;
constexpr int kP2PCreateHoleSize = 14;
constexpr int kP2PHoleNotifyMin = 20;
/** @brief Most unconsumed bytes a link may hold; no message is longer. */
constexpr int kP2PLinkBufferSize = 20480;

/** @brief Packet flags of a data packet. */
namespace P2PPackFlag {
constexpr quint8 First = 1;
constexpr quint8 Middle = 2;
constexpr quint8 Last = 3;
constexpr quint8 LastAlt = 4; // treated like Last; no sender sends it
} // namespace P2PPackFlag

#pragma pack(push, 1)
/** @brief The head of every message. */
struct _P2PHEADER
{
    quint8 ucMark;    // always 0xFF
    quint8 ucMsgId;   // P2PMsg
    quint32 ulLength; // whole message, head included
};

/** @brief The data packet, message 102. */
struct _MSG_FILE_SEND_PACK_REQ
{
    _P2PHEADER head;
    quint32 ulSenderId;
    quint8 ucFlag;
    qint64 i64FileSize;
    quint32 ulDataLen;
    char szFileName[256]; // at most 255 bytes and a NUL
    quint8 ucFileType;
    char data[8192];
};
#pragma pack(pop)

static_assert(sizeof(_P2PHEADER) == 6, "P2P head is 6 bytes");
static_assert(sizeof(_MSG_FILE_SEND_PACK_REQ) == 8472, "data packet is 8472 bytes");
static_assert(offsetof(_MSG_FILE_SEND_PACK_REQ, ucFlag) == 10, "data packet layout");
static_assert(offsetof(_MSG_FILE_SEND_PACK_REQ, ulDataLen) == 19, "data packet layout");
static_assert(offsetof(_MSG_FILE_SEND_PACK_REQ, szFileName) == 23, "data packet layout");
static_assert(offsetof(_MSG_FILE_SEND_PACK_REQ, ucFileType) == 279, "data packet layout");
static_assert(offsetof(_MSG_FILE_SEND_PACK_REQ, data) == 280, "data packet layout");
static_assert(kP2PHeadSize + int(sizeof(STRUCT_TRANSFILES)) == kP2PJobSize, "job message is head + job");

/**
 * @brief What is known of one peer: the peer cache entry. Not a wire record;
 * addresses in host order.
 */
struct _PEERUSERINFO
{
    quint32 ulPeerId = 0;
    quint32 ulLanIp = 0;
    quint16 usLanPort = 0;
    quint32 ulWanIp = 0;
    quint16 usWanPort = 0;
    int iLinkSocket = 0; ///< UDT socket of a link to the peer, 0 when none
};

/** @brief Result of IsFullMsgBlock besides a complete message's length. */
namespace P2PFrame {
constexpr int Incomplete = 0;
constexpr int Illegal = -1; ///< a leading byte other than 0xFF, or a length below the head
constexpr int TooLong = -2; ///< declares more than a link may hold
} // namespace P2PFrame

/**
 * @brief Framing of the bytes at the front of a link: the length of the
 * complete message there, or a P2PFrame value.
 */
int IsFullMsgBlock(const char *data, int len);

/** @brief True when @p len is the size message @p id must have; ids without a table entry pass. */
bool P2PSizeFits(quint8 id, int len);

/** @brief 150 or 159: own id, own LAN address (network order), own receive port. */
QByteArray BuildP2PLogin(quint8 id, quint32 ownId, quint32 lanAddressNet, quint16 port);
/** @brief 152: the address query for @p peerId. */
QByteArray BuildGetPeerInfo(quint32 peerId);
/** @brief 154: the sender @p ownId asks the server to make @p peerId connect back. */
QByteArray BuildCreateHole(quint32 ownId, quint32 peerId);
/** @brief A 640-byte job message. */
QByteArray BuildJobMessage(quint8 id, const STRUCT_TRANSFILES &job);
/**
 * @brief A data packet (8472 bytes). The name is cut to 255 bytes; the data
 * must be at most 8192 bytes (more gives an empty result).
 */
QByteArray BuildDataPacket(quint32 senderId, quint8 flag, qint64 fileSize, const char *data, int len,
                           const QByteArray &fileName, quint8 fileType);

/** @brief 150 or 159 as read. */
struct P2PLoginMsg
{
    quint32 ownId = 0;
    quint32 lanAddressNet = 0;
    quint16 port = 0;
};
bool ParseP2PLogin(const char *msg, int len, P2PLoginMsg &out);
/** @brief 153 into a cache entry (LAN address to host order, no link). */
bool ParsePeerInfo(const char *msg, int len, _PEERUSERINFO &out);
/** @brief 155: the requester's id and public address (host order) and port. */
bool ParseHoleNotify(const char *msg, int len, _PEERUSERINFO &out);
/** @brief The job of a job message. */
bool ParseJobMessage(const char *msg, int len, STRUCT_TRANSFILES &out);

/** @brief A data packet as read; @c data points into the message. */
struct P2PDataPacket
{
    quint32 senderId = 0;
    quint8 flag = 0;
    qint64 fileSize = 0;
    int dataLen = 0;
    QByteArray fileName;
    quint8 fileType = 0;
    const char *data = nullptr;
};
/** @brief False for a wrong size, a data length above 8192, or a negative file size. */
bool ParseDataPacket(const char *msg, int len, P2PDataPacket &out);

/** @brief The decimal id text of a 12-byte id field, as a number (0 when not a number). */
quint32 P2PIdNumber(const QByteArray &idText);
