/*
 * Takes client requests, keeps a record of each room's server, and passes requests for the servers
 * on to the message pump. IEntryObjMsgHandler checks a request and either handles it here or gives
 * it to the builder, whose sink is the pump. Room requests store their records first and then ask
 * the link manager for a connection; when that link is up, HandleUDTBusinessLink finds the records
 * by address and queues the room connects. The pump's threads come back through GetSendSocket and
 * the record methods, so m_linkLock guards the records, the user ID and the path, and is released
 * before the link manager or the builder is called.
 */
#include "olvane.h"
#include "roomrequests.h"

#include "BaseClass/bytereader.h"

#include "BaseClass/messagehead.h"

#include <QDebug>
#include <QTimer>
#include <QTimerEvent>

#include <arpa/inet.h>

#include <cstring>

namespace {

constexpr int kConnectHeadSize = static_cast<int>(sizeof(RoomConnectClientHead));
constexpr int kRoomRecordSize = static_cast<int>(sizeof(RoomOfUserRecord));

} // namespace

Olvane::Olvane(const OlvaneTimings &timings) : QObject(nullptr), m_timings(timings)
{
    // The pump comes first because GetEpoll and ArrivalWaiter, like the builder's sink, rely on it
    // existing.
    m_pump = std::make_unique<ChatRoomMsgIntf>(this, m_timings.pump);
    m_builder.SetSink(m_pump.get());
    m_links = std::make_unique<CUdtLinkIntf>(this, m_timings.links);
}

Olvane::~Olvane()
{
    // Ends the loop in HandleUDTBusinessLink before its next connect, so a long run of rooms does
    // not hold up the teardown.
    m_closing = true;
    // The connect thread feeds the pump and the pump's threads use the link
    // manager: stop the connect thread first, then the pump, then close the links.
    m_links->SetReLinkState(true);
    if (m_echoTimerId != 0)
        killTimer(m_echoTimerId);
    // Detaches the builder before the pump it points to is destroyed.
    m_builder.SetSink(nullptr);
    // Stopped while still reachable: its receive thread may report a link
    // that ended to this object until it is joined.
    m_pump->StopThreads();
    m_pump.reset();
    m_links.reset();
}

quint32 Olvane::AddressValue(const char *text, int width)
{
    const QByteArray dotted(text, static_cast<int>(qstrnlen(text, static_cast<uint>(width))));
    in_addr a;
    if (inet_pton(AF_INET, dotted.constData(), &a) != 1)
        return 0;
    return a.s_addr;
}

void Olvane::SetCallBack(IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback)
{
    m_pump->SetCallBack(context, callback);
}

void Olvane::ISetParentObj(IMChatSch *) {}

void Olvane::ISetLoginUserId(const QString &userId)
{
    m_pump->SetLoginUserId(userId);
}

void Olvane::ISetLoginUserPath(const QString &userPath)
{
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        m_userPath = userPath;
    }
    m_pump->SetLoginUserPath(userPath);
}

int Olvane::IGetMessage(unsigned int, QByteArray &)
{
    return 0;
}

bool Olvane::RoomReqMsgVerify(const QByteArray &request)
{
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head))
        return false;
    if (head.EnterpriseId != kEnterpriseId) {
        qWarning() << "EnterpriseId Error, RoomMsgId=" << head.MsgId;
        return false;
    }
    if (head.BusinessId != 5) {
        qWarning() << "BusinessId Error, RoomMsgId=" << head.MsgId;
        return false;
    }
    return true;
}

