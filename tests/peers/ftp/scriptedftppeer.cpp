/*
 * Serves scripted FTP sessions, one Session for each control socket in m_sessions. OnReadyRead
 * cuts the input into lines, records them and passes them to OnCommand, which tries the scripted
 * faults, then the replaced replies, then the plain answers. A transfer needs both a RETR and a
 * data connection, and SendData runs when the second of them arrives. DropSession may remove a
 * session while a command is handled, so code that goes on afterwards looks it up again.
 */
#include "scriptedftppeer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// An endless reply is sent in bursts until this many lines, so the peer stops by itself.
constexpr int kEndlessLines = 200000;
// 200000 lines in bursts of 500 make 400 bursts.
constexpr int kEndlessBurst = 500;
constexpr int kExcessBytes = 4096;
constexpr int kLateReplyMs = 300;
} // namespace

ScriptedFtpPeer::ScriptedFtpPeer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedFtpPeer::OnNewConnection);
}

ScriptedFtpPeer::~ScriptedFtpPeer()
{
    // A copy of the keys, because DropSession takes entries out of the hash.
    const QList<QTcpSocket *> controls = m_sessions.keys();
    for (QTcpSocket *control : controls)
        DropSession(control);
}

bool ScriptedFtpPeer::Listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 ScriptedFtpPeer::Port() const
{
    return m_server->serverPort();
}

QHostAddress ScriptedFtpPeer::Address() const
{
    return m_server->serverAddress();
}

QList<QByteArray> ScriptedFtpPeer::Verbs() const
{
    QList<QByteArray> verbs;
    for (const QByteArray &line : m_commands)
        verbs << line.split(' ').first().toUpper();
    return verbs;
}

void ScriptedFtpPeer::OnNewConnection()
{
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket *control = m_server->nextPendingConnection()) {
        ++m_connections;
        m_sessions.insert(control, Session());
        connect(control, &QTcpSocket::readyRead, this, [this, control] { OnReadyRead(control); });
        connect(control, &QTcpSocket::disconnected, this, [this, control] { DropSession(control); });
        // A stalling line without a verb takes the place of the greeting.
        if (!m_stallLine.isEmpty() && m_stallVerb.isEmpty())
            Stall(control);
        else if (!m_greeting.isEmpty())
            control->write(m_greeting);
    }
}

void ScriptedFtpPeer::OnReadyRead(QTcpSocket *control)
{
    if (!m_sessions.contains(control))
        return;
    m_sessions[control].buffer += control->readAll();
    for (;;) {
        // Checked again for each line: the command before it may have dropped the session or put
        // it on hold.
        if (!m_sessions.contains(control) || m_sessions[control].held)
            return;
        QByteArray &buffer = m_sessions[control].buffer;
        const int end = buffer.indexOf("\r\n");
        // An unfinished line waits for more bytes: "TYPE I\r\nSIZ" gives one command and leaves
        // "SIZ" in the buffer.
        if (end < 0)
            return;
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 2);
        m_commands << line;
        if (!m_holdVerb.isEmpty() && line.split(' ').first().toUpper() == m_holdVerb) {
            m_sessions[control].held = true;
            m_sessions[control].heldLine = line;
            return;
        }
        OnCommand(control, line);
    }
}

void ScriptedFtpPeer::ReleaseHeld()
{
    // Cleared first, or the buffered commands read below could be held again.
    m_holdVerb.clear();
    const QList<QTcpSocket *> controls = m_sessions.keys();
    for (QTcpSocket *control : controls) {
        // A session without a held line may be waiting for the late 226 of SendData; its hold is
        // left to that timer.
        if (!m_sessions.contains(control) || m_sessions[control].heldLine.isEmpty())
            continue;
        const QByteArray line = m_sessions[control].heldLine;
        m_sessions[control].heldLine.clear();
        // Lifted before the command runs, because a RETR with excess data sets it again, and
        // OnReadyRead must then stop.
        m_sessions[control].held = false;
        OnCommand(control, line);
        OnReadyRead(control);
    }
}

