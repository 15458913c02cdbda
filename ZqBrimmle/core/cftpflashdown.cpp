#include "cftpflashdown.h"

#include "resourcefile.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QUrl>

namespace {

void LookupHost(const QString &name, QObject *context, std::function<void(const QStringList &, bool)> answer)
{
    QHostInfo::lookupHost(name, context, [answer](const QHostInfo &info) {
        QStringList addresses;
        for (const QHostAddress &address : info.addresses())
            addresses << address.toString();
        answer(addresses, info.error() == QHostInfo::NoError);
    });
}

} // namespace

CFtpFlashDown::CFtpFlashDown(QObject *parent) : QObject(parent), m_resolver(&LookupHost)
{
    qRegisterMetaType<FTP_RESULT>("FTP_RESULT");
    m_ftp = new MyFtpNetWork(nullptr);
    connect(m_ftp, &MyFtpNetWork::FileDownFinish, this, &CFtpFlashDown::CurFileDownFinish);
    connect(m_ftp, &MyFtpNetWork::InitFtpSever, this, &CFtpFlashDown::GetInitFtpSeverState);
    connect(m_ftp, &MyFtpNetWork::CurFileSize, this, &CFtpFlashDown::CurHadDownSize);
    connect(m_ftp, &MyFtpNetWork::AllFileFinish, this, &CFtpFlashDown::HasFinishedSize);
    if (Start())
        Resume();
}

CFtpFlashDown::~CFtpFlashDown()
{
    StopAndWait();
    m_ftp->disconnect(this);
    delete m_ftp;
}

QString CFtpFlashDown::ManifestPath(int flashId) const
{
    return Utility::GetAppDirPath() + QStringLiteral("/Flash%1.xml").arg(flashId);
}

bool CFtpFlashDown::GetFtpSeverInfo()
{
    if (!QFileInfo::exists(Utility::GetLoginMsgIniPath())) {
        qWarning().noquote() << "Get FtpSever Info Fail";
        return false;
    }
    const int fus = Utility::GetIniValue(QLatin1String(kFusKey), 0).toInt();
    m_folder = Utility::GetIniValue(QLatin1String(kFolderKey), QLatin1String(kDefaultFolder)).toString();
    bool portOk = false;
    const uint port = Utility::GetIniValue(QLatin1String(kPortKey), kDefaultPort).toUInt(&portOk);
    if (!portOk || port < 1 || port > 65535) {
        qWarning().noquote() << "UPDATESERVER/port is no port; using" << kDefaultPort;
        m_port = kDefaultPort;
    } else {
        m_port = int(port);
    }
    const QString host = Utility::GetIniValue(QLatin1String(kHostKey), QString()).toString();
    m_addresses = QStringList{host};
    if (fus == 1)
        return HandleAnalysisFtpSeverIP();
    m_address = host;
    return true;
}

bool CFtpFlashDown::HandleAnalysisFtpSeverIP()
{
    if (m_addresses.isEmpty()) {
        qWarning().noquote() << "IPList is Empty";
        return false;
    }
    const QString name = m_addresses.first();
    m_addresses.clear();
    m_lookupPending = true;
    const QPointer<CFtpFlashDown> self(this);
    m_resolver(name, this, [self](const QStringList &addresses, bool ok) {
        if (self)
            self->OnLookup(addresses, ok);
    });
    return true;
}

void CFtpFlashDown::OnLookup(const QStringList &addresses, bool ok)
{
    m_lookupPending = false;
    const bool loginWanted = m_loginWanted;
    m_loginWanted = false;
    if (ok) {
        for (const QString &address : addresses) {
            if (!address.isEmpty())
                m_addresses << address;
        }
        if (m_addresses.isEmpty())
            qWarning().noquote() << "IP Analysis Fail";
    }
    if (m_addresses.isEmpty()) {
        if (loginWanted)
            SetLoginUnderWay(false); // queued files go on, and fail without a server
        return;
    }
    m_address = m_addresses.first();
    if (loginWanted)
        LoginFtp();
}

