/*
 * Forms the socket paths of accounts and endpoint ids, and asks the system whether a path is
 * served and which user is at the other end. Both address functions get the folder from Folder(),
 * which checks it anew on every call, and pass it through CheckedPath(). A failure at either step
 * comes out as an empty string, which IsListening() answers with false.
 */
#include "winmsgruntime.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// sun_path holds the path and its terminating zero.
constexpr int kMaxSocketPath = int(sizeof(sockaddr_un::sun_path)) - 1;

// The limit is compared with the encoded bytes, not the QString length, since a non-ASCII
// character can take several bytes. With the 108-byte sun_path of Linux, the longest path accepted
// is 107 bytes.
QString CheckedPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QString();
    const QString path = folder + QLatin1Char('/') + name;
    if (QFile::encodeName(path).size() > kMaxSocketPath) {
        qWarning().noquote() << "WinMsg: endpoint path too long:" << path;
        return QString();
    }
    return path;
}

} // namespace

QString WinMsgRuntime::Folder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) {
        qWarning().noquote() << "WinMsg: no runtime folder";
        return QString();
    }
    const QString folder = QDir::cleanPath(base) + QLatin1Char('/') + QLatin1String(kFolderName);
    const QByteArray native = QFile::encodeName(folder);

    // EEXIST is no failure, as the folder may remain from an earlier run; whatever stands there is
    // judged by the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning().noquote() << "WinMsg: cannot create" << folder << "errno" << errno;
        return QString();
    }
    struct stat st;
    // lstat: a symbolic link planted in our place must not lead us elsewhere.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        qWarning().noquote() << "WinMsg: not a plain folder:" << folder;
        return QString();
    }
    if (st.st_uid != ::getuid()) {
        qWarning().noquote() << "WinMsg: folder belongs to another user:" << folder;
        return QString();
    }
    // The mask also covers the set-id and sticky bits, so 01700 is repaired just like 0755. The
    // mode is read back after chmod, and a folder that still differs is not used.
    if ((st.st_mode & 07777) != 0700) {
        qWarning().noquote() << "WinMsg: repairing mode of" << folder;
        if (::chmod(native.constData(), 0700) != 0 || ::lstat(native.constData(), &st) != 0 ||
            (st.st_mode & 07777) != 0700) {
            qWarning().noquote() << "WinMsg: cannot set mode 0700 on" << folder;
            return QString();
        }
    }
    return folder;
}

QString WinMsgRuntime::AccountAddress(const QString &accountId)
{
    if (accountId.isEmpty())
        return QString();
    // Percent-encoding keeps '/' and other odd characters out of the file name.
    const QByteArray name = QUrl::toPercentEncoding(accountId);
    return CheckedPath(Folder(), QStringLiteral("account-") + QString::fromLatin1(name));
}

QString WinMsgRuntime::EndpointAddress(quint32 id)
{
    // WinMsgEndpoint::ListenAsEndpoint() tells the two empty results apart by the id: for 0 it
    // draws another one, for any other it gives up.
    if (id == 0)
        return QString();
    return CheckedPath(Folder(), QStringLiteral("endpoint-%1").arg(id));
}

bool WinMsgRuntime::IsListening(const QString &address)
{
    if (address.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(address);
    if (native.size() > kMaxSocketPath)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    // The size check above leaves at least one byte of the zeroed sun_path unwritten, and that
    // byte ends the path.
    memcpy(sa.sun_path, native.constData(), size_t(native.size()));
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof(sa));
    // A full backlog still means somebody is there.
    const bool alive = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return alive;
}

bool WinMsgRuntime::ReadPeerUid(qintptr fd, quint32 *uid)
{
    if (fd < 0 || !uid)
        return false;
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    *uid = quint32(cred.uid);
    return true;
}

quint32 WinMsgRuntime::OwnUid()
{
    return quint32(::getuid());
}
