/*
 * Stores the members and chat lines of one room at a time in tables named after the room number,
 * writing through the base class's queue and reading directly. DBConnect builds the room's
 * statement texts, publishes them as one set and opens the database; the room's write and read
 * methods fetch that set through Statements() and do nothing without it. Member rows may be staged
 * and queued later as one task. The other writes, Flush, StopAndWait and DBConnect queue staged
 * rows before their own work, which keeps the order of the calls.
 */
#include "chandledbchat.h"

#include "sqllogmask.h"

#include <QDebug>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <mutex>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void RegisterBrimleSql()
{
    Q_INIT_RESOURCE(brimlesql);
}

namespace {

const QString kSchema = QStringLiteral(":sql/DBBrimle.sql");
const QString kUserTableInScript = QStringLiteral("ZqBrimleUserList");
const QString kHistoryTableInScript = QStringLiteral("ZqBrimleHistory");

std::atomic<CHandleDBChat *> g_handleDBChat{nullptr};

// As the writer logs a failed statement: the text masked, the bound values left out.
void LogExecFailure(const QString &sql, const QSqlError &error)
{
    qWarning().noquote() << "Exec Error: SQl=" + MaskSqlLiterals(sql);
    qWarning().noquote() << int(error.type()) << MaskSqlLiterals(error.databaseText());
}

void InitBrimleSqlResources()
{
    static std::once_flag once;
    std::call_once(once, RegisterBrimleSql);
}

} // namespace

CHandleDBChat *GetHandleDBChat()
{
    return g_handleDBChat.load();
}

void SetHandleDBChat(CHandleDBChat *db)
{
    g_handleDBChat.store(db);
}

CHandleDBChat::CHandleDBChat() : DBQueuedWriter(QStringLiteral("history thread create fail"))
{
    InitBrimleSqlResources();
}

CHandleDBChat::~CHandleDBChat()
{
    // Leaves the pointer alone when another object has been set meanwhile. It is cleared before
    // the queue drains, so GetHandleDBChat() no longer hands out an object that is shutting down.
    if (GetHandleDBChat() == this)
        SetHandleDBChat(nullptr);
    // Rows queued at exit (a cleared member table before the program ends) are written.
    StopAndWait();
}

// Staged rows go in first, since StopWriter() knows only the queue. The destructor calls this
// while the members still exist, because queued trimmings use m_tableMutex and m_statements.
void CHandleDBChat::StopAndWait()
{
    QueueStagedUsers();
    StopWriter();
}

bool CHandleDBChat::Flush(int timeoutMs)
{
    QueueStagedUsers();
    return DBQueuedWriter::Flush(timeoutMs);
}

QString CHandleDBChat::DatabasePathFor(const QString &userFilesPath)
{
    // Without this an empty path would become /data at the file system's root.
    if (userFilesPath.isEmpty())
        return QString();
    const QString folder = userFilesPath + QStringLiteral("/data");
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "CHandleDBChat: data folder not made:" << folder;
        return QString();
    }
    return folder + QLatin1Char('/') + QLatin1String(kFileName);
}

QStringList CHandleDBChat::RoomSchemaStatements(quint32 roomId, QString *userTable,
                                                QString *historyTable) const
{
    const QString room = QString::number(roomId);
    QStringList statements = ReadSchemaStatements(kSchema);
    for (QString &statement : statements) {
        // For room 42, ZqBrimleUserList becomes BrimleUserList_42. A statement with both names has
        // only the user table's replaced, and an output name stays as the caller passed it when no
        // statement contains its placeholder.
        if (statement.contains(kUserTableInScript)) {
            *userTable = QStringLiteral("BrimleUserList_") + room;
            statement.replace(kUserTableInScript, *userTable);
        } else if (statement.contains(kHistoryTableInScript)) {
            *historyTable = QStringLiteral("BrimleHistory_") + room;
            statement.replace(kHistoryTableInScript, *historyTable);
        }
    }
    return statements;
}

