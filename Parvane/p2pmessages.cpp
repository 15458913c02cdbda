/*
 * Frames, builds and parses the binary messages of the peer-to-peer path. Received bytes go
 * through IsFullMsgBlock, which finds where a message ends, and then to the parser for its id; the
 * builders write the same fields at the same offsets. An offset or size changed in a builder must
 * change in its parser and in the size constants too.
 */
#include "p2pmessages.h"

#include "BaseClass/bytereader.h"

#include <arpa/inet.h>

// The mark is looked at once six bytes are there. If 100 bytes of a 640-byte job message have
// arrived, the result is Incomplete and the caller keeps them; with all 640 it is 640.
int IsFullMsgBlock(const char *data, int len)
{
    if (data == nullptr || len < kP2PHeadSize)
        return P2PFrame::Incomplete;
    ByteReader head(data, len);
    if (head.U8(0) != kP2PMark)
        return P2PFrame::Illegal;
    const quint32 total = head.U32(2);
    // A length below the head would consume nothing and stall the link.
    if (total < quint32(kP2PHeadSize))
        return P2PFrame::Illegal;
    // Tested before completeness: a head that declares 30000 bytes is refused at once, since the
    // link buffer could not hold the rest.
    if (total > quint32(kP2PLinkBufferSize))
        return P2PFrame::TooLong;
    if (quint32(len) < total)
        return P2PFrame::Incomplete;
    return int(total);
}

// The fixed-size parsers test the length again themselves, so this table and they must agree.
bool P2PSizeFits(quint8 id, int len)
{
    if (P2PMsg::IsJob(id))
        return len == kP2PJobSize;
    switch (id) {
    case P2PMsg::FileSendPackReq:
        return len == kP2PPacketSize;
    case P2PMsg::Login:
    case P2PMsg::LoginToPeer:
        return len == kP2PLoginSize;
    case P2PMsg::GetPeerInfo:
        return len == kP2PGetPeerInfoSize;
    case P2PMsg::PeerInfo:
        return len == kP2PPeerInfoSize;
    case P2PMsg::CreateHole:
        return len == kP2PCreateHoleSize;
    case P2PMsg::HoleNotify:
        return len >= kP2PHoleNotifyMin;
    default:
        return len >= kP2PHeadSize;
    }
}

namespace {
// The length field comes from the writer's size, so the writer must be created with the whole
// message size, head included.
void Head(ByteWriter &w, quint8 id)
{
    w.U8(0, kP2PMark);
    w.U8(1, id);
    w.U32(2, quint32(w.Size()));
}
} // namespace

QByteArray BuildP2PLogin(quint8 id, quint32 ownId, quint32 lanAddressNet, quint16 port)
{
    ByteWriter w(kP2PLoginSize);
    Head(w, id);
    w.U32(6, ownId);
    w.U32(10, lanAddressNet); // already in network order: its bytes go out as they stand
    w.U16(14, port);
    return w.Data();
}

QByteArray BuildGetPeerInfo(quint32 peerId)
{
    ByteWriter w(kP2PGetPeerInfoSize);
    Head(w, P2PMsg::GetPeerInfo);
    w.U32(6, peerId);
    return w.Data();
}

QByteArray BuildCreateHole(quint32 ownId, quint32 peerId)
{
    ByteWriter w(kP2PCreateHoleSize);
    Head(w, P2PMsg::CreateHole);
    w.U32(6, ownId);
    w.U32(10, peerId);
    return w.Data();
}

QByteArray BuildJobMessage(quint8 id, const STRUCT_TRANSFILES &job)
{
    ByteWriter w(kP2PJobSize);
    Head(w, id);
    w.Record(kP2PHeadSize, job);
    return w.Data();
}

// Offsets follow from the field sizes: name at 23, type at 23 + 256 = 279, data at 280, and 280 +
// 8192 = 8472. A short last piece still goes out as a full packet; the count at offset 19 tells
// how much of it is data.
QByteArray BuildDataPacket(quint32 senderId, quint8 flag, qint64 fileSize, const char *data, int len,
                           const QByteArray &fileName, quint8 fileType)
{
    if (len < 0 || len > kP2PDataMax || (len > 0 && data == nullptr))
        return QByteArray();
    ByteWriter w(kP2PPacketSize);
    Head(w, P2PMsg::FileSendPackReq);
    w.U32(6, senderId);
    w.U8(10, flag);
    w.I64(11, fileSize);
    w.U32(19, quint32(len));
    // At most 255 bytes, so the field always keeps its terminator.
    const int nameLength = int(qstrnlen(fileName.constData(), uint(qMin(fileName.size(), 255))));
    w.TerminatedField(23, 256, fileName.left(nameLength));
    w.U8(279, fileType);
    if (len > 0)
        w.Bytes(280, QByteArray::fromRawData(data, len));
    return w.Data();
}

bool ParseP2PLogin(const char *msg, int len, P2PLoginMsg &out)
{
    if (len != kP2PLoginSize)
        return false;
    ByteReader r(msg, len);
    out.ownId = r.U32(6);
    out.lanAddressNet = r.U32(10);
    out.port = r.U16(14);
    return r.Ok();
}

// Works on a local record, so out keeps its old value when false is returned.
bool ParsePeerInfo(const char *msg, int len, _PEERUSERINFO &out)
{
    if (len != kP2PPeerInfoSize)
        return false;
    ByteReader r(msg, len);
    _PEERUSERINFO info;
    info.ulPeerId = r.U32(6);
    info.ulLanIp = ntohl(r.U32(10)); // network order on the wire
    info.usLanPort = r.U16(14);
    info.ulWanIp = r.U32(16);
    info.usWanPort = r.U16(20);
    if (!r.Ok())
        return false;
    out = info;
    return true;
}

// The LAN fields stay 0 here. The last field read ends at 18 + 2 = 20, which is the minimum size;
// longer messages pass.
bool ParseHoleNotify(const char *msg, int len, _PEERUSERINFO &out)
{
    if (len < kP2PHoleNotifyMin)
        return false;
    ByteReader r(msg, len);
    _PEERUSERINFO info;
    info.ulPeerId = r.U32(6);
    info.ulWanIp = r.U32(14);
    info.usWanPort = r.U16(18);
    if (!r.Ok())
        return false;
    out = info;
    return true;
}

bool ParseJobMessage(const char *msg, int len, STRUCT_TRANSFILES &out)
{
    if (len != kP2PJobSize)
        return false;
    ByteReader r(msg, len);
    return r.Record(kP2PHeadSize, out);
}

bool ParseDataPacket(const char *msg, int len, P2PDataPacket &out)
{
    if (len != kP2PPacketSize)
        return false;
    ByteReader r(msg, len);
    P2PDataPacket p;
    p.senderId = r.U32(6);
    p.flag = r.U8(10);
    p.fileSize = r.I64(11);
    const quint32 dataLen = r.U32(19);
    p.fileName = r.FieldBytes(23, 256);
    p.fileType = r.U8(279);
    // The length is compared while still unsigned; after the cast to int a huge value could turn
    // negative and slip under the limit.
    if (!r.Ok() || dataLen > quint32(kP2PDataMax) || p.fileSize < 0)
        return false;
    p.dataLen = int(dataLen);
    // Valid as long as the message bytes are: P2PReassembly may move its buffer once the dispatch
    // has returned.
    p.data = msg + 280;
    out = p;
    return true;
}

quint32 P2PIdNumber(const QByteArray &idText)
{
    bool ok = false;
    const quint32 n = idText.toUInt(&ok);
    return ok ? n : 0;
}
