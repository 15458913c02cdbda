#include "drovek.h"
#include "cparseauthstruct.h"

#include "BaseClass/bytereader.h"
#include "linkcore/tcpnetwork.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QTimer>

#include <cstring>

namespace {

// The login request's command on the wire.
constexpr quint32 kLoginWireCommand = 2;

bool BusinessOk(quint8 business)
{
    return business == 1 || business == 5;
}

STRUCT_MESSAGE_HEAD PresetReplyHead()
{
    STRUCT_MESSAGE_HEAD head; // 0xAA, business 1, version 1, the rest 0
    return head;
}

} // namespace

Drovek::Drovek(const QString &iniPath, QObject *parent)
    : TcpLinkBase(parent), m_passPhrase(kDefaultPassPhrase), m_passTimer(new QTimer(this)),
      m_retryTimer(new QTimer(this))
{
    m_passTimer->setSingleShot(true);
    m_passTimer->setTimerType(Qt::CoarseTimer);
    m_retryTimer->setSingleShot(true);
    connect(m_passTimer, &QTimer::timeout, this, &Drovek::StartPass);
    connect(m_retryTimer, &QTimer::timeout, this, &Drovek::NextAttempt);
    GetTcpServerIPAndPort(iniPath.isEmpty()
                              ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + kIniFileName
                              : iniPath);
}

Drovek::~Drovek()
{
    StopPassTimers();
    for (int id : m_lookupIds)
        QHostInfo::abortHostLookup(id);
    DeleteTcpObj();
}

void Drovek::SetTiming(const Timing &timing)
{
    m_timing = timing;
    SetConnectTimeoutMs(timing.attemptTimeoutMs);
}

// ---- settings and addresses -------------------------------------------------

void Drovek::GetTcpServerIPAndPort(const QString &iniPath)
{
    m_lstServerName.clear();
    if (QFileInfo::exists(iniPath)) {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.beginGroup(QLatin1String(kIniGroup));
        m_lstServerName << ini.value(QStringLiteral("REGION"), QLatin1String(kDefaultRegion)).toString()
                        << ini.value(QStringLiteral("REGION1"), QLatin1String(kDefaultRegion1)).toString();
        m_nServerPortCfg = quint16(ini.value(QStringLiteral("PORT"), kDefaultPort).toUInt());
        m_nResolveFlag = ini.value(QStringLiteral("IP"), 1).toInt();
        m_passPhrase =
            ini.value(QStringLiteral("PASSPHRASE"), QLatin1String(kDefaultPassPhrase)).toString().toUtf8();
        ini.endGroup();
    }
    HandleAnalysisAuthsIP();
}

void Drovek::HandleAnalysisAuthsIP()
{
    if (m_lstServerName.isEmpty()) {
        qWarning() << "IPList is Empty";
        return;
    }
    m_lstAddress.clear();
    if (m_nResolveFlag != 1) {
        m_lstAddress = m_lstServerName;
        FinishResolution();
        return;
    }
    // Lookups run in the background; their answers are put together in the
    // order of the names, whatever order they arrive in.
    const int count = m_lstServerName.size();
    m_lookupResults = QList<QStringList>();
    m_lookupDone = QList<bool>();
    for (int i = 0; i < count; ++i) {
        m_lookupResults.append(QStringList());
        m_lookupDone.append(false);
    }
    m_nPendingLookups = count;
    for (int i = 0; i < count; ++i) {
        if (m_lstServerName.at(i).isEmpty()) {
            m_lookupDone[i] = true;
            --m_nPendingLookups;
            m_lookupIds.append(-1);
            continue;
        }
        m_lookupIds.append(QHostInfo::lookupHost(m_lstServerName.at(i), this, SLOT(OnLookedUp(QHostInfo))));
    }
    if (m_nPendingLookups == 0)
        FinishResolution();
}

void Drovek::OnLookedUp(const QHostInfo &info)
{
    const int index = m_lookupIds.indexOf(info.lookupId());
    if (index < 0 || m_lookupDone.at(index))
        return;
    m_lookupDone[index] = true;
    if (info.error() != QHostInfo::NoError) {
        qWarning() << "Fail to AnalysisAuthsIP" << m_lstServerName.at(index) << info.errorString();
    } else {
        for (const QHostAddress &a : info.addresses())
            m_lookupResults[index].append(a.toString());
    }
    if (--m_nPendingLookups == 0)
        FinishResolution();
}

