#include "dbqueuedwriter.h"

#include "sqllogmask.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace {

std::atomic<quint64> g_nextObjectSerial{1};
std::atomic<quint64> g_nextThreadSerial{1};

// A number per thread that is never handed out twice, unlike thread ids,
// which the system reuses after a thread has ended.
quint64 CurrentThreadSerial()
{
    thread_local const quint64 serial = g_nextThreadSerial.fetch_add(1);
    return serial;
}

const QString kEmptySqlText = QStringLiteral("组织的SQL语句是空的");

// A chunk of a schema script that holds only comments and blanks.
bool IsBlankStatement(const QString &statement)
{
    const QStringList lines = statement.split(QLatin1Char('\n'));
    for (QString line : lines) {
        const int comment = line.indexOf(QLatin1String("--"));
        if (comment >= 0)
            line.truncate(comment);
        line.remove(QLatin1Char(';'));
        if (!line.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Values are bound, so a statement text holds none; a text handed over whole
// (ExecSql) still might, in its literals, and so might the driver's message
// quoting it. Literals are masked in what is logged.
void LogFailure(const char *what, const QString &sql, const QSqlError &error)
{
    qWarning().noquote() << what + MaskSqlLiterals(sql);
    qWarning().noquote() << int(error.type()) << MaskSqlLiterals(error.databaseText());
}

QSqlDatabase OpenConnection(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DBQueuedWriter::kBusyTimeoutMs));
    if (!db.open())
        qWarning().noquote() << "SQLite open failed:" << path << db.lastError().text();
    return db;
}

void RemoveConnection(const QString &name)
{
    if (name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

DBQueuedWriter::DBQueuedWriter(const QString &threadCreateFailText)
    : m_serial(g_nextObjectSerial.fetch_add(1))
{
    if (!Start())
        qWarning().noquote() << threadCreateFailText;
    ClearQueue();
    // Not resumed here: the worker would call the virtual Run() while a
    // derived class is still being constructed. The first queued write,
    // opening or flush resumes it (EnsureRunning).
}

void DBQueuedWriter::EnsureRunning()
{
    if (!m_resumed.exchange(true))
        Resume();
}

DBQueuedWriter::~DBQueuedWriter()
{
    StopWriter();
    QStringList names;
    {
        std::lock_guard<std::mutex> lock(m_connMutex);
        for (const ThreadConn &conn : qAsConst(m_readers))
            names << conn.name;
        m_readers.clear();
    }
    for (const QString &name : qAsConst(names))
        QSqlDatabase::removeDatabase(name);
}

void DBQueuedWriter::SetTimings(const DBWriterTimings &timings)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_timings = timings;
}

void DBQueuedWriter::SetConnectName(const QString &name)
{
    std::lock_guard<std::mutex> lock(m_connMutex);
    m_connectName = name;
}

QString DBQueuedWriter::ConnectName() const
{
    std::lock_guard<std::mutex> lock(m_connMutex);
    return m_connectName;
}

QString DBQueuedWriter::DatabasePath() const
{
    std::lock_guard<std::mutex> lock(m_connMutex);
    return m_path;
}

bool DBQueuedWriter::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_connMutex);
    return m_open;
}

QString DBQueuedWriter::UniqueBase(const QString &name, quint64 serial)
{
    // Two objects may carry the same name (tests, a second login); the
    // serial keeps their connections apart.
    return QStringLiteral("%1#%2").arg(name.isEmpty() ? QStringLiteral("DB") : name).arg(serial);
}

void DBQueuedWriter::AddSqlToQQueu(const QString &sql)
{
    AddSqlToQQueu(sql, {});
}

void DBQueuedWriter::AddSqlToQQueu(const QString &sql, const QVariantList &values)
{
    if (sql.isEmpty()) {
        qWarning().noquote() << kEmptySqlText;
        return;
    }
    PendingWrite item;
    item.sql = sql;
    Enqueue(std::move(item), values.cbegin(), values.cend());
}

void DBQueuedWriter::AddSqlToQQueu(const QString &sql, std::initializer_list<QVariant> values)
{
    if (sql.isEmpty()) {
        qWarning().noquote() << kEmptySqlText;
        return;
    }
    PendingWrite item;
    item.sql = sql;
    Enqueue(std::move(item), values.begin(), values.end());
}

