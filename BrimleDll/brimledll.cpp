#include "brimledll.h"

#include "chatroommsgintf.h"
#include "severmsghandle.h"

#include "BaseClass/bytereader.h"
#include "BrimleServerMsg.pro.pb.h"
#include "roommsgbinding.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTimerEvent>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <chrono>
#include <thread>

#include <cstring>

BrimleDll::BrimleDll(const BrimleDllTimings &timings) : QObject(nullptr), m_timings(timings)
{
    std::memset(&m_info, 0, sizeof m_info);
    m_pump = std::make_unique<ChatRoomMsgIntf>(this, m_timings.pump);
    m_links = std::make_unique<CUdtLinkIntf>(this, m_timings.links);
    // Nothing emits these by default: the Brimle link sends no echoes unless asked to.
    connect(this, &BrimleDll::StartBrimleEcho, this, &BrimleDll::StartEchoTimer);
    connect(this, &BrimleDll::StopBrimleEcho, this, &BrimleDll::StopEchoTimer);
}

BrimleDll::~BrimleDll()
{
    DestroyedResource();
}

void BrimleDll::DestroyedResource()
{
    StopEchoTimer();
    // Frames queued last (the user-state request of the exit) leave before the threads stop.
    if (m_pump) {
        QElapsedTimer waited;
        waited.start();
        while (m_pump->QueuedCount() > 0 && waited.elapsed() < m_timings.drainMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (m_pump->QueuedCount() > 0)
            qWarning() << "BrimleDll:" << m_pump->QueuedCount() << "frames not sent before the link closed";
    }
    // The connect thread feeds the pump and the pump's threads use the link
    // manager: stop the connect thread first, then the pump, then close the links.
    if (m_links)
        m_links->SetReLinkState(true);
    // The pump's threads call back into this object: they end before the pointer changes.
    if (m_pump)
        m_pump->StopThreads();
    m_pump.reset();
    m_links.reset();
}

int BrimleDll::QueuedFrames() const
{
    return m_pump ? m_pump->QueuedCount() : 0;
}

void BrimleDll::SetUserZqId(const QString &userId)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_userId = userId;
}

void BrimleDll::SetSeverIPAndPort(const QString &, int) {}

void BrimleDll::RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback)
{
    if (m_pump)
        m_pump->SetCallBack(context, callback);
}

quint32 BrimleDll::AddressValue(const char *text, int width)
{
    ByteReader in(text, width);
    const QByteArray dotted = in.FieldBytes(0, width);
    in_addr a;
    if (inet_pton(AF_INET, dotted.constData(), &a) != 1)
        return 0;
    return a.s_addr;
}

bool BrimleDll::HandleRoomConnect(_BRIMLE_INFO_ info)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_info = info;
    }
    m_businessState = int(info.BusinessState);
    if (!m_links) {
        qWarning() << "Connect BrimleDll Error, no link manager";
        return false;
    }
    const quint32 address = AddressValue(info.ServerAddress, int(sizeof info.ServerAddress));
    if (address == 0 || info.ServerPort == 0) {
        qWarning() << "Connect BrimleDll Error, IP=" << address << " Port=" << info.ServerPort;
        return false;
    }
    // A room already asked for stays asked for; the link manager keeps it.
    m_links->AddConnect(address, info.ServerPort, 0);
    return true;
}

bool BrimleDll::RoomReqMsgVerify(const _STRUCT_UIMESSAGE_HEAD_ &head)
{
    if (head.EnterpriseId != kRoomEnterpriseId) {
        qWarning() << "Msg From Req EnterpriseId is Error, EnterpriseId=" << head.EnterpriseId;
        return false;
    }
    if (head.ClientType != 0) {
        qWarning() << "Msg From Req ClientType is Error, ClientType=" << head.ClientType;
        return false;
    }
    return true;
}

