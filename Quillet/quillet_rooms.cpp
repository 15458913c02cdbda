// Room messages: creating, joining and finding rooms, the recommended rooms,
// a room's managers, a member's card and the Brimle room levels.
#include "quillet.h"
#include "quilletbody.h"
#include "roomrecords.h"

#include <QDebug>

using namespace quillet;

bool Quillet::HandleCreateChatRoomReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_ROOMMSG_CREATROOM_REQUEST_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_CREATEROOM_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.RoomName, client.RoomName);
    fixedfield::Copy(server.Notice, client.Notice);
    server.Value1 = client.Value1; // sign-extended
    server.Value2 = client.Value2;
    server.Value3 = client.Value3; // sign-extended
    server.Value4 = client.Value4;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleAddRoomReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_ROOM_MESSAGE_ADDROOM_REQUEST_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_ADDROOM_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    server.Operation = client.Operation;
    server.RoomNumber = client.RoomNumber;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleFindRoomReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_ROOM_MESSAGE_FINDROOM_REQUEST_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    // The packets of an earlier search that never completed must not be
    // taken for the first rooms of this one.
    if (m_bRoomsAssembling)
        qInfo() << "A new room search drops the unfinished answer of the last one";
    ResetFoundRooms();
    _ST_CMD_QUERYROOM_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.Keyword, client.Keyword);
    server.Kind = kFindRoomKind;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleSearchInerestRoomReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_INTERESTED_REQUEST client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    m_iInterestedRoomType = int(client.Kind);
    serverBody = QByteArray(client.ZqId, int(sizeof client.ZqId));
    return true;
}

bool Quillet::HandleGetRoomManagerReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    _STRUCT_MSG_GETROOMMANAGER_REQ_ request;
    if (!ByteReader(clientBody).Record(0, request))
        return false;
    serverBody = RecordBytes(request);
    return true;
}

bool Quillet::HandleGetUserCardReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_ROOM_MESSAGE_GETUSERCARD_REQ_ request;
    if (!ByteReader(clientBody).Record(0, request))
        return false;
    serverBody = RecordBytes(request);
    return true;
}

bool Quillet::HandleGetBrimleLevelInfoReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    serverBody = OwnIdBody(clientBody);
    return true;
}

void Quillet::HandleCreatNewRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_ROOM_MESSAGE_CREATROOM_RESP_ record;
    memset(&record, 0, sizeof record);
    record.Result = 0xFFFFFFFF;
    QString key;
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleCreateNewRoomResp";
    } else {
        if (!ByteReader(body).Record(0, record)) {
            LogShortBody("HandleCreatNewRoomResp", body.size(), int(sizeof record));
            return;
        }
        key = fixedfield::Utf8(record.ZqId);
    }
    InsertRecvMessage(kCreateRoomWindowCode, key, head, reinterpret_cast<const char *>(&record),
                      int(sizeof record), true);
}

void Quillet::HandleAddTheRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    // Without a body the preset record (result all ones) reports the failure.
    STRUCT_ROOM_MESSAGE_ADDROOM_RESP_ record;
    memset(&record, 0, sizeof record);
    record.Result = 0xFFFFFFFF;
    if (body.isEmpty()) {
        qWarning() << "RespMsgbody is null"
                   << "CParseMessageStruct::HandleAddTheRoomResp";
    } else {
        _ST_CMD_ADDROOM_RESP answer;
        if (!ByteReader(body).Record(0, answer)) {
            LogShortBody("HandleAddTheRoomResp", body.size(), int(sizeof answer));
            return;
        }
        fixedfield::Copy(record.ZqId, answer.ZqId);
        record.Result = answer.Result;
        record.RoomNumber = answer.RoomNumber;
        record.Value20 = answer.Value20;
        record.Value24 = answer.Value24;
        fixedfield::Copy(record.Text28, answer.Text28);
        fixedfield::Copy(record.Text60, answer.Text60);
        record.Value316 = answer.Value316;
        record.Value320 = answer.Value320;
        record.Value324 = answer.Value324;
        record.Value328 = answer.Value328;
        record.Value332 = answer.Value332;
        record.Value336 = answer.Value336;
        record.Value340 = answer.Value340;
        record.Value344 = answer.Value344;
        record.Value348 = answer.Value348;
    }
    InsertRecvMessage(kMainWindowCode, QString(), head, reinterpret_cast<const char *>(&record),
                      int(sizeof record), true);
}

void Quillet::ResetFoundRooms()
{
    m_bRoomsAssembling = false;
    m_nRoomsTotal = 0;
    m_nRoomsReceived = 0;
    m_roomEntries.clear();
}

