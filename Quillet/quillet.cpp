#include "quillet.h"

#include "clinkping.h"
#include "cparsemessagestruct.h"
#include "quilletcatalogue.h"

#include "BaseClass/bytereader.h"
#include "linkcore/tcpnetwork.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimerEvent>

#include <cstring>

using namespace quillet;

namespace {

constexpr quint32 kLoginMsgId = 2;
constexpr quint32 kOnlineFriendsMsgId = 5;
constexpr quint32 kSelfStatusMsgId = 7;
constexpr quint32 kCommonNotifyMsgId = 21;
constexpr quint32 kCommonNotifyAliasMsgId = 287;
constexpr int kLoginStatusOffset = 128;
constexpr int kSelfStatusOffset = 12;

// The key maker's pass phrase, one per loaded library like the key it makes.
QByteArray &PassPhrase()
{
    static QByteArray phrase(Quillet::kDefaultDesPassPhrase);
    return phrase;
}

STRUCT_MESSAGE_HEAD HeadOf(const QByteArray &request)
{
    STRUCT_MESSAGE_HEAD head;
    ByteReader(request).Record(0, head);
    return head;
}

} // namespace

const char Quillet::kDefaultDesPassPhrase[] = "2071384965027318";

Quillet::Quillet() : TcpLinkBase(nullptr)
{
    connect(this, &Quillet::StartEchoTimer, this, &Quillet::StartCMDEchoTimer);
    connect(this, &Quillet::KillEchoTimer, this, &Quillet::KillCMDEchoTimer);
}

Quillet::~Quillet()
{
    if (m_nEchoTimerId != 0) {
        killTimer(m_nEchoTimerId);
        m_nEchoTimerId = 0;
    }
    KillLoginAnswerTimer();
    KillLoginWaitTimer();
    delete m_pLinkPing;
    m_pLinkPing = nullptr;
    KillConnectTimer();
    DeleteTcpObj();
}

void Quillet::SetDesPassPhrase(const QByteArray &passPhrase)
{
    PassPhrase() = passPhrase;
}

QByteArray Quillet::DesPassPhrase()
{
    return PassPhrase();
}

void Quillet::SetPingFunction(std::function<bool(const QString &, const std::atomic<bool> &)> ping)
{
    m_ping = std::move(ping);
}

QString Quillet::GetLocalIp() const
{
    return m_localAddress.isNull() ? QString() : m_localAddress.toString();
}

// ---------------------------------------------------------------- connecting

void Quillet::ConnectTcp()
{
    TcpLinkBase::ConnectTcp();
    if (IsConnectTimerRunning())
        m_nConnectPeriodMs = m_nConnectRetryMs;
    WatchTransport();
}

void Quillet::WatchTransport()
{
    if (m_pTcpNetwork) {
        connect(m_pTcpNetwork, &TcpNetwork::tcpConnectFailed, this, &Quillet::ConnectFailed,
                Qt::UniqueConnection);
    }
}

void Quillet::ConnectFailed()
{
    // Each failed attempt counts towards the failed-reconnect report, and
    // the next attempt waits longer, so that a refusing server is not asked
    // again and again in quick succession.
    ++m_nReConnectFailCount;
    ++m_nConnectFailStreak;
    const int wait = qMax(m_connectBackoff.Take(), m_nConnectPeriodMs);
    qWarning().noquote() << QStringLiteral(
                                "Login server %1:%2 not reached (attempt %3); next attempt in %4 ms")
                                .arg(m_strServerIP)
                                .arg(m_nServerPort)
                                .arg(m_nConnectFailStreak)
                                .arg(wait);
    if (IsConnectTimerRunning())
        StartConnectTimer(wait);
}

void Quillet::OnConnectTimerConnected()
{
    if (m_pTcpNetwork)
        m_localAddress = m_pTcpNetwork->GetLocalAddress();
}