// Requests 106, 107, 110 and 111 are handled from the body alone. An apply (97) also gets the
// whole request, since that is what it later hands to the builder with the head still in place.
bool Olvane::IEntryObjMsgHandler(const QByteArray &request)
{
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head))
        return false;
    if (!RoomReqMsgVerify(request)) {
        qWarning() << "CheckReqMsg Fail! MsgId=" << head.MsgId;
        return false;
    }
    const QByteArray body = request.mid(kMessageHeadSize);
    switch (head.MsgId) {
    case 106:
        return HandleRoomConnectReq(body);
    case 107:
        return HandleNewRoomConnectReq(body);
    case 97:
        return HandleApplyAddChatRoomReq(request, body);
    case 110:
        return HandleReLinkStateReq(body);
    case 111:
        return HandleChangeUserInfoReq(body);
    default:
        break;
    }
    if (!RoomRequestBuilder::IsWireRequest(head.MsgId)) {
        qWarning() << "the ReqMsg NoExist, MsgId=" << head.MsgId;
        return false;
    }
    return m_builder.HandleRequest(request);
}

// LinkState starts at 0, so until ChangeBuinessLinkInfo sets it to 1, GetSendSocket finds a socket
// only for the room's connect and apply messages.
_ROOMLINK_ Olvane::MakeRoomLink(const RoomConnectClientHead &head, const RoomOfUserRecord &room)
{
    _ROOMLINK_ link{};
    fixedfield::CopyText(link.ServerIp, room.ServerIp);
    link.ServerPort = room.ServerPort;
    link.UserStatus = static_cast<qint32>(head.OnlineStatus);
    link.RoomId = room.RoomId;
    fixedfield::CopyText(link.NickName, head.NickName);
    link.HeadPic = head.HeadPic;
    link.ExtraValue1 = head.ExtraValue1;
    link.LinkState = 0;
    return link;
}

bool Olvane::HandleRoomConnectReq(const QByteArray &body)
{
    ByteReader r(body);
    RoomConnectClientHead head;
    if (!r.Record(0, head)) {
        qWarning() << "Room connect request too short:" << body.size();
        return false;
    }
    const qint32 count = head.RoomCount;
    // The product is computed in 64 bits so that a huge count cannot wrap around and pass. With a
    // count of 3 the body must hold the head and three records; extra bytes are accepted. A count
    // of zero or less skips the check and stores no rooms, but the user's values are still taken
    // and the echo timer still starts.
    if (count > 0 &&
        static_cast<qint64>(body.size()) < kConnectHeadSize + static_cast<qint64>(count) * kRoomRecordSize) {
        qWarning() << "Room connect request: count" << count << "does not fit in" << body.size() << "bytes";
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        m_userId = fixedfield::Utf8(head.ZqID);
    }
    m_extraValue2 = 0;
    m_onlineStatus = head.OnlineStatus;
    m_headPic = head.HeadPic;
    m_extraValue1 = head.ExtraValue1;

    // One echo timer at a time: a second room list replaces the first timer.
    if (m_echoTimerId != 0)
        killTimer(m_echoTimerId);
    m_echoTimerId = startTimer(m_timings.echoMs, Qt::CoarseTimer);

    // Keyed by server, so rooms that share one ask for a single link: five rooms on two servers
    // lead to two AddConnect calls. These run after all records are stored, because
    // HandleUDTBusinessLink searches the records once a link is up.
    QMap<QString, QPair<quint32, quint16>> servers;
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        for (qint32 i = 0; i < count; ++i) {
            RoomOfUserRecord room;
            if (!r.Record(kConnectHeadSize + i * kRoomRecordSize, room))
                break; // cannot happen after the check above
            const _ROOMLINK_ link = MakeRoomLink(head, room);
            // Replaces an existing record of the same room, which also puts its LinkState back to
            // 0.
            m_roomLinks.insert(static_cast<int>(link.RoomId), link);
            const quint32 address = AddressValue(link.ServerIp, sizeof link.ServerIp);
            if (address != 0 && link.ServerPort != 0)
                servers.insert(CUdtLinkIntf::LinkKey(address, link.ServerPort),
                               qMakePair(address, link.ServerPort));
        }
    }
    for (const auto &server : qAsConst(servers))
        m_links->AddConnect(server.first, server.second, 0);
    return true;
}