void Drovek::FinishResolution()
{
    if (m_nResolveFlag == 1) {
        m_lstAddress.clear();
        for (const QStringList &l : m_lookupResults)
            m_lstAddress.append(l);
        m_lookupIds.clear();
    }
    // An empty name has nothing to connect to.
    m_lstAddress.removeAll(QString());
    if (m_bPassWaitsForNames) {
        m_bPassWaitsForNames = false;
        StartPass();
    }
}

// ---- connect passes ---------------------------------------------------------

void Drovek::ConnectTcp()
{
    if (m_bInPass || m_passTimer->isActive())
        return;
    if (m_pTcpNetwork && m_pTcpNetwork->GetSocketState() == QAbstractSocket::ConnectedState)
        return;
    m_passTimer->start(m_timing.connectTimerMs);
}

void Drovek::StartPass()
{
    if (m_bLinkUp || m_bInPass)
        return;
    if (m_nPendingLookups > 0) {
        m_bPassWaitsForNames = true;
        return;
    }
    if (m_lstAddress.isEmpty() || m_nServerPortCfg == 0) {
        PassFailed();
        return;
    }
    m_bInPass = true;
    m_nAddressIndex = 0;
    m_nAttempt = 0;
    NextAttempt();
}

void Drovek::NextAttempt()
{
    if (!m_bInPass)
        return;
    ++m_nAttempt;
    if (m_nAttempt > kAttemptsPerAddress) {
        m_nAttempt = 1;
        ++m_nAddressIndex;
    }
    if (m_nAddressIndex >= m_lstAddress.size()) {
        qWarning() << "AuthSever Connect Fail";
        PassFailed();
        return;
    }
    const QString address = m_lstAddress.at(m_nAddressIndex);
    emit connectAttempt(address, m_nAttempt);
    m_bAttemptRunning = true;
    const QHostAddress host(address);
    if (host.isNull()) {
        qWarning() << "Drovek: not an address:" << address;
        QTimer::singleShot(0, this, &Drovek::OnAttemptFailed);
        return;
    }
    if (!m_pTcpNetwork) {
        m_strServerIP = address;
        m_nServerPort = m_nServerPortCfg;
        SetConnectTimeoutMs(m_timing.attemptTimeoutMs);
        CreateTcpObj(); // connects at once and starts the sender
        // Queued: a failure is never handled inside the transport's own call.
        connect(m_pTcpNetwork, &TcpNetwork::tcpConnectFailed, this, &Drovek::OnAttemptFailed,
                Qt::QueuedConnection);
    } else {
        m_pTcpNetwork->Connect(host, m_nServerPortCfg);
    }
}

void Drovek::OnAttemptFailed()
{
    if (!m_bInPass || !m_bAttemptRunning)
        return;
    m_bAttemptRunning = false;
    const QString refused = QStringLiteral("AuthSever refused or unreachable: %1:%2 (attempt %3)")
                                .arg(m_lstAddress.value(m_nAddressIndex))
                                .arg(m_nServerPortCfg)
                                .arg(m_nAttempt);
    const bool last = m_nAddressIndex == m_lstAddress.size() - 1 && m_nAttempt >= kAttemptsPerAddress;
    if (last) {
        qWarning().noquote() << refused;
        NextAttempt(); // ends the pass at once
        return;
    }
    qWarning().noquote() << refused << QStringLiteral(", next in %1 ms").arg(m_timing.retryPauseMs);
    m_retryTimer->start(m_timing.retryPauseMs);
}

void Drovek::PassSucceeded()
{
    m_bAttemptRunning = false;
    m_bInPass = false;
    m_bLinkUp = true;
    StopPassTimers();
    qInfo().noquote() << "AuthSever ConnectSuccess IP:" << m_lstAddress.value(m_nAddressIndex);
    qInfo() << "AuthsSever Connect Success";
    if (m_pTcpNetwork)
        m_pTcpNetwork->start();
}

void Drovek::PassFailed()
{
    m_bAttemptRunning = false;
    m_bInPass = false;
    StopPassTimers();
    ClearReqMsgQueueCache();
    DeliverConnectFailure();
}

void Drovek::StopPassTimers()
{
    m_passTimer->stop();
    m_retryTimer->stop();
}

void Drovek::DeliverConnectFailure()
{
    STRUCT_MESSAGE_HEAD head = PresetReplyHead();
    head.MsgId = kConnectFailReplyId;
    ByteWriter body(32);
    body.U32(0, kConnectFailResult);
    InsertRecvMessage(1, m_strLoginUserId, head, body.Data().constData(), body.Size(), true);
}

