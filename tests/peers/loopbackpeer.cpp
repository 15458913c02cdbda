/*
 * Runs a TCP server on the local host that cuts the incoming byte stream into length-prefixed
 * frames and hands each payload to a handler. Bytes wait per socket until a frame is complete; the
 * payload is then recorded, signalled and passed on. While the handler runs, whatever is sent goes
 * to the client that asked, otherwise to the newest one connected. Listen comes first, since
 * Accept reopens the port it stored.
 */
#include "loopbackpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

LoopbackPeer::LoopbackPeer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackPeer::OnNewConnection);
}

LoopbackPeer::~LoopbackPeer()
{
    CloseClients();
}

bool LoopbackPeer::Listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    // Port 0 lets the system choose, so the real port is kept for Accept to listen on the same one
    // after Refuse.
    m_port = m_server->serverPort();
    return true;
}

void LoopbackPeer::Refuse()
{
    m_server->close();
    CloseClients();
}

bool LoopbackPeer::Accept()
{
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

// The length counts its own four bytes: a payload of 10 bytes is sent with the length 14.
QByteArray LoopbackPeer::Frame(const QByteArray &payload)
{
    return LeWriter().u32(quint32(payload.size()) + 4).bytes(payload).data();
}

QTcpSocket *LoopbackPeer::Current() const
{
    if (m_replyTo && m_replyTo->state() == QAbstractSocket::ConnectedState)
        return m_replyTo;
    for (int i = m_clients.size() - 1; i >= 0; --i) {
        if (m_clients.at(i) && m_clients.at(i)->state() == QAbstractSocket::ConnectedState)
            return m_clients.at(i);
    }
    return nullptr;
}

int LoopbackPeer::ClientCount() const
{
    int n = 0;
    for (const auto &c : m_clients) {
        if (c && c->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
}

void LoopbackPeer::SendRaw(const QByteArray &bytes)
{
    if (QTcpSocket *s = Current()) {
        s->write(bytes);
        s->flush();
    } else {
        qWarning() << "LoopbackPeer: no client to send" << bytes.size() << "bytes to";
    }
}

void LoopbackPeer::SendFrame(const QByteArray &payload)
{
    SendRaw(Frame(payload));
}

// All frames go out in one write, so the client may find several of them in a single read.
void LoopbackPeer::SendFrames(const QList<QByteArray> &payloads)
{
    QByteArray joined;
    for (const QByteArray &p : payloads)
        joined.append(Frame(p));
    SendRaw(joined);
}

// splitAt counts from the start of the frame, so 2 cuts through the length field itself.
void LoopbackPeer::SendFrameSplit(const QByteArray &payload, int splitAt)
{
    const QByteArray frame = Frame(payload);
    SendRaw(frame.left(splitAt));
    const QByteArray rest = frame.mid(splitAt);
    QTimer::singleShot(kSplitDelayMs, this, [this, rest] { SendRaw(rest); });
}

// The length is sent as given, whatever the size of the tail, which allows frames that announce
// too much or too little.
void LoopbackPeer::SendLength(quint32 length, const QByteArray &tail)
{
    SendRaw(LeWriter().u32(length).bytes(tail).data());
}

void LoopbackPeer::CloseClients()
{
    // abort() emits disconnected, and that slot removes the socket from m_clients, so the loop
    // walks a copy.
    const auto clients = m_clients;
    for (const auto &c : clients) {
        if (c)
            c->abort();
    }
    m_pending.clear();
}

void LoopbackPeer::CloseClientsAfterWrites()
{
    const auto clients = m_clients;
    for (const auto &c : clients) {
        if (c)
            c->disconnectFromHost(); // waits for the bytes still to be written
    }
    m_pending.clear();
}

void LoopbackPeer::ClearReceived()
{
    m_frames.clear();
    m_raw.clear();
}

void LoopbackPeer::OnNewConnection()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        ++m_accepted;
        // Such a connection still counts in m_accepted but emits no signal and is not listed.
        if (m_closeOnAccept) {
            s->abort();
            s->deleteLater();
            continue;
        }
        m_numbers.insert(s, m_accepted);
        s->setParent(this);
        m_clients.append(s);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { OnReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_clients.removeAll(s);
            m_pending.remove(s);
            m_numbers.remove(s);
            s->deleteLater();
            emit clientDisconnected();
        });
        emit clientConnected();
    }
}

void LoopbackPeer::OnReadyRead(QTcpSocket *socket)
{
    const QByteArray bytes = socket->readAll();
    m_raw.append(bytes);
    m_pending[socket].append(bytes);
    for (;;) {
        // Looked up anew each round, because the handler may have changed m_pending.
        QByteArray &pending = m_pending[socket];
        LeReader r(pending);
        // Fewer than four bytes clear ok(), and they stay until more arrive.
        const quint32 total = r.u32();
        if (!r.ok())
            return;
        if (total <= 4 || total > kMaxIncomingFrame) {
            qWarning() << "LoopbackPeer: bad frame length" << total << "from the client, closing";
            m_pending.remove(socket);
            socket->abort();
            return;
        }
        if (quint32(pending.size()) < total)
            return;
        const QByteArray payload = pending.mid(4, int(total) - 4);
        // The frame is taken out before anyone is told of it, so a nested read cannot deliver it
        // twice.
        pending.remove(0, int(total));
        m_frames.append(payload);
        emit frameReceived(payload);
        if (!m_silent && m_handler) {
            // Answers go back to the client that asked, also with several connected.
            const QPointer<QTcpSocket> previous = m_replyTo;
            const int previousNumber = m_replyConnection;
            m_replyTo = socket;
            m_replyConnection = m_numbers.value(socket);
            m_handler(*this, payload);
            // The earlier target is put back, so a handler run inside another does not redirect
            // the outer one's answers.
            m_replyTo = previous;
            m_replyConnection = previousNumber;
        }
        // The handler or a slot may have closed this client; going on would create its pending
        // entry again.
        if (!m_pending.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}
