/*
 * Client requests come in as a 28-byte head and a packed body, and leave as queue items holding a
 * prefix, a wire head and a wire body. HandleRequest looks up the wire type, checks the body and
 * copies its fields into a fresh record. The result passes through HandleMsgHead2RoomSever, which
 * numbers it, to MakeQueueItem and Enqueue. Connect messages join that path at the numbering step,
 * while the echo skips it and carries 0. The shared state is two atomics, the counter and the sink
 * pointer, so no lock is taken here.
 */
#include "roomrequestbuilder.h"
#include "roomrequests.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"

#include <QDebug>

namespace {

// Being listed here makes IsWireRequest true, but HandleRequest also needs a case for the id. With
// an entry and no case, the request falls to the default branch and is refused, so a new request
// needs both.
struct RequestShape
{
    quint32 clientId;
    quint32 wireType;
};

// Client id and wire type; the body each one reads is its record in roomrequests.h.
constexpr RequestShape kShapes[] = {
    {81, 2},   {112, 20}, {119, 11}, {83, 3},   {92, 4},      {93, 9},   {96, 8},
    {97, 10},  {98, 7},   {99, 5},   {100, 12}, {101, 13},    {102, 14}, {103, 15},
    {104, 16}, {105, 19}, {123, 21}, {124, 22}, {4452, 4370},
};

// Returns a pointer into the static table, valid for the whole run, or null when the id has no
// wire type.
const RequestShape *FindShape(quint32 clientId)
{
    for (const RequestShape &s : kShapes)
        if (s.clientId == clientId)
            return &s;
    return nullptr;
}

// Takes the array by reference so that the field's width N comes from its type. A least of 0 can
// never make it true, which is how a caller switches the check off.
template <size_t N> bool Shorter(const char (&field)[N], int least)
{
    return fixedfield::Length(field) < least;
}

} // namespace

RoomRequestBuilder::RoomRequestBuilder(IRoomQueueSink *sink) : m_sink(sink) {}

quint32 RoomRequestBuilder::NextSequence()
{
    // The atomic increment hands each caller its own value, so two threads never get the same
    // number before the counter wraps.
    quint32 next = ++m_sequence;
    // 0 is kept for the echo. After 0xFFFFFFFF the increment gives 0, the loop runs once more and
    // the message is numbered 1.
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
    RoomQueueItemHead prefix{};
    prefix.SequenceId = sequence;
    prefix.RoomId = roomId;
    prefix.MsgType = msgType;
    // Counts the wire head and body but not the 16-byte prefix. A 20-byte leave body gives 31 + 20
    // = 51 here, while the whole queue item is 67 bytes.
    prefix.TotalLength = static_cast<quint32>(kRoomHeadSize) + bodyLength;
    _ROOMHEADER head{};
    head.Mark = kRoomMark;
    head.MsgType = msgType;
    head.SequenceId = sequence;
    head.TotalLength = prefix.TotalLength;
    head.Version = version;
    ByteWriter item(kRoomQueueItemHeadSize + static_cast<int>(bodyLength));
    item.Record(0, prefix);
    item.Record(kRoomQueuePrefixSize, head);
    // fromRawData wraps the caller's bytes without owning them, so body must stay valid during
    // this call. With a zero length the pointer is not touched.
    if (bodyLength > 0)
        item.Bytes(kRoomQueueItemHeadSize, QByteArray::fromRawData(body, static_cast<int>(bodyLength)));
    return item.Data();
}

bool RoomRequestBuilder::Enqueue(const QByteArray &item)
{
    // Loaded once, so the null test and the call use the same pointer even if SetSink runs in
    // between.
    IRoomQueueSink *sink = m_sink.load();
    if (!sink)
        return false;
    sink->EnqueueRequest(item);
    // True means the item was handed to the queue, not that it was sent.
    return true;
}

bool RoomRequestBuilder::HandleMsgHead2RoomSever(quint32 /*clientSequence*/, quint32 msgType, quint32 version,
                                                 quint32 bodyLength, const char *body, qint32 roomId)
{
    // Refused before a number is taken, so a null body leaves no gap in the sequence. A missing
    // sink is noticed only later, in Enqueue, when the number is already used.
    if (!body)
        return false;
    const quint32 sequence = NextSequence();
    return Enqueue(MakeQueueItem(sequence, msgType, version, body, bodyLength, roomId));
}

