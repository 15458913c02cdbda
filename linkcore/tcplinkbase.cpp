#include "tcplinkbase.h"

#include "tcpnetwork.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QThread>
#include <QTimerEvent>

#include <chrono>
#include <cstring>

TcpLinkBase::TcpLinkBase(QObject *parent) : QObject(parent) {}

TcpLinkBase::~TcpLinkBase()
{
    KillConnectTimer();
    DeleteTcpObj();
}

void TcpLinkBase::ISetParentObj(IMChatSch *parent)
{
    m_pParentObj = parent;
}

void TcpLinkBase::ISetLoginUserId(const QString &userId)
{
    m_strLoginUserId = userId;
}

void TcpLinkBase::ISetLoginUserPath(const QString &userPath)
{
    m_strLoginUserPath = userPath;
}

int TcpLinkBase::IGetMessage(unsigned int, QByteArray &)
{
    return 0;
}

void TcpLinkBase::SetSeverIPAndPort(const QString &address, int port)
{
    m_strServerIP = address;
    m_nServerPort = quint16(port);
    qInfo().noquote()
        << QStringLiteral("%1 is Connect, IP=%2,port=%3").arg(ServerLogName(), address).arg(m_nServerPort);
}

void TcpLinkBase::SetCallBack(IMChatSch *context, PFN_RECV_CALLBACK callback)
{
    m_pParentObj = context;
    m_pfnRecvCallBack = callback;
}

bool TcpLinkBase::IEntryObjMsgHandler(const QByteArray &request)
{
    if (request.size() < kMessageHeadSize) {
        qWarning() << "Send data is NULL!";
        return false;
    }
    QByteArray message;
    BuildMessageFromClient(request, message);
    if (message.isEmpty()) {
        qWarning() << "BuildMessageFromClient failed!";
        return false;
    }
    AddReqMsgQueueCache(message);
    return true;
}

void TcpLinkBase::AddReqMsgQueueCache(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(m_mutexReqMsg);
    m_lstReqMsg.append(message);
    m_condReqMsg.notify_all();
}

QByteArray TcpLinkBase::GetReqMsgQueueCache()
{
    const std::lock_guard<std::mutex> lock(m_mutexReqMsg);
    return m_lstReqMsg.isEmpty() ? QByteArray() : m_lstReqMsg.takeFirst();
}

bool TcpLinkBase::CheckReqMsgQueueCount()
{
    const std::lock_guard<std::mutex> lock(m_mutexReqMsg);
    return m_lstReqMsg.isEmpty();
}

void TcpLinkBase::ClearReqMsgQueueCache()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutexReqMsg);
        m_lstReqMsg.clear();
    }
    if (m_pTcpNetwork)
        m_pTcpNetwork->ClearPendingWrites();
}

void TcpLinkBase::AddRequestMsgToList(QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning() << "--requestMsg is Emply.";
        return;
    }
    AddReqMsgQueueCache(message);
    message.clear();
}

int TcpLinkBase::ReqMsgQueueSize()
{
    const std::lock_guard<std::mutex> lock(m_mutexReqMsg);
    return m_lstReqMsg.size();
}

void TcpLinkBase::WaitReqMsg(int maxWaitMs, bool canSend)
{
    std::unique_lock<std::mutex> lock(m_mutexReqMsg);
    const auto ready = [this, canSend] { return m_reqMsgWake || (canSend && !m_lstReqMsg.isEmpty()); };
    if (maxWaitMs < 0)
        m_condReqMsg.wait(lock, ready);
    else
        m_condReqMsg.wait_for(lock, std::chrono::milliseconds(maxWaitMs), ready);
    m_reqMsgWake = false;
}

void TcpLinkBase::WakeReqMsgWaiters()
{
    const std::lock_guard<std::mutex> lock(m_mutexReqMsg);
    // Kept until the next wait: a stop or a connection that comes up between
    // the sender's look and its wait is not lost.
    m_reqMsgWake = true;
    m_condReqMsg.notify_all();
}

bool TcpLinkBase::InsertRecvMessage(unsigned char windowCode, const QString &key, STRUCT_MESSAGE_HEAD &head,
                                    const char *body, int length, bool deliver)
{
    if (!deliver || !body || length < 0)
        return true;
    head.BodyLength = quint32(length);
    return InsertRecvMessageKeepHead(windowCode, key, head, body, length, deliver);
}

bool TcpLinkBase::InsertRecvMessageKeepHead(unsigned char windowCode, const QString &key,
                                            const STRUCT_MESSAGE_HEAD &head, const char *body, int length,
                                            bool deliver)
{
    if (!deliver || !body || length < 0)
        return true;
    QByteArray message(kMessageHeadSize + length, Qt::Uninitialized);
    std::memcpy(message.data(), &head, size_t(kMessageHeadSize));
    if (length > 0)
        std::memcpy(message.data() + kMessageHeadSize, body, size_t(length));
    if (m_pParentObj && m_pfnRecvCallBack)
        m_pfnRecvCallBack(m_pParentObj, unsigned(windowCode), key, message);
    return true;
}

void TcpLinkBase::ConnectTcp()
{
    if (!CreateTcpObj() && m_pTcpNetwork &&
        m_pTcpNetwork->GetSocketState() != QAbstractSocket::ConnectedState)
        StartConnectTimer(m_nConnectRetryMs);
}

