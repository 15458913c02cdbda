/*
 * Queues commands on one FTP client and turns its completion reports into signals about the
 * log-in, single files and the batch. StartFileDown tests only m_state, so a fetch can be queued
 * before the log-in has been answered; its report is matched by m_getId. A file taken off its
 * fetch moves to m_retired, because the client may go on writing into it until that fetch ends or
 * is dropped. The byte counters carry over from file to file until the batch is complete or reset.
 */
#include "myftpnetwork.h"

#include "resourcefile.h"

#include "BaseClass/utility.h"
#include "ftpclient.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

MyFtpNetWork::MyFtpNetWork(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<FTP_RESULT>("FTP_RESULT");
    m_ftp = new FtpClient(this);
    connect(m_ftp, &FtpClient::commandFinished, this, &MyFtpNetWork::MyFtpCommandFinished);
    connect(m_ftp, &FtpClient::dataTransferProgress, this, &MyFtpNetWork::MyFtpDataTransferProgress);
}

MyFtpNetWork::~MyFtpNetWork()
{
    // Disconnected before Abort, so that nothing the client reports while stopping reaches an
    // object being destroyed; the files are deleted only afterwards, as the client may still be
    // using them.
    m_ftp->disconnect(this);
    m_ftp->Abort();
    if (m_file) {
        m_file->close();
        m_file->remove(); // a partial download
        delete m_file;
    }
    for (const Retired &retired : qAsConst(m_retired))
        delete retired.file;
}

bool MyFtpNetWork::LoginFtpSever(const QUrl &url)
{
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("ftp")) {
        qWarning().noquote() << "Ftp Login Url Error, strUrl=" + url.toString(QUrl::RemovePassword);
        return false;
    }
    if (!m_ftp)
        return false;
    // Clears an earlier failure at once, so StartFileDown can queue a fetch behind these commands;
    // m_loggedIn waits until the folder change has succeeded.
    m_state = FTP_READY;
    m_loggedIn = false;
    m_ftp->ConnectToHost(url.host(), quint16(url.port(21)));
    const QString user = url.userName().isEmpty() ? QStringLiteral("anonymous") : url.userName();
    m_ftp->Login(user, url.password());
    m_ftp->Cd(url.path());
    return true;
}

FTP_RESULT MyFtpNetWork::StartFileDown(const QString &, const QString &name, int)
{
    if (!m_ftp || m_state != FTP_READY)
        return FTP_NOT_READY;
    if (m_file) {
        qWarning().noquote() << "Current File is Down";
        RetireCurrentFile();
    }
    if (!ResourceFile::GbkCarries(name)) {
        // The server would be asked for another name, and the answer could never be matched to this one.
        qWarning().noquote() << "StartFileDown: name refused, GBK cannot carry it:" << name;
        return FTP_FILE_FAIL;
    }
    const QString localPath = MakeLocalPath(name);
    if (localPath.isEmpty())
        return FTP_FILE_FAIL;
    // exists() follows links and is false for a dangling one, hence the second test. Removing a
    // link leaves its target alone, whereas opening it would truncate and fill the target.
    if (QFileInfo::exists(localPath) || QFileInfo(localPath).isSymLink())
        QFile::remove(localPath);
    m_file = new QFile(localPath);
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        qWarning().noquote() << "Create local file fail:" << localPath;
        delete m_file;
        m_file = nullptr;
        return FTP_FILE_FAIL;
    }
    m_remoteName = ToSpecialEncoding(name);
    m_getId = m_ftp->Get(FtpClient::LowBytes(m_remoteName), m_file);
    return FTP_DOWN_START;
}

bool MyFtpNetWork::IsLoggedIn() const
{
    return m_loggedIn && m_ftp && m_ftp->IsConnected();
}

void MyFtpNetWork::SetDownFlag(int total)
{
    m_expectedTotal = quint32(total);
}

void MyFtpNetWork::ResetDownLoad()
{
    // The fetch is not stopped, only detached: its later report no longer matches m_getId and ends
    // in CloseRetired, without a FileDownFinish.
    if (m_file)
        RetireCurrentFile();
    m_expectedTotal = 0;
    m_finishedBytes = 0;
    m_remoteName.clear();
    m_state = FTP_READY;
}

QString MyFtpNetWork::MakeLocalPath(const QString &name)
{
    if (!ResourceFile::IsSafeRelativeName(name)) {
        qWarning().noquote() << "MakeLocalPath: name refused, it would leave the resource folder:" << name;
        return QString();
    }
    const QString resource = Utility::GetAppDirPath() + QStringLiteral("/resource");
    const QString path = resource + QLatin1Char('/') + name;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "MakeLocalPath: cannot create the folder" << folder;
        return QString();
    }
    // A link inside the folder must not lead the file elsewhere.
    const QString realResource = QFileInfo(resource).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps siblings out: with /app/resource as the base, /app/resource2 fails
    // while /app/resource/a passes.
    if (realResource.isEmpty() ||
        (realFolder != realResource && !realFolder.startsWith(realResource + QLatin1Char('/')))) {
        qWarning().noquote() << "MakeLocalPath: the folder of" << name << "lies outside the resource folder";
        return QString();
    }
    return path;
}

