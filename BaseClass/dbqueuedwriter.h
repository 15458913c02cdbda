#pragma once

#include "cbasethread.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

/**
 * @brief One write waiting for the writer thread, as TakeFirstSql() hands it
 * out: a statement with its bound values, or a task that runs on the writer's
 * own connection.
 */
struct QueuedSql
{
    QString sql;
    QVariantList values;
    /** When set, run instead of @c sql (a write that first has to read). */
    std::function<void(QSqlDatabase &)> task;
    /**
     * Tasks with the same key are interchangeable: they wait beside the queue,
     * a later one replaces an earlier one still waiting, and the one left runs
     * once at the end of the writer's next transaction (for a trimming, whose
     * last run leaves the same rows as all of them together).
     */
    QString coalesceKey;
    /** Non-zero: not a write but the switch of the writer to the file opened as this generation. */
    quint64 reopenGeneration = 0;
    QString reopenPath;
    bool reopenOk = false;

    bool IsEmpty() const { return sql.isEmpty() && !task && reopenGeneration == 0; }
};

/** @brief Timing of the queued writer; tests lengthen or shorten it. */
struct DBWriterTimings
{
    /**
     * Once the queue runs empty inside a transaction, the writer waits this
     * long for more rows before it commits, so that a burst becomes one
     * transaction. A Flush() or a stop ends the wait at once.
     */
    int coalesceMs = 2;
    /** Longest a transaction stays open while rows keep coming. */
    int maxTransactionMs = 1000;
};

/**
 * @brief A SQLite file with a queued writer thread (the clients' per-account
 * and room databases derive from it).
 *
 * Writes are queued with their values bound, never pasted into the text, and
 * run one after another on the worker thread's own connection, each distinct
 * statement prepared once. A burst of queued writes is committed as one
 * transaction (see DBWriterTimings), which changes nothing visible: a failing
 * statement fails alone and the rest still commit. The worker sleeps without
 * a time-out while there is nothing to write.
 *
 * Reads run synchronously on the caller's thread, each thread on a connection
 * of its own, so the GUI thread and a link's receive thread never share one.
 *
 * The queue is drained (within kDrainTimeoutMs) before the worker stops.
 * Reads must not be running on other threads while the object is destroyed.
 */
class DBQueuedWriter : public CBaseThread
{
public:
    /**
     * @brief The statements of the ";"-separated script @p resource, each with
     * its ";"; chunks of only comments and blanks (the text after the last ";"
     * among them) are left out. False in @p ok when the resource is missing.
     */
    static QStringList ReadSchemaStatements(const QString &resource, bool *ok = nullptr);

    /** @brief Longest a destructor or a stop waits for the queue to drain. */
    static constexpr int kDrainTimeoutMs = 10000;
    /** @brief Default bound of Flush(). */
    static constexpr int kFlushTimeoutMs = 30000;
    /** @brief How long a connection waits for another one's lock before a statement fails. */
    static constexpr int kBusyTimeoutMs = 5000;
    /** @brief Most statements committed together. */
    static constexpr int kMaxBatch = 65536;
    /**
     * @brief Rows that end the worker's coalescing wait early. Fewer wait for
     * the end of the moment, so that a burst costs one wake-up per this many
     * rows instead of one per row.
     */
    static constexpr int kWakeRows = 256;

    /**
     * @param threadCreateFailText logged when the worker cannot be created.
     */
    explicit DBQueuedWriter(
        const QString &threadCreateFailText = QStringLiteral("history thread create fail"));
    ~DBQueuedWriter() override;

    /** @brief Sets the writer's timing; takes effect from its next transaction. */
    void SetTimings(const DBWriterTimings &timings);

    /** @brief Transactions the writer has committed so far (a statement run alone counts as one). */
    quint64 CommitCount() const { return m_commits.load(); }

    /** @brief Base of the connection names ("DBLOGIN", "DBLOTTERY"); call before DBConnect. */
    void SetConnectName(const QString &name);
    QString ConnectName() const;

    /** @brief The file given to the last DBConnect, empty before. */
    QString DatabasePath() const;
    /** @brief True after a DBConnect whose opening succeeded. */
    bool IsOpen() const;

    /**
     * @brief Queues a statement without values. An empty one is logged and
     * not queued.
     */
    void AddSqlToQQueu(const QString &sql);
    /** @brief Queues a statement with values bound to its "?" in order. */
    void AddSqlToQQueu(const QString &sql, const QVariantList &values);
    /** @brief The same for values written in place ({a, b, c}), which are not gathered into a list first. */
    void AddSqlToQQueu(const QString &sql, std::initializer_list<QVariant> values);

