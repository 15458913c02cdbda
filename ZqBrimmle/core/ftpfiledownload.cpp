#include "ftpfiledownload.h"

#include "ftpmanager.h"
#include "resourcefile.h"

#include "BaseClass/utility.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

#include <chrono>

FtpFileDownLoad::FtpFileDownLoad(const QString &localFolder, const QString &ftpAddress, QObject *parent)
    : QObject(parent), m_localFolder(localFolder), m_ftpAddress(ftpAddress)
{
    m_manager = new FtpManager(this);
    const QString login =
        Utility::GetIniValue(QLatin1String(kLoginKey), QLatin1String(kDefaultLogin)).toString();
    const int port = QUrl(ftpAddress).port(21);
    m_manager->FtpLoginManager(ftpAddress, quint16(port > 0 && port <= 65535 ? port : 21), login, login);
    m_thread = std::thread([this] { run(); });
    InitAllSlots();
}

FtpFileDownLoad::~FtpFileDownLoad()
{
    bool ended = false;
    DisAllSlots();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_running = false;
        m_wake.notify_all();
        ended = m_wake.wait_for(lock, std::chrono::milliseconds(kStopBoundMs), [this] { return m_runEnded; });
    }
    if (!ended)
        qWarning().noquote() << "FtpFileDownLoad: queue thread still busy after" << kStopBoundMs
                             << "ms; waiting";
    m_thread.join();
    delete m_manager; // joins its progress thread
    m_manager = nullptr;
}

void FtpFileDownLoad::InitAllSlots()
{
    if (!m_manager) {
        qWarning().noquote() << "point is null!";
        return;
    }
    connect(m_manager, &FtpManager::FtpManagerDataTransferProgress, this,
            &FtpFileDownLoad::FtpManagerDataTransferProgressSlot);
    connect(m_manager, &FtpManager::FtpLinkResult, this, &FtpFileDownLoad::FtpLinkResultSlot);
    connect(m_manager, &FtpManager::FtpDownLoadFinish, this, &FtpFileDownLoad::FtpDownLoadFinishSlot);
}

void FtpFileDownLoad::DisAllSlots()
{
    if (m_manager)
        m_manager->disconnect(this);
}

QString FtpFileDownLoad::LocalPathOf(const QString &remoteUrl) const
{
    return m_localFolder + QLatin1Char('/') + remoteUrl.section(QLatin1Char('/'), -1);
}

bool FtpFileDownLoad::IsFileUpToDate(const QString &localPath, const QString &md5)
{
    // A missing copy is never current, whatever checksum was asked for, and no copy has an empty one.
    const QString hash = ResourceFile::Md5Hex(localPath);
    return !hash.isEmpty() && hash == md5;
}

void FtpFileDownLoad::MakeRunnable(const QString &localPath)
{
    // Only a checked copy may run: everyone who may read it may run it.
    QFileDevice::Permissions permissions = QFile::permissions(localPath);
    if (permissions & QFileDevice::ReadOwner)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (permissions & QFileDevice::ReadGroup)
        permissions |= QFileDevice::ExeGroup;
    if (permissions & QFileDevice::ReadOther)
        permissions |= QFileDevice::ExeOther;
    if (!QFile::setPermissions(localPath, permissions))
        qWarning().noquote() << "FtpFileDownLoad: cannot make" << localPath << "runnable";
}

void FtpFileDownLoad::AddDownloadFile(int fileId, const QString &path, const QString &md5)
{
    if (path.isEmpty())
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_queue.contains(fileId) || m_inFlight == fileId)
            return;
    }
    const QString remoteUrl = m_ftpAddress + QLatin1Char('/') + path;
    const QString last = remoteUrl.section(QLatin1Char('/'), -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) {
        qWarning().noquote() << "FtpFileDownLoad: no file name in" << path << "for file" << fileId;
        emit FtpFileDownLoadFinish(fileId, false);
        return;
    }
    const QString localPath = LocalPathOf(remoteUrl);
    if (IsFileUpToDate(localPath, md5)) {
        MakeRunnable(localPath);
        emit FtpFileDownLoadFinish(fileId, true);
        return;
    }
    m_expected.insert(fileId, Expected{localPath, md5});
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.insert(fileId, remoteUrl);
    m_wake.notify_all();
}

