#pragma once

#include <QByteArray>
#include <QString>

/**
 * @brief Refuses a second client for the same account on this computer, and
 * a second instance of a tool program (key = the program's fixed key).
 *
 * The lock is a kernel lock (flock) on a lock file per key in the shared
 * data folder; it ends with the process that holds it, however that process
 * ends. A file that no live process holds is stale whatever it contains (no
 * bytes, other bytes, another user's file); a folder in its place is moved
 * aside. The file names the owning process for the log only. One object
 * holds at most one key's lock; taking another key releases the one held so
 * far. Used on the GUI thread only.
 */
class SingleLoginLock
{
public:
    /** @brief Locks live in @p folder; empty: the shared data folder ("All Users"). */
    explicit SingleLoginLock(const QString &folder = QString());
    ~SingleLoginLock();
    SingleLoginLock(const SingleLoginLock &) = delete;
    SingleLoginLock &operator=(const SingleLoginLock &) = delete;

    /**
     * @brief Holds the lock of @p key afterwards, or nothing. True when this
     * object already holds it or could take it (a stale one included); false
     * when another live process holds it, or for an empty key. A lock file
     * that cannot be written at all is logged and passes without a lock.
     */
    bool Acquire(const QString &key);
    void Release();
    /** @brief The key whose lock is held; empty when none. */
    QString Key() const { return m_key; }
    bool IsHeld() const { return m_fd >= 0; }

    /** @brief The lock file of @p key in @p folder; the key is hex-encoded, so any text is a safe name. */
    static QString LockPath(const QString &folder, const QString &key);
    /** @brief The client's shared data folder: "ZqClient Files/All Users" under the user's documents. */
    static QString DefaultFolder();

private:
    QString m_folder;
    QString m_key;
    QByteArray m_path;
    int m_fd = -1;
};