void Drovek::OnSocketStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        if (m_bInPass)
            PassSucceeded();
        if (m_bConnectAnswered) {
            // A line that comes back logs in again before anything else goes
            // out: the requests queued meanwhile wait for that login.
            // Requests written on the lost line and never answered go first, in
            // their order; the ones not yet written follow.
            QList<QByteArray> queued;
            if (m_pTcpNetwork)
                queued = m_pTcpNetwork->TakePendingWrites();
            std::unique_lock<std::mutex> lock(m_mutexReqMsg);
            queued.append(m_lstReqMsg);
            m_lstReqMsg.clear();
            lock.unlock();
            for (const UnansweredRequest &request : qAsConst(m_unanswered)) {
                queued.removeOne(request.message);
                m_heldRequests.append(request.message);
            }
            if (!m_unanswered.isEmpty())
                qInfo() << "AuthSever reconnected:" << m_unanswered.size()
                        << "unanswered requests sent again";
            m_heldRequests.append(queued);
            m_bRelogging = true;
            m_bOwnLoginSent = false;
            qInfo() << "AuthSever reconnected: connect request again";
            m_bSubmittingOwn = true;
            m_bReuseKey = true;
            BuildConnectReqMsg();
            m_bReuseKey = false;
            m_bSubmittingOwn = false;
        }
        return;
    }
    if (state != QAbstractSocket::UnconnectedState || m_bInPass || m_passTimer->isActive())
        return;
    if (m_bLinkUp) {
        m_bLinkUp = false;
        qInfo() << "Link is off judge by socket";
        m_passTimer->start(m_timing.reconnectTimerMs);
    }
}

void Drovek::ReleaseHeldRequests()
{
    m_bRelogging = false;
    if (m_heldRequests.isEmpty())
        return;
    QList<QByteArray> held;
    held.swap(m_heldRequests);
    // The link has just logged in again: a login that waited is not sent twice.
    if (m_bOwnLoginSent) {
        for (int i = held.size() - 1; i >= 0; --i) {
            _AUTHS_HEADER wire;
            if (ByteReader(held.at(i)).Record(0, wire) && wire.Command == kLoginWireCommand)
                held.removeAt(i);
        }
    }
    for (const QByteArray &message : held)
        AddReqMsgQueueCache(message);
}

// ---- request path -----------------------------------------------------------

bool Drovek::IEntryObjMsgHandler(const QByteArray &request)
{
    if (!m_bRelogging || m_bSubmittingOwn)
        return TcpLinkBase::IEntryObjMsgHandler(request);
    if (request.size() < kMessageHeadSize) {
        qWarning() << "ReqMsg is NULL";
        return false;
    }
    QByteArray message;
    BuildMessageFromClient(request, message);
    if (message.isEmpty()) {
        qWarning() << "ReqMsg is NULL";
        return false;
    }
    m_heldRequests.append(message);
    return true;
}

void Drovek::BuildMessageFromClient(const QByteArray &request, QByteArray &message)
{
    message.clear();
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head))
        return;
    qInfo() << "Drovek MsgReq MsgId=" << head.MsgId;
    if (head.EnterpriseId != kEnterpriseId || !BusinessOk(head.BusinessId) || head.Result != 0) {
        qWarning() << "ReqMsg Head Check Fail, MsgId=" << head.MsgId;
        return;
    }
    _AUTHS_HEADER wire;
    if (!CParseAuthStruct::HandleMsgHeadReq(head, wire)) {
        qWarning() << "ReqMsg's MsgId is Error, MsgId=" << head.MsgId;
        return;
    }
    // The client body: what the head announces, never more than is there.
    const int available = request.size() - kMessageHeadSize;
    const int bodyLength = int(qMin<quint32>(head.BodyLength, quint32(available)));
    const QByteArray clientBody = request.mid(kMessageHeadSize, bodyLength);

    if (head.MsgId == CParseAuthStruct::kLogin) {
        m_lastLogin = request;
        m_bLoginAnswerDelivered = false;
    }
    QByteArray serverBody;
    if (head.MsgId == CParseAuthStruct::kConnect) {
        ClearReqMsgQueueCache();
        // A new key makes what waited under the old one unreadable.
        if (!m_bReuseKey)
            m_unanswered.clear();
        // The reconnection's own connect request offers the session's key
        // again, so that the requests that wait for it stay readable.
        if (m_bReuseKey)
            qInfo() << "Drovek: connect request with the session's key";
        else if (!MakeDesKeyMaterial(m_passPhrase, kDesKeyMakingNumber, m_key))
            qWarning() << "Drovek: making the key material failed";
        serverBody.append(m_key.authInfo, int(sizeof m_key.authInfo));
        serverBody.append(m_key.crcInfo, int(sizeof m_key.crcInfo));
    } else if (!CParseAuthStruct::PackRequestBody(head.MsgId, clientBody, serverBody)) {
        qWarning() << "Drovek: request body refused, MsgId=" << head.MsgId;
        return;
    }
    message = CParseAuthStruct::EncryptSendMsgBody(wire, serverBody, m_key.key);
    if (!message.isEmpty() && AsksForAList(head.MsgId)) {
        if (m_unanswered.size() >= kMaxUnanswered) {
            qWarning() << "Drovek: too many unanswered requests; the oldest, MsgId="
                       << m_unanswered.first().replyId - CParseAuthStruct::kReplyOffset
                       << ", will not be sent again";
            m_unanswered.removeFirst();
        }
        m_unanswered.append({head.MsgId + CParseAuthStruct::kReplyOffset, message});
    }
}