void DBQueuedWriter::AddSqlAndTaskMoving(const QString &sql, QVariant *values, int count,
                                         std::function<void(QSqlDatabase &)> task, const QString &coalesceKey)
{
    const auto first = std::make_move_iterator(values);
    const auto last = std::make_move_iterator(values + count);
    if (sql.isEmpty()) {
        qWarning().noquote() << kEmptySqlText;
        AddTaskToQueue(std::move(task), coalesceKey);
        return;
    }
    PendingWrite item;
    item.sql = sql;
    if (!task || coalesceKey.isEmpty()) {
        Enqueue(std::move(item), first, last);
        AddTaskToQueue(std::move(task), coalesceKey);
        return;
    }
    QueuedSql keyed;
    keyed.task = std::move(task);
    keyed.coalesceKey = coalesceKey;
    Enqueue(std::move(item), first, last, &keyed);
}

void DBQueuedWriter::AddTaskToQueue(std::function<void(QSqlDatabase &)> task, const QString &coalesceKey)
{
    if (!task)
        return;
    if (coalesceKey.isEmpty()) {
        PendingWrite item;
        item.task = std::move(task);
        Enqueue(std::move(item));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        QueuedSql keyed;
        keyed.task = std::move(task);
        keyed.coalesceKey = coalesceKey;
        AddKeyedTaskLocked(std::move(keyed));
    }
    EnsureRunning();
    NotifyWork();
}

void DBQueuedWriter::AddKeyedTaskLocked(QueuedSql &&task)
{
    for (QueuedSql &waiting : m_keyedTasks) {
        if (waiting.coalesceKey == task.coalesceKey) {
            // Still waiting, so the worker will come to it: the later task
            // takes its place without another wake-up.
            waiting.task = std::move(task.task);
            return;
        }
    }
    m_keyedTasks.append(std::move(task));
}

void DBQueuedWriter::Enqueue(PendingWrite item)
{
    const QVariant *none = nullptr;
    Enqueue(std::move(item), none, none);
}

template <typename ValueIt>
void DBQueuedWriter::Enqueue(PendingWrite item, ValueIt first, ValueIt last, QueuedSql *keyed)
{
    EnsureRunning();
    bool wakeIdle = false;
    bool wakeCoalescing = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        item.firstValue = static_cast<int>(m_queue.values.size());
        item.valueCount = static_cast<int>(std::distance(first, last));
        m_queue.values.insert(m_queue.values.end(), first, last);
        m_queue.items.push_back(std::move(item));
        if (keyed)
            AddKeyedTaskLocked(std::move(*keyed));
        const size_t size = m_queue.items.size();
        // Only the first row of a burst wakes the worker. A busy worker looks
        // at the queue again before it sleeps, and a coalescing one takes the
        // rows at the end of its moment or once kWakeRows are waiting: a
        // worker faster than its callers would otherwise be woken for every
        // row, a futex call and a context switch each.
        if (m_coalescing)
            wakeCoalescing = size == kWakeRows;
        else
            wakeIdle = size == 1 && !m_writerBusy;
    }
    if (wakeCoalescing)
        m_moreCond.notify_one();
    else if (wakeIdle)
        NotifyWork();
}

bool DBQueuedWriter::HasWorkLocked() const
{
    return !m_queue.items.empty() || !m_keyedTasks.isEmpty();
}

QueuedSql DBQueuedWriter::TakeFirstSql()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.items.empty())
        return {};
    PendingWrite &first = m_queue.items.front();
    QueuedSql item;
    item.sql = std::move(first.sql);
    item.task = std::move(first.task);
    for (int i = 0; i < first.valueCount; ++i)
        item.values << m_queue.values[static_cast<size_t>(first.firstValue + i)];
    item.reopenGeneration = first.reopenGeneration;
    item.reopenPath = std::move(first.reopenPath);
    item.reopenOk = first.reopenOk;
    // The values of the others stay where their items point.
    m_queue.items.erase(m_queue.items.begin());
    if (m_queue.items.empty())
        m_queue.values.clear();
    if (!HasWorkLocked() && m_inFlight == 0)
        m_idleCond.notify_all();
    return item;
}

bool DBQueuedWriter::IsQueueEmpty() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return !HasWorkLocked();
}

void DBQueuedWriter::ClearQueue()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.Clear();
    m_keyedTasks.clear();
    if (m_inFlight == 0)
        m_idleCond.notify_all();
}

