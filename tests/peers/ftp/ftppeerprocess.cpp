/*
 * Runs a Python FTP server as a child process and learns its port and its served paths through two
 * files in a temporary folder. Start passes the file names and polls for the port, Retrs reads the
 * log, and Stop, also called by the destructor, ends the process and keeps its output.
 */
#include "ftppeerprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

FtpPeerProcess::FtpPeerProcess(const QString &root, const QStringList &options)
    : m_root(root), m_options(options)
{
    // Error output joins standard output, so Output() returns both in one stream.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

FtpPeerProcess::~FtpPeerProcess()
{
    Stop();
}

bool FtpPeerProcess::Start()
{
    if (!m_work.isValid())
        return false;
    const QString portFile = m_work.filePath(QStringLiteral("port"));
    QStringList arguments{QStringLiteral(ZQ_FTPPEER_SCRIPT),
                          QStringLiteral("--root"),
                          m_root,
                          QStringLiteral("--port-file"),
                          portFile,
                          QStringLiteral("--retr-log"),
                          m_work.filePath(QStringLiteral("retr.log"))};
    arguments += m_options;
    m_process.start(QStringLiteral(ZQ_FTPPEER_PYTHON), arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // The file may be missing or still empty while the server starts; both cases lead to
        // another try 20 ms later.
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const int port = QString::fromLatin1(file.readAll()).trimmed().toInt(&ok);
            if (ok && port > 0 && port <= 65535) {
                m_port = quint16(port);
                return true;
            }
        }
        // Ends the wait early when the script died. After a timeout the process may still run, and
        // Stop() ends it.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return false;
}

void FtpPeerProcess::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Asks politely first and kills after 5 s, so a stuck server cannot block the test for long.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_output += m_process.readAll();
}

QStringList FtpPeerProcess::Retrs() const
{
    QFile file(m_work.filePath(QStringLiteral("retr.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList paths;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The path follows the 5 characters of "RETR "; other lines, such as the empty one after
        // the last line end, are skipped.
        if (line.startsWith("RETR "))
            paths << QString::fromUtf8(line.mid(5));
    }
    return paths;
}

QString FtpPeerProcess::Output()
{
    // Reading drains the process, so the text is gathered in m_output and each call returns
    // everything so far.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

bool FtpPeerProcess::PutFile(const QString &root, const QString &relative, const QByteArray &bytes)
{
    const QString path = QDir(root).filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