bool BrimleDll::IEntryObjMsgHandler(const QByteArray &message)
{
    if (message.isEmpty())
        return false;
    ByteReader in(message);
    _STRUCT_UIMESSAGE_HEAD_ ui;
    if (!in.Record(0, ui)) {
        qWarning() << "Msg From Req too short, size=" << message.size();
        return false;
    }
    if (!RoomReqMsgVerify(ui))
        return false;
    // The wire frame is TotalLen bytes long: both lengths must name the body that is there.
    if (ui.MsgLen != ui.BodyLen || ui.BodyLen > quint32(message.size() - kUiMessageHeadSize) ||
        ui.BodyLen > kMaxBrimleFrame - quint32(kClientHeadSize)) {
        qWarning() << "Msg From Req length Error, MsgId=" << ui.MsgId << "MsgLen=" << ui.MsgLen
                   << "BodyLen=" << ui.BodyLen << "size=" << message.size();
        return false;
    }
    CLIENTHEADER head;
    std::memset(&head, 0, sizeof head);
    head.EnterpriseId = kRoomEnterpriseId;
    head.BusinessId = kBrimleBusinessId;
    if (!SeverMsgHandle::HandleReqMsgHead(message, head)) {
        qWarning() << "Handle ReqMsgHead Fail,UI_MsgId=" << ui.MsgId;
        return false;
    }
    return AddMsgToQueue(head, in.Bytes(kUiMessageHeadSize, int(ui.BodyLen)));
}

bool BrimleDll::AddMsgToQueue(const CLIENTHEADER &head, const QByteArray &body)
{
    if (!m_pump)
        return false;
    QByteArray frame = RecordBytes(head);
    frame.append(body);
    m_pump->AddMsgToQueue(frame);
    return true;
}

bool BrimleDll::ApplyConnectReq(unsigned long, unsigned short)
{
    BMQ_ConnectReq_PRO_MSG request;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        request.set_roomid(m_info.RoomId);
        request.set_zqid(m_userId.toUtf8().toStdString());
        if (eONLINESTATUS_PRO_IsValid(int(m_info.OnlineState)))
            request.set_status(eONLINESTATUS_PRO(m_info.OnlineState));
        else
            qWarning() << "Brimle connect: unknown online state" << m_info.OnlineState << "left out";
    }
    const std::string body = request.SerializeAsString();
    IEntryObjMsgHandler(BuildUiRequest(RoomMsg::BmqConnect, QByteArray::fromStdString(body)));
    return true;
}

int BrimleDll::HandleUDTBusinessLink(quint32 address, quint16 port)
{
    if (m_pump)
        m_pump->WakeReceiver(); // a link is up: the receive thread has a socket to wait on
    return ApplyConnectReq(address, port) ? 1 : 0;
}

void BrimleDll::ChangeRoomBusinessState(int roomId, int state)
{
    quint32 recorded = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        recorded = m_info.RoomId;
    }
    if (quint32(roomId) != recorded)
        return;
    m_businessState = state;
    qInfo() << "Room Buiness Connect Ok, iRoomId=" << roomId;
}

int BrimleDll::GetSendSocket(int command)
{
    if (!m_links)
        return UDT::INVALID_SOCK;
    if (quint32(command) != kBrimleConnectCmd && m_businessState.load() == 0)
        return UDT::INVALID_SOCK;
    quint32 address = 0;
    quint16 port = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        address = AddressValue(m_info.ServerAddress, int(sizeof m_info.ServerAddress));
        port = m_info.ServerPort;
    }
    return m_links->GetSocket(CUdtLinkIntf::LinkKey(address, port));
}

void BrimleDll::GetAllSocket(QList<int> &sockets)
{
    sockets.clear();
    if (m_links)
        sockets = m_links->GetLiveSockets();
}

int BrimleDll::GetEpoll()
{
    return m_pump ? m_pump->GetEpoll() : -1;
}

std::shared_ptr<UdtArrivalWaiter> BrimleDll::ArrivalWaiter()
{
    return m_pump ? m_pump->ArrivalWaiter() : nullptr;
}

void BrimleDll::DeleteUDTSOCKETCacheStream(int socket)
{
    if (m_pump)
        m_pump->DeleteRecvCache(socket);
}

void BrimleDll::StartEchoTimer()
{
    StopEchoTimer();
    m_echoTimerId = startTimer(m_timings.echoMs);
}

void BrimleDll::StopEchoTimer()
{
    if (m_echoTimerId != 0) {
        killTimer(m_echoTimerId);
        m_echoTimerId = 0;
    }
}

void BrimleDll::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_echoTimerId)
        BuildEchoMsgReq();
    else
        QObject::timerEvent(event);
}

void BrimleDll::BuildEchoMsgReq()
{
    BMQ_CommonReq_PRO_MSG request;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        request.set_roomid(m_info.RoomId);
        request.set_zqid(m_userId.toUtf8().toStdString());
    }
    IEntryObjMsgHandler(
        BuildUiRequest(RoomMsg::BmqEcho, QByteArray::fromStdString(request.SerializeAsString())));
}
