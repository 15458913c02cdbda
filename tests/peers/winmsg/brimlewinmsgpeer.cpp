#include "brimlewinmsgpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDir>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

BrimleWinMsgPeer::BrimleWinMsgPeer(QObject *parent) : QObject(parent) {}

BrimleWinMsgPeer::~BrimleWinMsgPeer()
{
    StopListening();
    Disconnect();
}

QString BrimleWinMsgPeer::Folder()
{
    return QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")) + QStringLiteral("/zqclient");
}

QString BrimleWinMsgPeer::AccountPath(const QString &accountId)
{
    return Folder() + QStringLiteral("/account-") + QString::fromLatin1(QUrl::toPercentEncoding(accountId));
}

QString BrimleWinMsgPeer::EndpointPath(quint32 id)
{
    return Folder() + QStringLiteral("/endpoint-") + QString::number(id);
}

QByteArray BrimleWinMsgPeer::Head(quint32 sequence, quint32 msgId, quint32 bodyLength)
{
    LeWriter w;
    w.u32(sequence).u8(0xAA).u8(0).u8(1).u32(msgId).u8(1).u32(0).u32(0).u32(0).u32(bodyLength);
    return w.data();
}

QByteArray BrimleWinMsgPeer::Message(quint32 sequence, quint32 msgId, const QByteArray &body)
{
    return Head(sequence, msgId, quint32(body.size())) + body;
}

QByteArray BrimleWinMsgPeer::HelloBody(quint32 handle, quint32 room, const QString &accountId)
{
    LeWriter w;
    w.u32(handle).u32(room).text(accountId, 12);
    return w.data();
}

bool BrimleWinMsgPeer::Listen(quint32 id)
{
    StopListening();
    QDir().mkpath(Folder());
    QLocalServer::removeServer(EndpointPath(id));
    m_server = new QLocalServer(this);
    if (!m_server->listen(EndpointPath(id))) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &BrimleWinMsgPeer::OnNewConnection);
    m_id = id;
    return true;
}

void BrimleWinMsgPeer::StopListening()
{
    if (!m_server)
        return;
    const auto sockets = m_server->findChildren<QLocalSocket *>();
    for (QLocalSocket *s : sockets) {
        m_buffers.remove(s);
        s->abort();
        delete s;
    }
    m_server->close();
    delete m_server;
    m_server = nullptr;
    m_id = 0;
}

void BrimleWinMsgPeer::OnNewConnection()
{
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        m_buffers.insert(s, QByteArray());
        connect(s, &QLocalSocket::readyRead, this, [this, s] { OnReadyRead(s); });
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            m_buffers.remove(s);
            s->deleteLater();
        });
        OnReadyRead(s);
    }
}

void BrimleWinMsgPeer::OnReadyRead(QLocalSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->readAll());
    for (;;) {
        LeReader r(*it);
        const quint32 n = r.u32();
        if (!r.ok() || quint32(r.remaining()) < n)
            break;
        const QByteArray message = r.bytes(int(n));
        it->remove(0, 4 + int(n));
        m_received.append(message);
        emit messageReceived(message);
        it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
    }
}

bool BrimleWinMsgPeer::Connect(const QString &accountId)
{
    Disconnect();
    m_out = new QLocalSocket(this);
    m_out->connectToServer(AccountPath(accountId));
    return m_out->waitForConnected(kConnectWaitMs);
}

void BrimleWinMsgPeer::Disconnect()
{
    if (!m_out)
        return;
    m_out->abort();
    delete m_out;
    m_out = nullptr;
}

bool BrimleWinMsgPeer::IsConnected() const
{
    return m_out && m_out->state() == QLocalSocket::ConnectedState;
}

void BrimleWinMsgPeer::Send(const QByteArray &message)
{
    LeWriter w;
    w.u32(quint32(message.size())).bytes(message);
    SendRaw(w.data());
}

void BrimleWinMsgPeer::Greet(quint32 handle, quint32 room, const QString &accountId)
{
    Send(Message(0, 0x10000C, HelloBody(handle, room, accountId)));
}

void BrimleWinMsgPeer::SendRaw(const QByteArray &bytes)
{
    if (!m_out)
        return;
    m_out->write(bytes);
    m_out->flush();
}
