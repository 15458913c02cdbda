#include "czqclientmsghandle.h"

#include "zqroombaseinfo.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "iwinmsgendpoint.h"
#include "prooutfile/roommessagehead.h"
#include "winmsgendpoint.h"

#include <QDebug>

namespace {

constexpr quint32 kMsgStatusChange = 0x10000B;
constexpr quint32 kMsgRoomFile = 0x10000E;
constexpr quint32 kMsgDownloadDone = 0x100011;
constexpr quint32 kAnswerExit = 0x101006;
constexpr quint32 kAnswerExitChairman = 0x101007;
constexpr quint32 kAnswerUpload = 0x10100D;
constexpr quint32 kAnswerDownload = 0x10100F;

} // namespace

CZqClientMsgHandle::CZqClientMsgHandle(const ZqRoomBaseInfo &info, IWinMsgEndpoint *endpoint,
                                       const ZqClientMsgHandleTimings &timings, QObject *parent)
    : CModuleRouter(QStringLiteral("CZqClientMsgHandle"), parent), m_info(info), m_endpoint(endpoint)
{
    setObjectName(QStringLiteral("CZqClientMsgHandle"));
    if (!m_endpoint) {
        m_ownedEndpoint = new WinMsgEndpoint(this);
        m_endpoint = m_ownedEndpoint;
    }
    connect(m_endpoint, &IWinMsgEndpoint::MessageReceived, this, &CZqClientMsgHandle::OnMessageReceived);
    if (m_endpoint->ListenAsEndpoint() == 0)
        qWarning().noquote() << "CZqClientMsgHandle: no endpoint to receive ZqClient's messages";
    m_watchdog.setInterval(timings.watchdogMs);
    connect(&m_watchdog, &QTimer::timeout, this, &CZqClientMsgHandle::OnWatchdog);
}

CZqClientMsgHandle::~CZqClientMsgHandle()
{
    m_watchdog.stop();
    if (m_endpoint)
        disconnect(m_endpoint, nullptr, this, nullptr);
}

quint32 CZqClientMsgHandle::OwnEndpointId() const
{
    return m_endpoint ? m_endpoint->EndpointId() : 0;
}

int CZqClientMsgHandle::LayoutSize(quint32 msgId)
{
    switch (msgId) {
    case kMsgStatusChange:
    case kAnswerExit:
    case kAnswerExitChairman:
        return 8;
    case kMsgRoomFile:
        return 305;
    case kMsgDownloadDone:
    case kAnswerUpload:
    case kAnswerDownload:
        return 20;
    default:
        return 0;
    }
}

bool CZqClientMsgHandle::FindZqClientWindow(const QString &title)
{
    // ZqClient refuses a longer id; cut to 12 bytes it would name another account.
    if (title.isEmpty() || title.toUtf8().size() > kIdWidth) {
        qWarning().noquote() << "CZqClientMsgHandle: user id of" << title.toUtf8().size()
                             << "bytes is not an account ZqClient can have; no link to ZqClient";
        return false;
    }
    if (OwnEndpointId() == 0 || !m_endpoint->IsAccountAlive(title)) {
        qInfo().noquote() << "CZqClientMsgHandle: ZqClient of" << title << "not found";
        return false;
    }
    m_zqClientId = title;
    m_windowSeen = false;
    m_watchdog.start();
    SendHello();
    return true;
}

void CZqClientMsgHandle::SendHello()
{
    STRUCT_MESSAGE_HEAD head;
    head.SequenceId = 0;
    head.MsgId = kMsgHello;
    head.BodyLength = kHelloBodySize;
    ByteWriter body(kHelloBodySize);
    body.U32(0, OwnEndpointId());
    body.U32(4, quint32(m_info.GetRoomId()));
    body.Field(8, kIdWidth, m_zqClientId.toUtf8());
    m_endpoint->SendToAccount(m_zqClientId, RecordBytes(head) + body.Data());
}

