#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"
#include "peercipher.h"

#include "ciphrel.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace {

constexpr quint32 kConnectCommand = 2;
constexpr quint32 kConnectAnswer = 4098;
constexpr quint32 kChatCommand = 22;
constexpr int kConnectBodySize = 66;
constexpr int kIdSize = 12;
constexpr int kAuthSize = 30;
constexpr int kCheckSize = 20;
constexpr int kChatFixedSize = 48;
constexpr quint32 kMaxFrame = 1u << 20;

QByteArray IdText(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

} // namespace

const char ImLoginPeer::kDefaultPassPhrase[] = "2071384965027318";

ImLoginPeer::ImLoginPeer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_passPhrase(kDefaultPassPhrase)
{
    connect(m_server, &QTcpServer::newConnection, this, &ImLoginPeer::OnNewConnection);
}

ImLoginPeer::~ImLoginPeer()
{
    CloseClients();
}

bool ImLoginPeer::Listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void ImLoginPeer::Refuse()
{
    m_server->close();
    CloseClients();
}

bool ImLoginPeer::Accept()
{
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

void ImLoginPeer::CloseClients()
{
    for (Client &c : m_clients) {
        if (c.socket) {
            c.socket->abort();
            c.socket->deleteLater();
        }
        c.socket = nullptr;
        c.loggedInId.clear();
    }
}

int ImLoginPeer::ClientCount() const
{
    int n = 0;
    for (const Client &c : m_clients) {
        if (c.socket && c.socket->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
}

QByteArray ImLoginPeer::KeyOf(int client) const
{
    const int index = Resolve(client);
    return index < 0 ? QByteArray() : m_clients.at(index).key;
}

QList<ImLoginPeer::Message> ImLoginPeer::MessagesWithCommand(quint32 command) const
{
    QList<Message> out;
    for (const Message &m : m_messages) {
        if (m.command == command)
            out.append(m);
    }
    return out;
}

int ImLoginPeer::Resolve(int client) const
{
    if (client >= 0)
        return client < m_clients.size() ? client : -1;
    for (int i = m_clients.size() - 1; i >= 0; --i) {
        if (m_clients.at(i).socket)
            return i;
    }
    return -1;
}

QByteArray ImLoginPeer::Head(quint32 command, quint8 encryptFlag, quint32 bodyLength, quint32 sequence,
                             quint8 enterpriseId, quint8 businessId, quint32 result)
{
    return LeWriter()
        .u8(enterpriseId)                     // 0 enterprise id
        .u8(businessId)                       // 1 business id
        .u32(command)                         // 2 command
        .u8(encryptFlag)                      // 6 encrypt flag
        .u32(result)                          // 7 result
        .u32(sequence)                        // 11 sequence
        .u32(0)                               // 15 unused
        .u32(quint32(kHeadSize) + bodyLength) // 19 total length
        .u32(1)                               // 23 version
        .u32(0)                               // 27 unused
        .data();
}

QByteArray ImLoginPeer::Encrypt(const QByteArray &key, const QByteArray &plain)
{
    return PeerCipher::Encrypt(key, plain);
}

QByteArray ImLoginPeer::Decrypt(const QByteArray &key, const QByteArray &cipher)
{
    if (cipher.isEmpty() || key.size() != kCiphrelKeySize)
        return cipher;
    QByteArray in = cipher;
    in.append('\0');
    long length = (in.size() + 7) / 8 * 8;
    QByteArray out(int(length), '\0');
    Des_Decrypt(out.data(), in.data(), in.size(), length, key.constData());
    return out.left(cipher.size());
}

void ImLoginPeer::SendRaw(int client, const QByteArray &bytes)
{
    const int index = Resolve(client);
    if (index < 0 || !m_clients.at(index).socket) {
        qWarning() << "ImLoginPeer: no client" << client << "to send to";
        return;
    }
    m_clients[index].socket->write(bytes);
    m_clients[index].socket->flush();
}

void ImLoginPeer::SendPayload(int client, const QByteArray &payload)
{
    SendRaw(client, LeWriter().u32(quint32(payload.size()) + 4).bytes(payload).data());
}

void ImLoginPeer::OnNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const int index = m_clients.size();
        Client c;
        c.socket = socket;
        m_clients.append(c);
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { OnReadyRead(index); });
        connect(socket, &QTcpSocket::disconnected, this, [this, index] {
            const QString gone = QString::fromUtf8(m_clients.at(index).loggedInId);
            m_clients[index].loggedInId.clear();
            if (!gone.isEmpty())
                PushOnlineListsAbout(gone);
            emit clientDisconnected(index);
        });
    }
}

