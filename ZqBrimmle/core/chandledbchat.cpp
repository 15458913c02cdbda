#include "chandledbchat.h"

#include <QDebug>
#include <QDir>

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
    if (GetHandleDBChat() == this)
        SetHandleDBChat(nullptr);
    // Rows queued at exit (a cleared member table before the program ends) are written.
    StopWriter();
}

QString CHandleDBChat::DatabasePathFor(const QString &userFilesPath)
{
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

bool CHandleDBChat::DBConnect(const QString &path, quint32 roomId)
{
    QString userTable;
    QString historyTable;
    const QStringList statements = RoomSchemaStatements(roomId, &userTable, &historyTable);
    {
        std::lock_guard<std::mutex> lock(m_tableMutex);
        m_roomId = roomId;
        m_userTable = userTable;
        m_historyTable = historyTable;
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

quint32 CHandleDBChat::RoomId() const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_roomId;
}

QString CHandleDBChat::UserTableName() const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_userTable;
}

QString CHandleDBChat::HistoryTableName() const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    return m_historyTable;
}

bool CHandleDBChat::Tables(QString *userTable, QString *historyTable) const
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    if (userTable)
        *userTable = m_userTable;
    if (historyTable)
        *historyTable = m_historyTable;
    if (m_userTable.isEmpty() || m_historyTable.isEmpty()) {
        qWarning().noquote() << "CHandleDBChat: no room database opened";
        return false;
    }
    return true;
}

// ---- Queued writes ------------------------------------------------------------

void CHandleDBChat::AddSqlToQQueu(const QString &sql)
{
    AddSqlToQQueu(sql, {});
}

void CHandleDBChat::AddSqlToQQueu(const QString &sql, const QVariantList &values)
{
    if (sql.isEmpty()) {
        qWarning().noquote() << "SQL To Write is Empty()";
        return;
    }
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
    QString table;
    if (!Tables(&table, nullptr))
        return;
    AddSqlToQQueu(
        QStringLiteral("REPLACE INTO %1(roomid, zqid, usercard, roomname, liveness, role, iheadpic, "
                       "isex, modcard, versions,lasttime, iflag, iflag1) "
                       "VALUES(?, ?, ?, ?, ?,?, ?, ?, ?, ?, ?, ?, ?);")
            .arg(table),
        {qint64(RoomId()), zqid, usercard, nickname, liveness, role, iheadpic, isex, modcard,
         qint64(versions), lasttime, iflag, iflag1});
}

void CHandleDBChat::DBUpdateUserRole(const QString &zqid, int role)
{
    QString table;
    if (Tables(&table, nullptr))
        AddSqlToQQueu(QStringLiteral("UPDATE %1 SET  role =? where zqid= ?;").arg(table), {role, zqid});
}

void CHandleDBChat::DBUpdateUserCard(const QString &zqid, const QString &card, const QString &version)
{
    QString table;
    if (Tables(&table, nullptr))
        AddSqlToQQueu(QStringLiteral("UPDATE %1 SET  usercard =?,versions= ? where zqid= ?;").arg(table),
                      {card, version, zqid});
}

void CHandleDBChat::DBUpdateUserHeadPic(const QString &zqid, int picture)
{
    QString table;
    if (Tables(&table, nullptr))
        AddSqlToQQueu(QStringLiteral("UPDATE %1 SET  iheadpic =? where zqid= ?;").arg(table),
                      {picture, zqid});
}

void CHandleDBChat::DBUpdateUserVersion(const QString &zqid, int version)
{
    QString table;
    if (Tables(&table, nullptr))
        AddSqlToQQueu(QStringLiteral("UPDATE %1 SET versions= ? where zqid= ?;").arg(table), {version, zqid});
}

void CHandleDBChat::DBDeleteUser(const QString &zqid)
{
    QString table;
    if (Tables(&table, nullptr))
        AddSqlToQQueu(QStringLiteral("delete from %1 where zqid = ?").arg(table), {zqid});
}

void CHandleDBChat::DBClearUserList()
{
    QString table;
    if (Tables(&table, nullptr))
        AddSqlToQQueu(QStringLiteral("DELETE FROM %1").arg(table));
}

void CHandleDBChat::DBInsertChatHistory(const QString &src, const QString &dest, const QString &time,
                                        const QString &content, const QString &magicfaceid, int iPos,
                                        int imsgver, int iflag, const QString &iflag1)
{
    QString table;
    if (!Tables(nullptr, &table))
        return;
    AddSqlToQQueu(
        QStringLiteral("INSERT INTO %1(srczqid,destzqid,time,content,magicfaceid,iPos,imsgver,iflag,"
                       "iflag1)                                    VALUES(?, ?, ?, ?,?, ?, ?, ?,?);")
            .arg(table),
        {src, dest, time, content, magicfaceid, iPos, imsgver, iflag, iflag1});
    TrimHistory();
}

void CHandleDBChat::TrimHistory()
{
    QString table;
    if (!Tables(nullptr, &table))
        return;
    // Run once after a batch of rows, it leaves what a trimming before the
    // last insert would: the kHistoryKeep rows below the row before the newest
    // are kept, the newest on top. The bound is the second-highest id, so a
    // table of one row or none keeps everything.
    const QString sql =
        QStringLiteral(
            "DELETE FROM %1 WHERE id <= (SELECT max(id) FROM %1 WHERE id < (SELECT max(id) FROM %1)) - ?;")
            .arg(table);
    AddTaskToQueue([sql](QSqlDatabase &db) { ExecOn(db, sql, {kHistoryKeep}); },
                   QStringLiteral("TrimHistory:") + table);
}

// ---- Synchronous reads --------------------------------------------------------

bool CHandleDBChat::SqlSelect(const QString &sql, QList<QStringList> &rows, const QVariantList &values)
{
    rows.clear();
    if (sql.isEmpty()) {
        qWarning().noquote() << "SQL To Select Is Empty";
        return false;
    }
    return SelectRows(sql, values, &rows) && !rows.isEmpty();
}

bool CHandleDBChat::SelectAllUsers(QList<QStringList> &rows)
{
    QString table;
    if (!Tables(&table, nullptr)) {
        rows.clear();
        return false;
    }
    return SqlSelect(QStringLiteral("select * from %1").arg(table), rows);
}

bool CHandleDBChat::SelectLastSpeakers(QList<QStringList> &rows)
{
    QString table;
    if (!Tables(nullptr, &table)) {
        rows.clear();
        return false;
    }
    // A bare column beside GROUP BY would give any one row's time; max()
    // gives each sender's latest.
    return SqlSelect(
        QStringLiteral("SELECT srczqid, max(time) AS time FROM %1 GROUP BY srczqid  ORDER BY time desc ")
            .arg(table),
        rows);
}

bool CHandleDBChat::SelectNewestHistoryVersion(QList<QStringList> &rows)
{
    QString table;
    if (!Tables(nullptr, &table)) {
        rows.clear();
        return false;
    }
    // The third column is the old sort key, still handed out; ordering by it
    // misplaces versions of six digits, so the order is time, then version.
    return SqlSelect(
        QStringLiteral("SELECT imsgver , time , (time || substr('0000' || imsgver, length('0000' || "
                       "imsgver) - 4))  as ver FROM %1 ORDER BY time DESC, imsgver DESC LIMIT 0, 1;")
            .arg(table),
        rows);
}

bool CHandleDBChat::SelectHistoryByTime(QList<QStringList> &rows)
{
    QString table;
    if (!Tables(nullptr, &table)) {
        rows.clear();
        return false;
    }
    return SqlSelect(QStringLiteral("select * from %1 order by time, id").arg(table), rows);
}