    /** @brief Takes the first queued write (an empty one when there is none). */
    QueuedSql TakeFirstSql();
    bool IsQueueEmpty() const;
    /** @brief Drops every queued write (logged with their count). */
    void ClearQueue();

    /**
     * @brief Blocks until every write queued so far has run and committed,
     * or @p timeoutMs has passed.
     * @return true when the queue is empty and the worker idle; false on
     * time-out, when the worker never started, or when called on the worker.
     */
    bool Flush(int timeoutMs = kFlushTimeoutMs);

    /**
     * @brief Runs a select on the caller's thread's own connection and appends
     * one list of column texts per row to @p rows (NULL becomes an empty text).
     * An empty statement logs "组织的SQL语句是空的" and leaves rows untouched.
     * @return false when the statement failed or the database is not open.
     */
    bool SelectRows(const QString &sql, const QVariantList &values, QList<QStringList> *rows);

    /** @brief SelectRows without values: rows already in @p rows stay in front. */
    bool Sqlite_select(const QString &sql, QList<QStringList> *rows) { return SelectRows(sql, {}, rows); }

    /** @brief The connection of the calling thread, opened on first use; invalid when not open. */
    QSqlDatabase ThreadConnection();

protected:
    /**
     * @brief Opens @p path: the reader connection of the calling thread is
     * opened and the schema of @p schemaResource runs on it synchronously, so
     * reads right after the opening see the tables. The writer is not waited
     * for: statements queued before still run first, against the file open
     * then (or fail with a log line when there was none), and the writer moves
     * to the new file when it reaches the opening in its queue.
     * @return whether the file could be opened.
     */
    bool OpenDatabase(const QString &path, const QString &schemaResource, const QString &openFailText);
    /**
     * @brief Runs the ";"-separated script @p resource synchronously on the
     * calling thread's connection, in one transaction. A failing statement is
     * logged and the others still run.
     */
    bool RunSchemaScript(const QString &resource);
    /** @brief OpenDatabase with the schema given as statements (a script rewritten by the caller). */
    bool OpenDatabase(const QString &path, const QStringList &schemaStatements, const QString &openFailText);
    /** @brief RunSchemaScript with the statements given. */
    bool RunSchemaStatements(const QStringList &statements);

    /** @brief Queues a task for the writer's connection (see QueuedSql::coalesceKey). */
    void AddTaskToQueue(std::function<void(QSqlDatabase &)> task, const QString &coalesceKey = QString());
    /**
     * @brief Queues a statement and then the interchangeable task of
     * @p coalesceKey (a row and the trimming it calls for) under one lock:
     * the same as AddSqlToQQueu() followed by AddTaskToQueue().
     */
    template <std::size_t N>
    void AddSqlAndTask(const QString &sql, QVariant (&&values)[N], std::function<void(QSqlDatabase &)> task,
                       const QString &coalesceKey)
    {
        // Values written in place are moved into the queue, not copied there and destroyed here.
        AddSqlAndTaskMoving(sql, values, static_cast<int>(N), std::move(task), coalesceKey);
    }