void ImLoginPeer::OnReadyRead(int client)
{
    Client &c = m_clients[client];
    if (!c.socket)
        return;
    c.buffer.append(c.socket->readAll());
    while (c.buffer.size() >= 4) {
        const quint32 length = LeReader(c.buffer).u32();
        if (length <= 4 || length > kMaxFrame) {
            qWarning() << "ImLoginPeer: bad frame length" << length << "from client" << client;
            c.buffer.clear();
            return;
        }
        if (quint32(c.buffer.size()) < length)
            return;
        const QByteArray payload = c.buffer.mid(4, int(length) - 4);
        c.buffer.remove(0, int(length));
        HandlePayload(client, payload);
        if (!m_clients[client].socket)
            return;
    }
}

void ImLoginPeer::HandlePayload(int client, const QByteArray &payload)
{
    LeReader r(payload);
    Message m;
    m.client = client;
    m.payloadSize = payload.size();
    m.enterpriseId = r.u8();
    m.businessId = r.u8();
    m.command = r.u32();
    m.encryptFlag = r.u8();
    m.result = r.u32();
    m.sequence = r.u32();
    r.skip(4);
    m.totalLength = r.u32();
    m.version = r.u32();
    r.skip(4);
    if (!r.ok()) {
        qWarning() << "ImLoginPeer: payload of" << payload.size() << "bytes is shorter than the head";
        return;
    }
    m.wireBody = payload.mid(kHeadSize);
    m.plainBody = m.encryptFlag == 1 ? Decrypt(m_clients.at(client).key, m.wireBody) : m.wireBody;
    m_messages.append(m);
    emit messageReceived(client, m.command);

    if (m.totalLength != quint32(payload.size())) {
        qWarning() << "ImLoginPeer: total length" << m.totalLength << "but payload" << payload.size();
        return;
    }
    if (m.command == kConnectCommand)
        HandleConnect(client, m);
    else if (m.command == kChatCommand)
        HandleChat(client, m);
    else if (!m_silent)
        HandleCatalog(client, m);
}

void ImLoginPeer::HandleConnect(int client, const Message &message)
{
    if (message.plainBody.size() != kConnectBodySize) {
        qWarning() << "ImLoginPeer: connect body of" << message.plainBody.size() << "bytes, expected 66";
        return;
    }
    LeReader r(message.plainBody);
    Login login;
    login.client = client;
    login.id = r.bytes(kIdSize);
    const QByteArray auth = r.bytes(kAuthSize);
    const QByteArray check = r.bytes(kCheckSize);
    login.status = r.u32();

    // The server makes the key from the random text and the number that the
    // auth block carries, with its own copy of the pass phrase.
    QByteArray randText = auth.left(kCiphrelRandSize);
    const quint16 number = LeReader(auth, kCiphrelRandSize).u16();
    QByteArray phrase = m_passPhrase.left(kCiphrelPassPhraseMax);
    phrase.append('\0');
    QByteArray madeAuth(kAuthSize, '\0');
    QByteArray key(kCiphrelKeySize, '\0');
    QByteArray madeCheck(kCheckSize, '\0');
    Mak_DesKey(phrase.data(), number, randText.data(), madeAuth.data(), key.data(), madeCheck.data());
    login.keyMatches = madeAuth == auth && madeCheck == check;
    m_clients[client].key = key;
    m_logins.append(login);

    LoginMode mode = m_loginMode;
    if (mode != LoginMode::Answer && m_loginModeTimes > 0 && --m_loginModeTimes == 0)
        m_loginMode = LoginMode::Answer;
    if (m_silent || mode == LoginMode::Silent)
        return;
    if (mode == LoginMode::DropBeforeAnswer) {
        if (QTcpSocket *socket = m_clients.at(client).socket)
            socket->abort();
        return;
    }
    if (mode == LoginMode::Held) {
        m_heldLogins.append(qMakePair(login, message.sequence));
        return;
    }
    AnswerLogin(login, message.sequence);
    if (mode == LoginMode::DropAfterAnswer) {
        if (QTcpSocket *socket = m_clients.at(client).socket) {
            socket->flush();
            socket->disconnectFromHost();
        }
    }
}

