#include "singleloginlock.h"

#include "BaseClass/utility.h"

#include <QDebug>
#include <QDir>
#include <QLockFile>

SingleLoginLock::SingleLoginLock(const QString &folder) : m_folder(folder) {}

SingleLoginLock::~SingleLoginLock() = default;

QString SingleLoginLock::LockPath(const QString &folder, const QString &key)
{
    return QDir(folder).filePath(
        QStringLiteral("login-%1.lock").arg(QString::fromLatin1(key.toUtf8().toHex())));
}

bool SingleLoginLock::Acquire(const QString &key)
{
    if (m_lock && m_key == key)
        return true;
    Release();
    if (key.isEmpty())
        return false;
    const QString folder = Utility::MakePath(m_folder.isEmpty() ? Utility::GetAllUsersPath() : m_folder);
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