void ScriptedFtpPeer::OnCommand(QTcpSocket *control, const QByteArray &line)
{
    const int space = line.indexOf(' ');
    const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
    // Everything after the first space, so a file name may contain spaces: "RETR a b" asks for "a
    // b".
    const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
    Session &session = m_sessions[control];

    if (verb == m_endless) {
        session.endlessLeft = kEndlessLines;
        // The hyphen after the code announces more lines; a closing line with "250 " is not sent,
        // so the client keeps waiting.
        control->write("250-this reply goes on\r\n");
        ContinueEndless(control);
        return;
    }
    // RETR is left out because its stalling lines replace the final 226, which SendData handles
    // after the file went out.
    if (!m_stallLine.isEmpty() && verb == m_stallVerb && verb != "RETR") {
        Stall(control);
        return;
    }
    // A replaced reply also replaces the action: with one for EPSV or PASV no data port is opened.
    // Empty lines write nothing.
    if (m_replies.contains(verb)) {
        control->write(m_replies.value(verb));
        return;
    }
    if (verb == "USER") {
        control->write("331 Password please.\r\n");
    } else if (verb == "PASS") {
        control->write("230 Logged in.\r\n");
    } else if (verb == "CWD") {
        control->write("250 Folder changed.\r\n");
    } else if (verb == "TYPE") {
        control->write("200 Type set.\r\n");
    } else if (verb == "SIZE") {
        if (m_files.contains(argument))
            control->write("213 " + QByteArray::number(m_files.value(argument).size()) + "\r\n");
        else
            control->write("550 No such file.\r\n");
    } else if (verb == "EPSV") {
        if (!m_epsv) {
            control->write("500 EPSV not understood.\r\n");
            return;
        }
        // Opened before the reply is written, since the reply carries its port.
        OpenDataServer(control);
        control->write("229 Entering Extended Passive Mode (|||" +
                       QByteArray::number(session.dataServer->serverPort()) + "|)\r\n");
    } else if (verb == "PASV") {
        OpenDataServer(control);
        QByteArray address = m_pasvAddress;
        if (address.isEmpty())
            address = control->localAddress().toString().toLatin1().replace('.', ',');
        const quint16 port = session.dataServer->serverPort();
        // The port goes out as two bytes: 50000 becomes 195,80, as 195 * 256 + 80 = 50000.
        control->write("227 Entering Passive Mode (" + address + ',' + QByteArray::number(port / 256) + ',' +
                       QByteArray::number(port % 256) + ").\r\n");
    } else if (verb == "RETR") {
        if (!m_files.contains(argument)) {
            control->write("550 No such file.\r\n");
            return;
        }
        // Works on a copy, so SIZE still reports the full length when the data is lengthened or
        // halved.
        QByteArray bytes = m_files.value(argument);
        if (m_dataMode == DataMode::Excess)
            bytes += QByteArray(kExcessBytes, 'X');
        else if (m_dataMode == DataMode::CutMidway)
            bytes.truncate(bytes.size() / 2);
        session.pendingData = bytes;
        session.retrPending = true;
        control->write("150 Opening data connection.\r\n");
        // With CutMidway the session may be gone after this call, so nothing here may use it
        // afterwards.
        SendData(control);
    } else if (verb == "QUIT") {
        control->write("221 Bye.\r\n");
        control->disconnectFromHost();
    } else {
        control->write("502 Not implemented.\r\n");
    }
}

void ScriptedFtpPeer::OpenDataServer(QTcpSocket *control)
{
    Session &session = m_sessions[control];
    // Each EPSV or PASV gets a new port; the listener of the transfer before is closed.
    delete session.dataServer;
    session.dataServer = new QTcpServer(this);
    // Only on the address the client reached; a client that followed another
    // address from the PASV answer finds nothing there.
    session.dataServer->listen(control->localAddress(), 0);
    connect(session.dataServer, &QTcpServer::newConnection, this, [this, control] {
        if (!m_sessions.contains(control))
            return;
        Session &s = m_sessions[control];
        QTcpSocket *data = s.dataServer->nextPendingConnection();
        if (!data)
            return;
        data->setParent(this); // outlives a data server replaced by the next transfer
        // A newer connection replaces one that no RETR has used yet.
        if (s.data)
            s.data->deleteLater();
        s.data = data;
        SendData(control);
    });
}