void Quillet::OnSocketStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        m_nConnectFailStreak = 0;
        m_connectBackoff.Reset();
        if (m_bLineLost && m_eLineStatus != kOfflineStatus) {
            // The report below makes the main window log in again. Until that
            // login is queued, requests wait for it (in the client's form:
            // the login makes a new key), so the login is the first thing on
            // the new line. Frames queued for the lost line were made with
            // the old key and would be emptied by the login: they go now.
            if (ReqMsgQueueSize() > 0)
                qInfo() << "LoginSever reconnected:" << ReqMsgQueueSize()
                        << "requests made for the lost line dropped";
            ClearReqMsgQueueCache();
            m_bAwaitingLogin = true;
            KillLoginWaitTimer();
            m_nLoginWaitTimerId = startTimer(m_timing.loginAnswerMs);
        }
        m_bLineLost = false;
        BuildSelfLineStateChange(m_eLineStatus);
        return;
    }
    // The transport reports Unconnected only for a line that was up: a loss
    // also while the connect timer of the first connect still runs (it used
    // to hide losses in the first seconds, leaving the window "online").
    if (state == QAbstractSocket::UnconnectedState && m_bDroppingReportedLine) {
        // The watchdog's loss, dropped on purpose: the connect timer that
        // the ping started reconnects; nothing more to report.
        m_bDroppingReportedLine = false;
        m_bLineLost = true;
        return;
    }
    if (state == QAbstractSocket::UnconnectedState && m_eLineStatus != kOfflineStatus) {
        qInfo() << "Link is off judge by socket";
        m_bLineLost = true;
        KillLoginWaitTimer();
        KillConnectTimer();
        KillLoginAnswerTimer();
        BuildSelfLineStateChange(kOfflineStatus);
        if (m_nEchoTimerId != 0) {
            killTimer(m_nEchoTimerId);
            m_nEchoTimerId = 0;
        }
        StartLinkLossPing();
    }
}

void Quillet::KillLoginWaitTimer()
{
    if (m_nLoginWaitTimerId != 0) {
        killTimer(m_nLoginWaitTimerId);
        m_nLoginWaitTimerId = 0;
    }
}

void Quillet::ReleaseWaitingRequests()
{
    m_bAwaitingLogin = false;
    KillLoginWaitTimer();
    QList<QByteArray> waiting;
    waiting.swap(m_waitingRequests);
    for (const QByteArray &request : waiting)
        TcpLinkBase::IEntryObjMsgHandler(request);
}

void Quillet::StartLoginAnswerTimer()
{
    KillLoginAnswerTimer();
    m_nLoginAnswerTimerId = startTimer(m_timing.loginAnswerMs);
}

void Quillet::KillLoginAnswerTimer()
{
    if (m_nLoginAnswerTimerId != 0) {
        killTimer(m_nLoginAnswerTimerId);
        m_nLoginAnswerTimerId = 0;
    }
}

void Quillet::LoginAnswerTimedOut()
{
    // A login still queued for a line that is not up yet waits on.
    if (!IsLineUp() || !m_pTcpNetwork)
        return;
    qWarning().noquote() << QStringLiteral("Login server %1:%2 gave no login answer in %3 ms; reconnecting")
                                .arg(m_strServerIP)
                                .arg(m_nServerPort)
                                .arg(m_timing.loginAnswerMs);
    KillLoginAnswerTimer();
    // Handled as a lost line: reported offline, reconnected, logged in again.
    m_pTcpNetwork->DropConnection(QStringLiteral("no login answer"));
}

// ---------------------------------------------------------------- keep-alive

void Quillet::StartCMDEchoTimer()
{
    if (m_nEchoTimerId != 0)
        killTimer(m_nEchoTimerId);
    m_nEchoTimerId = startTimer(m_timing.echoMs, Qt::CoarseTimer);
    qInfo() << "CMD EchoTimer Start";
}

void Quillet::KillCMDEchoTimer()
{
    if (m_nEchoTimerId != 0) {
        killTimer(m_nEchoTimerId);
        m_nEchoTimerId = 0;
        qInfo() << "CMD EchoTimer Kill";
    }
}

