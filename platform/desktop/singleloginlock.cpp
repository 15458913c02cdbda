#include "singleloginlock.h"

#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleLoginLock::SingleLoginLock(const QString &folder) : m_folder(folder) {}

SingleLoginLock::~SingleLoginLock() = default;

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
    if (m_lock && m_key == key)
        return true;
    Release();
    if (key.isEmpty())
        return false;
    const QString folder = m_folder.isEmpty() ? DefaultFolder() : m_folder;
    QDir().mkpath(folder);
    auto lock = std::make_unique<QLockFile>(LockPath(folder, key));
    // Only a dead owner makes a lock stale: a client may stay logged in for
    // days, so the file's age says nothing.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        // A folder we cannot write must not lock the user out of the client.
        qWarning() << "single-login lock cannot be written in" << folder;
        return true;
    }
    m_lock = std::move(lock);
    m_key = key;
    return true;
}

void SingleLoginLock::Release()
{
    m_lock.reset(); // unlocks
    m_key.clear();
}