    /** @brief For tasks: executes one statement on @p db; a failure is logged without values. */
    static bool ExecOn(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    /** @brief For tasks: a select on @p db, rows appended as in SelectRows. */
    static bool SelectOn(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                         QList<QStringList> *rows);

    /** @brief Drains the queue (bounded) and joins the worker; idempotent. Subclasses call it first in their
     * destructor. */
    void StopWriter();

    int Run() override;

private:
    /**
     * A queued write as the writer keeps it. Its values lie in the value list
     * of its batch, so that queueing a row allocates nothing of its own.
     */
    struct PendingWrite
    {
        QString sql;
        std::function<void(QSqlDatabase &)> task;
        QString reopenPath;
        quint64 reopenGeneration = 0; // non-zero: the switch to the file opened as this generation
        int firstValue = 0;
        int valueCount = 0;
        bool reopenOk = false;
        bool settled =
            false; // ran outside a transaction, or was dropped: not run again after a failed commit
    };
    /**
     * Writes taken from the queue at once. Once written, a batch is emptied
     * but keeps its memory and comes back as the queue (see m_spareBatches):
     * a burst then fills memory it already has instead of asking the heap
     * for a block every few rows, which the writer would give back.
     */
    struct WriteBatch
    {
        std::vector<PendingWrite> items;
        std::vector<QVariant> values;
        void Clear()
        {
            items.clear();
            values.clear();
        }
    };
    /** Writes of a batch inside the open transaction: items [begin, end) of batches[batch]. */
    struct BatchRange
    {
        size_t batch;
        int begin;
        int end;
    };
    bool OpenDatabaseWith(const QString &path, const QString &openFailText,
                          const std::function<void()> &applySchema);
    void EnsureRunning();
    bool HasWorkLocked() const;
    bool ProcessBatch(bool draining);
    void RunItem(QSqlDatabase &db, PendingWrite &item, const WriteBatch &batch);
    void RunStatement(QSqlDatabase &db, const QString &sql, const QVariant *values, int count);
    void DropItem(const PendingWrite &item);
    /** Keeps the roomiest of the emptied @p written batches as spares; under the queue mutex. */
    void KeepSpareBatchesLocked(std::deque<WriteBatch> &written);
    /** @p open: writes run in the open transaction, run again one by one when it fails; emptied. */
    bool CommitTransaction(QSqlDatabase &db, std::deque<WriteBatch> &batches, std::vector<BatchRange> &open);
    bool EnsureWriterConnection();
    void CloseWriterConnection();
    void AddSqlAndTaskMoving(const QString &sql, QVariant *values, int count,
                             std::function<void(QSqlDatabase &)> task, const QString &coalesceKey);
    /** Appends @p item with the values [@p first, @p last), and @p keyed when given, under one lock; wakes
     * the writer as needed. */
    template <typename ValueIt>
    void Enqueue(PendingWrite item, ValueIt first, ValueIt last, QueuedSql *keyed = nullptr);
    /** Enqueue of an item without values. */
    void Enqueue(PendingWrite item);
    /** Adds or replaces the waiting task of the same key; under the queue mutex. */
    void AddKeyedTaskLocked(QueuedSql &&task);
    static QString UniqueBase(const QString &name, quint64 serial);

    // Queue and the worker's progress.
    mutable std::mutex m_queueMutex;
    std::condition_variable m_idleCond;
    std::condition_variable m_moreCond; // rows or a flush during the coalescing wait
    WriteBatch m_queue;
    // Written batches, emptied with their memory kept, for the queue to fill again; the largest
    // are kept, up to kMaxSpareBatches of at most kMaxSpareRows rows (a rare huge burst is not
    // held for the whole login).
    std::vector<WriteBatch> m_spareBatches;
    static constexpr size_t kMaxSpareBatches = 4;
    static constexpr size_t kMaxSpareRows = 16384;
    QList<QueuedSql> m_keyedTasks; // one per coalesce key, run at the end of a transaction
    int m_inFlight = 0;            // taken by the worker and not yet committed
    int m_flushWaiters = 0;        // threads in Flush(): no coalescing wait meanwhile
    bool m_coalescing = false;     // the worker waits for more rows of a burst
    bool m_writerBusy = false; // the worker is inside a batch and looks at the queue again before it sleeps
    DBWriterTimings m_timings;
    std::atomic<quint64> m_commits{0};
    std::atomic<bool> m_inRun{false};
    std::thread::id m_writerThread; // set by Run(), under the queue mutex
    std::atomic<bool> m_writerStopped{false};
    std::atomic<bool> m_resumed{false}; // the worker's first Run() waits for a fully built object

    // Where the file is; a new opening bumps the generation so that every
    // thread reopens its own connection.
    mutable std::mutex m_connMutex;
    QString m_connectName;
    QString m_path;
    bool m_open = false;
    quint64 m_generation = 0;
    const quint64 m_serial;
    struct ThreadConn
    {
        QString name;
        quint64 generation;
    };
    QHash<quint64, ThreadConn> m_readers; // by thread serial, removed at destruction

    // Owned by the worker thread only.
    static constexpr int kMaxPrepared = 64;
    QHash<QString, QSqlQuery> m_prepared; // on the writer's connection
    QString m_lastSql;                    // the statement of the last row, and its query
    QSqlQuery *m_lastQuery = nullptr;
    QString m_writerConnName;
    quint64 m_writerGeneration = 0;
    // The file the writer writes to, as the openings in its queue say.
    QString m_targetPath;
    bool m_targetOpen = false;
    quint64 m_targetGeneration = 0;
};
