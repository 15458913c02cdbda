#include "ftpclient.h"

#include <QDebug>
#include <QIODevice>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Control replies are short; a bounded read buffer keeps a flooding server
// from filling memory between two reads.
constexpr qint64 kControlReadBufferBytes = 4 * FtpClient::kMaxReplyLineBytes;

bool HoldsLineBreakOrNul(const QByteArray &bytes)
{
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The port of an EPSV answer: "(<d><d><d>port<d>)" with any printable delimiter.
int ParseEpsvPort(const QString &text)
{
    const int open = text.indexOf(QLatin1Char('('));
    if (open < 0 || open + 5 > text.size())
        return 0;
    const QChar delim = text.at(open + 1);
    if (delim.unicode() < 33 || delim.unicode() > 126 || text.at(open + 2) != delim ||
        text.at(open + 3) != delim)
        return 0;
    const int close = text.indexOf(delim, open + 4);
    if (close < 0)
        return 0;
    bool ok = false;
    const int port = text.mid(open + 4, close - open - 4).toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 0;
}

// The port of a PASV answer "h1,h2,h3,h4,p1,p2"; the address is not used.
int ParsePasvPort(const QString &text)
{
    int start = text.indexOf(QLatin1Char('('));
    if (start < 0) {
        start = 0;
        while (start < text.size() && !text.at(start).isDigit())
            ++start;
    } else {
        ++start;
    }
    int end = start;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char(',')))
        ++end;
    const QStringList parts = text.mid(start, end - start).split(QLatin1Char(','));
    if (parts.size() != 6)
        return 0;
    int numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > 255)
            return 0;
    }
    return numbers[4] * 256 + numbers[5];
}

} // namespace

FtpClient::FtpClient(QObject *parent) : QObject(parent)
{
    m_controlTimer = new QTimer(this);
    m_controlTimer->setSingleShot(true);
    connect(m_controlTimer, &QTimer::timeout, this,
            [this] { Fail(QStringLiteral("The server did not answer in time"), true); });
    m_dataTimer = new QTimer(this);
    m_dataTimer->setSingleShot(true);
    connect(m_dataTimer, &QTimer::timeout, this,
            [this] { Fail(QStringLiteral("The data connection stayed silent"), false); });
}

FtpClient::~FtpClient()
{
    Abort();
}

int FtpClient::ConnectToHost(const QString &host, quint16 port)
{
    Pending command;
    command.type = Command::ConnectToHost;
    command.text1 = host;
    command.port = port;
    return Enqueue(command);
}

int FtpClient::Login(const QString &user, const QString &password)
{
    Pending command;
    command.type = Command::Login;
    command.text1 = user;
    command.text2 = password;
    return Enqueue(command);
}

int FtpClient::Cd(const QString &dir)
{
    Pending command;
    command.type = Command::Cd;
    command.text1 = dir;
    return Enqueue(command);
}

int FtpClient::Get(const QByteArray &name, QIODevice *device)
{
    Pending command;
    command.type = Command::Get;
    command.name = name;
    command.device = device;
    return Enqueue(command);
}

int FtpClient::Close()
{
    Pending command;
    command.type = Command::Close;
    return Enqueue(command);
}

void FtpClient::Abort()
{
    m_queue.clear();
    m_current = Pending();
    m_step = Step::Idle;
    m_controlTimer->stop();
    m_dataTimer->stop();
    CloseData();
    DropControl();
}

void FtpClient::SetTimeouts(int controlMs, int dataMs)
{
    m_controlTimeoutMs = qMax(1, controlMs);
    m_dataTimeoutMs = qMax(1, dataMs);
}

