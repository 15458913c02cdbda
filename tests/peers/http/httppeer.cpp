#include "httppeer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A request head larger than this is dropped with its connection.
constexpr int kMaxHead = 16 * 1024;
} // namespace

HttpPeer::HttpPeer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpPeer::OnNewConnection);
}

HttpPeer::~HttpPeer()
{
    for (const QPointer<QTcpSocket> &socket : m_silent)
        if (socket)
            socket->abort();
}

bool HttpPeer::Start(quint16 port)
{
    m_port = port;
    if (!m_server->listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

QByteArray HttpPeer::BaseUrl() const
{
    return "http://127.0.0.1:" + QByteArray::number(m_port);
}

void HttpPeer::SetMode(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::Refuse)
        m_server->close();
    else if (!m_server->isListening())
        m_server->listen(QHostAddress::LocalHost, m_port);
}

void HttpPeer::OnNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpPeer::OnReadyRead(QTcpSocket *socket)
{
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (head.size() > kMaxHead) {
        socket->abort();
        return;
    }
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    // "GET <target> HTTP/1.1"
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() >= 2 ? requestLine.at(1) : QByteArray();
    m_paths.append(path);
    emit requestReceived(path);

    QByteArray answer;
    switch (m_mode) {
    case Mode::Ok:
        if (!m_pages.isEmpty()) {
            const QByteArray page = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
            if (!m_pages.contains(page)) {
                answer = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                         "Connection: close\r\n\r\nnot found";
                break;
            }
            const QByteArray &html = m_pages[page];
            answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                     QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
            break;
        }
        answer = "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType +
                 "\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                 "\r\nConnection: close\r\n\r\n" + m_body;
        break;
    case Mode::Error: {
        const QByteArray body = "internal error";
        answer = "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        break;
    }
    case Mode::Refuse:
    case Mode::Silent:
        m_silent.append(socket);
        return;
    }
    socket->write(answer);
    socket->disconnectFromHost();
}