void TcpLinkBase::ReadServerInfo(const QString &folder, const QString &group, const QString &defaultIp,
                                 int defaultPort)
{
    const QString base = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const QString path = base + QStringLiteral("/loginMsg.ini");
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (!QFile::exists(path) || !settings.childGroups().contains(group)) {
        settings.setValue(group + "/IP", defaultIp);
        settings.setValue(group + "/PORT", defaultPort);
        settings.setValue(group + "/TIMEOUT_CONNECT", 100);
        settings.setValue(group + "/TIMEOUT_SEND", 30);
        settings.setValue(group + "/TIMEOUT_RECEIVE", 50);
        settings.setValue(group + "/TIMEOUT_DISCONNECT", 100);
        settings.sync();
        m_strServerIP = defaultIp;
        m_nServerPort = quint16(defaultPort);
        return;
    }
    m_strServerIP = settings.value(group + "/IP", defaultIp).toString();
    m_nServerPort = quint16(settings.value(group + "/PORT", defaultPort).toInt());
}

QByteArray TcpLinkBase::OwnRequest(quint32 msgId, const QByteArray &body, quint32 bodyLength)
{
    STRUCT_MESSAGE_HEAD head;
    head.MsgId = msgId;
    head.BodyLength = bodyLength;
    // Built from the head's own bytes: no copy into a buffer whose size the
    // compiler has to take on trust (it warned of one it could not see).
    return QByteArray(reinterpret_cast<const char *>(&head), kMessageHeadSize) + body;
}

bool TcpLinkBase::CreateTcpObj()
{
    if (m_pTcpNetwork)
        return false;
    m_pTcpNetwork = new TcpNetwork(&m_queuePort, nullptr);
    // Before the first attempt starts: that attempt has the link's time-out too.
    if (m_nConnectTimeoutMs > 0)
        m_pTcpNetwork->SetConnectTimeoutMs(m_nConnectTimeoutMs);
    connect(m_pTcpNetwork, &TcpNetwork::tcpReadyRead, this, &TcpLinkBase::finishedReply);
    connect(m_pTcpNetwork, &TcpNetwork::tcpSocketStateChanged, this, &TcpLinkBase::SocketStateChanged);
    const bool connected = m_pTcpNetwork->Connect(QHostAddress(m_strServerIP), m_nServerPort);
    m_pTcpNetwork->start();
    return connected;
}

bool TcpLinkBase::DeleteTcpObj()
{
    if (!m_pTcpNetwork)
        return false;
    TcpNetwork *transport = m_pTcpNetwork;
    disconnect(transport, nullptr, this, nullptr);
    transport->Disconnect();
    m_pTcpNetwork = nullptr;
    m_bLineUp = false;
    ClearReqMsgQueueCache();
    delete transport;
    return true;
}

void TcpLinkBase::SetConnectTimeoutMs(int ms)
{
    m_nConnectTimeoutMs = ms;
    if (m_pTcpNetwork && ms > 0)
        m_pTcpNetwork->SetConnectTimeoutMs(ms);
}

void TcpLinkBase::StartConnectTimer(int periodMs)
{
    // One connect timer at a time: a second start replaces the first rather
    // than leaving an orphan timer running.
    KillConnectTimer();
    m_nConnectTimerId = startTimer(periodMs);
}

void TcpLinkBase::KillConnectTimer()
{
    if (m_nConnectTimerId != 0) {
        killTimer(m_nConnectTimerId);
        m_nConnectTimerId = 0;
    }
}

void TcpLinkBase::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nConnectTimerId || m_nConnectTimerId == 0) {
        QObject::timerEvent(event);
        return;
    }
    if (!m_pTcpNetwork)
        return;
    if (m_pTcpNetwork->GetSocketState() == QAbstractSocket::ConnectedState) {
        KillConnectTimer();
        OnConnectTimerConnected();
    } else {
        m_pTcpNetwork->ReConnect();
    }
}

void TcpLinkBase::SocketStateChanged(QAbstractSocket::SocketState state)
{
    Q_ASSERT(QThread::currentThread() == thread());
    qInfo() << "m_pTcpNetwork->SocketState = " << int(state);
    m_recvFrames.Clear(); // a new or lost connection starts a new stream
    m_bLineUp = state == QAbstractSocket::ConnectedState;
    OnSocketStateChanged(state);
}

void TcpLinkBase::OnSocketStateChanged(QAbstractSocket::SocketState state)
{
    // The transport reports Unconnected only for a line that was up, so this
    // is always a loss, whatever timer runs.
    if (state == QAbstractSocket::UnconnectedState) {
        qInfo() << "Link is off judge by socket";
        StartConnectTimer(m_nReconnectMs);
    }
}

void TcpLinkBase::finishedReply()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_pTcpNetwork)
        return;
    const QByteArray bytes = m_pTcpNetwork->TakeRecvData();
    if (bytes.isEmpty())
        return;

    m_recvFrames.Append(bytes);
    QByteArray payload;
    for (;;) {
        const LengthPrefixFrame::Status status = m_recvFrames.Next(payload);
        if (status == LengthPrefixFrame::Status::NeedMore)
            return;
        if (status == LengthPrefixFrame::Status::BadLength) {
            // Such a stream never resynchronises by itself: give it up and
            // let the reconnect path start a fresh one.
            const quint32 bad = m_recvFrames.LastBadLength();
            qWarning().noquote()
                << QStringLiteral("Received frame length %1 out of range (5..%2), dropping the connection")
                       .arg(bad)
                       .arg(m_recvFrames.MaxFrameLength());
            m_recvFrames.Clear();
            if (m_pTcpNetwork)
                m_pTcpNetwork->DropConnection(QStringLiteral("bad frame length"));
            return;
        }
        HandleFrame(payload);
        // A handler may have deleted the transport (a log-out from the callback).
        if (!m_pTcpNetwork)
            return;
    }
}