bool DBQueuedWriter::Flush(int timeoutMs)
{
    EnsureRunning();
    NotifyWork();
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (m_inRun && m_writerThread == std::this_thread::get_id())
        return false; // the worker cannot wait for itself
    const auto idle = [this] { return !HasWorkLocked() && m_inFlight == 0; };
    const auto writerGone = [this] {
        return !m_inRun && (m_writerStopped || GetState() == StateCreateFailed);
    };
    // A waiting flush ends the worker's coalescing wait: the rows commit now.
    ++m_flushWaiters;
    m_moreCond.notify_all();
    m_idleCond.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                        [&] { return idle() || writerGone(); });
    --m_flushWaiters;
    return idle();
}

QSqlDatabase DBQueuedWriter::ThreadConnection()
{
    const quint64 thread = CurrentThreadSerial();
    QString name;
    QString oldName;
    QString path;
    bool create = false;
    {
        std::lock_guard<std::mutex> lock(m_connMutex);
        if (!m_open)
            return QSqlDatabase();
        const auto it = m_readers.constFind(thread);
        if (it != m_readers.constEnd() && it->generation == m_generation) {
            name = it->name;
        } else {
            if (it != m_readers.constEnd())
                oldName = it->name;
            name = QStringLiteral("%1-read%2-g%3")
                       .arg(UniqueBase(m_connectName, m_serial))
                       .arg(thread)
                       .arg(m_generation);
            path = m_path;
            create = true;
            m_readers.insert(thread, ThreadConn{name, m_generation});
        }
    }
    if (!create)
        return QSqlDatabase::database(name, false);

    RemoveConnection(oldName); // this thread's connection to an earlier file
    QSqlDatabase db = OpenConnection(name, path);
    if (db.isOpen())
        return db;
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    std::lock_guard<std::mutex> lock(m_connMutex);
    m_readers.remove(thread);
    return QSqlDatabase();
}

bool DBQueuedWriter::SelectRows(const QString &sql, const QVariantList &values, QList<QStringList> *rows)
{
    if (sql.isEmpty()) {
        qWarning().noquote() << kEmptySqlText;
        return false;
    }
    if (!rows)
        return false;
    QSqlDatabase db = ThreadConnection();
    if (!db.isOpen())
        return false;
    return SelectOn(db, sql, values, rows);
}

bool DBQueuedWriter::ExecOn(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    if (sql.isEmpty())
        return false;
    QSqlQuery query(db);
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant &value : values)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok) {
        // The text holds placeholders only; the bound values stay out of the log.
        LogFailure("Exec Error: SQl=", sql, query.lastError());
    }
    return ok;
}

bool DBQueuedWriter::SelectOn(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                              QList<QStringList> *rows)
{
    if (sql.isEmpty() || !rows)
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        LogFailure("Select Error: SQl=", sql, query.lastError());
        return false;
    }
    while (query.next()) {
        const int columns = query.record().count();
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i).toString();
        rows->append(row);
    }
    return true;
}

bool DBQueuedWriter::OpenDatabase(const QString &path, const QString &schemaResource,
                                  const QString &openFailText)
{
    return OpenDatabaseWith(path, openFailText, [&] { RunSchemaScript(schemaResource); });
}

bool DBQueuedWriter::OpenDatabase(const QString &path, const QStringList &schemaStatements,
                                  const QString &openFailText)
{
    return OpenDatabaseWith(path, openFailText, [&] { RunSchemaStatements(schemaStatements); });
}

bool DBQueuedWriter::OpenDatabaseWith(const QString &path, const QString &openFailText,
                                      const std::function<void()> &applySchema)
{
    // Every thread opens the file on its own connection: a name SQLite
    // turns into a private database per connection would split them.
    const bool shareable = !path.isEmpty() && path != QLatin1String(":memory:");
    quint64 generation;
    {
        std::lock_guard<std::mutex> lock(m_connMutex);
        m_path = path;
        m_open = shareable;
        generation = ++m_generation;
    }
    const bool opened = shareable && ThreadConnection().isOpen();
    if (!opened) {
        qWarning().noquote() << openFailText;
        std::lock_guard<std::mutex> lock(m_connMutex);
        m_open = false;
    }
    applySchema();
    // The caller (often the GUI thread) does not wait for the writer: what was
    // queued before this opening still runs first, against the previous file
    // or failing with a log line when there was none, and the writer moves to
    // this file when it comes to this mark in its queue.
    PendingWrite reopen;
    reopen.reopenGeneration = generation;
    reopen.reopenPath = path;
    reopen.reopenOk = opened;
    Enqueue(std::move(reopen));
    return opened;
}