QByteArray FtpClient::LowBytes(const QString &text)
{
    QByteArray bytes;
    bytes.resize(text.size());
    for (int i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return bytes;
}

int FtpClient::Enqueue(Pending command)
{
    command.id = m_nextId++;
    if (m_nextId <= 0)
        m_nextId = 1;
    m_queue.append(command);
    ScheduleNext();
    return command.id;
}

void FtpClient::ScheduleNext()
{
    // Commands start from the event loop, so a caller has every id before the first report.
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    QTimer::singleShot(0, this, &FtpClient::StartNext);
}

void FtpClient::StartNext()
{
    m_startScheduled = false;
    if (m_current.type != Command::None || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    BeginCurrent();
}

void FtpClient::BeginCurrent()
{
    if (m_current.type != Command::ConnectToHost && m_repliesToDrain > 0 && IsConnected()) {
        // An abandoned transfer's last word must not be taken for this command's answer.
        m_step = Step::DrainReplies;
        ArmControlTimer();
        return;
    }
    switch (m_current.type) {
    case Command::ConnectToHost:
        CloseData();
        DropControl();
        m_control = new QTcpSocket(this);
        m_control->setReadBufferSize(kControlReadBufferBytes);
        connect(m_control, &QTcpSocket::connected, this, &FtpClient::OnControlConnected);
        connect(m_control, &QTcpSocket::readyRead, this, &FtpClient::OnControlReadyRead);
        connect(m_control, &QTcpSocket::disconnected, this, &FtpClient::OnControlClosed);
        connect(m_control, &QAbstractSocket::errorOccurred, this, &FtpClient::OnControlError);
        m_step = Step::Connecting;
        ArmControlTimer();
        m_control->connectToHost(m_current.text1, m_current.port);
        return;
    case Command::Login:
        if (!IsConnected())
            return Fail(QStringLiteral("Not connected"), false);
        SendText("USER", m_current.text1, Step::User);
        return;
    case Command::Cd:
        if (!IsConnected())
            return Fail(QStringLiteral("Not connected"), false);
        SendText("CWD", m_current.text1, Step::Cwd);
        return;
    case Command::Get:
        if (!IsConnected())
            return Fail(QStringLiteral("Not connected"), false);
        if (!m_current.device || !m_current.device->isWritable())
            return Fail(QStringLiteral("No open file to write into"), false);
        if (m_current.name.isEmpty() || HoldsLineBreakOrNul(m_current.name))
            return Fail(QStringLiteral("File name refused: empty or holding a line end or NUL"), false);
        m_size = -1;
        m_received = 0;
        m_dataClosed = false;
        m_retrAnswered = false;
        m_finalReplyOk = false;
        SendCommand("TYPE I", Step::Type);
        return;
    case Command::Close:
        if (!IsConnected()) {
            DropControl();
            return Succeed();
        }
        SendCommand("QUIT", Step::Quit);
        return;
    case Command::None:
        return;
    }
}

void FtpClient::SendCommand(const QByteArray &line, Step step)
{
    m_step = step;
    m_inMultiLine = false;
    m_replyLines = 0;
    m_control->write(line + "\r\n");
    ArmControlTimer();
}

bool FtpClient::SendText(const QByteArray &verb, const QString &argument, Step step)
{
    const QByteArray bytes = LowBytes(argument);
    if (HoldsLineBreakOrNul(bytes)) {
        Fail(QStringLiteral("%1 refused: the text holds a line end or NUL").arg(QString::fromLatin1(verb)),
             false);
        return false;
    }
    SendCommand(verb + ' ' + bytes, step);
    return true;
}

void FtpClient::OnControlConnected()
{
    if (m_step != Step::Connecting)
        return;
    m_peerAddress = m_control->peerAddress();
    m_step = Step::Greeting;
    ArmControlTimer();
}

void FtpClient::OnControlReadyRead()
{
    QPointer<QTcpSocket> socket = m_control;
    while (socket && socket == m_control && socket->bytesAvailable() > 0) {
        m_lineBuffer += socket->read(kControlReadBufferBytes);
        for (;;) {
            const int end = m_lineBuffer.indexOf('\n');
            if (end < 0) {
                if (m_lineBuffer.size() > kMaxReplyLineBytes + 1) {
                    qWarning().noquote()
                        << "FtpClient: a reply line of the server runs past" << kMaxReplyLineBytes << "bytes";
                    return Fail(QStringLiteral("Reply line too long"), true);
                }
                break;
            }
            QByteArray line = m_lineBuffer.left(end);
            m_lineBuffer.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.size() > kMaxReplyLineBytes) {
                qWarning().noquote() << "FtpClient: a reply line of the server runs past"
                                     << kMaxReplyLineBytes << "bytes";
                return Fail(QStringLiteral("Reply line too long"), true);
            }
            const bool coded = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
            const int code = coded ? line.left(3).toInt() : 0;
            const char after = line.size() > 3 ? line[3] : ' ';
            if (m_inMultiLine) {
                if (++m_replyLines > kMaxReplyLines) {
                    qWarning().noquote()
                        << "FtpClient: a reply of the server runs past" << kMaxReplyLines << "lines";
                    return Fail(QStringLiteral("Reply too long"), true);
                }
                if (!coded || code != m_replyCode || after != ' ')
                    continue;
                m_inMultiLine = false;
            } else {
                if (!coded || (after != ' ' && after != '-')) {
                    qWarning().noquote() << "FtpClient: the server sent a line that is no reply";
                    return Fail(QStringLiteral("Malformed reply"), true);
                }
                m_replyCode = code;
                m_replyLines = 1;
                m_replyText = QString::fromLatin1(line);
                if (after == '-') {
                    m_inMultiLine = true;
                    continue;
                }
            }
            OnReply(m_replyCode, m_replyText);
            if (socket != m_control)
                return; // the reply ended the session
        }
    }
}

bool FtpClient::AwaitsReply() const
{
    switch (m_step) {
    case Step::Idle:
    case Step::Connecting:
    case Step::DataConnect:
        return false;
    default:
        return true;
    }
}

void FtpClient::OnReply(int code, const QString &text)
{
    const bool preliminary = code < 200;
    if (preliminary && AwaitsReply()) {
        // A preliminary reply only promises the final one: the step's deadline runs on, so a
        // server that keeps promising is still given up in time.
        return;
    }
    m_controlTimer->stop();
    const bool positive = code >= 200 && code < 300;
    switch (m_step) {
    case Step::Greeting:
        return positive ? Succeed() : Fail(text, true);
    case Step::User:
        if (code == 331) {
            SendText("PASS", m_current.text2, Step::Pass);
            return;
        }
        return code == 230 ? Succeed() : Fail(text, false);
    case Step::Pass:
        return positive ? Succeed() : Fail(text, false);
    case Step::Cwd:
        return positive ? Succeed() : Fail(text, false);
    case Step::Type:
        if (!positive)
            return Fail(text, false);
        return SendCommand("SIZE " + m_current.name, Step::Size);
    case Step::Size:
        if (code == 213) {
            bool ok = false;
            const qint64 size = text.mid(4).trimmed().toLongLong(&ok);
            if (ok && size > kMaxFileBytes)
                return Fail(QStringLiteral("File too large"), false);
            m_size = ok && size >= 0 ? size : -1;
        }
        return SendCommand("EPSV", Step::Epsv);
    case Step::Epsv:
    case Step::Pasv: {
        if (m_step == Step::Epsv && code >= 500)
            return SendCommand("PASV", Step::Pasv);
        const bool extended = m_step == Step::Epsv;
        if (code != (extended ? 229 : 227))
            return Fail(text, false);
        const int port = extended ? ParseEpsvPort(text) : ParsePasvPort(text);
        if (port <= 0)
            return Fail(QStringLiteral("Unreadable passive answer"), false);
        m_step = Step::DataConnect;
        m_data = new QTcpSocket(this);
        connect(m_data, &QTcpSocket::connected, this, &FtpClient::OnDataConnected);
        connect(m_data, &QTcpSocket::readyRead, this, &FtpClient::OnDataReadyRead);
        connect(m_data, &QTcpSocket::disconnected, this, &FtpClient::OnDataClosed);
        connect(m_data, &QAbstractSocket::errorOccurred, this, &FtpClient::OnDataError);
        m_dataTimer->start(m_dataTimeoutMs);
        // Whatever address the answer names, data comes from the server we talk to.
        m_data->connectToHost(m_peerAddress, quint16(port));
        return;
    }
    case Step::Retr:
        m_retrAnswered = true;
        if (!positive)
            return Fail(text, false);
        m_finalReplyOk = true;
        return TryFinishTransfer();
    case Step::Quit:
        DropControl();
        return Succeed();
    case Step::DrainReplies:
        if (--m_repliesToDrain <= 0) {
            m_repliesToDrain = 0;
            return BeginCurrent();
        }
        return ArmControlTimer();
    case Step::Connecting:
    case Step::DataConnect:
        qWarning().noquote() << "FtpClient: a reply came out of turn:" << code;
        return Fail(QStringLiteral("Reply out of turn"), true);
    case Step::Idle:
        qInfo().noquote() << "FtpClient: reply without a command dropped:" << code;
        return;
    }
}

void FtpClient::OnControlError()
{
    if (!m_control)
        return;
    if (m_control->error() == QAbstractSocket::RemoteHostClosedError)
        return; // disconnected() follows
    const QString why = m_control->errorString();
    if (m_current.type == Command::None || m_step == Step::Idle) {
        DropControl();
        return;
    }
    Fail(why, true);
}

void FtpClient::OnControlClosed()
{
    if (m_step == Step::Quit) {
        DropControl();
        return Succeed();
    }
    if (m_current.type == Command::None || m_step == Step::Idle) {
        DropControl();
        return;
    }
    Fail(QStringLiteral("The server closed the connection"), true);
}

void FtpClient::OnDataConnected()
{
    if (m_step != Step::DataConnect)
        return;
    m_dataTimer->start(m_dataTimeoutMs);
    SendCommand("RETR " + m_current.name, Step::Retr);
    // The transfer may outlast the control time-out; the data time-out watches it instead.
    m_controlTimer->stop();
}

void FtpClient::OnDataReadyRead()
{
    if (!m_data || m_step != Step::Retr)
        return;
    const QByteArray bytes = m_data->readAll();
    if (bytes.isEmpty())
        return;
    m_received += bytes.size();
    if (m_received > kMaxFileBytes || (m_size >= 0 && m_received > m_size)) {
        qWarning().noquote() << "FtpClient: the server sends more than the"
                             << (m_size >= 0 ? m_size : kMaxFileBytes) << "bytes of the file";
        return Fail(QStringLiteral("More data than the file holds"), false);
    }
    if (m_current.device.isNull() || m_current.device->write(bytes) != bytes.size())
        return Fail(QStringLiteral("Writing the local file failed"), false);
    m_dataTimer->start(m_dataTimeoutMs);
    if (m_size >= 0 && m_received < m_size)
        emit dataTransferProgress(m_received, m_size);
}

void FtpClient::OnDataClosed()
{
    if (m_step != Step::Retr)
        return;
    OnDataReadyRead();
    if (m_step != Step::Retr)
        return; // the last bytes failed the fetch
    m_dataClosed = true;
    m_dataTimer->stop();
    CloseData();
    if (!m_finalReplyOk)
        ArmControlTimer();
    TryFinishTransfer();
}

void FtpClient::OnDataError()
{
    if (!m_data || m_data->error() == QAbstractSocket::RemoteHostClosedError)
        return; // disconnected() follows
    if (m_step == Step::DataConnect || m_step == Step::Retr)
        Fail(QStringLiteral("Data connection: %1").arg(m_data->errorString()), false);
}

void FtpClient::TryFinishTransfer()
{
    if (!m_dataClosed || !m_finalReplyOk)
        return;
    if (m_size >= 0 && m_received != m_size)
        return Fail(QStringLiteral("Transfer cut short at %1 of %2 bytes").arg(m_received).arg(m_size),
                    false);
    const QPointer<FtpClient> self(this);
    const int id = m_current.id;
    emit dataTransferProgress(m_received, m_size >= 0 ? m_size : m_received);
    if (self && m_current.id == id)
        Succeed();
}

void FtpClient::ArmControlTimer()
{
    m_controlTimer->start(m_controlTimeoutMs);
}

void FtpClient::Succeed()
{
    m_controlTimer->stop();
    m_dataTimer->stop();
    m_step = Step::Idle;
    const int id = m_current.id;
    const QPointer<FtpClient> self(this);
    emit commandFinished(id, false);
    if (!self || m_current.id != id)
        return; // aborted or replaced from a slot
    m_current = Pending();
    if (m_queue.isEmpty())
        emit done(false);
    else
        ScheduleNext();
}

void FtpClient::Fail(const QString &why, bool closeControl)
{
    m_controlTimer->stop();
    m_dataTimer->stop();
    // A transfer given up before its final reply still owes one.
    const bool abandoned = m_step == Step::Retr && !m_retrAnswered;
    CloseData();
    if (closeControl)
        DropControl();
    else if (abandoned)
        ++m_repliesToDrain;
    m_errorString = why;
    m_step = Step::Idle;
    m_queue.clear();
    const int id = m_current.id;
    const QPointer<FtpClient> self(this);
    emit commandFinished(id, true);
    if (!self || m_current.id != id)
        return;
    m_current = Pending();
    if (m_queue.isEmpty())
        emit done(true);
    else
        ScheduleNext();
}

void FtpClient::CloseData()
{
    if (!m_data)
        return;
    m_data->disconnect(this);
    m_data->abort();
    m_data->deleteLater();
    m_data = nullptr;
}

void FtpClient::DropControl()
{
    m_lineBuffer.clear();
    m_inMultiLine = false;
    m_repliesToDrain = 0;
    if (!m_control)
        return;
    m_control->disconnect(this);
    m_control->abort();
    m_control->deleteLater();
    m_control = nullptr;
}

bool FtpClient::IsConnected() const
{
    return m_control && m_control->state() == QAbstractSocket::ConnectedState;
}
