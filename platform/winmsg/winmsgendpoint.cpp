#include "winmsgendpoint.h"

#include "winmsgruntime.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>

#include <poll.h>

#include <utility>

namespace {
// Fresh endpoint ids are random; a clash with a live endpoint is retried.
constexpr int kEndpointIdAttempts = 16;
} // namespace

WinMsgEndpoint::WinMsgEndpoint(QObject *parent)
    : IWinMsgEndpoint(parent), m_readUid(&WinMsgRuntime::ReadPeerUid)
{
}

WinMsgEndpoint::~WinMsgEndpoint()
{
    // A message handed over just before the program ends (a room's leave notice to the main
    // client) is still in the socket's buffer, which the socket's destruction would discard:
    // it goes to the kernel now, without waiting for a reader. A peer that has gone fails the
    // write at once, and the socket reports that before it returns: the table is taken out and
    // the handlers let go first, so nothing drops an entry of it while it is walked.
    const QHash<QString, Outgoing> outgoing = std::exchange(m_out, {});
    for (const Outgoing &out : outgoing) {
        out.socket->disconnect(this);
        out.deadline->disconnect(this);
        if (!out.checked || out.socket->state() != QLocalSocket::ConnectedState)
            continue;
        if (!out.pending.isEmpty())
            out.socket->write(out.pending);
        out.socket->flush();
    }
    // Sockets and timers are children; only the lookup tables need no care.
    if (m_server)
        m_server->close();
}

bool WinMsgEndpoint::ListenAsAccount(const QString &accountId)
{
    m_endpointId = 0;
    return Listen(WinMsgRuntime::AccountAddress(accountId));
}

quint32 WinMsgEndpoint::ListenAsEndpoint()
{
    for (int i = 0; i < kEndpointIdAttempts; ++i) {
        const quint32 id = QRandomGenerator::system()->generate();
        const QString address = WinMsgRuntime::EndpointAddress(id);
        if (address.isEmpty() && id != 0)
            return 0; // no usable folder: retrying will not help
        if (address.isEmpty() || WinMsgRuntime::IsListening(address))
            continue;
        if (Listen(address)) {
            m_endpointId = id;
            return id;
        }
    }
    return 0;
}

bool WinMsgEndpoint::Listen(const QString &address)
{
    if (address.isEmpty())
        return false;
    if (m_server) {
        // The accepted connections are the old server's children and go with it.
        m_in.clear();
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
        m_address.clear();
    }
    // A live endpoint keeps its name; a file left by a crashed one is removed.
    if (WinMsgRuntime::IsListening(address)) {
        qWarning().noquote() << "WinMsg: endpoint already in use:" << address;
        return false;
    }
    QLocalServer::removeServer(address);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(address)) {
        qWarning().noquote() << "WinMsg: cannot listen on" << address << server->errorString();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &WinMsgEndpoint::OnNewConnection);
    m_server = server;
    m_address = address;
    return true;
}

bool WinMsgEndpoint::PeerIsSameUser(QLocalSocket *socket) const
{
    quint32 uid = 0;
    if (!m_readUid || !m_readUid(socket->socketDescriptor(), &uid))
        return false;
    return uid == WinMsgRuntime::OwnUid();
}

void WinMsgEndpoint::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!PeerIsSameUser(socket)) {
            qWarning().noquote() << "WinMsg: refused a connection from another user's process";
            socket->abort();
            socket->deleteLater();
            emit PeerRefused();
            continue;
        }
        if (m_in.size() >= qMax(1, m_maxIncoming)) {
            qWarning().noquote() << "WinMsg:" << m_in.size()
                                 << "connections are open already; refused one more";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_in.insert(socket, WinMsgFrame());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnIncomingData(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_in.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            OnIncomingData(socket);
    }
}

void WinMsgEndpoint::OnIncomingData(QLocalSocket *socket)
{
    auto it = m_in.find(socket);
    if (it == m_in.end())
        return;
    it->Append(socket->readAll());
    QList<QByteArray> messages;
    QByteArray payload;
    while (it->Next(&payload))
        messages.append(payload);
    if (it->IsBroken()) {
        qWarning().noquote() << "WinMsg: bad message length" << it->BadLength() << "- connection dropped";
        m_in.erase(it);
        socket->abort();
        socket->deleteLater();
    }
    // Emitted after the bookkeeping, so a receiver may do anything it likes.
    for (const QByteArray &message : qAsConst(messages))
        emit MessageReceived(message);
}

void WinMsgEndpoint::SendToEndpoint(quint32 endpointId, const QByteArray &message)
{
    Send(WinMsgRuntime::EndpointAddress(endpointId), message);
}