std::shared_ptr<const CHandleDBChat::RoomStatements>
CHandleDBChat::MakeStatements(quint32 roomId, const QString &userTable, const QString &historyTable)
{
    auto st = std::make_shared<RoomStatements>();
    st->roomId = roomId;
    st->userTable = userTable;
    st->historyTable = historyTable;
    const QString &u = userTable;
    const QString &h = historyTable;
    // The thirteen columns fix the order of the values in both DBInsertBrimleUserInfo and
    // QueueStagedUsers; usercard comes before the nick name, unlike in the parameter lists.
    st->insertMember =
        QStringLiteral("REPLACE INTO %1(roomid, zqid, usercard, roomname, liveness, role, iheadpic, "
                       "isex, modcard, versions,lasttime, iflag, iflag1) "
                       "VALUES(?, ?, ?, ?, ?,?, ?, ?, ?, ?, ?, ?, ?);")
            .arg(u);
    st->updateRole = QStringLiteral("UPDATE %1 SET  role =? where zqid= ?;").arg(u);
    st->updateCard = QStringLiteral("UPDATE %1 SET  usercard =?,versions= ? where zqid= ?;").arg(u);
    st->updateHeadPic = QStringLiteral("UPDATE %1 SET  iheadpic =? where zqid= ?;").arg(u);
    st->updateVersion = QStringLiteral("UPDATE %1 SET versions= ? where zqid= ?;").arg(u);
    st->deleteMember = QStringLiteral("delete from %1 where zqid = ?").arg(u);
    st->clearMembers = QStringLiteral("DELETE FROM %1").arg(u);
    st->insertLine =
        QStringLiteral("INSERT INTO %1(srczqid,destzqid,time,content,magicfaceid,iPos,imsgver,iflag,"
                       "iflag1)                                    VALUES(?, ?, ?, ?,?, ?, ?, ?,?);")
            .arg(h);
    // Run once after a batch of lines, it leaves what a trimming before the
    // last insert would: the rows above (second-highest id - kHistoryKeep).
    // A table of one row or none keeps everything.
    st->trimHistory =
        QStringLiteral(
            "DELETE FROM %1 WHERE id <= (SELECT max(id) FROM %1 WHERE id < (SELECT max(id) FROM %1)) - %2;")
            .arg(h)
            .arg(kHistoryKeep);
    st->selectMembers = QStringLiteral("select * from %1").arg(u);
    // A bare column beside GROUP BY would give any one row's time; max()
    // gives each sender's latest.
    st->selectLastSpeakers =
        QStringLiteral("SELECT srczqid, max(time) AS time FROM %1 GROUP BY srczqid  ORDER BY time desc ")
            .arg(h);
    // The third column is the old sort key, still handed out; ordering by it
    // misplaces versions of six digits, so the order is time, then version.
    st->selectNewestVersion =
        QStringLiteral("SELECT imsgver , time , (time || substr('0000' || imsgver, length('0000' "
                       "|| imsgver) - 4))  as ver FROM %1 ORDER BY time DESC, imsgver DESC "
                       "LIMIT 0, 1;")
            .arg(h);
    // The id settles equal times, which would otherwise come out in no fixed order.
    st->selectHistory = QStringLiteral("select * from %1 order by time, id").arg(h);
    return st;
}

bool CHandleDBChat::DBConnect(const QString &path, quint32 roomId)
{
    QueueStagedUsers(); // they belong to the room open so far
    QString userTable;
    QString historyTable;
    const QStringList statements = RoomSchemaStatements(roomId, &userTable, &historyTable);
    auto texts = MakeStatements(roomId, userTable, historyTable);
    {
        // The set is replaced whole and never edited, so a thread still holding the old one keeps
        // texts that belong together. This happens before the opening and stays if that fails, so
        // RoomId() alone does not show that a database is open.
        std::lock_guard<std::mutex> lock(m_tableMutex);
        m_statements = std::move(texts);
    }
    // The tables are made here, on the opening thread, so the member table
    // can be read right after.
    return OpenDatabase(path, statements, QStringLiteral("CHandleDBChat Open fail;"));
}

bool CHandleDBChat::LoadDBTableInfoFile()
{
    if (!IsOpen()) {
        qWarning().noquote() << "CHandleDBChat DBFilePath is Empty ";
        return false;
    }
    QString userTable;
    QString historyTable;
    return RunSchemaStatements(RoomSchemaStatements(RoomId(), &userTable, &historyTable));
}

std::shared_ptr<const CHandleDBChat::RoomStatements> CHandleDBChat::Statements() const
{
    std::shared_ptr<const RoomStatements> st;
    {
        // The lock covers only the copy of the pointer; shared ownership keeps the texts alive
        // afterwards, even if DBConnect puts in another set.
        std::lock_guard<std::mutex> lock(m_tableMutex);
        st = m_statements;
    }
    if (!st)
        qWarning().noquote() << "CHandleDBChat: no room database opened";
    return st;
}

quint32 CHandleDBChat::RoomId() const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_statements ? m_statements->roomId : 0;
}

QString CHandleDBChat::UserTableName() const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_statements ? m_statements->userTable : QString();
}

QString CHandleDBChat::HistoryTableName() const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_statements ? m_statements->historyTable : QString();
}

// ---- Queued writes ------------------------------------------------------------

void CHandleDBChat::AddSqlToQQueu(const QString &sql)
{
    // Empty braces choose the initializer_list overload, which checks the text and queues the
    // staged rows.
    AddSqlToQQueu(sql, {});
}

