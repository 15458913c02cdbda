#include "ftpfiledownload.h"

#include "ftpmanager.h"
#include "resourcefile.h"

#include "BaseClass/utility.h"

#include <QDebug>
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
    // A missing copy is never current, whatever checksum was asked for.
    const QString hash = ResourceFile::Md5Hex(localPath);
    return !hash.isEmpty() && hash == md5;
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
    if (IsFileUpToDate(LocalPathOf(remoteUrl), md5)) {
        emit FtpFileDownLoadFinish(fileId, true);
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.insert(fileId, remoteUrl);
    m_wake.notify_all();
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
    FileGetResult result = FileGetRefused;
    m_manager->FtpDownLoadFile(fileId, remoteUrl, LocalPathOf(remoteUrl), result);
    if (result == FileGetStarted) {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_pending;
        return;
    }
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