// Adds one room and leaves the echo timer and the echo values as they are. The connect goes out by
// one of two ways: through HandleUDTBusinessLink when AddConnect starts a new link, or directly
// from here when it returns false.
bool Olvane::HandleNewRoomConnectReq(const QByteArray &body)
{
    ByteReader r(body);
    RoomConnectClientHead head;
    if (!r.Record(0, head)) {
        qWarning() << "New room connect request too short:" << body.size();
        return false;
    }
    // Exactly one room is accepted, so a count of zero is refused as well.
    if (head.RoomCount != 1) {
        qWarning() << "New AddRoom Count Is More Big";
        return false;
    }
    RoomOfUserRecord room;
    if (!r.Record(kConnectHeadSize, room)) {
        qWarning() << "New room connect request too short:" << body.size();
        return false;
    }
    const _ROOMLINK_ link = MakeRoomLink(head, room);
    QString userId;
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        m_userId = fixedfield::Utf8(head.ZqID);
        userId = m_userId;
        m_roomLinks.insert(static_cast<int>(link.RoomId), link);
    }
    const quint32 address = AddressValue(link.ServerIp, sizeof link.ServerIp);
    if (address == 0 || link.ServerPort == 0)
        return true; // stored; there is no server to reach
    if (m_links->AddConnect(address, link.ServerPort, 0))
        return true; // the connect goes out when the new link is up
    return m_builder.BuildRoomConnect(link, userId);
}

bool Olvane::HandleApplyAddChatRoomReq(const QByteArray &request, const QByteArray &body)
{
    RoomApplyClientBody apply;
    if (!ByteReader(body).Record(0, apply)) {
        qWarning() << "Apply request too short:" << body.size();
        return false;
    }
    if (fixedfield::Length(apply.Wire.ZqID) < 5)
        return false;
    const int roomId = static_cast<int>(apply.Wire.RoomId);
    _ROOMLINK_ link{};
    fixedfield::CopyText(link.ServerIp, apply.ServerIp);
    link.ServerPort = apply.ServerPort;
    // With kApplyOnlyMarker as its status the room is passed over in HandleUDTBusinessLink, so an
    // apply does not also send a connect.
    link.UserStatus = apply.Marker;
    link.RoomId = static_cast<quint32>(roomId);
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        // A room already on record keeps its entry, and with it the LinkState that lets its other
        // messages through.
        if (!m_roomLinks.contains(roomId))
            m_roomLinks.insert(roomId, link);
    }
    const quint32 address = AddressValue(link.ServerIp, sizeof link.ServerIp);
    // On a new link the lambda keeps its own copy of the request, and Qt drops the call if this
    // object is destroyed first. True then means only that the apply was scheduled; the builder's
    // later result is not reported.
    if (m_links->AddConnect(address, link.ServerPort, apply.Marker == kApplyOnlyMarker ? 1 : 0)) {
        // Give the new link time to come up, without holding the caller's thread.
        QTimer::singleShot(m_timings.applyDelayMs, this,
                           [this, request] { m_builder.HandleRequest(request); });
        return true;
    }
    return m_builder.HandleRequest(request);
}

bool Olvane::HandleReLinkStateReq(const QByteArray &body)
{
    ByteReader r(body);
    const quint8 stop = r.U8(0);
    if (!r.Ok()) {
        qWarning() << "Relink request without body";
        return false;
    }
    m_links->SetReLinkState(stop != 0);
    return true;
}

bool Olvane::HandleChangeUserInfoReq(const QByteArray &body)
{
    RoomUserValuesBody values;
    if (!ByteReader(body).Record(0, values)) {
        qWarning() << "User values request too short:" << body.size();
        return false;
    }
    // A word of all ones leaves its value unchanged: a body with HeadPic 7 and 0xFFFFFFFF in the
    // other three changes the picture alone. New values go out with the next echo.
    constexpr quint32 kKeep = 0xFFFFFFFFu;
    auto apply = [](std::atomic<quint32> &value, quint32 word) {
        if (word != kKeep)
            value = word;
    };
    apply(m_headPic, values.HeadPic);
    apply(m_onlineStatus, values.OnlineStatus);
    apply(m_extraValue2, values.ExtraValue2);
    apply(m_extraValue1, values.ExtraValue1);
    return true;
}