bool CFtpFlashDown::LoginFtp()
{
    if (m_lookupPending) {
        m_loginWanted = true;
        SetLoginUnderWay(true);
        return true;
    }
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(m_address);
    url.setPort(m_port);
    url.setUserName(QStringLiteral("anonymous"));
    url.setPassword(QString());
    url.setPath(QLatin1Char('/') + m_folder + QStringLiteral("/resource/"));
    const bool queued = m_ftp && m_ftp->LoginFtpSever(url);
    SetLoginUnderWay(queued);
    return queued;
}

void CFtpFlashDown::SetLoginUnderWay(bool underWay)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_loginUnderWay = underWay;
    }
    if (!underWay)
        NotifyWork();
}

bool CFtpFlashDown::FileInFlight() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_inFlight;
}

void CFtpFlashDown::GetInitFtpSeverState(FTP_RESULT result)
{
    switch (result) {
    case FTP_READY:
        if (m_ftp->IsLoggedIn())
            SetLoginUnderWay(false);
        return;
    case FTP_CONNECT_FAIL:
    case FTP_CD_FAIL: {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_state = FTP_NOT_READY;
        m_loginUnderWay = false;
        lock.unlock();
        AbandonPackage(result);
        return;
    }
    case FTP_LOGIN_FAIL:
        if (!m_addresses.isEmpty())
            m_addresses.removeFirst();
        if (m_addresses.isEmpty()) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_state = FTP_NOT_READY;
                m_loginUnderWay = false;
            }
            // No server to fetch from: a package under way ends with this report, else it stands alone.
            if (m_underWay)
                AbandonPackage(FTP_NOT_READY);
            else
                emit FileDownError(FTP_NOT_READY);
            return;
        }
        m_address = m_addresses.first();
        LoginFtp();
        return;
    default:
        return;
    }
}

bool CFtpFlashDown::CheckFlashFiles(int flashId)
{
    m_checkList.clear();
    ParseFlashListXml(ManifestPath(flashId), m_checkList);
    m_currentId = flashId;
    return CompareFiles(m_checkList);
}

QString CFtpFlashDown::LocalPath(const QString &key)
{
    return Utility::GetAppDirPath() + QStringLiteral("/resource/") + key;
}

bool CFtpFlashDown::FileMatches(const QString &key, const FlashFileRecord &record)
{
    // A name that would leave the folder is a difference; nothing outside is opened.
    if (!ResourceFile::IsSafeRelativeName(key))
        return false;
    const QString hash = ResourceFile::Md5Hex(LocalPath(key));
    const QString expected = fixedfield::Utf8(record.checksum).simplified();
    return !hash.isEmpty() && hash == expected;
}

bool CFtpFlashDown::CompareFiles(const QMap<QString, FlashFileRecord> &files) const
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!FileMatches(it.key(), it.value()))
            return false;
    }
    return true;
}

bool CFtpFlashDown::KeepFetchedFile(const QString &path)
{
    const auto it = m_downList.constFind(path);
    if (it != m_downList.cend() && FileMatches(path, it.value()))
        return true;
    // Bytes that are not the manifest's are not kept under its name: the next check fetches them again.
    qWarning().noquote() << "Flash file" << path << "of package" << m_downId
                         << "differs from its manifest's checksum; removed";
    if (ResourceFile::IsSafeRelativeName(path))
        QFile::remove(LocalPath(path));
    return false;
}

bool CFtpFlashDown::SetDownFlashId(int flashId)
{
    if (m_underWay || flashId != m_currentId)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_queue.isEmpty()) {
            qWarning().noquote() << "Has File Loadwing";
            return false;
        }
    }
    if (!m_ftp) {
        qWarning().noquote() << "DownLoad File Fail, Ftp Pointer is NULL";
        return false;
    }
    m_downList.clear();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_inFlight = false;
    }
    m_total = 0;
    m_allBytes = false;
    m_failure = kNoFailure;
    m_ftp->ResetDownLoad();

    const quint32 total = ParseFlashListXml(ManifestPath(flashId), m_downList);
    if (total == 0 || m_downList.isEmpty())
        return false;
    m_total = total;
    m_underWay = true;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_queue = m_downList.keys();
        m_state = FTP_READY;
    }
    m_ftp->SetDownFlag(int(total));
    m_currentId = flashId;
    m_downId = flashId;
    bool loginUnderWay = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        loginUnderWay = m_loginUnderWay;
    }
    // A session lost since the last package (or never made) is made again before the first file.
    if (!loginUnderWay && !m_ftp->IsLoggedIn() && (m_lookupPending || !m_address.isEmpty()))
        LoginFtp();
    NotifyWork();
    return true;
}

