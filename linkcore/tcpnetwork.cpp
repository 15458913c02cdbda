#include "tcpnetwork.h"

#include "ireqmsgqueue.h"
#include "lengthprefixframe.h"

#include "cbasethread.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// The sender thread: one Run() that loops until the stop is requested.
class TcpNetwork::Sender : public CBaseThread
{
public:
    explicit Sender(TcpNetwork *network) : m_network(network) {}
    ~Sender() override { StopAndWait(); }

protected:
    int Run() override
    {
        m_network->SenderLoop();
        return 0;
    }

private:
    TcpNetwork *m_network;
};

TcpNetwork::TcpNetwork(IReqMsgQueue *owner, QObject *parent) : QObject(parent), m_owner(owner)
{
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, &TcpNetwork::ConnectTimedOut);
}

TcpNetwork::~TcpNetwork()
{
    Disconnect();
    // Disconnect leaves the sender alone when there never was a socket.
    StopSender();
}

void TcpNetwork::CreateSocket()
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpNetwork::readyReadReply);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &TcpNetwork::displayError);
    connect(m_socket, &QAbstractSocket::hostFound, this, &TcpNetwork::SocketHostFound);
    connect(m_socket, &QAbstractSocket::connected, this, &TcpNetwork::SocketConnected);
    connect(m_socket, &QAbstractSocket::stateChanged, this, &TcpNetwork::SocketStateChanged);
    connect(m_socket, &QAbstractSocket::disconnected, this, &TcpNetwork::SocketDisconnected);
}

void TcpNetwork::StartAttempt(const QHostAddress &address, quint16 port)
{
    m_socket->abort();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->connectToHost(address, port, QIODevice::ReadWrite);
    m_connectTimer->start(m_connectTimeoutMs);
}

bool TcpNetwork::Connect(const QHostAddress &address, quint16 port)
{
    qInfo() << "TcpNetwork::Connect Entry.";
    if (!m_socket)
        CreateSocket();
    if (m_keptAddress.isNull())
        m_keptAddress = address;
    if (m_keptPort == 0)
        m_keptPort = port;
    StartAttempt(address, port);
    qInfo() << "TcpNetwork::Connect Out.";
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool TcpNetwork::ReConnect()
{
    if (m_keptAddress.isNull() || m_keptPort == 0)
        return false;
    if (!m_socket)
        CreateSocket();
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    StartAttempt(m_keptAddress, m_keptPort);
    return true;
}

void TcpNetwork::start()
{
    if (m_sender)
        return;
    m_sender = std::make_unique<Sender>(this);
    if (!m_sender->Start() || !m_sender->Resume())
        qWarning() << "TcpNetwork: the sender thread could not be started";
}

bool TcpNetwork::isRunning() const
{
    return m_sender && !m_sender->IsStopping();
}

void TcpNetwork::StopSender()
{
    if (!m_sender)
        return;
    m_sender->Stop();
    // The sender may be waiting on its owner's queue rather than on its own
    // wake-up; wake that too so the join is short.
    if (m_owner)
        m_owner->WakeReqMsgWaiters();
    m_sender->StopAndWait();
    m_sender.reset();
}

bool TcpNetwork::Disconnect()
{
    if (!m_socket)
        return true;
    disconnect(m_socket, nullptr, this, nullptr);
    // The stop wakes the sender's wait at once: the join is short.
    StopSender();
    m_connectTimer->stop();
    m_socket->abort();
    delete m_socket;
    m_socket = nullptr;
    m_socketState = 0;
    m_pendingWrites.clear();
    return true;
}

void TcpNetwork::SenderLoop()
{
    while (!m_sender->IsStopping()) {
        const bool canSend = m_socketState.load() == QAbstractSocket::ConnectedState;
        if (!canSend || m_owner->CheckReqMsgQueueCount()) {
            m_owner->WaitReqMsg(kSenderIdleWaitMs, canSend);
            continue;
        }
        const QByteArray message = m_owner->GetReqMsgQueueCache();
        if (message.isEmpty())
            continue;
        // The frames go over in a list of our own; the queued call carries
        // nothing, and the socket's thread takes every frame waiting, in order.
        {
            const std::lock_guard<std::mutex> lock(m_handOverLock);
            m_handOver.append(message);
        }
        QMetaObject::invokeMethod(this, "WriteHandedOver", Qt::QueuedConnection);
    }
}

void TcpNetwork::WriteHandedOver()
{
    QList<QByteArray> frames;
    {
        const std::lock_guard<std::mutex> lock(m_handOverLock);
        frames.swap(m_handOver);
    }
    for (const QByteArray &message : qAsConst(frames))
        WriteFromQueue(message);
}

void TcpNetwork::WriteFromQueue(const QByteArray &message)
{
    if (!m_socket)
        return;
    if (!m_pendingWrites.isEmpty() || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_pendingWrites.append(message);
        return;
    }
    if (!SendData(message))
        qWarning() << "TcpNetwork: a frame of" << message.size() << "bytes could not be written";
}

void TcpNetwork::ClearPendingWrites()
{
    m_pendingWrites.clear();
}

bool TcpNetwork::SendData(const QByteArray &payload)
{
    // The socket belongs to this object's thread; the sender thread never writes.
    Q_ASSERT(QThread::currentThread() == thread());
    QMutexLocker lock(&m_sendMutex);
    if (!m_socket)
        return true;
    const QByteArray frame = LengthPrefixFrame::Build(payload);
    const qint64 written = m_socket->write(frame);
    return written > 0;
}

void TcpNetwork::readyReadReply()
{
    if (!m_socket)
        return;
    {
        QMutexLocker lock(&m_recvMutex);
        if (m_socket->bytesAvailable() > 0) {
            const QByteArray bytes = m_socket->readAll();
            if (!m_discardIncoming)
                m_recvBuffer.append(bytes);
        }
    }
    emit tcpReadyRead();
}

QByteArray TcpNetwork::TakeRecvData()
{
    QMutexLocker lock(&m_recvMutex);
    QByteArray taken;
    taken.swap(m_recvBuffer);
    return taken;
}

QHostAddress TcpNetwork::GetLocalAddress() const
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        return m_socket->localAddress();
    return QHostAddress();
}

