#include "singleloginlock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rounds of open-lock-check before giving up: each round is lost only to
// another process replacing or removing the file at that very moment.
constexpr int kMaxRounds = 8;

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder where the lock file belongs can be held by no process: an empty
// one goes, one with content is kept beside under another name.
bool ClearFolderInTheWay(const QByteArray &path)
{
    if (::rmdir(path.constData()) == 0) {
        qWarning() << "single-login lock: an empty folder in the lock's place was removed";
        return true;
    }
    const QByteArray aside = path + ".stale-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) +
                             '-' + QByteArray::number(qint64(::getpid()));
    if (::rename(path.constData(), aside.constData()) == 0) {
        qWarning() << "single-login lock: a folder in the lock's place was moved to" << aside;
        return true;
    }
    qWarning() << "single-login lock: the folder in the lock's place cannot be moved:" << ErrnoText(errno);
    return false;
}

// True when a live process holds a lock on the file we may not open for
// writing (another user's file, or a link in the lock's place).
bool HeldByLiveProcess(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

SingleLoginLock::SingleLoginLock(const QString &folder) : m_folder(folder) {}

SingleLoginLock::~SingleLoginLock()
{
    Release();
}

QString SingleLoginLock::LockPath(const QString &folder, const QString &key)
{
    return QDir(folder).filePath(
        QStringLiteral("login-%1.lock").arg(QString::fromLatin1(key.toUtf8().toHex())));
}

QString SingleLoginLock::DefaultFolder()
{
    // The same folder as the client's Utility::GetAllUsersPath; kept here so
    // that the lock needs Qt Core only (a test holds the two together).
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString documents =
        !locations.isEmpty() && !locations.first().isEmpty() ? locations.first() : QDir::homePath();
    return documents + QStringLiteral("/ZqClient Files/All Users");
}

bool SingleLoginLock::Acquire(const QString &key)
{
    if (m_fd >= 0 && m_key == key)
        return true;
    Release();
    if (key.isEmpty())
        return false;
    const QString folder = m_folder.isEmpty() ? DefaultFolder() : m_folder;
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(LockPath(folder, key));

    // The kernel lock (flock) is the lock: it dies with its process, so a
    // file that no live process holds is stale whatever it contains. The
    // file's content (the pid) is only for the log.
    for (int round = 0; round < kMaxRounds; ++round) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int error = errno;
            if (error == EISDIR) {
                if (!ClearFolderInTheWay(path))
                    return true; // as below: the user is not locked out
                continue;
            }
            if (error == EACCES || error == EPERM || error == ELOOP) {
                if (HeldByLiveProcess(path))
                    return false;
                // Another user's stale file, or a link, in the user's own folder.
                if (::unlink(path.constData()) == 0) {
                    qWarning()
                        << "single-login lock: a stale lock file that could not be written was replaced";
                    continue;
                }
                qWarning() << "single-login lock cannot be replaced in" << folder << ErrnoText(errno);
                return true;
            }
            // A folder we cannot write must not lock the user out of the client.
            qWarning() << "single-login lock cannot be written in" << folder << ErrnoText(error);
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false;
            qWarning() << "single-login lock cannot be locked in" << folder << ErrnoText(error);
            return true;
        }
        // The file may have been removed or replaced between open and lock
        // (its holder letting go): only a lock on the file at the path counts.
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_dev != named.st_dev ||
            held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        if (held.st_size > 0) {
            char previous[64] = {};
            const ssize_t n = ::pread(fd, previous, sizeof previous - 1, 0);
            qInfo().noquote() << QStringLiteral("single-login lock: stale lock taken over (it named: %1)")
                                     .arg(QString::fromLatin1(previous, n > 0 ? int(n) : 0)
                                              .section(QLatin1Char('\n'), 0, 0)
                                              .left(40));
        }
        const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n' +
                                 QCoreApplication::applicationName().toUtf8().left(64) + '\n';
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) < 0)
            qWarning() << "single-login lock: the owner could not be written (the lock holds)";
        m_fd = fd;
        m_key = key;
        m_path = path;
        return true;
    }
    qWarning() << "single-login lock: the lock file kept changing; refused";
    return false;
}

void SingleLoginLock::Release()
{
    if (m_fd >= 0) {
        // Removed while still locked: a process that opened the old file
        // finds it is no longer the one at the path and tries again.
        ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_key.clear();
    m_path.clear();
}