bool Olvane::BuildOlvaneEcho()
{
    QString userId;
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        userId = m_userId;
    }
    return m_builder.BuildOlvaneEcho(userId, m_extraValue2, m_onlineStatus, m_headPic, m_extraValue1);
}

void Olvane::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_echoTimerId && m_echoTimerId != 0)
        BuildOlvaneEcho();
}

int Olvane::GetEpoll()
{
    return m_pump->GetEpoll();
}

// Queues a connect for each room on the server whose link came up. The caller's thread sleeps
// between connects, so three matching rooms cost two pauses of connectSpacingMs. Matching rooms
// are copied first, so the records may change during the pauses without disturbing the loop.
int Olvane::HandleUDTBusinessLink(quint32 address, quint16 port)
{
    m_pump->WakeReceiver(); // a link is up: the receive thread has a socket to wait on
    QList<_ROOMLINK_> rooms;
    QString userId;
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        userId = m_userId;
        for (const _ROOMLINK_ &link : qAsConst(m_roomLinks)) {
            if (link.UserStatus == -1 || link.UserStatus == kApplyOnlyMarker)
                continue;
            if (AddressValue(link.ServerIp, sizeof link.ServerIp) == address && link.ServerPort == port)
                rooms << link;
        }
    }
    // The pauses run without the lock, so requests from the client never wait for them.
    for (int i = 0; i < rooms.size() && !m_closing; ++i) {
        if (i > 0)
            CBaseThread::Sleep(static_cast<unsigned>(m_timings.connectSpacingMs));
        m_builder.BuildRoomConnect(rooms.at(i), userId);
    }
    return 1;
}

std::shared_ptr<UdtArrivalWaiter> Olvane::ArrivalWaiter()
{
    return m_pump->ArrivalWaiter();
}

void Olvane::DeleteUDTSOCKETCacheStream(int socket)
{
    m_pump->DeleteStream(socket);
}

// Messages other than connect and apply need LinkState 1. Those two are exempt because a new
// record starts at 0 and they could otherwise never be sent for it. An unknown room, an unusable
// address or a zero port gives -1.
int Olvane::GetSendSocket(int roomId, quint32 msgType)
{
    if (roomId <= 0)
        return -1;
    quint32 address = 0;
    quint16 port = 0;
    {
        const std::lock_guard<std::mutex> lock(m_linkLock);
        const auto it = m_roomLinks.constFind(roomId);
        if (it != m_roomLinks.constEnd() &&
            (msgType == kRoomWireConnect || msgType == kRoomWireApply || it->LinkState == 1)) {
            address = AddressValue(it->ServerIp, sizeof it->ServerIp);
            port = it->ServerPort;
        }
    }
    if (address == 0 || port == 0)
        return -1;
    return m_links->GetSocket(CUdtLinkIntf::LinkKey(address, port));
}

// Returns a copy because another thread may remove the record as soon as the lock is released.
_ROOMLINK_ Olvane::GetLinkRoomInfo(int roomId)
{
    _ROOMLINK_ link{};
    const std::lock_guard<std::mutex> lock(m_linkLock);
    const auto it = m_roomLinks.constFind(roomId);
    if (it != m_roomLinks.constEnd())
        link = *it;
    return link;
}

// Afterwards GetSendSocket gives -1 for the room and a link coming up no longer connects it. The
// link to the server is left alone, as other rooms may share it.
void Olvane::DelRoomInfoByID(int roomId)
{
    const std::lock_guard<std::mutex> lock(m_linkLock);
    m_roomLinks.remove(roomId);
}

void Olvane::ChangeBuinessLinkInfo(int roomId, int state)
{
    const std::lock_guard<std::mutex> lock(m_linkLock);
    // Uses find because operator[] would add an empty record for a room that was already removed.
    auto it = m_roomLinks.find(roomId);
    if (it != m_roomLinks.end())
        it->LinkState = state;
}