bool Drovek::AsksForAList(quint32 msgId)
{
    // The list requests: sending one again is harmless, and without its
    // answer the login cannot go on. Connect and login have their own
    // repeat; the disconnect is never repeated.
    switch (msgId) {
    case CParseAuthStruct::kFriendGroups:
    case CParseAuthStruct::kFriendList:
    case CParseAuthStruct::kUserRooms:
    case CParseAuthStruct::kServerList:
    case CParseAuthStruct::kBlockedUsers:
    case CParseAuthStruct::kChosenServers:
        return true;
    default:
        return false;
    }
}

void Drovek::BuildConnectReqMsg()
{
    // A connect request as the client would send it; the request path makes
    // the key material and fills the body.
    STRUCT_MESSAGE_HEAD head;
    head.MsgId = CParseAuthStruct::kConnect;
    head.BodyLength = CParseAuthStruct::kConnectBodySize;
    ByteWriter request(kMessageHeadSize + CParseAuthStruct::kConnectBodySize + 1);
    request.Record(0, head);
    IEntryObjMsgHandler(request.Data());
}

// ---- reply path -------------------------------------------------------------

void Drovek::HandleFrame(const QByteArray &payload)
{
    _AUTHS_HEADER wire;
    if (!ByteReader(payload).Record(0, wire)) {
        qWarning() << "AuthMsg MsgLen is Error" << payload.size();
        return;
    }
    if (wire.EnterpriseId != kEnterpriseId) {
        qWarning() << "AuthMsg EnterpriseId is Error, MsgId=" << wire.Command;
        return;
    }
    if (!BusinessOk(wire.BusinessId)) {
        qWarning() << "AuthMsg BusinessId is Error, MsgId=" << wire.Command;
        return;
    }
    if (wire.ClientType != 0) {
        qWarning() << "AuthMsg ClientType is Error, MsgId=" << wire.Command;
        return;
    }
    if (wire.TotalLength < quint32(kAuthsHeaderSize) || wire.TotalLength > quint32(payload.size())) {
        qWarning() << "AuthMsg MsgLen is Error, MsgId=" << wire.Command << "total" << wire.TotalLength
                   << "frame" << payload.size();
        return;
    }
    STRUCT_MESSAGE_HEAD head = PresetReplyHead();
    if (!CParseAuthStruct::HandleMsgHeadResp(head, wire)) {
        m_unknownCommands.Note(wire.Command);
        qWarning() << "RespMsgBody Parse is Error MsgId=" << head.MsgId;
        return;
    }
    qInfo() << "Drovek MsgResp MsgId=" << head.MsgId;
    for (int i = 0; i < m_unanswered.size(); ++i) {
        if (m_unanswered.at(i).replyId == head.MsgId) {
            m_unanswered.removeAt(i);
            break;
        }
    }

    const int wireBodyLength = int(wire.TotalLength) - kAuthsHeaderSize;
    QByteArray body = payload.mid(kAuthsHeaderSize, wireBodyLength);
    if (wire.EncryptFlag == 1 && !body.isEmpty()) {
        // The cipher reads the body and one zero byte behind it, and writes
        // whole blocks; only the first wireBodyLength bytes are records.
        QByteArray input = body;
        input.append('\0');
        QByteArray plain;
        int length = 0;
        DesCryptData(input, plain, kDesCryptDecrypt, length, m_key.key);
        if (length < 0) {
            qWarning() << "Drovek: reply could not be decrypted, MsgId=" << head.MsgId;
            return;
        }
        body = plain.left(wireBodyLength);
    }

    QByteArray clientBody;
    bool ok = false;
    switch (head.MsgId) {
    case 4240:
        HandleConnectMsgResp(head, body);
        return;
    case 4241:
        HandleLoginMsgResp(head, body);
        return;
    case 4242:
        ok =
            CParseAuthStruct::ParseListMsgBodyResp(body, CParseAuthStruct::kFriendGroupEntrySize, clientBody);
        break;
    case 4243:
        ok = CParseAuthStruct::ParseGetFriendListMsgBodyResp(body, clientBody);
        break;
    case 4244:
        ok = CParseAuthStruct::ParseGetTarnelMsgBodyResp(body, clientBody);
        break;
    case 4245:
    case 4248:
        ok = CParseAuthStruct::ParseListMsgBodyResp(body, CParseAuthStruct::kServerEntrySize, clientBody);
        break;
    case 4247:
        ok =
            CParseAuthStruct::ParseListMsgBodyResp(body, CParseAuthStruct::kBlockedUserEntrySize, clientBody);
        break;
    default:
        qWarning() << "RespMsgBody Parse is Error MsgId=" << head.MsgId;
        return;
    }
    if (!ok) {
        qWarning() << "Drovek: reply body of" << body.size()
                   << "bytes does not fit its layout, dropped; MsgId=" << head.MsgId;
        return;
    }
    InsertRecvMessage(CParseAuthStruct::ReplyWindowCode(head.MsgId), QString(), head, clientBody.constData(),
                      clientBody.size(), true);
}

