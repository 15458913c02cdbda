#pragma once

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <thread>

/**
 * @brief One SQLite connection through Qt's QSQLITE driver.
 *
 * The connection is registered with Qt under a name made of the purpose
 * given to the constructor, the opening thread and a per-object serial, so
 * two wrappers on one file, on one thread or on two, never replace each
 * other's registration. The connection belongs to the thread that called
 * SqlConnect(): statements from any other thread are refused and logged.
 *
 * Failures are reported as false and logged without the statement or its
 * values (they may hold passwords); the driver's error text is logged with
 * quoted fragments masked.
 *
 * Statements whose values come from outside use the bound forms
 * Sqlite_execBind() and Sqlite_selectBind().
 */
class SQLiteOper
{
public:
    /** @brief Tables and the columns each must have. */
    using Schema = QMap<QString, QStringList>;

    /**
     * @brief The tables and columns that @p statements make in an empty
     * database (statements that fail are skipped, as at an opening).
     */
    static Schema SchemaOfStatements(const QStringList &statements);
    /** @brief The same for a schema script: statements separated by ";", e.g. a resource. */
    static Schema SchemaOfScript(const QString &scriptPath);

    /**
     * @brief Checks the database file at @p path before it is opened: it must
     * read as SQLite, pass SQLite's quick check and hold every table of
     * @p expected with at least its columns. A file that fails is renamed,
     * with its journal files, to "<path>.broken-yyyyMMdd-hhmmss" (kept, never
     * deleted) and the log names the backup, so the opening that follows
     * makes the database anew. A missing file is fine.
     * @return the backup's path, empty when nothing was moved.
     */
    static QString SetAsideIfBroken(const QString &path, const Schema &expected);

    /** @brief @p connectName names the purpose of the connection (e.g. "DBChat"). */
    explicit SQLiteOper(const QString &connectName = QString());
    /** @brief Closes the connection and removes its registration. */
    ~SQLiteOper();

    SQLiteOper(const SQLiteOper &) = delete;
    SQLiteOper &operator=(const SQLiteOper &) = delete;

    /** @brief Replaces the purpose name; takes effect at the next SqlConnect(). */
    void SetConnectName(const QString &connectName);
    /** @brief The purpose name given by the owner. */
    QString ConnectName() const { return m_connectName; }
    /** @brief The name registered with Qt (empty before SqlConnect()). */
    QString RegisteredName() const { return m_registeredName; }
    /** @brief The file given to the last SqlConnect(). */
    QString DatabasePath() const { return m_dbPath; }

    /**
     * @brief Registers a connection on the calling thread, sets the file and opens it.
     * A connection this object made before is closed and removed first.
     * @param options the driver's connect options, e.g. "QSQLITE_OPEN_READONLY"
     * @return the open result, also kept as the open flag.
     */
    bool SqlConnect(const QString &path, const QString &options = QString());
    /** @brief Opens the registered connection again when it is closed. */
    bool OpenBaseDb();
    /** @brief The result of the last SqlConnect() or OpenBaseDb(). */
    bool IsOpen() const { return m_isOpen; }

    /** @brief Runs one statement; false for an empty text or a failure. */
    bool Sqlite_exec(const QString &sql);
    /** @brief Same as Sqlite_exec(); named after the kind of statement. */
    bool Sqlite_create(const QString &sql) { return Sqlite_exec(sql); }
    /** @brief Same as Sqlite_exec(); named after the kind of statement. */
    bool Sqlite_insert(const QString &sql) { return Sqlite_exec(sql); }
    /** @brief Same as Sqlite_exec(); named after the kind of statement. */
    bool Sqlite_delete(const QString &sql) { return Sqlite_exec(sql); }
    /** @brief Same as Sqlite_exec(); named after the kind of statement. */
    bool Sqlite_update(const QString &sql) { return Sqlite_exec(sql); }

    /**
     * @brief Runs a query and appends one list of column texts per row to
     * @p rows (rows already there stay in front). NULL becomes an empty text.
     */
    bool Sqlite_select(const QString &sql, QList<QStringList> *rows);

    /** @brief Prepares @p sql with '?' placeholders, binds @p values in order and runs it. */
    bool Sqlite_execBind(const QString &sql, const QVariantList &values);
    /** @brief Bound form of Sqlite_select(). */
    bool Sqlite_selectBind(const QString &sql, const QVariantList &values, QList<QStringList> *rows);

    /** @brief Kept for callers that mark the end of their statements; the connection stays open. */
    void SqlClose() {}
    /** @brief Closes the connection and removes its registration; call it on the owning thread. */
    void SqlDisconnect();

private:
    bool Run(const QString &sql, const QVariantList *values, QList<QStringList> *rows);
    bool UsableHere(const QString &sql) const;

    QSqlDatabase m_db;
    QString m_dbPath;
    bool m_isOpen = false;
    QString m_connectName;
    QString m_registeredName;
    std::thread::id m_owner;
};