int CFtpFlashDown::Run()
{
    while (!IsStopping()) {
        QString path;
        bool empty = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            empty = m_queue.isEmpty();
            if (!empty && !m_inFlight && m_state == FTP_READY && !m_loginUnderWay) {
                path = m_queue.first(); // stays queued until its transfer ends
                m_startPath = path;
                m_inFlight = true;
            }
        }
        // The FTP client belongs to the GUI thread; the start runs there.
        if (!path.isEmpty())
            QMetaObject::invokeMethod(this, "StartPendingFile", Qt::QueuedConnection);
        WaitForWork(empty ? kIdleMs : kBusyMs);
    }
    return 0;
}

void CFtpFlashDown::StartPendingFile()
{
    QString path;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        path = m_startPath;
    }
    StartOnOwnerThread(path);
}

void CFtpFlashDown::StartOnOwnerThread(const QString &path)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_inFlight)
            return;
        if (m_queue.isEmpty() || m_queue.first() != path) {
            // The package ended (a lost session emptied the queue) after this start was handed over:
            // nothing is in flight any more, and the package may end now.
            m_inFlight = false;
            lock.unlock();
            NotifyWork();
            EndPackageIfDone();
            return;
        }
    }
    const FTP_RESULT result = m_ftp->StartFileDown(QString(), path, m_currentId);
    if (result == FTP_DOWN_START)
        return;
    qWarning().noquote() << "Flash file" << path << "of package" << m_downId
                         << "cannot start:" << int(result);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_inFlight = false;
    }
    MarkFailed(result);
    EndPackageIfDone();
}

void CFtpFlashDown::CurFileDownFinish(const QString &path, bool error)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_queue.isEmpty()) {
            if (m_queue.first() == path)
                m_queue.removeFirst();
            else
                m_queue.removeOne(path);
        }
        m_inFlight = false;
    }
    if (error) {
        qWarning().noquote() << "File Down Fail, FilePath=" + path;
        MarkFailed(FTP_FILE_FAIL);
    } else if (!KeepFetchedFile(path)) {
        MarkFailed(FTP_FILE_FAIL);
    }
    NotifyWork();
    EndPackageIfDone();
}

void CFtpFlashDown::HasFinishedSize(ulong bytes)
{
    if (bytes >= m_total)
        m_allBytes = true;
}

void CFtpFlashDown::CurHadDownSize(ulong bytes)
{
    if (m_total == 0)
        return; // no package: nothing to measure against
    const float share = float(double(bytes) / double(m_total) * 100.0);
    emit FileDownCurSize(share >= 101.0f ? 99 : int(share));
}

void CFtpFlashDown::MarkFailed(FTP_RESULT why)
{
    if (m_failure == kNoFailure)
        m_failure = why;
}

void CFtpFlashDown::AbandonPackage(FTP_RESULT why)
{
    if (!m_underWay)
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_queue.clear();
    }
    MarkFailed(why);
    EndPackageIfDone();
}

void CFtpFlashDown::EndPackageIfDone()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_queue.isEmpty() || m_inFlight)
            return;
    }
    if (!m_underWay)
        return;
    const bool complete = m_allBytes && m_failure == kNoFailure;
    // Every file came through its check but fewer bytes than the manifest's sizes arrived.
    const FTP_RESULT failure = m_failure == kNoFailure ? FTP_FILE_FAIL : FTP_RESULT(m_failure);
    m_allBytes = false;
    m_underWay = false;
    m_failure = kNoFailure;
    if (complete) {
        emit FileDownFinish();
        return;
    }
    qWarning().noquote() << "Flash package" << m_downId << "ended incomplete; a later check fetches it again";
    // Its one report, so that whoever waits for the package stops waiting.
    emit FileDownError(failure);
}