void Quillet::timerEvent(QTimerEvent *event)
{
    if (m_nLoginAnswerTimerId != 0 && event->timerId() == m_nLoginAnswerTimerId) {
        LoginAnswerTimedOut();
        return;
    }
    if (m_nLoginWaitTimerId != 0 && event->timerId() == m_nLoginWaitTimerId) {
        // No login came for the new line: what waited goes out all the same.
        qWarning() << "LoginSever: no login after the reconnection;" << m_waitingRequests.size()
                   << "waiting requests sent";
        ReleaseWaitingRequests();
        return;
    }
    if (m_nEchoTimerId == 0 || event->timerId() != m_nEchoTimerId) {
        TcpLinkBase::timerEvent(event);
        return;
    }
    ++m_nEchoTicks;
    if (m_nEchoCount < kEchoLossCount)
        return;
    qInfo() << "Link is off judge by echo";
    killTimer(m_nEchoTimerId);
    m_nEchoTimerId = 0;
    BuildSelfLineStateChange(kOfflineStatus);
    m_nEchoCount = 0;
    m_bLossByWatchdog = true;
    StartLinkLossPing();
}

void Quillet::StartLinkLossPing()
{
    if (!m_pLinkPing) {
        m_pLinkPing = new CLinkPing(m_ping, m_timing.pingRetryMs);
        connect(m_pLinkPing, &CLinkPing::PingSucss, this, &Quillet::HandlePingSuccess);
    }
    m_pLinkPing->AddHost(m_strServerIP.toUtf8());
}

void Quillet::HandlePingSuccess(QString host)
{
    if (m_pLinkPing) {
        disconnect(m_pLinkPing, nullptr, this, nullptr);
        delete m_pLinkPing;
        m_pLinkPing = nullptr;
    }
    if (host == m_strServerIP && !IsConnectTimerRunning()) {
        m_nConnectPeriodMs = m_timing.pingConnectMs;
        StartConnectTimer(m_timing.pingConnectMs);
        // A server that stopped answering on a socket that is still up would
        // otherwise be kept: the connect timer only reconnects a socket that
        // is down. Drop it so that a fresh connection (and a fresh login) follows.
        if (m_bLossByWatchdog && m_pTcpNetwork &&
            m_pTcpNetwork->GetSocketState() == QAbstractSocket::ConnectedState) {
            m_bDroppingReportedLine = true; // its loss is reported already
            m_pTcpNetwork->DropConnection(QStringLiteral("the login server stopped answering echo requests"));
        }
    }
    m_bLossByWatchdog = false;
}

void Quillet::HandlePingFail(QString) {}

// ---------------------------------------------------------------- requests

bool Quillet::IEntryObjMsgHandler(const QByteArray &requestIn)
{
    if (requestIn.size() < kMessageHeadSize) {
        qWarning() << "Send data is NULL!";
        qWarning() << "BuildMessageFromClient failed!";
        return false;
    }
    QByteArray request = requestIn;
    const STRUCT_MESSAGE_HEAD head = HeadOf(request);
    const int bodySize = request.size() - kMessageHeadSize;
    if (head.MsgId == kCommonNotifyAliasMsgId) {
        STRUCT_MESSAGE_HEAD renamed = head;
        renamed.MsgId = kCommonNotifyMsgId;
        request.replace(0, kMessageHeadSize, RecordBytes(renamed));
    } else if (head.MsgId == kLoginMsgId && bodySize >= kLoginStatusOffset + 4) {
        const qint32 status = ByteReader(request).I32(kMessageHeadSize + kLoginStatusOffset);
        m_eLineStatus = status;
        if (!IsConnectTimerRunning() && status != kOfflineStatus) {
            m_nConnectPeriodMs = m_timing.loginConnectMs;
            StartConnectTimer(m_timing.loginConnectMs);
        }
        if (status != kOfflineStatus)
            StartLoginAnswerTimer();
        else
            KillLoginAnswerTimer();
    } else if (head.MsgId == kSelfStatusMsgId && bodySize > kSelfStatusOffset) {
        m_eLineStatus = ByteReader(request).I8(kMessageHeadSize + kSelfStatusOffset);
    }
    if (m_bAwaitingLogin && head.MsgId != kLoginMsgId) {
        if (m_waitingRequests.size() >= kMaxWaitingRequests) {
            qWarning() << "LoginSever: too many requests wait for the login; the oldest is dropped";
            m_waitingRequests.removeFirst();
        }
        m_waitingRequests.append(request);
        return true;
    }
    const bool queued = TcpLinkBase::IEntryObjMsgHandler(request);
    if (queued && m_bAwaitingLogin && head.MsgId == kLoginMsgId)
        ReleaseWaitingRequests(); // behind the login
    return queued;
}