bool RoomRequestBuilder::BuildOlvaneEcho(const QString &userId, quint32 extraValue2, quint32 onlineStatus,
                                         quint32 headPic, quint32 extraValue1)
{
    RoomEchoReq echo{};
    fixedfield::Set(echo.ZqID, userId.toUtf8());
    echo.ExtraValue2 = extraValue2;
    echo.OnlineStatus = onlineStatus;
    echo.HeadPic = headPic;
    echo.ExtraValue1 = extraValue1;
    const QByteArray body = RecordBytes(echo);
    // Calls MakeQueueItem directly so that the echo does not advance the counter. Its 28-byte body
    // gives a wire length of 59 and an item of 75 bytes.
    return Enqueue(
        MakeQueueItem(0, kRoomWireEcho, 1, body.constData(), static_cast<quint32>(body.size()), 0));
}

bool RoomRequestBuilder::BuildRoomConnect(const _ROOMLINK_ &room, const QString &userId)
{
    RoomConnectReq connect{};
    connect.RoomId = room.RoomId;
    // Markers keep their bit pattern in the unsigned field: -1 becomes 0xFFFFFFFF and -2 becomes
    // 0xFFFFFFFE.
    connect.UserStatus = static_cast<quint32>(room.UserStatus);
    fixedfield::Set(connect.ZqID, userId.toUtf8());
    fixedfield::CopyText(connect.NickName, room.NickName);
    connect.HeadPic = room.HeadPic;
    const QByteArray body = RecordBytes(connect);
    return HandleMsgHead2RoomSever(0, kRoomWireConnect, 1, static_cast<quint32>(body.size()),
                                   body.constData(), static_cast<qint32>(room.RoomId));
}

