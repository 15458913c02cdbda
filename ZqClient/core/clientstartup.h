#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTranslator;
class SQLiteOper;

/**
 * @brief The steps of the client's start that need no window: preparing the
 * process, the hand-over to the updater and the login database.
 */
class ClientStartup
{
public:
    ClientStartup() = delete;

    /** @brief The updater's name as the system calls it; mapped by PlatformName. */
    static constexpr const char *kUpdaterName = "ZqUpdate.exe";
    /** @brief Table of remembered accounts in the login database. */
    static constexpr const char *kLoginInfoTable = "LoginInfo";
    /** @brief Adds the alias column to a table created before it existed; fails harmlessly otherwise. */
    static constexpr const char *kLoginInfoAlter = "alter table LoginInfo add userAliseName TEXT;";

    /**
     * @brief The integer value of a command-line text as C's atoi reads it:
     * leading white space, an optional sign, then decimal digits; 0 when
     * there are none. Saturates instead of overflowing.
     */
    static qint64 LeadingInt(const QString &text);

    /** @brief True when the first argument (program name excluded) has the value 1. */
    static bool SkipsUpdater(const QStringList &arguments);

    /**
     * @brief Folders, result texts, current folder, plug-in path and Qt's
     * own translation, in that order. @p translator must outlive the
     * application; a missing translation file is not reported.
     */
    static void PrepareProcess(QTranslator &translator);

    /**
     * @brief The updater step. Unless the arguments skip it, starts the
     * updater of @p appDir detached, with @p appDir as working folder.
     * @return true when the updater runs and the client should end with 0;
     * false when it was skipped, is absent or could not be started (logged).
     */
    static bool HandOverToUpdater(const QStringList &arguments, const QString &appDir);

    /** @brief "data.db" of the "All Users" folder. */
    static QString LoginDatabasePath();

    /** @brief The CREATE statement of the LoginInfo table, character for character. */
    static QString LoginInfoCreateStatement();

    /**
     * @brief Opens the login database at @p path and makes sure its table
     * exists with all twelve columns. The object is returned open; failures
     * are logged by the wrapper and leave the client running.
     */
    static std::unique_ptr<SQLiteOper> OpenLoginDatabase(const QString &path);

    /** @brief What the end of the process does, as replaceable calls. */
    struct EndSteps
    {
        /** @brief Gives up the account's single-login lock. */
        std::function<void()> releaseLoginLock;
        /** @brief Writes what both database writers still hold and stops them. */
        std::function<void()> drainDatabases;
        /** @brief Starts @p program detached; false when it could not start. */
        std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    };
    /**
     * @brief The end of a session: the lock goes, the writers drain, and only
     * then, after a log-out, the program starts again without arguments, so
     * its automatic login is not refused by this instance's lock and reads
     * what this one wrote.
     */
    static void EndProcess(bool restart, const QString &program, const EndSteps &steps);
};