bool Quillet::CheckReqMsgHead(const QByteArray &request)
{
    if (request.size() < kMessageHeadSize)
        return false;
    const STRUCT_MESSAGE_HEAD head = HeadOf(request);
    if (head.EnterpriseId != kEnterpriseId) {
        qWarning() << "Invalid Enterprise Id! ";
        return false;
    }
    if (head.BusinessId != 1 && head.BusinessId != 5) {
        qWarning() << "Invalid Business Id!";
        return false;
    }
    return true;
}

void Quillet::BuildMessageFromClient(const QByteArray &request, QByteArray &message)
{
    message.clear();
    if (request.size() < kMessageHeadSize) {
        qWarning() << "Send data is NULL!";
        return;
    }
    const STRUCT_MESSAGE_HEAD head = HeadOf(request);
    qInfo() << "LoginMsg MsgReq MsgId=" << head.MsgId;
    if (!CheckReqMsgHead(request)) {
        qWarning() << "Req Msghead check is failed!";
        return;
    }
    _CMDHEADER header;
    CParseMessageStruct::BuildSendMsgHead(header, request);

    const QuilletRequestRow *row = FindQuilletRequest(head.MsgId);
    if (!row || !row->handler) {
        qWarning().noquote() << QStringLiteral("Invalid Login Message MsgId = %1").arg(head.MsgId);
        return;
    }
    // The body is what the head's length field says; framers may add a
    // trailing zero that is not part of it.
    const int present = request.size() - kMessageHeadSize;
    if (head.BodyLength > quint32(present)) {
        qWarning().noquote() << QStringLiteral("Request MsgId %1 claims %2 body bytes but has %3; refused")
                                    .arg(head.MsgId)
                                    .arg(head.BodyLength)
                                    .arg(present);
        return;
    }
    const QByteArray clientBody = request.mid(kMessageHeadSize, int(head.BodyLength));

    if (head.MsgId == kLoginMsgId) {
        ClearReqMsgQueueCache();
        if (m_nReConnectFailCount > kReconnectFailReportAbove) {
            ReConnectFailedMsgToUi(request);
            m_nReConnectFailCount = 0;
        }
    }
    QByteArray body;
    if (!(this->*(row->handler))(clientBody, body)) {
        qWarning().noquote() << QStringLiteral(
                                    "Request MsgId %1: body of %2 bytes is shorter than its record; refused")
                                    .arg(head.MsgId)
                                    .arg(clientBody.size());
        return;
    }
    if (head.MsgId == kOnlineFriendsMsgId)
        ++m_nEchoCount;

    FinishWireMessage(header, body, message);
}

bool Quillet::FinishWireMessage(_CMDHEADER &header, const QByteArray &body, QByteArray &message)
{
    message.clear();
    QByteArray wireBody;
    if (header.EncryptFlag == 1) {
        if (!body.isEmpty()) {
            QByteArray cipher;
            int length = 0;
            DesCryptData(body, cipher, kDesCryptEncrypt, length, m_desKey.key);
            if (length < 0) {
                qWarning().noquote() << QStringLiteral("该消息加密失败 MsgId = %1").arg(header.Command);
                return false;
            }
            wireBody = cipher.left(length);
        }
    } else if (header.EncryptFlag == 0) {
        wireBody = body;
    }
    header.TotalLength = quint32(kCmdHeaderSize + wireBody.size());
    message = QByteArray(reinterpret_cast<const char *>(&header), kCmdHeaderSize) + wireBody;
    return true;
}

bool Quillet::HandleConnectReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    if (clientBody.size() < int(sizeof(STRUCT_MESSAGE_LOGIN_REQUEST)))
        return false;
    if (!MakeDesKeyMaterial(PassPhrase(), kDesKeyMakingNumber, m_desKey))
        qWarning() << "创建认证密钥和校验密钥失败";
    _ST_CMD_CONNECT_REQ record;
    if (!CParseMessageStruct::HandleConnectReq(clientBody, m_desKey.authInfo, m_desKey.crcInfo, record))
        return false;
    serverBody = QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
    return true;
}

