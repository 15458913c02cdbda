/*
 * Runs one FTP session and fetches one file at a time, with m_file doubling as the mark that a
 * fetch is under way. FtpDownLoadFile opens the local file and queues the fetch; the client's
 * reports come back through FtpCommandFinished, and EndFetch closes the file and announces the
 * outcome. Meanwhile run() repeats the latest byte counts from its own thread, reading the fields
 * guarded by m_mutex. Log in with FtpLoginManager before asking for a file.
 */
#include "ftpmanager.h"

#include "resourcefile.h"

#include "BaseClass/utility.h"
#include "ftpclient.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>

FtpManager::FtpManager(QObject *parent) : QObject(parent)
{
    m_ftp = new FtpClient(this);
    connect(m_ftp, &FtpClient::commandFinished, this, &FtpManager::FtpCommandFinished);
    connect(m_ftp, &FtpClient::dataTransferProgress, this, &FtpManager::FtpDataTransferProgress);
    connect(m_ftp, &FtpClient::done, this, &FtpManager::FtpDone);
    m_thread = std::thread([this] { run(); });
}

FtpManager::~FtpManager()
{
    bool ended = false;
    // Comes first so that Abort() below cannot call back into EndFetch, which would delete m_file
    // as well.
    m_ftp->disconnect(this);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_running = false;
        m_wake.notify_all();
        // The wait releases m_mutex, which run() needs to leave its loop and set m_runEnded.
        ended = m_wake.wait_for(lock, std::chrono::milliseconds(kStopBoundMs), [this] { return m_runEnded; });
    }
    if (!ended)
        qWarning().noquote() << "FtpManager: progress thread still busy after" << kStopBoundMs
                             << "ms; waiting";
    m_thread.join();
    m_ftp->Abort();
    if (m_file) {
        m_file->close();
        m_file->remove(); // a fetch cut off by the end leaves no partial file
        delete m_file;
    }
}

bool FtpManager::FtpLoginManager(const QString &url, unsigned short port, const QString &user,
                                 const QString &password)
{
    if (!m_ftp || url.isEmpty() || port == 0) {
        qWarning().noquote() << "MemberVariable point or Value is null";
        return false;
    }
    const QUrl address(url);
    if (!address.isValid() || address.scheme().toLower() != QLatin1String("ftp"))
        return false;
    // These are only queued, so true does not mean logged in; a later failure arrives through
    // FtpLinkResult.
    m_ftp->ConnectToHost(address.host(), port);
    m_ftp->Login(user, password);
    m_ftp->Cd(address.path());
    return true;
}

QString FtpManager::DownLoadSpecialEncoding(const QString &text)
{
    // Latin-1 maps each byte to the character of the same value: 中 is D6 D0 in GBK and becomes the
    // two characters U+00D6 and U+00D0.
    return QString::fromLatin1(Utility::ToGbk(text));
}

void FtpManager::FtpDownLoadFile(int fileId, const QString &remoteUrl, const QString &localPath,
                                 FileGetResult &result)
{
    result = FileGetRefused;
    if (m_file)
        return;
    const QString path = QUrl(remoteUrl).path();
    if (!ResourceFile::GbkCarries(path)) {
        // The server would be asked for another file.
        qWarning().noquote() << "FtpManager: name refused, GBK cannot carry it:" << path;
        return;
    }
    // exists() follows links and is false for a dangling one, hence the second test; removing the
    // link keeps the download from being written to its target.
    if (QFileInfo::exists(localPath) || QFileInfo(localPath).isSymLink())
        QFile::remove(localPath);
    m_file = new QFile(localPath);
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        qWarning().noquote() << "FtpManager: cannot create" << localPath;
        delete m_file;
        m_file = nullptr;
        return;
    }
    const QString remotePath = DownLoadSpecialEncoding(path);
    m_getId = m_ftp->Get(FtpClient::LowBytes(remotePath), m_file);
    {
        // Set under one lock, so the progress thread cannot pair the new file id with the previous
        // fetch's counts.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_fileId = fileId;
        m_done = 0;
        m_total = 0;
        m_busy = true;
        m_wake.notify_all();
    }
    result = FileGetStarted;
}

void FtpManager::FtpCommandFinished(int id, bool error)
{
    // A fetch queued behind a failed command is dropped by the client without a report.
    const bool ownGetDropped = error && m_file && m_getId > id;
    switch (m_ftp->CurrentCommand()) {
    case FtpClient::Command::ConnectToHost:
    case FtpClient::Command::Login:
    case FtpClient::Command::Cd:
        if (error) {
            emit FtpLinkResult(true);
            qWarning().noquote() << m_ftp->ErrorString();
        } else if (m_ftp->CurrentCommand() == FtpClient::Command::Login) {
            qInfo().noquote() << "QFtp::Login";
        }
        break;
    case FtpClient::Command::Get:
        if (id == m_getId && m_file) {
            if (error)
                qWarning().noquote() << m_ftp->ErrorString();
            EndFetch(!error);
        }
        break;
    default:
        qWarning().noquote() << QStringLiteral(" ftp commend error id = %1 ").arg(id);
        break;
    }
    if (ownGetDropped && m_file) {
        qWarning().noquote() << "FtpManager: fetch dropped behind a failed command";
        EndFetch(false);
    }
}

void FtpManager::FtpDataTransferProgress(qint64 done, qint64 total)
{
    // Progress of a transfer other than the own fetch is ignored.
    if (m_getId == 0 || m_ftp->CurrentId() != m_getId)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done = done;
    m_total = total;
}

void FtpManager::FtpDone(bool) {}

void FtpManager::EndFetch(bool ok)
{
    // Copied, and the state cleared, before the signal: a directly connected slot may start the
    // next fetch, which needs m_file null and overwrites m_fileId.
    const int fileId = m_fileId;
    m_file->close();
    if (!ok)
        m_file->remove();
    delete m_file;
    m_file = nullptr;
    m_getId = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_busy = false;
    }
    emit FtpDownLoadFinish(fileId, ok);
}

void FtpManager::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_running) {
        if (!m_busy) {
            m_wake.wait_for(lock, std::chrono::milliseconds(kIdleMs));
            continue;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(kProgressMs));
        // The mutex was free during the wait, so the fetch may have ended or destruction begun;
        // neither gets another report.
        if (!m_running || !m_busy)
            continue;
        const int fileId = m_fileId;
        const qint64 done = m_done;
        const qint64 total = m_total;
        // Emitted without the lock, since a directly connected slot runs on this thread and could
        // block the owner's thread or need the mutex itself.
        lock.unlock();
        emit FtpManagerDataTransferProgress(fileId, done, total);
        lock.lock();
    }
    m_runEnded = true;
    m_wake.notify_all();
}