QStringList DBQueuedWriter::ReadSchemaStatements(const QString &resource, bool *ok)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Schema resource missing:" << resource;
        if (ok)
            *ok = false;
        return {};
    }
    QString script = QString::fromUtf8(file.readAll());
    if (script.startsWith(QChar(0xFEFF)))
        script.remove(0, 1);
    QStringList statements;
    for (const QString &chunk : script.split(QLatin1Char(';')))
        if (!IsBlankStatement(chunk)) // comments between statements and the text after the last ";"
            statements << chunk + QLatin1Char(';');
    if (ok)
        *ok = true;
    return statements;
}

bool DBQueuedWriter::RunSchemaScript(const QString &resource)
{
    bool ok = false;
    const QStringList statements = ReadSchemaStatements(resource, &ok);
    return ok && RunSchemaStatements(statements);
}

bool DBQueuedWriter::RunSchemaStatements(const QStringList &statements)
{
    QSqlDatabase db = ThreadConnection();
    if (!db.isOpen()) {
        qWarning().noquote() << "Schema not applied, the database is not open";
        return false;
    }
    const bool inTransaction = db.transaction();
    bool allOk = true;
    for (const QString &statement : statements) {
        if (IsBlankStatement(statement))
            continue;
        allOk = ExecOn(db, statement) && allOk;
    }
    if (inTransaction && !db.commit()) {
        qWarning().noquote() << "Schema commit failed:" << MaskSqlLiterals(db.lastError().databaseText());
        db.rollback();
        return false;
    }
    return allOk;
}

int DBQueuedWriter::Run()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_writerThread = std::this_thread::get_id();
        m_inRun = true;
    }
    while (!IsStopping()) {
        // Nothing to write: sleep until a row, a flush or the stop wakes us.
        if (!ProcessBatch(false))
            WaitForWork(kWaitForever);
    }
    // Rows queued in the last moments before exit or log-out are still written.
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < kDrainTimeoutMs && ProcessBatch(true)) {
    }
    int dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        dropped = static_cast<int>(m_queue.items.size()) + m_keyedTasks.size();
    }
    if (dropped > 0)
        qWarning() << "DB writer stopped with" << dropped << "statements not written";
    CloseWriterConnection();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_inRun = false;
        m_writerStopped = true;
        m_idleCond.notify_all();
    }
    return GetState();
}

void DBQueuedWriter::DropItem(const PendingWrite &item)
{
    if (item.reopenGeneration != 0 || (item.sql.isEmpty() && !item.task))
        return;
    // Bound values never reach the log; literals of a whole text are masked.
    qWarning().noquote() << "DB not open, statement dropped: SQl=" +
                                (item.task ? QStringLiteral("(task)") : MaskSqlLiterals(item.sql));
}

bool DBQueuedWriter::CommitTransaction(QSqlDatabase &db, std::deque<WriteBatch> &batches,
                                       std::vector<BatchRange> &open)
{
    bool ok = db.commit();
    if (ok) {
        ++m_commits;
    } else {
        qWarning().noquote() << "DB commit failed, writing the statements one by one:"
                             << MaskSqlLiterals(db.lastError().databaseText());
        db.rollback();
        for (const BatchRange &range : open) {
            WriteBatch &batch = batches[range.batch];
            for (int i = range.begin; i < range.end; ++i) {
                PendingWrite &item = batch.items[static_cast<size_t>(i)];
                if (item.settled)
                    continue;
                RunItem(db, item, batch);
                item.settled = true;
                ++m_commits;
            }
        }
    }
    open.clear();
    return ok;
}

