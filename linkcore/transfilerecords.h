#pragma once

#include "commonnotify.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

/**
 * @file
 * @brief The records that cross the boundary of the file link as bytes: the
 * client's request (also the job record of a transfer), the progress record,
 * the bodies of messages 28 and 29, the operations, states and results.
 * Packed, little-endian, fixed-width fields only; the 64-bit sizes sit at
 * unaligned offsets, so bytes are moved in and out with ByteReader/ByteWriter
 * or whole-record copies, never through references to those fields.
 */

/** @brief Operations of a request (nOperType); any other value is accepted and ignored. */
namespace TransOper {
constexpr quint32 SendP2P = 1;
constexpr quint32 AgreeP2P = 5;
constexpr quint32 StopSend = 6;
constexpr quint32 StopRecv = 7;
constexpr quint32 StopSendAlt = 9;
constexpr quint32 StopRecvAlt = 10;
constexpr quint32 StopAllWithPeer = 11;
constexpr quint32 SendViaServer = 14;
constexpr quint32 RecvViaServer = 15;
constexpr quint32 RoomUpload = 50;
constexpr quint32 RoomDownload = 51;
/** @brief True for the operations the library acts on. */
constexpr bool IsKnown(quint32 op)
{
    return op == SendP2P || op == AgreeP2P || op == StopSend || op == StopRecv || op == StopSendAlt ||
           op == StopRecvAlt || op == StopAllWithPeer || op == SendViaServer || op == RecvViaServer ||
           op == RoomUpload || op == RoomDownload;
}
} // namespace TransOper

/** @brief Transfer states (ucTransState). */
namespace TransState {
constexpr quint8 SendCreated = 0;
constexpr quint8 P2PFirstSent = 1;
constexpr quint8 Sending = 2;
constexpr quint8 SendEnded = 3;
constexpr quint8 SendFailed = 4;
constexpr quint8 Default = 5;
constexpr quint8 P2PNoLink = 7;
constexpr quint8 ServerRefused = 8;
constexpr quint8 RecvCreated = 10;
constexpr quint8 Receiving = 11;
constexpr quint8 RecvComplete = 12;
constexpr quint8 P2POverflow = 13;
constexpr quint8 RecvFailed = 16;
/** @brief In a request only: stop locally, tell the peer nothing. */
constexpr quint8 StopLocally = 18;
} // namespace TransState

/** @brief Kinds of file (ucFileType). */
namespace TransFileType {
constexpr quint8 Ordinary = 0;
constexpr quint8 Picture = 1;
constexpr quint8 Voice = 3;
} // namespace TransFileType

/** @brief Operation types of messages 28 and 29 (ucOperType). */
namespace TransNoticeOper {
constexpr quint8 Offer = 1;
constexpr quint8 Agreed = 2;
constexpr quint8 Refused = 3;
constexpr quint8 SenderCancelled = 6;
constexpr quint8 ReceiverClosed = 7;
constexpr quint8 SenderClosedSecond = 9;
constexpr quint8 ReceiverSent114 = 10;
constexpr quint8 Stopped = 11;
} // namespace TransNoticeOper

/** @brief Result of a file operation, also the reason of a file-server release. */
enum eMSGRESULT : quint32
{
    eSuccess = 0,
    eFileNotFound = 1,
    eFileHadExist = 2,
    eCreateFileFailer = 3,
    eMd5Falier = 4,
    eUpFileSize = 5,
    eLowFileSize = 6,
    eNoTransNotify = 7,
    eOpenFileFailer = 8,
    eFileNameDifferent = 9,
    eLinkeBusy = 10,
    eLinkNoExist = 11,
    eOverLinkLimit = 12,
    eMsgTimeOut = 13,
    eLowDiskSpace = 14,
    eLinkReleased = 15,
    eReadFileFail = 16,
    eWriteFileFail = 17,
    eFileOffSerErr = 18,
};

