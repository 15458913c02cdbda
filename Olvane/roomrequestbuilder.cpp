#include "roomrequestbuilder.h"

#include "BaseClass/messagehead.h"

#include <QDebug>

#include <cstring>

namespace {

// Client body views are bounded: every read is checked against the bytes
// actually present, so a short request can never be read past its end.
class ClientBody
{
public:
    ClientBody(const char *data, int size) : m_data(data), m_size(size) {}
    int Size() const { return m_size; }
    bool Has(int offset, int width) const { return offset >= 0 && width >= 0 && offset + width <= m_size; }
    quint32 U32(int offset) const
    {
        quint32 v = 0;
        std::memcpy(&v, m_data + offset, sizeof v);
        return v;
    }
    quint16 U16(int offset) const
    {
        quint16 v = 0;
        std::memcpy(&v, m_data + offset, sizeof v);
        return v;
    }
    /** Length of the text at @p offset, at most @p width bytes. */
    int TextLength(int offset, int width) const
    {
        const char *p = m_data + offset;
        const void *nul = std::memchr(p, 0, static_cast<size_t>(width));
        return nul ? static_cast<int>(static_cast<const char *>(nul) - p) : width;
    }
    bool TextEmpty(int offset) const { return m_data[offset] == 0; }
    const char *At(int offset) const { return m_data + offset; }

private:
    const char *m_data;
    int m_size;
};

class WireBody
{
public:
    explicit WireBody(int size) : m_bytes(size, '\0') {}
    void U32(int offset, quint32 v) { std::memcpy(m_bytes.data() + offset, &v, sizeof v); }
    void U16(int offset, quint16 v) { std::memcpy(m_bytes.data() + offset, &v, sizeof v); }
    void U8(int offset, quint8 v) { m_bytes[offset] = static_cast<char>(v); }
    /** Copies a text up to its NUL but at most @p width bytes; the rest stays zero. */
    void Text(int offset, int width, const ClientBody &src, int srcOffset)
    {
        const int n = src.TextLength(srcOffset, width);
        std::memcpy(m_bytes.data() + offset, src.At(srcOffset), static_cast<size_t>(n));
    }
    void Text(int offset, int width, const QByteArray &text)
    {
        const int n = qMin(width, static_cast<int>(qstrnlen(text.constData(), text.size())));
        std::memcpy(m_bytes.data() + offset, text.constData(), static_cast<size_t>(n));
    }
    void Raw(int offset, const char *src, int n)
    {
        std::memcpy(m_bytes.data() + offset, src, static_cast<size_t>(n));
    }
    char *Data() { return m_bytes.data(); }
    int Size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

struct RequestShape
{
    quint32 clientId;
    quint32 wireType;
    int minBody; // bytes of the client body the handler reads
};

// Client id, wire type and the extent of the client fields each handler reads.
constexpr RequestShape kShapes[] = {
    {81, 2, 20},    {112, 20, 20},  {119, 11, 20}, {83, 3, 52},       {92, 4, 20},
    {93, 9, 36},    {96, 8, 24},    {97, 10, 184}, {98, 7, 44},       {99, 5, 32},
    {100, 12, 180}, {101, 13, 180}, {102, 14, 20}, {103, 15, 64},     {104, 16, 68},
    {105, 19, 20},  {123, 21, 32},  {124, 22, 20}, {4452, 4370, 324},
};

const RequestShape *FindShape(quint32 clientId)
{
    for (const RequestShape &s : kShapes)
        if (s.clientId == clientId)
            return &s;
    return nullptr;
}

constexpr int kIdWidth = 12;

} // namespace

RoomRequestBuilder::RoomRequestBuilder(IRoomQueueSink *sink) : m_sink(sink) {}

quint32 RoomRequestBuilder::NextSequence()
{
    quint32 next = ++m_sequence;
    while (next == 0)
        next = ++m_sequence;
    return next;
}

bool RoomRequestBuilder::IsWireRequest(quint32 clientId)
{
    return FindShape(clientId) != nullptr;
}

QByteArray RoomRequestBuilder::MakeQueueItem(quint32 sequence, quint32 msgType, quint32 version,
                                             const char *body, quint32 bodyLength, qint32 roomId)
{
    QByteArray item(kRoomQueueItemHeadSize + static_cast<int>(bodyLength), '\0');
    RoomQueueItemHead prefix{};
    prefix.SequenceId = sequence;
    prefix.RoomId = roomId;
    prefix.MsgType = msgType;
    prefix.TotalLength = static_cast<quint32>(kRoomHeadSize) + bodyLength;
    _ROOMHEADER head{};
    head.Mark = kRoomMark;
    head.MsgType = msgType;
    head.SequenceId = sequence;
    head.TotalLength = prefix.TotalLength;
    head.Version = version;
    std::memcpy(item.data(), &prefix, sizeof prefix);
    std::memcpy(item.data() + kRoomQueuePrefixSize, &head, sizeof head);
    if (bodyLength > 0)
        std::memcpy(item.data() + kRoomQueueItemHeadSize, body, bodyLength);
    return item;
}

bool RoomRequestBuilder::Enqueue(const QByteArray &item)
{
    IRoomQueueSink *sink = m_sink.load();
    if (!sink)
        return false;
    sink->EnqueueRequest(item);
    return true;
}

bool RoomRequestBuilder::HandleMsgHead2RoomSever(quint32 /*clientSequence*/, quint32 msgType, quint32 version,
                                                 quint32 bodyLength, const char *body, qint32 roomId)
{
    if (!body)
        return false;
    const quint32 sequence = NextSequence();
    return Enqueue(MakeQueueItem(sequence, msgType, version, body, bodyLength, roomId));
}

bool RoomRequestBuilder::BuildOlvaneEcho(const QString &userId, quint32 extraValue2, quint32 onlineStatus,
                                         quint32 headPic, quint32 extraValue1)
{
    WireBody w(28);
    w.Text(0, kIdWidth, userId.toUtf8());
    w.U32(12, extraValue2);
    w.U32(16, onlineStatus);
    w.U32(20, headPic);
    w.U32(24, extraValue1);
    return Enqueue(MakeQueueItem(0, kRoomWireEcho, 1, w.Data(), static_cast<quint32>(w.Size()), 0));
}

bool RoomRequestBuilder::BuildRoomConnect(const _ROOMLINK_ &room, const QString &userId)
{
    WireBody w(118);
    w.U32(4, room.RoomId);
    w.U32(12, static_cast<quint32>(room.UserStatus));
    w.Text(16, kIdWidth, userId.toUtf8());
    w.Text(28, 32,
           QByteArray(room.NickName, static_cast<int>(qstrnlen(room.NickName, sizeof room.NickName))));
    w.U32(60, room.HeadPic);
    return HandleMsgHead2RoomSever(0, kRoomWireConnect, 1, static_cast<quint32>(w.Size()), w.Data(),
                                   static_cast<qint32>(room.RoomId));
}

bool RoomRequestBuilder::HandleRequest(const QByteArray &request)
{
    if (request.size() < kMessageHeadSize)
        return false;
    STRUCT_MESSAGE_HEAD head;
    std::memcpy(&head, request.constData(), sizeof head);
    const RequestShape *shape = FindShape(head.MsgId);
    if (!shape)
        return false;
    const ClientBody c(request.constData() + kMessageHeadSize, request.size() - kMessageHeadSize);
    if (!c.Has(0, shape->minBody)) {
        qWarning() << "Room request too short, MsgId=" << head.MsgId << "body" << c.Size() << "of"
                   << shape->minBody;
        return false;
    }
    const quint32 version = head.Version;
    auto idShort = [&c](int offset, int minLen) { return c.TextLength(offset, kIdWidth) < minLen; };
    auto send = [&](WireBody &w, int roomOffset) {
        return HandleMsgHead2RoomSever(head.SequenceId, shape->wireType, version,
                                       static_cast<quint32>(w.Size()), w.Data(),
                                       static_cast<qint32>(c.U32(roomOffset)));
    };

    switch (head.MsgId) {
    case 81:
    case 112:
    case 119: {
        if (idShort(8, 5))
            return false;
        WireBody w(20);
        w.U32(0, c.U32(0));
        w.U32(4, c.U32(4));
        w.Text(8, kIdWidth, c, 8);
        return send(w, 4);
    }
    case 83: {
        if (idShort(4, 5) || c.TextEmpty(20)) {
            qWarning() << "Mod RoomAlias Parameter is Error, iRoomId=" << c.U32(16);
            return false;
        }
        WireBody w(52);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        w.Text(20, 32, c, 20);
        return send(w, 16);
    }
    case 92: {
        if (idShort(4, 5))
            return false;
        WireBody w(20);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        return send(w, 16);
    }
    case 93: {
        if (idShort(4, 5) || idShort(16, 5))
            return false;
        WireBody w(36);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.Text(16, kIdWidth, c, 16);
        w.U32(28, c.U32(28));
        w.U32(32, c.U32(32));
        return send(w, 28);
    }
    case 96: {
        if (idShort(4, 5))
            return false;
        WireBody w(24);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        w.U32(20, c.U32(20));
        return send(w, 16);
    }
    case 97: {
        if (idShort(4, 5))
            return false;
        WireBody w(184);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.Text(16, 32, c, 16);
        w.U32(48, c.U32(48));
        w.U32(52, c.U32(52));
        w.Text(56, 128, c, 56);
        return send(w, 52);
    }
    case 98: {
        if (idShort(8, 5) || !c.Has(44, 1) || c.TextEmpty(44))
            return false;
        const quint32 textLength = c.U32(40);
        // The text length is the sender's word; it must lie within the body.
        if (textLength > static_cast<quint32>(c.Size() - 44)) {
            qWarning() << "Room chat text length" << textLength << "exceeds the request body" << c.Size();
            return false;
        }
        WireBody w(24 + static_cast<int>(textLength));
        w.U32(0, c.U32(0));
        w.U32(4, c.U32(4));
        w.Text(8, kIdWidth, c, 8);
        w.U32(20, textLength);
        w.Raw(24, c.At(44), static_cast<int>(textLength));
        return send(w, 4);
    }
    case 99: {
        if (idShort(4, 5) || idShort(16, 5))
            return false;
        WireBody w(32);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.Text(16, kIdWidth, c, 16);
        w.U32(28, c.U32(28));
        return send(w, 28);
    }
    case 100: {
        if (c.TextEmpty(20) || idShort(4, 5))
            return false;
        WireBody w(180);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        w.Text(20, 32, c, 20);
        w.Text(52, 128, c, 52);
        return send(w, 16);
    }
    case 101: {
        if (idShort(4, 5))
            return false;
        WireBody w(180);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        w.Text(20, 160, c, 20);
        return send(w, 16);
    }
    case 102: {
        if (idShort(4, 4))
            return false;
        qDebug() << "HandleDisMissRoomReq RoomId=" << c.U32(16)
                 << "szZqID = " << QString::fromUtf8(c.At(4), c.TextLength(4, kIdWidth));
        WireBody w(20);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        return send(w, 16);
    }
    case 103: {
        if (c.TextEmpty(20) || idShort(4, 4))
            return false;
        WireBody w(64);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, 2);
        w.U32(60, c.U32(60));
        return send(w, 60);
    }
    case 104: {
        if (idShort(4, 4))
            return false;
        WireBody w(68);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.U32(16, c.U32(16));
        w.Text(20, 20, c, 20);
        w.U32(40, c.U32(40));
        w.Text(44, 20, c, 44);
        w.U32(64, c.U32(64));
        return send(w, 16);
    }
    case 105: {
        WireBody w(20);
        w.U32(0, c.U32(0));
        w.U32(4, c.U32(4));
        w.Text(8, kIdWidth, c, 8);
        return send(w, 4);
    }
    case 123: {
        if (idShort(8, 4))
            return false;
        WireBody w(32);
        w.U32(0, c.U32(0));
        w.U32(4, c.U32(4));
        w.Text(8, kIdWidth, c, 8);
        w.U32(20, c.U32(20));
        w.U32(24, c.U32(24));
        w.U32(28, c.U32(28));
        return send(w, 4);
    }
    case 124: {
        if (idShort(8, 4))
            return false;
        WireBody w(20);
        w.U32(0, c.U32(0));
        w.U32(4, c.U32(4));
        w.Text(8, kIdWidth, c, 8);
        return send(w, 4);
    }
    case 4452: {
        WireBody w(325);
        w.U32(0, c.U32(0));
        w.Text(4, kIdWidth, c, 4);
        w.Text(16, 20, c, 16);
        w.Text(36, 256, c, 36);
        w.Text(292, 32, c, 292);
        w.U8(324, 0);
        return send(w, 0);
    }
    default:
        return false;
    }
}