bool RoomRequestBuilder::HandleRequest(const QByteArray &request)
{
    ByteReader whole(request);
    STRUCT_MESSAGE_HEAD head;
    if (!whole.Record(0, head))
        return false;
    const RequestShape *shape = FindShape(head.MsgId);
    if (!shape)
        return false;
    // The reader starts behind the head, so offsets in the cases below count from the start of the
    // body.
    ByteReader c(whole.Rest(kMessageHeadSize));
    // Every handler first takes its whole client record: a shorter body is refused.
    auto read = [&](auto &record) {
        // Only a short body fails; extra bytes are ignored. The client's apply body is 208 bytes,
        // for example, and case 97 reads just the first 184, leaving out the server address.
        if (c.Record(0, record))
            return true;
        qWarning() << "Room request too short, MsgId=" << head.MsgId << "body" << c.Size() << "of"
                   << sizeof record;
        return false;
    };
    // The room id goes in the queue prefix as well as the body, because the prefix is what chooses
    // the socket. The wire bytes may be a temporary, since it lives until this call returns and
    // the item is built by then.
    auto send = [&](const QByteArray &wire, quint32 roomId) {
        return HandleMsgHead2RoomSever(head.SequenceId, shape->wireType, head.Version,
                                       static_cast<quint32>(wire.size()), wire.constData(),
                                       static_cast<qint32>(roomId));
    };

    switch (head.MsgId) {
    case 81:
    case 112:
    case 119:
    case 105:
    case 124: {
        RoomUsersReq in;
        if (!read(in))
            return false;
        // 105 is never refused; 124 wants an id of 4 characters, the others 5.
        const int least = head.MsgId == 105 ? 0 : head.MsgId == 124 ? 4 : 5;
        if (Shorter(in.ZqID, least))
            return false;
        // Copying field by field into a zeroed record, here and in the cases below, keeps whatever
        // the client left behind a text's terminator off the wire.
        RoomUsersReq w{};
        w.Lead = in.Lead;
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        return send(RecordBytes(w), w.RoomId);
    }
    case 83: {
        RoomRenameReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 5) || fixedfield::Length(in.RoomName) == 0) {
            qWarning() << "Mod RoomAlias Parameter is Error, iRoomId=" << in.RoomId;
            return false;
        }
        RoomRenameReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.RoomName, in.RoomName);
        return send(RecordBytes(w), w.RoomId);
    }
    case 92:
    case 102: {
        RoomLeaveReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, head.MsgId == 92 ? 5 : 4))
            return false;
        if (head.MsgId == 102)
            qDebug() << "HandleDisMissRoomReq RoomId=" << in.RoomId
                     << "szZqID = " << fixedfield::Utf8(in.ZqID);
        RoomLeaveReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.RoomId = in.RoomId;
        return send(RecordBytes(w), w.RoomId);
    }
    case 93: {
        RoomSetManagerReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 5) || Shorter(in.MemberId, 5))
            return false;
        RoomSetManagerReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        fixedfield::CopyText(w.MemberId, in.MemberId);
        w.RoomId = in.RoomId;
        w.Role = in.Role;
        return send(RecordBytes(w), w.RoomId);
    }
    case 96: {
        RoomRecvTypeReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 5))
            return false;
        RoomRecvTypeReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.RoomId = in.RoomId;
        w.RecvType = in.RecvType;
        return send(RecordBytes(w), w.RoomId);
    }
    case 97: {
        RoomApplyReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 5))
            return false;
        RoomApplyReq w{};
        w.ClientType = in.ClientType;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        fixedfield::CopyText(w.Text, in.Text);
        w.Value = in.Value;
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.Note, in.Note);
        return send(RecordBytes(w), w.RoomId);
    }
    case 98: {
        RoomChatClientBody in;
        if (!read(in))
            return false;
        const int textAt = static_cast<int>(sizeof in);
        // The size test must come first: it ensures there is a byte at textAt to read. A text that
        // starts with a zero byte counts as empty.
        if (Shorter(in.ZqID, 5) || c.Size() <= textAt || c.U8(textAt) == 0)
            return false;
        // The text length is the sender's word; it must lie within the body.
        if (in.TextLength > static_cast<quint32>(c.Size() - textAt)) {
            qWarning() << "Room chat text length" << in.TextLength << "exceeds the request body" << c.Size();
            return false;
        }
        RoomChatReq w{};
        w.Lead = in.Lead;
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.TextLength = in.TextLength;
        // The wire record lacks the client's 20 reserved bytes, so the text moves from offset 44
        // to 24.
        return send(RecordBytes(w) + c.Bytes(textAt, static_cast<int>(in.TextLength)), w.RoomId);
    }
    case 99: {
        RoomRemoveMemberReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 5) || Shorter(in.MemberId, 5))
            return false;
        RoomRemoveMemberReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        fixedfield::CopyText(w.MemberId, in.MemberId);
        w.RoomId = in.RoomId;
        return send(RecordBytes(w), w.RoomId);
    }
    case 100: {
        RoomMemberAliasReq in;
        if (!read(in))
            return false;
        // The alias is required, but Text may be empty.
        if (fixedfield::Length(in.Alias) == 0 || Shorter(in.ZqID, 5))
            return false;
        RoomMemberAliasReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.Alias, in.Alias);
        fixedfield::CopyText(w.Text, in.Text);
        return send(RecordBytes(w), w.RoomId);
    }
    case 101: {
        RoomNoticeReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 5))
            return false;
        RoomNoticeReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.Notice, in.Notice);
        return send(RecordBytes(w), w.RoomId);
    }
    case 103: {
        RoomUserInfoReq in;
        if (!read(in))
            return false;
        // Text is tested only for being present; it is not copied below.
        if (fixedfield::Length(in.Text) == 0 || Shorter(in.ZqID, 4))
            return false;
        RoomUserInfoReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        // Replaces whatever Kind the client sent.
        w.Kind = 2;
        w.RoomId = in.RoomId;
        return send(RecordBytes(w), w.RoomId);
    }
    case 104: {
        RoomOfflineReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 4))
            return false;
        RoomOfflineReq w{};
        w.Lead = in.Lead;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.Text1, in.Text1);
        w.Value1 = in.Value1;
        fixedfield::CopyText(w.Text2, in.Text2);
        w.Value2 = in.Value2;
        return send(RecordBytes(w), w.RoomId);
    }
    case 123: {
        RoomSaveSettingsReq in;
        if (!read(in))
            return false;
        if (Shorter(in.ZqID, 4))
            return false;
        RoomSaveSettingsReq w{};
        w.Lead = in.Lead;
        w.RoomId = in.RoomId;
        fixedfield::CopyText(w.ZqID, in.ZqID);
        for (int i = 0; i < 3; ++i)
            w.Values[i] = in.Values[i];
        return send(RecordBytes(w), w.RoomId);
    }
    case 4452: {
        RoomPicFields in;
        if (!read(in))
            return false;
        // No id or text is checked for this request. The client sends 324 bytes and the wire body
        // has 325; the extra End byte is 0 from this initialisation.
        RoomPicBody w{};
        w.Fields.RoomId = in.RoomId;
        fixedfield::CopyText(w.Fields.ZqID, in.ZqID);
        fixedfield::CopyText(w.Fields.Text1, in.Text1);
        fixedfield::CopyText(w.Fields.Text2, in.Text2);
        fixedfield::CopyText(w.Fields.Text3, in.Text3);
        return send(RecordBytes(w), w.Fields.RoomId);
    }
    default:
        return false;
    }
}