void CHandleDBChat::AddSqlToQQueu(const QString &sql, const QVariantList &values)
{
    if (sql.isEmpty()) {
        qWarning().noquote() << "SQL To Write is Empty()";
        return;
    }
    // A role update for a member still staged must follow that member's REPLACE: ahead of it, the
    // UPDATE would find no row or have its value overwritten.
    QueueStagedUsers();
    DBQueuedWriter::AddSqlToQQueu(sql, values);
}

void CHandleDBChat::AddSqlToQQueu(const QString &sql, std::initializer_list<QVariant> values)
{
    if (sql.isEmpty()) {
        qWarning().noquote() << "SQL To Write is Empty()";
        return;
    }
    QueueStagedUsers();
    DBQueuedWriter::AddSqlToQQueu(sql, values);
}

void CHandleDBChat::DBInsertBrimleUserInfo(const QString &zqid, const QString &nickname,
                                           const QString &usercard, const QString &liveness, int role,
                                           int iheadpic, int isex, int modcard, unsigned versions,
                                           const QString &lasttime, int iflag, const QString &iflag1)
{
    if (zqid.isEmpty() || usercard.isEmpty()) {
        qWarning().noquote() << "RoomUserInfo Error ";
        return;
    }
    // The casts to qint64 keep the unsigned values positive: 3000000000 does not fit an int.
    if (const auto st = Statements())
        AddSqlToQQueu(st->insertMember, {qint64(st->roomId), zqid, usercard, nickname, liveness, role,
                                         iheadpic, isex, modcard, qint64(versions), lasttime, iflag, iflag1});
}

void CHandleDBChat::StageBrimleUserInfo(const QString &zqid, const QString &nickname, const QString &usercard,
                                        const QString &liveness, int role, int iheadpic, int isex,
                                        int modcard, unsigned versions, const QString &lasttime, int iflag,
                                        const QString &iflag1)
{
    if (zqid.isEmpty() || usercard.isEmpty()) {
        qWarning().noquote() << "RoomUserInfo Error ";
        return;
    }
    std::lock_guard<std::mutex> lock(m_stageMutex);
    // The first row of a batch fixes its room, and later rows reuse that set. With no room open
    // the row is dropped, and Statements() has logged why.
    if (m_staged.empty()) {
        m_stagedFor = Statements();
        if (!m_stagedFor)
            return;
    }
    m_staged.push_back({zqid, nickname, usercard, liveness, lasttime, iflag1, role, iheadpic, isex, modcard,
                        versions, iflag});
    m_hasStaged.store(true, std::memory_order_release);
}

void CHandleDBChat::QueueStagedUsers()
{
    // A way out without the lock; the acquire pairs with the release store made after a row is
    // added. Two threads may both get past it, so m_staged is checked again under the lock.
    if (!m_hasStaged.load(std::memory_order_acquire))
        return;
    // Held while queueing, so no write of another thread gets between the
    // rows taken here and their place in the queue.
    std::lock_guard<std::mutex> lock(m_stageMutex);
    m_hasStaged.store(false, std::memory_order_relaxed);
    if (m_staged.empty())
        return;
    auto rows = std::make_shared<std::deque<StagedMember>>();
    // Leaves m_staged empty for the next batch. The task shares rows and texts by pointer, so
    // copying it copies no row, and the rows go to the table they were staged for even after
    // DBConnect has replaced m_statements.
    rows->swap(m_staged);
    const std::shared_ptr<const RoomStatements> st = std::move(m_stagedFor);
    m_stagedFor.reset();
    AddTaskToQueue([st, rows](QSqlDatabase &db) {
        // One prepared statement for the whole batch; the values and their
        // types are those DBInsertBrimleUserInfo binds.
        QSqlQuery query(db);
        // A failed prepare gives up the whole batch with a single log line, unlike a failed exec
        // below.
        if (!query.prepare(st->insertMember)) {
            LogExecFailure(st->insertMember, query.lastError());
            return;
        }
        const QVariant room = qint64(st->roomId);
        for (const StagedMember &row : *rows) {
            // Positions count from 0 and follow the columns of insertMember. All thirteen are
            // bound again for each row, so nothing carries over from the row before.
            int i = 0;
            query.bindValue(i++, room);
            query.bindValue(i++, row.zqid);
            query.bindValue(i++, row.usercard);
            query.bindValue(i++, row.nickname);
            query.bindValue(i++, row.liveness);
            query.bindValue(i++, row.role);
            query.bindValue(i++, row.iheadpic);
            query.bindValue(i++, row.isex);
            query.bindValue(i++, row.modcard);
            query.bindValue(i++, qint64(row.versions));
            query.bindValue(i++, row.lasttime);
            query.bindValue(i++, row.iflag);
            query.bindValue(i++, row.iflag1);
            // A failed row fails alone, as a queued one would.
            if (!query.exec())
                LogExecFailure(st->insertMember, query.lastError());
        }
    });
}