bool Quillet::HandleOnlineFriendReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    // The own account id, passed on as it is.
    constexpr int kIdSize = 12;
    if (clientBody.size() < kIdSize)
        return false;
    serverBody = clientBody.left(kIdSize);
    return true;
}

bool Quillet::HandleSendChatMsgReq(const QByteArray &clientBody, QByteArray &serverBody)
{
    return CParseMessageStruct::HandleSendChatMsgReq(clientBody, serverBody);
}

void Quillet::ReConnectFailedMsgToUi(const QByteArray &request)
{
    if (request.size() < kMessageHeadSize) {
        qWarning() << "ReConnectFailedMsgToUi data is null";
        return;
    }
    STRUCT_MESSAGE_HEAD head = HeadOf(request);
    head.MsgId = kReconnectFailedMsgId;
    QByteArray body = request.mid(kMessageHeadSize, int(sizeof(STRUCT_MESSAGE_LOGIN_REQUEST)));
    body.append(QByteArray(int(sizeof(STRUCT_MESSAGE_LOGIN_REQUEST)) - body.size(), '\0'));
    const QString key = ByteReader(body).Utf8Field(0, 128);
    InsertRecvMessage(kMainWindowCode, key, head, body.constData(), body.size(), true);
}

// ---------------------------------------------------------------- replies

bool Quillet::CheckRespMsgHead(const QByteArray &payload)
{
    _CMDHEADER wire;
    if (!ByteReader(payload).Record(0, wire))
        return false;
    if (wire.EnterpriseId != kEnterpriseId) {
        qWarning() << "Resp Invalid Enterprise Id! ";
        return false;
    }
    if (wire.BusinessId != 1 && wire.BusinessId != 5) {
        qWarning() << "Resp Invalid Business Id!";
        return false;
    }
    if (wire.TotalLength != quint32(payload.size())) {
        qWarning() << "Resp Msg Length is Error";
        return false;
    }
    return true;
}

void Quillet::HandleFrame(const QByteArray &payload)
{
    if (payload.size() < kCmdHeaderSize) {
        qWarning() << "Login reply of" << payload.size() << "bytes is shorter than its head; dropped";
        return;
    }
    if (!CheckRespMsgHead(payload)) {
        qWarning() << "Msghead check is failed!";
        return;
    }
    STRUCT_MESSAGE_HEAD head;
    CParseMessageStruct::ParseRecvMsgHead(head, payload, &m_unknownCommands);
    ParseRecvMsgBody(head, payload.mid(kCmdHeaderSize));
}

void Quillet::ParseRecvMsgBody(STRUCT_MESSAGE_HEAD &head, const QByteArray &wireBody)
{
    qInfo() << "Login MsgResp MsgId=" << head.MsgId;
    m_nEchoCount = 0;

    QByteArray body = wireBody;
    if (head.EncryptFlag == 1 && !wireBody.isEmpty()) {
        // The cipher reads whole blocks only; it is handed the body and one
        // zero byte, and the plain body is as long as the wire body.
        QByteArray input = wireBody;
        input.append('\0');
        QByteArray plain;
        int length = 0;
        DesCryptData(input, plain, kDesCryptDecrypt, length, m_desKey.key);
        body = plain.left(wireBody.size());
    }

    const QuilletReplyRow *match = FindQuilletReplyByClientId(head.MsgId);
    if (match && match->handler) {
        (this->*(match->handler))(body, head);
        return;
    }
    // A command that no reply row names was noted with its number already.
    if ((match && match->dropSilently) || head.MsgId == 0)
        return;
    qWarning() << "Login MsgResp MsgId Error:" << head.MsgId;
}