void ImLoginPeer::AnswerLogin(const Login &login, quint32 sequence)
{
    const QByteArray body = LeWriter()
                                .bytes(login.id)      // 0 account id
                                .u32(login.status)    // 12 online status
                                .u16(m_connectResult) // 16 result
                                .u16(0)               // 18 not read
                                .u32(m_serverTime)    // 20 server time
                                .data();
    SendPayload(login.client, Head(kConnectAnswer, 0, quint32(body.size()), sequence) + body);
    if (m_connectResult == 0) {
        m_clients[login.client].loggedInId = IdText(login.id);
        m_clients[login.client].status = login.status;
        PushOnlineListsAbout(QString::fromUtf8(IdText(login.id)));
        emit loggedIn(QString::fromUtf8(IdText(login.id)));
    }
}

void ImLoginPeer::ReleaseHeldLogins()
{
    if (m_loginMode == LoginMode::Held)
        m_loginMode = LoginMode::Answer;
    const QList<QPair<Login, quint32>> held = std::exchange(m_heldLogins, {});
    for (const auto &login : held)
        if (m_clients.at(login.first.client).socket)
            AnswerLogin(login.first, login.second);
}

bool ImLoginPeer::RelayChatFrom(const QByteArray &fromId, const QByteArray &toId, const QString &timeText,
                                const QString &text)
{
    if (ClientLoggedInAs(toId) < 0)
        return false;
    const QByteArray bytes = text.toUtf8();
    Message message;
    message.command = kChatCommand;
    message.plainBody = LeWriter()
                            .text(QString::fromUtf8(fromId), kIdSize) // 0 sender
                            .text(QString::fromUtf8(toId), kIdSize)   // 12 receiver
                            .text(timeText, 20)                       // 24 time text
                            .u32(quint32(bytes.size()))               // 44 text length
                            .bytes(bytes)                             // 48 text
                            .data();
    HandleChat(-1, message);
    return true;
}

void ImLoginPeer::HandleChat(int client, const Message &message)
{
    LeReader r(message.plainBody);
    r.skip(kIdSize);
    const QByteArray receiver = IdText(r.bytes(kIdSize));
    r.skip(20);
    const quint32 n = r.u32();
    if (!r.ok() || n > quint32(r.remaining())) {
        qWarning() << "ImLoginPeer: chat body of" << message.plainBody.size() << "bytes with text length"
                   << n;
        return;
    }
    if (m_silent)
        return;
    if (client >= 0 && m_clients.at(client).loggedInId.isEmpty()) {
        qWarning() << "ImLoginPeer: chat message from client" << client << "dropped: not logged in";
        return;
    }
    if (ClientLoggedInAs(receiver) < 0) {
        qWarning().noquote() << "ImLoginPeer: chat message to" << QString::fromUtf8(receiver)
                             << "dropped: not logged in";
        return;
    }
    for (int i = 0; i < m_clients.size(); ++i) {
        const Client &target = m_clients.at(i);
        if (!target.socket || target.loggedInId.isEmpty() || target.loggedInId != receiver)
            continue;
        const QByteArray plain = message.plainBody.left(kChatFixedSize + int(n));
        const QByteArray wire = Encrypt(target.key, plain);
        SendPayload(i, Head(kChatCommand, 1, quint32(wire.size())) + wire);
    }
}