// One transaction: rows are run as they are taken, and while more keep coming
// (each within the coalescing moment of the last) they join it, up to the
// bounds of DBWriterTimings and kMaxBatch. The interchangeable tasks run last,
// then the transaction commits. A failed statement is undone alone by SQLite
// and the others commit.
bool DBQueuedWriter::ProcessBatch(bool draining)
{
    DBWriterTimings timings;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_writerBusy = HasWorkLocked();
        if (!m_writerBusy)
            return false;
        timings = m_timings;
    }
    QElapsedTimer clock;
    clock.start();
    QSqlDatabase db;
    bool inTransaction = false;
    // The batches taken from the queue are kept whole (no copy per row) until
    // their transaction has committed, for a commit that fails; an item that
    // ran outside the transaction, or not at all, is marked settled in them.
    std::deque<WriteBatch> batches;
    std::vector<BatchRange> open;
    int count = 0;
    const auto beginIfNeeded = [&]() -> bool {
        if (inTransaction)
            return true;
        if (!EnsureWriterConnection())
            return false;
        db = QSqlDatabase::database(m_writerConnName, false);
        inTransaction = db.transaction();
        if (!inTransaction)
            qWarning().noquote() << "DB transaction not started:"
                                 << MaskSqlLiterals(db.lastError().databaseText());
        return true;
    };
    for (;;) {
        WriteBatch taken;
        bool keyedRound = false;
        bool closeOnly = false;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            const bool within =
                !inTransaction || (clock.elapsed() < timings.maxTransactionMs && count < kMaxBatch);
            if (m_queue.items.empty() && within && inTransaction && !draining && m_flushWaiters == 0 &&
                !IsStopping()) {
                m_coalescing = true;
                m_moreCond.wait_for(lock, std::chrono::milliseconds(qMax(0, timings.coalesceMs)), [this] {
                    return m_queue.items.size() >= static_cast<size_t>(kWakeRows) || m_flushWaiters > 0 ||
                           IsStopping();
                });
                m_coalescing = false;
            }
            if (!m_queue.items.empty() && !within) {
                // The transaction is full, but rows are still queued: the
                // interchangeable tasks wait for them (a trimming run before
                // the last rows of a burst would leave those untrimmed).
                closeOnly = true;
            } else if (m_queue.items.empty()) {
                keyedRound = true;
                for (QueuedSql &keyed : m_keyedTasks) {
                    PendingWrite item;
                    item.task = std::move(keyed.task);
                    taken.items.push_back(std::move(item));
                }
                m_keyedTasks.clear();
            } else if (m_queue.items.size() < static_cast<size_t>(kWakeRows)) {
                // A few rows (the start of a burst) are moved out: the queue
                // keeps its memory for the rest of the burst.
                taken.items.reserve(m_queue.items.size());
                taken.values.reserve(m_queue.values.size());
                std::move(m_queue.items.begin(), m_queue.items.end(), std::back_inserter(taken.items));
                std::move(m_queue.values.begin(), m_queue.values.end(), std::back_inserter(taken.values));
                m_queue.Clear();
            } else {
                // The queue goes on in the roomiest emptied batch.
                auto spare = std::max_element(m_spareBatches.begin(), m_spareBatches.end(),
                                              [](const WriteBatch &a, const WriteBatch &b) {
                                                  return a.items.capacity() < b.items.capacity();
                                              });
                if (spare != m_spareBatches.end()) {
                    taken = std::move(*spare);
                    m_spareBatches.erase(spare);
                }
                std::swap(taken, m_queue);
            }
            m_inFlight += static_cast<int>(taken.items.size());
        }
        if (closeOnly) {
            if (inTransaction)
                CommitTransaction(db, batches, open);
            break;
        }
        batches.push_back(std::move(taken));
        const size_t b = batches.size() - 1;
        WriteBatch &batch = batches[b];
        const int size = static_cast<int>(batch.items.size());
        int runStart = 0; // first item of the batch in the open transaction
        for (int i = 0; i < size; ++i) {
            PendingWrite &item = batch.items[static_cast<size_t>(i)];
            if (item.reopenGeneration != 0) {
                item.settled = true;
                // Everything before this mark belongs to the previous file.
                if (inTransaction) {
                    open.push_back({b, runStart, i});
                    CommitTransaction(db, batches, open);
                }
                inTransaction = false;
                db = QSqlDatabase();
                m_targetPath = item.reopenPath;
                m_targetOpen = item.reopenOk;
                m_targetGeneration = item.reopenGeneration;
                // Connected now rather than at the first write: the first
                // burst after an opening does not wait for the file to be
                // opened, and the previous file is let go at once.
                EnsureWriterConnection();
                runStart = i + 1;
                continue;
            }
            if (!beginIfNeeded()) {
                DropItem(item);
                item.settled = true;
                continue;
            }
            RunItem(db, item, batch);
            if (!keyedRound)
                ++count;
            if (!inTransaction) {
                ++m_commits;
                item.settled = true;
            }
        }
        if (inTransaction && runStart < size)
            open.push_back({b, runStart, size});
        if (keyedRound) {
            if (inTransaction)
                CommitTransaction(db, batches, open);
            break;
        }
    }

    // The rows' own data goes here, on the writer, outside the lock.
    for (WriteBatch &batch : batches)
        batch.Clear();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    KeepSpareBatchesLocked(batches);
    m_inFlight = 0;
    if (!HasWorkLocked())
        m_idleCond.notify_all();
    return true;
}

