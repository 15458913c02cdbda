#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

/** @brief Commands of the file-server protocol. */
namespace FileCmd {
constexpr quint32 Echo = 1;
constexpr quint32 GoAhead = 2;
constexpr quint32 Release = 3;
constexpr quint32 Notify = 5;    // upload request / download notice
constexpr quint32 NotifyAck = 6; // upload acknowledgement / download notice acknowledgement
constexpr quint32 Content = 7;
constexpr quint32 ContentAck = 8;
constexpr quint32 Finish = 9;
constexpr quint32 Download = 16;
} // namespace FileCmd

constexpr quint8 kFileHeaderMark = 0xAA;

#pragma pack(push, 1)
/** @brief The 13-byte head of every file-server message. */
struct _FILEHEADER
{
    quint8 ucMark;
    quint32 ulCommand;
    quint32 ulSequence;
    quint32 ulBodyLength; // 12 for the echo, 0 otherwise
};

/** @brief The common body of commands 5 to 9 and 16; content messages add the data area. */
struct _FILETRANS_NOTIFYACK
{
    char szSendZqId[12];
    char szRecvZqId[12];
    char szFileName[256];
    char szMd5[32]; // text in requests and notices; the piece's raw 16-byte MD5 in content messages
    quint8 ucFlag;
    quint32 ulPosition; // file size in the upload request, status in room results
    quint32 ulResult;   // eMSGRESULT in acknowledgements, byte count in content messages

    _FILETRANS_NOTIFYACK() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }
};

/** @brief The release body: receiver id and reason. */
struct _FILE_RELEASE
{
    char szRecvZqId[12];
    quint32 ulResult;
};
#pragma pack(pop)

static_assert(sizeof(_FILEHEADER) == 13, "file-server head is 13 bytes");
static_assert(sizeof(_FILETRANS_NOTIFYACK) == 321, "file-server body is 321 bytes");
static_assert(offsetof(_FILETRANS_NOTIFYACK, szMd5) == 280, "file-server body layout");
static_assert(offsetof(_FILETRANS_NOTIFYACK, ulPosition) == 313, "file-server body layout");
static_assert(offsetof(_FILETRANS_NOTIFYACK, ulResult) == 317, "file-server body layout");
static_assert(sizeof(_FILE_RELEASE) == 16, "release body is 16 bytes");

/** @brief Body bytes of the short forms. */
constexpr int kAckShort = 313;  // ids, name, digest, flag
constexpr int kAckMiddle = 317; // ... and the position
constexpr int kAckFull = int(sizeof(_FILETRANS_NOTIFYACK));
constexpr int kContentDataArea = 10240;