void WinMsgEndpoint::SendToAccount(const QString &accountId, const QByteArray &message)
{
    Send(WinMsgRuntime::AccountAddress(accountId), message);
}

bool WinMsgEndpoint::IsEndpointAlive(quint32 endpointId)
{
    return IsAlive(WinMsgRuntime::EndpointAddress(endpointId));
}

bool WinMsgEndpoint::IsAccountAlive(const QString &accountId)
{
    return IsAlive(WinMsgRuntime::AccountAddress(accountId));
}

bool WinMsgEndpoint::IsAlive(const QString &address)
{
    auto it = m_out.find(address);
    if (it != m_out.end() && it->socket->state() == QLocalSocket::ConnectedState) {
        // The cached connection may not have noticed yet that the peer hung up.
        pollfd p{};
        p.fd = int(it->socket->socketDescriptor());
        p.events = POLLRDHUP;
        if (::poll(&p, 1, 0) == 0 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)))
            return true;
        DropOutgoing(address, "closed");
    }
    return WinMsgRuntime::IsListening(address);
}

void WinMsgEndpoint::Send(const QString &address, const QByteArray &message)
{
    if (address.isEmpty())
        return;
    const QByteArray frame = WinMsgFrame::Encode(message);
    if (frame.isEmpty()) {
        qWarning().noquote() << "WinMsg: message of" << message.size() << "bytes is too long, dropped";
        return;
    }
    auto it = m_out.find(address);
    if (it != m_out.end()) {
        if (it->pending.size() + frame.size() > kMaxPendingBytes) {
            qWarning().noquote() << "WinMsg: peer" << address << "is not reading, message dropped";
            return;
        }
        it->pending.append(frame);
        Flush(address);
        return;
    }

    Outgoing out;
    out.socket = new QLocalSocket(this);
    out.deadline = new QTimer(this);
    out.deadline->setSingleShot(true);
    out.pending = frame;
    QLocalSocket *socket = out.socket;
    m_out.insert(address, out);

    connect(out.deadline, &QTimer::timeout, this, [this, address] { DropOutgoing(address, "time-out"); });
    connect(socket, &QLocalSocket::connected, this, [this, address] { OnOutgoingConnected(address); });
    connect(socket, &QLocalSocket::bytesWritten, this, [this, address] { Flush(address); });
    connect(socket, &QLocalSocket::errorOccurred, this,
            [this, address](QLocalSocket::LocalSocketError) { DropOutgoing(address, "socket error"); });
    connect(socket, &QLocalSocket::disconnected, this, [this, address] { DropOutgoing(address, "closed"); });

    out.deadline->start(m_sendTimeoutMs);
    // May connect, or fail, before it returns; the handlers above see to both.
    socket->connectToServer(address);
}

void WinMsgEndpoint::OnOutgoingConnected(const QString &address)
{
    auto it = m_out.find(address);
    if (it == m_out.end())
        return;
    if (!PeerIsSameUser(it->socket)) {
        qWarning().noquote() << "WinMsg: endpoint" << address << "belongs to another user";
        DropOutgoing(address, "refused peer");
        return;
    }
    it->checked = true;
    Flush(address);
}

void WinMsgEndpoint::Flush(const QString &address)
{
    auto it = m_out.find(address);
    if (it == m_out.end() || !it->checked || it->socket->state() != QLocalSocket::ConnectedState)
        return;
    if (!it->pending.isEmpty()) {
        const QByteArray bytes = it->pending;
        it->pending.clear();
        if (it->socket->write(bytes) != bytes.size()) {
            DropOutgoing(address, "write failed");
            return;
        }
    }
    it = m_out.find(address);
    if (it == m_out.end())
        return;
    if (it->socket->bytesToWrite() > 0) {
        if (!it->deadline->isActive())
            it->deadline->start(m_sendTimeoutMs);
    } else {
        it->deadline->stop();
    }
}

void WinMsgEndpoint::DropOutgoing(const QString &address, const char *reason)
{
    auto it = m_out.find(address);
    if (it == m_out.end())
        return;
    const Outgoing out = *it;
    m_out.erase(it);
    const bool lost = !out.pending.isEmpty() || out.socket->bytesToWrite() > 0;
    out.socket->disconnect(this);
    out.deadline->disconnect(this);
    out.deadline->stop();
    out.socket->abort();
    out.socket->deleteLater();
    out.deadline->deleteLater();
    if (lost) {
        qWarning().noquote() << "WinMsg: gave up sending to" << address << "(" << reason << ")";
        emit SendFailed(address);
    }
}