void CZqClientMsgHandle::IEntryObjMsg2Handler(unsigned int module, QByteArray message, quint32 msgId)
{
    if (message.isEmpty())
        return;
    qInfo().noquote() << "SendMsg From ZqCLientMsgHandle, MsgId=" << msgId;
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(message).Record(0, head) ||
        quint64(kClientHeadSize) + head.BodyLength > quint64(message.size())) {
        qWarning().noquote() << "CZqClientMsgHandle: request" << msgId << "of" << message.size()
                             << "bytes does not hold its head and body, dropped";
        return;
    }
    if (!IsModuleSlot(module)) {
        qWarning().noquote() << "CZqClientMsgHandle Request MoudleId Error, eModuleID=" << module
                             << "MsgId=" << msgId;
        return;
    }
    if (++m_counter == 0)
        m_counter = 1;
    const quint32 seq = m_counter;
    m_seqModules.insert(seq, int(module));
    if (m_seqModules.size() > kMaxPendingRequests) {
        // The oldest is the one furthest behind the counter, wrap included.
        quint32 oldest = seq;
        quint32 oldestAge = 0;
        for (auto it = m_seqModules.cbegin(); it != m_seqModules.cend(); ++it) {
            if (seq - it.key() >= oldestAge) {
                oldestAge = seq - it.key();
                oldest = it.key();
            }
        }
        m_seqModules.remove(oldest);
    }
    head.SequenceId = seq;
    const QByteArray stamped = RecordBytes(head) + message.mid(kClientHeadSize, int(head.BodyLength));
    // Without ZqClient (never found, or gone) the request goes nowhere.
    if (!m_zqClientId.isEmpty())
        m_endpoint->SendToAccount(m_zqClientId, stamped);
}

void CZqClientMsgHandle::OnMessageReceived(const QByteArray &message)
{
    if (message.size() < kClientHeadSize) {
        qWarning().noquote() << "CZqClientMsgHandle: message of" << message.size()
                             << "bytes from ZqClient is shorter than its head, dropped";
        return;
    }
    unsigned int seq = ByteReader(message).U32(0);
    QByteArray copy = message;
    PushMsgRespFromZqClient(seq, copy);
}

void CZqClientMsgHandle::PushMsgRespFromZqClient(unsigned int &seq, QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning().noquote() << "Msg From ZqClient is Empty";
        return;
    }
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(message).Record(0, head)) {
        qWarning().noquote() << "CZqClientMsgHandle: message of" << message.size()
                             << "bytes from ZqClient is shorter than its head, dropped";
        return;
    }
    if (quint64(kClientHeadSize) + head.BodyLength > quint64(message.size())) {
        qWarning().noquote() << "CZqClientMsgHandle: message 0x" + QString::number(head.MsgId, 16)
                             << "announces" << head.BodyLength << "body bytes but holds"
                             << message.size() - kClientHeadSize << ", dropped";
        return;
    }
    const int layout = LayoutSize(head.MsgId);
    if (int(head.BodyLength) < layout) {
        qWarning().noquote() << "CZqClientMsgHandle: message 0x" + QString::number(head.MsgId, 16) << "has"
                             << head.BodyLength << "body bytes, its layout" << layout << ", dropped";
        return;
    }

    int module = m_seqModules.value(seq, E_MODULE_BRIMLE);
    if (head.MsgId == kMsgRoomFile || head.MsgId == kMsgDownloadDone)
        module = E_MODULE_ROOMCHAT;

    _STRUCT_UIMESSAGE_HEAD_ ui;
    ui.EnterpriseId = head.BusinessId;
    ui.MsgId = head.MsgId;
    ui.EncryptFlag = head.EncryptFlag;
    ui.ClientType = head.Result;
    ui.SeqId = seq;
    ui.MsgLen = head.BodyLength;
    ui.BodyLen = head.BodyLength;
    RouteToModule(module, RecordBytes(ui) + message.mid(kClientHeadSize, int(head.BodyLength)));
}

bool CZqClientMsgHandle::RemoveRequest(quint32 seq)
{
    m_seqModules.remove(seq);
    return true;
}

void CZqClientMsgHandle::OnWatchdog()
{
    if (!m_windowSeen) {
        m_windowSeen = !m_zqClientId.isEmpty();
        if (!m_windowSeen)
            return;
    }
    if (m_endpoint->IsAccountAlive(m_zqClientId))
        return;
    qWarning().noquote() << "CZqClientMsgHandle: ZqClient of" << m_zqClientId << "has gone; closing";
    m_windowSeen = false;
    emit ZqClientGone();
}
