#pragma once

#include <QString>

#include <memory>

class QLockFile;

/**
 * @brief Refuses a second client for the same account on this computer, and
 * a second instance of a tool program (key = the program's fixed key).
 *
 * The lock is a lock file per key in the shared data folder. The file names
 * the owning process, so a lock left behind by a process that was killed is
 * recognised as stale and taken over, and nothing outlives the process that
 * held it. One object holds at most one key's lock; taking another key
 * releases the one held so far. Used on the GUI thread only, after the
 * application object exists (the file records the program's name, which
 * tells a live owner from a reused process id).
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
    bool IsHeld() const { return static_cast<bool>(m_lock); }

    /** @brief The lock file of @p key in @p folder; the key is hex-encoded, so any text is a safe name. */
    static QString LockPath(const QString &folder, const QString &key);
    /** @brief The client's shared data folder: "ZqClient Files/All Users" under the user's documents. */
    static QString DefaultFolder();

private:
    QString m_folder;
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
};