void TcpNetwork::DropConnection(const QString &reason)
{
    qWarning() << "TcpNetwork: dropping the connection:" << reason;
    {
        QMutexLocker lock(&m_recvMutex);
        m_recvBuffer.clear();
        m_discardIncoming = true;
    }
    // Aborted from the event loop, not from inside the caller's read handler.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_socket)
                m_socket->abort();
        },
        Qt::QueuedConnection);
}

void TcpNetwork::displayError(QAbstractSocket::SocketError error)
{
    const char *text = "Unknown error.";
    switch (error) {
    case QAbstractSocket::UnknownSocketError:
        text = "UnknownSocketError error.";
        break;
    case QAbstractSocket::ConnectionRefusedError:
        text = "ConnectionRefusedError error.";
        break;
    case QAbstractSocket::RemoteHostClosedError:
        text = "RemoteHostClosedError error.";
        break;
    case QAbstractSocket::HostNotFoundError:
        text = "HostNotFoundError error.";
        break;
    case QAbstractSocket::SocketAccessError:
        text = "SocketAccessError error.";
        break;
    case QAbstractSocket::SocketResourceError:
        text = "SocketResourceError error.";
        break;
    case QAbstractSocket::SocketTimeoutError:
        text = "SocketTimeoutError error.";
        break;
    case QAbstractSocket::DatagramTooLargeError:
        text = "DatagramTooLargeError error.";
        break;
    case QAbstractSocket::NetworkError:
        text = "NetworkError error.";
        break;
    default:
        break;
    }
    qInfo() << "TcpNetwork:" << text;
    if (m_socket && m_socket->state() != QAbstractSocket::ConnectedState && m_connectTimer->isActive()) {
        m_connectTimer->stop();
        emit tcpConnectFailed();
    }
}

void TcpNetwork::ConnectTimedOut()
{
    if (!m_socket || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    qInfo() << "TcpNetwork: connection attempt timed out";
    m_socket->abort();
    emit tcpConnectFailed();
}

void TcpNetwork::SocketHostFound()
{
    qInfo() << "TcpNetwork::SocketHostFound";
}

void TcpNetwork::SocketConnected()
{
    qInfo() << "TcpNetwork::SocketConnected:"
            << (m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState);
    m_connectTimer->stop();
    {
        QMutexLocker lock(&m_recvMutex);
        m_discardIncoming = false;
        m_recvBuffer.clear();
    }
    // The owner hears of the line before anything is written on it, so that
    // its connect request or login can go first: it may clear its queue and
    // the frames below, or take them to send after its login.
    emit tcpSocketStateChanged(QAbstractSocket::ConnectedState);
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Frames taken while the line went down leave next, in their order.
    const QList<QByteArray> pending = m_pendingWrites;
    m_pendingWrites.clear();
    for (const QByteArray &message : pending)
        SendData(message);
    m_socketState = QAbstractSocket::ConnectedState;
    if (m_owner)
        m_owner->WakeReqMsgWaiters();
}

QList<QByteArray> TcpNetwork::TakePendingWrites()
{
    QList<QByteArray> taken;
    taken.swap(m_pendingWrites);
    return taken;
}

void TcpNetwork::SocketStateChanged(QAbstractSocket::SocketState) {}

void TcpNetwork::SocketDisconnected()
{
    qInfo() << "TcpNetwork::SocketDisconnected: "
            << (m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState);
    m_socketState = QAbstractSocket::UnconnectedState;
    emit tcpSocketStateChanged(QAbstractSocket::UnconnectedState);
}