void ScriptedFtpPeer::SendData(QTcpSocket *control)
{
    Session &session = m_sessions[control];
    // Called from both RETR and the data connection, in either order; the first call finds one
    // half missing and leaves the work to the second.
    if (!session.retrPending || !session.data)
        return;
    session.retrPending = false;
    QTcpSocket *data = session.data;
    // Taken out of the session, so the next RETR waits for a data connection of its own.
    session.data = nullptr;
    data->write(session.pendingData);
    session.pendingData.clear();
    if (m_dataMode == DataMode::CutMidway) {
        // abort() discards unsent bytes, so the half file, and below it the 150 reply, are pushed
        // out first. Aborting the control socket drops the session; hence the return.
        data->flush();
        data->abort();
        data->deleteLater();
        control->flush();
        control->abort();
        return;
    }
    // Closes only after the written bytes have gone out; the end of the connection marks the end
    // of the file.
    data->disconnectFromHost();
    connect(data, &QTcpSocket::disconnected, data, &QObject::deleteLater);
    if (!m_stallLine.isEmpty() && m_stallVerb == "RETR") {
        Stall(control);
        return;
    }
    if (m_dataMode != DataMode::Excess) {
        control->write("226 Transfer complete.\r\n");
        return;
    }
    // A server that does not know it sent too much says so late, and takes the client's next
    // commands only after that.
    session.held = true;
    QPointer<QTcpSocket> guard(control);
    // Within the 300 ms the client may leave: the guard turns null once the socket is deleted, and
    // the lookup covers one dropped but not yet deleted.
    QTimer::singleShot(kLateReplyMs, this, [this, guard] {
        if (!guard || !m_sessions.contains(guard))
            return;
        guard->write("226 Transfer complete.\r\n");
        m_sessions[guard].held = false;
        // Handles the commands that came in during the hold, so their answers follow the 226.
        OnReadyRead(guard);
    });
}

void ScriptedFtpPeer::ContinueEndless(QTcpSocket *control)
{
    if (!m_sessions.contains(control) || control->state() != QAbstractSocket::ConnectedState)
        return;
    Session &session = m_sessions[control];
    const int burst = qMin(kEndlessBurst, session.endlessLeft);
    session.endlessLeft -= burst;
    for (int i = 0; i < burst; ++i)
        control->write("250-and on\r\n");
    if (session.endlessLeft > 0) {
        QPointer<QTcpSocket> guard(control);
        // The pause returns to the event loop between bursts, so a client that hangs up is noticed
        // and the reply ends.
        QTimer::singleShot(1, this, [this, guard] {
            if (guard)
                ContinueEndless(guard);
        });
    }
}

void ScriptedFtpPeer::Stall(QTcpSocket *control)
{
    Session &session = m_sessions[control];
    // One timer for each session; a second stalled command adds no further line or timer.
    if (session.stall)
        return;
    session.stall = new QTimer(this);
    const auto promise = [this, control] {
        if (!m_sessions.contains(control) || control->state() != QAbstractSocket::ConnectedState)
            return;
        control->write(m_stallLine);
        ++m_stallLinesSent;
    };
    connect(session.stall, &QTimer::timeout, this, promise);
    session.stall->start(m_stallMs);
    // The first line goes out now; the timer alone would send it only after a full interval.
    promise();
}

void ScriptedFtpPeer::DropSession(QTcpSocket *control)
{
    if (!m_sessions.contains(control))
        return;
    // Taken out first, so a second call for the same socket finds nothing and returns.
    Session session = m_sessions.take(control);
    if (session.data)
        session.data->deleteLater();
    if (session.dataServer)
        session.dataServer->deleteLater();
    // The timer's handler holds a plain pointer to the socket, so it must not outlive it.
    delete session.stall;
    control->disconnect(this);
    // Deleted later, because this can run inside a signal of that same socket.
    control->deleteLater();
}
