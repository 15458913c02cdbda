// Online friends and person searches: the online-friends list (also the
// link's echo), the exact search, the search by conditions and the
// recommended persons.
#include "quillet.h"
#include "quilletbody.h"
#include "searchrecords.h"

#include <QDebug>

using namespace quillet;

namespace {

constexpr int kOnlineEntrySize = int(sizeof(_st_OnlineFriend));

} // namespace

bool Quillet::HandleQueryFriendexactReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_SEARCH_REQUEST request;
    if (!ByteReader(clientBody).Record(0, request))
        return false;
    serverBody = RecordBytes(request);
    return true;
}

bool Quillet::HandleQueryFriendVagueReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_VAGUEQUERY_REQUEST_ client;
    if (!ByteReader(clientBody).Record(0, client))
        return false;
    _ST_CMD_VAGUEQUERYFRIEND_REQ server;
    memset(&server, 0, sizeof server);
    fixedfield::Copy(server.ZqId, client.ZqId);
    fixedfield::Copy(server.SearchText, client.SearchText);
    server.Value1 = client.Value1;
    server.Value2 = client.Value2;
    server.Value5 = client.Value5;
    server.Value3 = client.Value3;
    server.Value4 = client.Value4;
    serverBody = RecordBytes(server);
    return true;
}

bool Quillet::HandleSearchInerestPersonReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    STRUCT_MESSAGE_NORMAL_REQUEST request;
    if (!ByteReader(clientBody).Record(0, request))
        return false;
    serverBody = RecordBytes(request);
    return true;
}

void Quillet::ResetOnlineFriends()
{
    m_bOnlineAssembling = false;
    m_nOnlineTotal = 0;
    m_onlineEntries.clear();
}

void Quillet::HandleOnlineFriendResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null";
        return;
    }
    _ST_CMD_GETONLINEFRIENDS_RESP packet;
    if (!ByteReader(body).Record(0, packet)) {
        LogShortBody("HandleOnlineFriendResp", body.size(), int(sizeof packet));
        return;
    }
    // A packet that does not fit the list it belongs to cannot be placed:
    // the list is started again by the next packet with first index 0.
    const quint32 present = quint32((body.size() - int(sizeof packet)) / kOnlineEntrySize);
    QString fault;
    if (packet.Count > present)
        fault = QStringLiteral("claims %1 entries but carries %2").arg(packet.Count).arg(present);
    else if (packet.Total > kMaxOnlineFriends)
        fault = QStringLiteral("announces %1 friends").arg(packet.Total);
    else if (quint64(packet.First) + packet.Count > packet.Total)
        fault = QStringLiteral("places entries %1 to %2 in a list of %3")
                    .arg(packet.First)
                    .arg(quint64(packet.First) + packet.Count)
                    .arg(packet.Total);
    else if (packet.First != 0 && !m_bOnlineAssembling)
        fault = QStringLiteral("continues at %1 a list that was never started").arg(packet.First);
    else if (packet.First != 0 && packet.Total != m_nOnlineTotal)
        fault = QStringLiteral("belongs to a list of %1, not of %2").arg(packet.Total).arg(m_nOnlineTotal);
    if (!fault.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Online-friends packet %1; the list is dropped").arg(fault);
        ResetOnlineFriends();
        return;
    }

    if (packet.First == 0) {
        ResetOnlineFriends();
        m_bOnlineAssembling = true;
        m_nOnlineTotal = packet.Total;
    }
    const int end = int(packet.First + packet.Count) * kOnlineEntrySize;
    if (m_onlineEntries.size() < end)
        m_onlineEntries.append(QByteArray(end - m_onlineEntries.size(), '\0'));
    m_onlineEntries.replace(int(packet.First) * kOnlineEntrySize, int(packet.Count) * kOnlineEntrySize,
                            ByteReader(body).Bytes(int(sizeof packet), int(packet.Count) * kOnlineEntrySize));

    if (packet.First + packet.Count != packet.Total)
        return;
    STRUCT_MESSAGE_ONLINEFRIEND_REPLY reply;
    memset(&reply, 0, sizeof reply);
    fixedfield::Copy(reply.ZqId, packet.ZqId);
    reply.Result = packet.Result;
    reply.Total = packet.Total;
    QByteArray record = RecordBytes(reply);
    const int listSize = int(packet.Total) * kOnlineEntrySize;
    record.append(m_onlineEntries.left(listSize));
    record.append(QByteArray(int(sizeof reply) + listSize - record.size(), '\0'));
    ResetOnlineFriends();
    InsertRecvMessage(kNotifyWindowCode, QString(), head, record.constData(), record.size(), true);
}

void Quillet::HandleQueryFriendexactResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    STRUCT_MESSAGE_SEARCH_REPLY reply;
    memset(&reply, 0, sizeof reply);
    reply.Result = 0xFFFF;
    reply.Value26 = 1;
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null";
        InsertRecvMessage(kSearchWindowCode, QString(), head, reinterpret_cast<const char *>(&reply),
                          int(sizeof reply), true);
        return;
    }
    _ST_CMD_EXACTQUERYFRIEND_RESP answer;
    if (!ByteReader(body).Record(0, answer)) {
        LogShortBody("HandleQueryFriendexactResp", body.size(), int(sizeof answer));
        return;
    }
    fixedfield::Copy(reply.ZqId, answer.ZqId);
    reply.Result = answer.Result;
    fixedfield::Copy(reply.FoundId, answer.FoundId);
    reply.Value26 = answer.Value28;
    reply.UserNumber = answer.UserNumber;
    reply.Value31 = answer.Value33;
    reply.HeadPic = answer.HeadPic;
    reply.Value37 = answer.Value41;
    reply.Value38 = answer.Value45;
    fixedfield::Copy(reply.NickName, answer.NickName);
    fixedfield::Copy(reply.Signature, answer.Signature);
    InsertRecvMessage(kSearchWindowCode, fixedfield::Utf8(answer.ZqId), head,
                      reinterpret_cast<const char *>(&reply), int(sizeof reply), true);
}

void Quillet::HandleQueryFriendVagueResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null";
        return;
    }
    QByteArray list;
    if (!CountedList(body, int(sizeof(_ST_CMD_PERSONLIST_RESP)),
                     int(offsetof(_ST_CMD_PERSONLIST_RESP, Count)), kPersonEntrySize,
                     "HandleQueryFriendVagueResp", list))
        return;
    _ST_CMD_PERSONLIST_RESP answer;
    ByteReader(list).Record(0, answer);
    STRUCT_MESSAGE_PERSONLIST_REPLY reply;
    memset(&reply, 0, sizeof reply);
    reply.Result = answer.Result;
    fixedfield::Copy(reply.ZqId, answer.ZqId);
    reply.Value16 = answer.Value20;
    reply.Count = answer.Count;
    QByteArray record = RecordBytes(reply) + list.mid(int(sizeof answer));
    InsertRecvMessage(kSearchWindowCode, fixedfield::Utf8(answer.ZqId), head, record.constData(),
                      record.size(), true);
}