/** @brief The reason text of a result; "OtherReason" outside 0-18. */
inline QString MsgResultText(quint32 result)
{
    static const char *const kTexts[] = {
        "Success",      "FileNotFound", "FileHadExist",  "CreateFileFailer", "Md5Falier",
        "UpFileSize",   "LowFileSize",  "NoTransNotify", "OpenFileFailer",   "FileNameDifferent",
        "LinkeBusy",    "LinkNoExist",  "OverLinkLimit", "MsgTimeOut",       "LowDiskSpace",
        "LinkReleased", "ReadFileFail", "WriteFileFail", "FileOffSerErr",
    };
    if (result < sizeof(kTexts) / sizeof(kTexts[0]))
        return QString::fromLatin1(kTexts[result]);
    return QStringLiteral("OtherReason");
}

#pragma pack(push, 1)
/**
 * @brief The 630-byte transfer record; on its own, the progress record of
 * window code 10.
 */
struct STRUCT_TRANSFILES_INFO
{
    quint8 ucTransType;   // 1 sending side, 2 receiving side, 0 in a request
    char szSrcZqId[12];   // own account id
    char szDstZqId[12];   // the peer's account id
    char szFileName[256]; // in a request: the file text the operation takes
    char szFilePath[256]; // local path
    char szSendTime[20];  // "yyyy-MM-dd hh:mm:ss"
    char szFileMd5[33];   // MD5 text, at most 32 characters
    quint32 ulPackCount;
    qint64 i64FileSize;
    qint64 i64TransSize; // bytes done
    quint8 ucTransState; // TransState
    char szExtra[16];    // carried unchanged
    quint16 usExtra;     // carried unchanged
    quint8 ucFileType;   // TransFileType

    STRUCT_TRANSFILES_INFO()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        ucTransState = TransState::Default;
    }
};

/**
 * @brief The 634-byte request of the client to the file link (the bytes
 * handed to IEntryObjMsgHandler), also the job record of one transfer.
 */
struct STRUCT_TRANSFILES
{
    quint32 nOperType;
    STRUCT_TRANSFILES_INFO stInfo;

    STRUCT_TRANSFILES() : nOperType(0) {}
};

/**
 * @brief The 595-byte body of messages 28 and 29 (after the message head).
 */
struct STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST
{
    char szSrcZqId[12];
    char szDstZqId[12];
    char szFileName[256];
    char szFilePath[256];
    char szSendTime[20];
    qint64 i64FileSize;
    qint64 i64TransSize;
    quint8 ucOperType; // TransNoticeOper
    quint32 ulPackCount;
    char szExtra[16];
    quint16 usExtra;

    static constexpr const char *kDefaultTime = "1970-01-01 00:00:00";

    STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        std::memcpy(szSendTime, kDefaultTime, std::strlen(kDefaultTime) + 1);
    }
};
#pragma pack(pop)

/** @brief The library's own name of the same layout. */
using STRUCT_MESSAGE_TRANSLATE_REQUEST = STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST;

static_assert(sizeof(STRUCT_TRANSFILES_INFO) == 630, "transfer record is 630 bytes");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szSrcZqId) == 1, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szDstZqId) == 13, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szFileName) == 25, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szFilePath) == 281, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szSendTime) == 537, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szFileMd5) == 557, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, ulPackCount) == 590, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, i64FileSize) == 594, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, i64TransSize) == 602, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, ucTransState) == 610, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, szExtra) == 611, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, usExtra) == 627, "transfer record layout");
static_assert(offsetof(STRUCT_TRANSFILES_INFO, ucFileType) == 629, "transfer record layout");

static_assert(sizeof(STRUCT_TRANSFILES) == 634, "file request is 634 bytes");
static_assert(offsetof(STRUCT_TRANSFILES, stInfo) == 4, "file request layout");

static_assert(sizeof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST) == 595, "file notice body is 595 bytes");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, szFileName) == 24, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, szFilePath) == 280, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, szSendTime) == 536, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, i64FileSize) == 556, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, i64TransSize) == 564, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, ucOperType) == 572, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, ulPackCount) == 573, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, szExtra) == 577, "file notice layout");
static_assert(offsetof(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST, usExtra) == 593, "file notice layout");

/** @brief A file-transfer request: u32 operation, then the 630-byte record. */
constexpr int kFileTransRequestSize = static_cast<int>(sizeof(STRUCT_TRANSFILES));