void Quillet::HandleQueryRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null!";
        return;
    }
    _ST_CMD_QUERYROOM_RESP packet;
    if (!ByteReader(body).Record(0, packet)) {
        LogShortBody("HandleQueryRoomResp", body.size(), int(sizeof packet));
        return;
    }
    const quint32 present = quint32((body.size() - int(sizeof packet)) / kRoomEntrySize);
    if (packet.Count > present || packet.Total > kMaxFoundRooms) {
        qWarning().noquote()
            << QStringLiteral("Find-rooms packet of %1 rooms in a list of %2 carries %3; the list is dropped")
                   .arg(packet.Count)
                   .arg(packet.Total)
                   .arg(present);
        ResetFoundRooms();
        return;
    }
    if (m_bRoomsAssembling && packet.Total != m_nRoomsTotal) {
        // The packet belongs to another answer: that answer starts here.
        qWarning().noquote()
            << QStringLiteral("Find-rooms packet of a list of %1 while %2 of %3 were assembled; started anew")
                   .arg(packet.Total)
                   .arg(m_nRoomsReceived)
                   .arg(m_nRoomsTotal);
        ResetFoundRooms();
    }
    if (!m_bRoomsAssembling) {
        m_bRoomsAssembling = true;
        m_nRoomsTotal = packet.Total;
    }
    if (quint64(m_nRoomsReceived) + packet.Count > m_nRoomsTotal) {
        qWarning() << " HandleQueryRoomResp Msg len is Invalid";
        ResetFoundRooms();
        return;
    }
    m_roomEntries.append(body.constData() + sizeof packet, int(packet.Count) * kRoomEntrySize);
    m_nRoomsReceived += packet.Count;
    if (m_nRoomsReceived != m_nRoomsTotal)
        return;

    STRUCT_ROOM_LIST_REPLY reply;
    memset(&reply, 0, sizeof reply);
    fixedfield::Copy(reply.ZqId, packet.ZqId);
    reply.Result = packet.Result;
    reply.Count = m_nRoomsTotal;
    const QByteArray record = RecordBytes(reply) + m_roomEntries;
    ResetFoundRooms();
    InsertRecvMessage(kSearchWindowCode, fixedfield::Utf8(packet.ZqId), head, record.constData(),
                      record.size(), true);
}

void Quillet::HandleQueryInterestedRoomResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleSearchInerestRoomResp";
        return;
    }
    QByteArray record;
    if (!CountedList(body, int(sizeof(STRUCT_ROOM_LIST_REPLY)), int(offsetof(STRUCT_ROOM_LIST_REPLY, Count)),
                     kRoomEntrySize, "HandleQueryInterestedRoomResp", record))
        return;
    if (m_iInterestedRoomType == 0) {
        STRUCT_ROOM_LIST_REPLY reply;
        ByteReader(record).Record(0, reply);
        InsertRecvMessage(kSearchWindowCode, fixedfield::Utf8(reply.ZqId), head, record.constData(),
                          record.size(), true);
    } else if (m_iInterestedRoomType == 1) {
        InsertRecvMessage(kNotifyWindowCode, QString(), head, record.constData(), record.size(), true);
    } else {
        qWarning().nospace() << "iType is Error  m_iInterestedRoomType=" << m_iInterestedRoomType;
    }
}

void Quillet::HandleGetRoomManagerResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "HandleGetRoomManagerResp MsgBody is NULL";
        return;
    }
    QByteArray record;
    if (!CountedList(body, int(sizeof(_ST_CMD_GETROOMMANAGER_RESP)),
                     int(offsetof(_ST_CMD_GETROOMMANAGER_RESP, Count)), kManagerEntrySize,
                     "HandleGetRoomManagerResp", record))
        return;
    _ST_CMD_GETROOMMANAGER_RESP answer;
    ByteReader(record).Record(0, answer);
    InsertRecvMessage(kMemberManageWindowCode, QString::number(answer.RoomNumber), head, record.constData(),
                      record.size(), true);
}

void Quillet::HandleGetUserCardInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgbody is null!";
        return;
    }
    STRUCT_ROOM_MESSAGE_GETUSERCARD_RESP_ card;
    if (!ByteReader(body).Record(0, card)) {
        LogShortBody("HandleGetUserCardInfoResp", body.size(), int(sizeof card));
        return;
    }
    const QString key = fixedfield::Utf8(card.MemberId) + QString::number(card.RoomNumber);
    InsertRecvMessage(kUserInfoWindowCode, key, head, reinterpret_cast<const char *>(&card), int(sizeof card),
                      true);
}

void Quillet::HandleGetBrimleLevelInfoResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleGetBrimleLevelInfoResp";
        return;
    }
    QByteArray record;
    if (!CountedList(body, int(sizeof(_ST_CMD_BRIMLELEVEL_RESP)),
                     int(offsetof(_ST_CMD_BRIMLELEVEL_RESP, Count)), kLevelEntrySize,
                     "HandleGetBrimleLevelInfoResp", record))
        return;
    InsertRecvMessage(kNotifyWindowCode, QString(), head, record.constData(), record.size(), true);
}