void CHandleDBChat::DBUpdateUserRole(const QString &zqid, int role)
{
    if (const auto st = Statements())
        AddSqlToQQueu(st->updateRole, {role, zqid});
}

void CHandleDBChat::DBUpdateUserCard(const QString &zqid, const QString &card, const QString &version)
{
    if (const auto st = Statements())
        AddSqlToQQueu(st->updateCard, {card, version, zqid});
}

void CHandleDBChat::DBUpdateUserHeadPic(const QString &zqid, int picture)
{
    if (const auto st = Statements())
        AddSqlToQQueu(st->updateHeadPic, {picture, zqid});
}

void CHandleDBChat::DBUpdateUserVersion(const QString &zqid, int version)
{
    if (const auto st = Statements())
        AddSqlToQQueu(st->updateVersion, {version, zqid});
}

void CHandleDBChat::DBDeleteUser(const QString &zqid)
{
    if (const auto st = Statements())
        AddSqlToQQueu(st->deleteMember, {zqid});
}

// Members staged before this call are queued ahead of the DELETE and go with it; those staged
// afterwards stay.
void CHandleDBChat::DBClearUserList()
{
    if (const auto st = Statements())
        AddSqlToQQueu(st->clearMembers);
}

void CHandleDBChat::DBInsertChatHistory(const QString &src, const QString &dest, const QString &time,
                                        const QString &content, const QString &magicfaceid, int iPos,
                                        int imsgver, int iflag, const QString &iflag1)
{
    if (const auto st = Statements()) {
        AddSqlToQQueu(st->insertLine, {src, dest, time, content, magicfaceid, iPos, imsgver, iflag, iflag1});
        TrimHistory();
    }
}

// One trimming can serve several inserts because its limit comes from the ids present when it
// runs: with ids 1 to 2004 the second highest is 2003, so ids up to 3 go and 2001 rows stay. With
// a single row the inner select gives NULL and nothing is deleted. The limit is a difference of
// ids, not a count, so gaps in the ids leave fewer rows.
void CHandleDBChat::TrimHistory()
{
    if (!Statements())
        return;
    QueueStagedUsers();
    // The task reads the texts when it runs: capturing only the object keeps
    // queueing it free of allocations, and after a switch of room the room
    // then open is the one trimmed.
    AddTaskToQueue(
        [this](QSqlDatabase &db) {
            // Fetched under the lock, since this runs on the writer thread; the lock is released
            // before the DELETE so that other threads need not wait for it.
            std::shared_ptr<const RoomStatements> st;
            {
                std::lock_guard<std::mutex> lock(m_tableMutex);
                st = m_statements;
            }
            if (st)
                ExecOn(db, st->trimHistory);
        },
        QStringLiteral("CHandleDBChat::TrimHistory"));
}

// ---- Synchronous reads --------------------------------------------------------

bool CHandleDBChat::SqlSelect(const QString &sql, QList<QStringList> &rows, const QVariantList &values)
{
    rows.clear();
    if (sql.isEmpty()) {
        qWarning().noquote() << "SQL To Select Is Empty";
        return false;
    }
    // An empty result and a failed select both give false, so the return value alone does not tell
    // them apart.
    return SelectRows(sql, values, &rows) && !rows.isEmpty();
}

bool CHandleDBChat::SelectRoom(QString RoomStatements::*sql, QList<QStringList> &rows)
{
    const auto st = Statements();
    if (!st) {
        rows.clear();
        return false;
    }
    return SqlSelect((*st).*sql, rows);
}

// Rows still staged or queued may be absent from the result; a Flush() that succeeds beforehand
// brings them in.
bool CHandleDBChat::SelectAllUsers(QList<QStringList> &rows)
{
    return SelectRoom(&RoomStatements::selectMembers, rows);
}

bool CHandleDBChat::SelectLastSpeakers(QList<QStringList> &rows)
{
    return SelectRoom(&RoomStatements::selectLastSpeakers, rows);
}

// The sort key is the time followed by the last five digits of the zero-padded version: 42 becomes
// 00042, while 123456 becomes 23456.
bool CHandleDBChat::SelectNewestHistoryVersion(QList<QStringList> &rows)
{
    return SelectRoom(&RoomStatements::selectNewestVersion, rows);
}

bool CHandleDBChat::SelectHistoryByTime(QList<QStringList> &rows)
{
    return SelectRoom(&RoomStatements::selectHistory, rows);
}