bool FtpFileDownLoad::CheckFetched(int fileId)
{
    const Expected expected = m_expected.take(fileId);
    if (expected.localPath.isEmpty())
        return false;
    if (!IsFileUpToDate(expected.localPath, expected.md5)) {
        // Bytes that are not the list's are not kept under its name; the next check fetches them again.
        qWarning().noquote() << "FtpFileDownLoad: file" << fileId << "differs from its checksum; removed";
        QFile::remove(expected.localPath);
        return false;
    }
    MakeRunnable(expected.localPath);
    return true;
}

void FtpFileDownLoad::FtpManagerDataTransferProgressSlot(int fileId, qlonglong done, qlonglong total)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (fileId != m_inFlight)
        return; // a late report of a file already finished
    m_lastId = fileId;
    m_lastDone = done;
    m_lastTotal = total;
}

void FtpFileDownLoad::FtpLinkResultSlot(bool failed)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_linkFailed = failed;
}

void FtpFileDownLoad::FtpDownLoadFinishSlot(int fileId, bool ok)
{
    if (ok)
        ok = CheckFetched(fileId);
    else
        m_expected.remove(fileId);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_pending > 0)
            --m_pending;
        m_ready = true;
        m_inFlight = -1;
        m_lastId = -1;
        m_wake.notify_all();
    }
    emit FtpFileDownLoadFinish(fileId, ok);
}

void FtpFileDownLoad::StartPendingFile()
{
    int fileId = -1;
    QString remoteUrl;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        fileId = m_inFlight;
        remoteUrl = m_startUrl;
    }
    if (fileId >= 0)
        StartOnOwnerThread(fileId, remoteUrl);
}

void FtpFileDownLoad::StartOnOwnerThread(int fileId, const QString &remoteUrl)
{
    bool linkFailed = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        linkFailed = m_linkFailed;
    }
    FileGetResult result = FileGetRefused;
    if (linkFailed) {
        // Without the folder the server would be asked for the file elsewhere, by its full path.
        qWarning().noquote() << "FtpFileDownLoad: connection, log-in or folder failed; file" << fileId
                             << "not fetched";
    } else {
        m_manager->FtpDownLoadFile(fileId, remoteUrl, LocalPathOf(remoteUrl), result);
    }
    if (result == FileGetStarted) {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_pending;
        return;
    }
    m_expected.remove(fileId);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready = true;
        m_inFlight = -1;
        m_wake.notify_all();
    }
    emit FtpFileDownLoadFinish(fileId, false);
}

void FtpFileDownLoad::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_running) {
        if (m_pending > 0 && m_lastId >= 0) {
            const int id = m_lastId;
            const qint64 done = m_lastDone;
            const qint64 total = m_lastTotal;
            lock.unlock();
            emit FtpDownLoadDataTransferProgress(id, done, total);
            lock.lock();
        }
        while (m_ready && !m_queue.isEmpty()) {
            const auto first = m_queue.begin();
            const int fileId = first.key();
            const QString remoteUrl = first.value();
            m_queue.erase(first);
            if (remoteUrl.isEmpty())
                continue;
            m_ready = false;
            m_inFlight = fileId;
            m_startUrl = remoteUrl;
            // The manager and its client belong to the owner thread; the start runs there.
            QMetaObject::invokeMethod(this, "StartPendingFile", Qt::QueuedConnection);
        }
        if (m_running)
            m_wake.wait_for(lock, std::chrono::milliseconds(kLoopMs));
    }
    m_runEnded = true;
    m_wake.notify_all();
}