void DBQueuedWriter::KeepSpareBatchesLocked(std::deque<WriteBatch> &written)
{
    for (WriteBatch &batch : written) {
        const size_t rows = batch.items.capacity();
        if (rows == 0 || rows > kMaxSpareRows)
            continue;
        if (m_spareBatches.size() < kMaxSpareBatches) {
            m_spareBatches.push_back(std::move(batch));
            continue;
        }
        auto smallest = std::min_element(
            m_spareBatches.begin(), m_spareBatches.end(),
            [](const WriteBatch &a, const WriteBatch &b) { return a.items.capacity() < b.items.capacity(); });
        if (smallest->items.capacity() < rows)
            std::swap(*smallest, batch);
    }
}

void DBQueuedWriter::RunItem(QSqlDatabase &db, PendingWrite &item, const WriteBatch &batch)
{
    if (item.task) {
        item.task(db);
        return;
    }
    if (item.sql.isEmpty())
        return;
    RunStatement(db, item.sql, batch.values.data() + item.firstValue, item.valueCount);
}

void DBQueuedWriter::RunStatement(QSqlDatabase &db, const QString &sql, const QVariant *values, int count)
{
    if (count == 0) {
        ExecOn(db, sql);
        return;
    }
    // The writer runs the same few statements over and over: each is
    // prepared once per connection, and a burst of one statement does not
    // even look it up again (its text is mostly the very same string).
    QSqlQuery *query =
        (m_lastQuery && (sql.isSharedWith(m_lastSql) || sql == m_lastSql)) ? m_lastQuery : nullptr;
    if (!query) {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end()) {
            if (m_prepared.size() >= kMaxPrepared) {
                m_prepared.clear();
                m_lastQuery = nullptr;
            }
            QSqlQuery prepared(db);
            if (!prepared.prepare(sql)) {
                LogFailure("Exec Error: SQl=", sql, prepared.lastError());
                return;
            }
            it = m_prepared.insert(sql, prepared);
        }
        query = &it.value();
        m_lastSql = sql;
        m_lastQuery = query;
    }
    for (int i = 0; i < count; ++i)
        query->bindValue(i, values[i]);
    const bool ok = query->exec();
    if (!ok)
        LogFailure("Exec Error: SQl=", sql, query->lastError());
    // A write that ran to its end is reset by the next exec; a failed one or
    // a select is reset now, so that it holds no lock and no error.
    if (!ok || query->isSelect())
        query->finish();
}

bool DBQueuedWriter::EnsureWriterConnection()
{
    const QString path = m_targetPath;
    const quint64 generation = m_targetGeneration;
    if (!m_writerConnName.isEmpty() && m_writerGeneration == generation)
        return true;
    CloseWriterConnection();
    if (!m_targetOpen)
        return false;
    QString base;
    {
        std::lock_guard<std::mutex> lock(m_connMutex);
        base = UniqueBase(m_connectName, m_serial);
    }
    const QString name = QStringLiteral("%1-writer-g%2").arg(base).arg(generation);
    {
        QSqlDatabase db = OpenConnection(name, path);
        if (db.isOpen()) {
            m_writerConnName = name;
            m_writerGeneration = generation;
            return true;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return false;
}

void DBQueuedWriter::CloseWriterConnection()
{
    m_lastQuery = nullptr;
    m_lastSql.clear();
    m_prepared.clear();
    RemoveConnection(m_writerConnName);
    m_writerConnName.clear();
    m_writerGeneration = 0;
}

void DBQueuedWriter::StopWriter()
{
    if (GetState() == StateStopped || GetState() == StateCreateFailed) {
        if (!IsQueueEmpty()) {
            qWarning() << "DB writer not running; queued statements dropped";
            ClearQueue();
        }
        return;
    }
    // A worker never resumed has nothing to write; resuming it now could run
    // Run() while the object is being destroyed.
    if (m_resumed.load())
        Flush(kDrainTimeoutMs);
    StopAndWait();
    if (!IsQueueEmpty()) {
        qWarning() << "DB writer not running; queued statements dropped";
        ClearQueue();
    }
}