void Quillet::HandleConnectResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "HandleConnectResp Msg is NULL!";
        return;
    }
    STRUCT_MESSAGE_LOGIN_REPLY reply;
    memset(&reply, 0, sizeof reply);
    reply.Result = 0xFFFF;
    if (!CParseMessageStruct::HandleConnectResp(body, reply)) {
        qWarning() << "HandleConnectResp: answer of" << body.size()
                   << "bytes is shorter than its record; dropped";
        return;
    }
    KillLoginAnswerTimer();
    if (reply.Result == 0)
        emit StartEchoTimer();
    m_nReConnectFailCount = 0;
    InsertRecvMessage(kNotifyWindowCode, QString(), head, reinterpret_cast<const char *>(&reply),
                      int(sizeof reply), true);
}

void Quillet::HandleSendChatMsgResp(const QByteArray &body, STRUCT_MESSAGE_HEAD &head)
{
    if (body.isEmpty()) {
        qWarning() << "RespMsgBody is null"
                   << "CParseMessageStruct::HandleSendChatMsgResp";
        return;
    }
    QByteArray record;
    QByteArray sender;
    if (!CParseMessageStruct::HandleSendChatMsgResp(body, record, sender)) {
        qWarning() << "HandleSendChatMsgResp: chat body of" << body.size()
                   << "bytes is shorter than its fixed part or its text length; dropped";
        return;
    }
    InsertRecvMessage(kChatWindowCode, QString::fromUtf8(sender), head, record.constData(), record.size(),
                      true);
}

// ---------------------------------------------------------------- reports

void Quillet::BuildSelfLineStateChange(enumOnLineStatus status)
{
    if (m_strLoginUserId.isEmpty())
        return;
    STRUCT_MESSAGE_LINESTATE_REPORT report;
    memset(&report, 0, sizeof report);
    const QByteArray id = m_strLoginUserId.toUtf8().left(int(sizeof report.ZqId));
    memcpy(report.ZqId, id.constData(), size_t(id.size()));
    memcpy(report.ZqIdAgain, id.constData(), size_t(id.size()));
    report.LineStatus = quint32(status);

    STRUCT_MESSAGE_HEAD head;
    head.SequenceId = 0;
    head.EncryptFlag = 0;
    head.BusinessId = 1;
    head.MsgId = kLineStateMsgId;
    head.Version = 1;
    head.Result = 0;
    head.BodyLength = sizeof report;
    InsertRecvMessage(kMainWindowCode, m_strLoginUserId, head, reinterpret_cast<const char *>(&report),
                      int(sizeof report), true);
}

bool Quillet::BuildMessageHead(STRUCT_MESSAGE_HEAD &head, quint32 msgId, quint8 version, quint32 bodyLength,
                               quint8 encryptFlag)
{
    head = STRUCT_MESSAGE_HEAD();
    head.EnterpriseId = kEnterpriseId;
    head.BusinessId = 1;
    head.MsgId = msgId;
    head.Version = version;
    head.BodyLength = bodyLength;
    head.EncryptFlag = encryptFlag;
    head.Result = 0;
    return true;
}

void Quillet::GetTcpServerInfo(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const QString path = QDir(dir).filePath(QStringLiteral("loginMsg.ini"));
    const QString defaultAddress = QStringLiteral("192.168.1.10");
    constexpr quint32 kDefaultPort = 8080;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (!QFileInfo::exists(path)) {
        settings.setValue(QStringLiteral("TCPSERVER/IP"), defaultAddress);
        settings.setValue(QStringLiteral("TCPSERVER/PORT"), kDefaultPort);
        settings.setValue(QStringLiteral("TCPSERVER/TIMEOUT_CONNECT"), 100);
        settings.setValue(QStringLiteral("TCPSERVER/TIMEOUT_SEND"), 30);
        settings.setValue(QStringLiteral("TCPSERVER/TIMEOUT_RECEIVE"), 50);
        settings.setValue(QStringLiteral("TCPSERVER/TIMEOUT_DISCONNECT"), 100);
        m_strServerIP = defaultAddress;
        m_nServerPort = quint16(kDefaultPort);
        return;
    }
    m_strServerIP = settings.value(QStringLiteral("TCPSERVER/IP"), defaultAddress).toString();
    m_nServerPort = quint16(settings.value(QStringLiteral("TCPSERVER/PORT"), kDefaultPort).toUInt());
}