QString MyFtpNetWork::ToSpecialEncoding(const QString &name)
{
    qInfo().noquote() << "Entry--Input file=[\"" + name + "\"]";
    // Latin-1 gives each byte the character of the same value, so the GBK pair D6 D0 becomes
    // U+00D6 U+00D0 and LowBytes can recover it.
    const QString out = QString::fromLatin1(Utility::ToGbk(name));
    qInfo().noquote() << "Out--Out file=[" + out + "]";
    return out;
}

QString MyFtpNetWork::FromSpecialEncoding(const QString &text)
{
    return Utility::FromGbk(FtpClient::LowBytes(text));
}

// Relies on ids growing in queue order. With the current fetch queued as 4, a failure of 3 means
// the fetch was dropped and is ended at the bottom; a failure of 4 itself is handled by the Get
// case.
void MyFtpNetWork::MyFtpCommandFinished(int id, bool error)
{
    const FtpClient::Command command = m_ftp->CurrentCommand();
    // The client drops the commands queued behind a failed one without a report; a fetch among
    // them ends here.
    const bool ownGetDropped = error && m_file && m_getId > id;
    if (error) {
        qWarning().noquote() << "Ftp error:" << m_ftp->ErrorString();
        // Walks backwards because CloseRetired takes the entry out of the list, which shifts those
        // behind it.
        for (int i = m_retired.size() - 1; i >= 0; --i) {
            if (m_retired.at(i).getId > id)
                CloseRetired(m_retired.at(i).getId);
        }
    }
    // A slot behind the signals below may end this object.
    const QPointer<MyFtpNetWork> self(this);
    switch (command) {
    case FtpClient::Command::ConnectToHost:
    case FtpClient::Command::Login:
    case FtpClient::Command::Cd: {
        FTP_RESULT result = FTP_READY;
        if (error) {
            result = command == FtpClient::Command::ConnectToHost ? FTP_CONNECT_FAIL
                     : command == FtpClient::Command::Login       ? FTP_LOGIN_FAIL
                                                                  : FTP_CD_FAIL;
            // StartFileDown answers FTP_NOT_READY from here until LoginFtpSever or ResetDownLoad
            // sets the state back.
            m_state = result;
            m_loggedIn = false;
        } else if (command == FtpClient::Command::Cd) {
            m_loggedIn = true;
        }
        emit InitFtpSever(result);
        break;
    }
    case FtpClient::Command::Get:
        if (id == m_getId && m_file)
            FileFinished(error);
        else
            CloseRetired(id);
        break;
    default:
        qWarning().noquote() << "Error Ftp CommendId = " + QString::number(id);
        break;
    }
    // m_file is tested again because a slot may have reset the download meanwhile.
    if (self && ownGetDropped && m_file)
        FileFinished(true);
}

void MyFtpNetWork::MyFtpDataTransferProgress(qint64 done, qint64 total)
{
    // Bytes of a fetch that was replaced or reset belong to no batch.
    if (!m_file || m_getId == 0 || m_ftp->CurrentId() != m_getId)
        return;
    quint32 current = 0;
    // With files of 100 and 50 bytes and 150 expected, 40 bytes of the first give CurFileSize(40)
    // and its end CurFileSize(100); 20 bytes of the second give CurFileSize(120) and its end
    // AllFileFinish(150).
    if (done < total) {
        current = m_finishedBytes + quint32(done);
    } else {
        m_finishedBytes += quint32(total);
        current = m_finishedBytes;
    }
    if (m_finishedBytes < m_expectedTotal) {
        emit CurFileSize(current);
        return;
    }
    // Both counters are cleared before the signal, so a slot can already set up the next batch
    // with SetDownFlag.
    const quint32 all = m_finishedBytes;
    m_finishedBytes = 0;
    m_expectedTotal = 0;
    emit AllFileFinish(all);
}

void MyFtpNetWork::FileFinished(bool error)
{
    if (m_file) {
        m_file->close();
        if (error)
            m_file->remove();
        delete m_file;
        m_file = nullptr;
    }
    m_getId = 0;
    // File and id are cleared by now and the name is decoded into a temporary, so a slot may call
    // StartFileDown, which overwrites m_remoteName.
    emit FileDownFinish(FromSpecialEncoding(m_remoteName), error);
}

void MyFtpNetWork::RetireCurrentFile()
{
    // Unlinked at once, so the name is free for the next file; the open handle stays for the
    // client, which may still write into it until its fetch ends.
    QFile::remove(m_file->fileName());
    m_retired.append(Retired{m_getId, m_file});
    m_file = nullptr;
    m_getId = 0;
}

void MyFtpNetWork::CloseRetired(int getId)
{
    for (int i = 0; i < m_retired.size(); ++i) {
        if (m_retired.at(i).getId == getId) {
            delete m_retired.takeAt(i).file;
            return;
        }
    }
}