void Drovek::HandleConnectMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body)
{
    quint32 result = 0;
    if (!CParseAuthStruct::ParseConnectMsgBodyResp(body, result)) {
        qWarning() << "Drovek: connect answer of" << body.size() << "bytes dropped";
        return;
    }
    if (result != 0 && m_nConnectAnswerRetries < kMaxConnectAnswerRetries) {
        // The server refused this key: ask again with a new one.
        ++m_nConnectAnswerRetries;
        qWarning() << "Drovek: connect answer" << result << ", new connect request"
                   << m_nConnectAnswerRetries;
        BuildConnectReqMsg();
        return;
    }
    m_nConnectAnswerRetries = 0;
    if (m_bRelogging) {
        // The answer to the reconnection's own request: the login follows,
        // or, without one to repeat, what was queued.
        if (result == 0 && !m_lastLogin.isEmpty()) {
            m_bOwnLoginSent = true;
            const QByteArray login = m_lastLogin;
            m_bSubmittingOwn = true;
            IEntryObjMsgHandler(login);
            m_bSubmittingOwn = false;
        } else {
            if (result != 0)
                qWarning() << "Drovek: connect after reconnection refused," << result;
            ReleaseHeldRequests();
        }
        return;
    }
    if (result == 0)
        m_bConnectAnswered = true;
    // Either accepted, or refused too often to go on asking: the login
    // window learns the result.
    const QByteArray answer = RecordBytes(result);
    InsertRecvMessage(1, QString(), head, answer.constData(), answer.size(), true);
}

void Drovek::HandleLoginMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body)
{
    QByteArray record;
    if (!CParseAuthStruct::ParseLoginMsgBodyResp(body, record)) {
        // Handed on as it came (at most its own bytes), so that the login
        // window ends the attempt with a message at once instead of waiting
        // for its time-out.
        qWarning() << "Drovek: login answer of" << body.size() << "bytes is shorter than its record";
        if (m_bRelogging)
            ReleaseHeldRequests();
        if (!m_bLoginAnswerDelivered) {
            m_bLoginAnswerDelivered = true;
            InsertRecvMessage(1, QString(), head, body.constData(), body.size(), true);
        }
        return;
    }
    STRUCT_MSG_AUTHS_LOGIN_RESP_ login;
    ByteReader(record).Record(0, login);
    m_strLoginUserId = fixedfield::Utf8(login.ZqId);
    const bool deliver = !m_bLoginAnswerDelivered;
    m_bLoginAnswerDelivered = true;
    if (m_bRelogging)
        ReleaseHeldRequests();
    // The login window's request is answered once; a repeat made by the
    // link after a reconnection is its own business.
    if (deliver)
        InsertRecvMessage(1, QString(), head, record.constData(), record.size(), true);
}
