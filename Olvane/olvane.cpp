#include "olvane.h"

#include "BaseClass/messagehead.h"

#include <QDebug>
#include <QTimer>
#include <QTimerEvent>

#include <arpa/inet.h>

#include <cstring>

namespace {

constexpr int kFixedPart = 64;
constexpr int kRoomRecord = 356;
constexpr int kIdWidth = 12;

quint32 U32(const QByteArray &b, int offset)
{
    quint32 v = 0;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

quint16 U16(const QByteArray &b, int offset)
{
    quint16 v = 0;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

int TextLength(const char *p, int width)
{
    const void *nul = std::memchr(p, 0, static_cast<size_t>(width));
    return nul ? static_cast<int>(static_cast<const char *>(nul) - p) : width;
}

/** Copies a text up to its NUL but at most the field's width; the field starts zeroed. */
void CopyText(char *field, int width, const char *src, int srcWidth)
{
    std::memcpy(field, src, static_cast<size_t>(TextLength(src, qMin(width, srcWidth))));
}

} // namespace

Olvane::Olvane(const OlvaneTimings &timings) : QObject(nullptr), m_timings(timings)
{
    m_pump = std::make_unique<ChatRoomMsgIntf>(this, m_timings.pump);
    m_builder.SetSink(m_pump.get());
    m_links = std::make_unique<CUdtLinkIntf>(this, m_timings.links);
}

Olvane::~Olvane()
{
    m_closing = true;
    // The connect thread feeds the pump and the pump's threads use the link
    // manager: stop the connect thread first, then the pump, then close the links.
    m_links->SetReLinkState(true);
    if (m_echoTimerId != 0)
        killTimer(m_echoTimerId);
    m_builder.SetSink(nullptr);
    m_pump.reset();
    m_links.reset();
}

quint32 Olvane::AddressValue(const char *text, int width)
{
    const QByteArray dotted(text, TextLength(text, width));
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
        QMutexLocker lock(&m_linkLock);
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
    std::memcpy(&head, request.constData(), sizeof head);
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

bool Olvane::IEntryObjMsgHandler(const QByteArray &request)
{
    if (request.size() < kMessageHeadSize)
        return false;
    STRUCT_MESSAGE_HEAD head;
    std::memcpy(&head, request.constData(), sizeof head);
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

_ROOMLINK_ Olvane::MakeRoomLink(const QByteArray &body, int recordOffset) const
{
    _ROOMLINK_ link;
    std::memset(&link, 0, sizeof link);
    const char *record = body.constData() + recordOffset;
    CopyText(link.ServerIp, sizeof link.ServerIp, record + 4, 16);
    link.ServerPort = U16(body, recordOffset + 24);
    link.UserStatus = static_cast<qint32>(U32(body, 16));
    link.RoomId = U32(body, recordOffset);
    CopyText(link.NickName, sizeof link.NickName, body.constData() + 24, 32);
    link.HeadPic = U32(body, 56);
    link.ExtraValue1 = U32(body, 60);
    link.LinkState = 0;
    return link;
}

bool Olvane::HandleRoomConnectReq(const QByteArray &body)
{
    if (body.size() < kFixedPart) {
        qWarning() << "Room connect request too short:" << body.size();
        return false;
    }
    const qint32 count = static_cast<qint32>(U32(body, 20));
    if (count > 0 &&
        static_cast<qint64>(body.size()) < kFixedPart + static_cast<qint64>(count) * kRoomRecord) {
        qWarning() << "Room connect request: count" << count << "does not fit in" << body.size() << "bytes";
        return false;
    }
    {
        QMutexLocker lock(&m_linkLock);
        m_userId = QString::fromUtf8(body.constData() + 4, TextLength(body.constData() + 4, kIdWidth));
    }
    m_extraValue2 = 0;
    m_onlineStatus = U32(body, 16);
    m_headPic = U32(body, 56);
    m_extraValue1 = U32(body, 60);

    // One echo timer at a time: a second room list replaces the first timer.
    if (m_echoTimerId != 0)
        killTimer(m_echoTimerId);
    m_echoTimerId = startTimer(m_timings.echoMs, Qt::CoarseTimer);

    QMap<QString, QPair<quint32, quint16>> servers;
    {
        QMutexLocker lock(&m_linkLock);
        for (qint32 i = 0; i < count; ++i) {
            const _ROOMLINK_ link = MakeRoomLink(body, kFixedPart + i * kRoomRecord);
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

bool Olvane::HandleNewRoomConnectReq(const QByteArray &body)
{
    if (body.size() < kFixedPart) {
        qWarning() << "New room connect request too short:" << body.size();
        return false;
    }
    if (static_cast<qint32>(U32(body, 20)) != 1) {
        qWarning() << "New AddRoom Count Is More Big";
        return false;
    }
    if (body.size() < kFixedPart + kRoomRecord) {
        qWarning() << "New room connect request too short:" << body.size();
        return false;
    }
    const _ROOMLINK_ link = MakeRoomLink(body, kFixedPart);
    QString userId;
    {
        QMutexLocker lock(&m_linkLock);
        m_userId = QString::fromUtf8(body.constData() + 4, TextLength(body.constData() + 4, kIdWidth));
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
    constexpr int kApplyBody = 208;
    if (body.size() < kApplyBody) {
        qWarning() << "Apply request too short:" << body.size();
        return false;
    }
    if (TextLength(body.constData() + 4, kIdWidth) < 5)
        return false;
    const int roomId = static_cast<int>(U32(body, 52));
    const qint32 marker = static_cast<qint32>(U32(body, 204));
    _ROOMLINK_ link;
    std::memset(&link, 0, sizeof link);
    CopyText(link.ServerIp, sizeof link.ServerIp, body.constData() + 184, 16);
    link.ServerPort = U16(body, 200);
    link.UserStatus = marker;
    link.RoomId = static_cast<quint32>(roomId);
    {
        QMutexLocker lock(&m_linkLock);
        if (!m_roomLinks.contains(roomId))
            m_roomLinks.insert(roomId, link);
    }
    const quint32 address = AddressValue(link.ServerIp, sizeof link.ServerIp);
    if (m_links->AddConnect(address, link.ServerPort, marker == kApplyOnlyMarker ? 1 : 0)) {
        // Give the new link time to come up, without holding the caller's thread.
        QTimer::singleShot(m_timings.applyDelayMs, this,
                           [this, request] { m_builder.HandleRequest(request); });
        return true;
    }
    return m_builder.HandleRequest(request);
}

bool Olvane::HandleReLinkStateReq(const QByteArray &body)
{
    if (body.isEmpty()) {
        qWarning() << "Relink request without body";
        return false;
    }
    m_links->SetReLinkState(body.at(0) != 0);
    return true;
}

bool Olvane::HandleChangeUserInfoReq(const QByteArray &body)
{
    if (body.size() < 16) {
        qWarning() << "User values request too short:" << body.size();
        return false;
    }
    constexpr quint32 kKeep = 0xFFFFFFFFu;
    auto apply = [](std::atomic<quint32> &value, quint32 word) {
        if (word != kKeep)
            value = word;
    };
    apply(m_headPic, U32(body, 0));
    apply(m_onlineStatus, U32(body, 4));
    apply(m_extraValue2, U32(body, 8));
    apply(m_extraValue1, U32(body, 12));
    return true;
}

bool Olvane::BuildOlvaneEcho()
{
    QString userId;
    {
        QMutexLocker lock(&m_linkLock);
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

int Olvane::HandleUDTBusinessLink(quint32 address, quint16 port)
{
    QList<_ROOMLINK_> rooms;
    QString userId;
    {
        QMutexLocker lock(&m_linkLock);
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

void Olvane::DeleteUDTSOCKETCacheStream(int socket)
{
    m_pump->DeleteStream(socket);
}

int Olvane::GetSendSocket(int roomId, quint32 msgType)
{
    if (roomId <= 0)
        return -1;
    quint32 address = 0;
    quint16 port = 0;
    {
        QMutexLocker lock(&m_linkLock);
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

_ROOMLINK_ Olvane::GetLinkRoomInfo(int roomId)
{
    _ROOMLINK_ link;
    std::memset(&link, 0, sizeof link);
    QMutexLocker lock(&m_linkLock);
    const auto it = m_roomLinks.constFind(roomId);
    if (it != m_roomLinks.constEnd())
        link = *it;
    return link;
}

void Olvane::DelRoomInfoByID(int roomId)
{
    QMutexLocker lock(&m_linkLock);
    m_roomLinks.remove(roomId);
}

void Olvane::ChangeBuinessLinkInfo(int roomId, int state)
{
    QMutexLocker lock(&m_linkLock);
    auto it = m_roomLinks.find(roomId);
    if (it != m_roomLinks.end())
        it->LinkState = state;
}
