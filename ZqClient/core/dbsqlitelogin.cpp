/*
 * Turns requests about chat history, friends, rooms, adverts, recent conversations, blocked users
 * and hot keys into SQL that travels along two paths. Writes go through AddSqlToQQueu,
 * AddSqlAndTask or AddTaskToQueue to the writer thread and report no result, while reads go
 * through SqlSelect on the caller's thread and return rows of text. A read can therefore miss a
 * write that is still queued. Blocked ids also live in m_shieldIds, guarded by m_shieldMutex, so
 * that one question can be answered without the database. DBConnect has to come first, as it opens
 * the file and fills that set.
 */
#include "dbsqlitelogin.h"

#include "core/sql/zqclientsqlresources.h"

#include "BaseClass/sqliteoper.h"

#include <QDebug>
#include <QRegularExpression>

#include <atomic>

namespace {

const QString kSchema = QStringLiteral(":sql/DBLogin.sql");

// Does not own the object: storing a pointer here neither keeps the database alive nor deletes the
// one stored before. The atomic covers the pointer itself, so whoever sets it must keep the object
// alive while other code uses it.
std::atomic<DBSqliteLogin *> g_dbSqliteLogin{nullptr};

// Exact, case-sensitive match. The history methods paste the table name into their SQL, because a
// table name cannot be bound as a value, so they call this first.
bool IsHistoryTable(const QString &table)
{
    return table == QLatin1String("ChatHistory") || table == QLatin1String("RoomHistory");
}

// The insert of a history row into one of the two history tables. Literals:
// a row queues the statement without touching a count of references that
// the writer thread touches again when it is done with the row (a cache line
// passed between the two cores for every row of a burst).
const QString &InsertHistoryStatement(const QString &table)
{
    static const QString chat =
        QStringLiteral("INSERT INTO ChatHistory(srczqid,destzqid,time,content,imsgver,"
                       "itype,istate)        VALUES(?,?,?,?,?,?,?);");
    static const QString room =
        QStringLiteral("INSERT INTO RoomHistory(srczqid,destzqid,time,content,imsgver,"
                       "itype,istate)        VALUES(?,?,?,?,?,?,?);");
    // Any name other than ChatHistory gets the RoomHistory statement, so the caller must have
    // passed the name through IsHistoryTable before.
    return table == QLatin1String("ChatHistory") ? chat : room;
}

// Returns the opposite of known: true means refused, so callers can write "if refused, return".
// Chained with ||, the checks stop at the first refusal and log one line. The logged text is cut
// to 64 characters.
bool RefuseTable(const QString &table, bool known)
{
    if (!known)
        qWarning().noquote() << "DBSqliteLogin: table or column list refused:" << table.left(64);
    return !known;
}

// Column lists come from the program's own windows; anything but names,
// "*", commas, blanks and parentheses is refused, as it would be pasted into
// the statement.
bool IsColumnList(const QString &columns)
{
    // Tests characters, not whether the columns exist. "time,content" and "count(*)" pass; a quote
    // or a semicolon fails, and so does an empty list, because the + needs at least one character.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_*,() ]+$"));
    return allowed.match(columns).hasMatch();
}

// A first-row text of a page that is not a number gave a syntax error, so
// an empty page; it still does.
bool PageStart(const QString &firstRow, qint64 *start)
{
    // " 20 " gives start 20 and true. Empty text or "abc" gives false, and the page methods then
    // return before running a query.
    bool ok = false;
    *start = firstRow.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

DBSqliteLogin *GetDBSqliteLogin()
{
    return g_dbSqliteLogin.load();
}

void SetDBSqliteLogin(DBSqliteLogin *db)
{
    g_dbSqliteLogin.store(db);
}

DBSqliteLogin::DBSqliteLogin()
{
    // The schema scripts are resources of the static core library.
    InitZqClientSqlResources();
}

// The global pointer is withdrawn before the writer stops, so that later callers of
// GetDBSqliteLogin get null instead of an object being torn down. The comparison leaves the
// pointer alone when it already names another instance.
DBSqliteLogin::~DBSqliteLogin()
{
    if (GetDBSqliteLogin() == this)
        SetDBSqliteLogin(nullptr);
    StopWriter();
}

// The order matters: the check of the existing file comes before OpenDatabase, which then works on
// a sound or new file, and the blocked ids are read only once the database is open. The expected
// schema is worked out once, on the first call, from the script resource that the constructor has
// registered by then. When opening fails, m_shieldIds keeps what it held.
bool DBSqliteLogin::DBConnect(const QString &path)
{
    // A file that is damaged or lacks the tables is set aside and made anew.
    static const SQLiteOper::Schema expected = SQLiteOper::SchemaOfScript(kSchema);
    SQLiteOper::SetAsideIfBroken(path, expected);
    const bool opened = OpenDatabase(path, kSchema, QStringLiteral("DB Open fail;"));
    if (opened)
        LoadShieldIds();
    return opened;
}

void DBSqliteLogin::LoadShieldIds()
{
    QList<QStringList> rows;
    SqlSelect(QStringLiteral("SELECT userid FROM ShieldPerson;"), rows);
    // The lock is taken after the query, so IsShieldPerson on another thread does not wait for the
    // database. Clearing and refilling under one lock keeps readers from seeing a half-filled set.
    QMutexLocker lock(&m_shieldMutex);
    m_shieldIds.clear();
    for (const QStringList &row : rows)
        if (!row.isEmpty())
            m_shieldIds.insert(row.first());
}

bool DBSqliteLogin::IsShieldPerson(const QString &zqId) const
{
    QMutexLocker lock(&m_shieldMutex);
    return m_shieldIds.contains(zqId);
}

bool DBSqliteLogin::CreateTables()
{
    return RunSchemaScript(kSchema);
}

bool DBSqliteLogin::IsKnownTable(const QString &table)
{
    // Must stay in step with the tables of the schema script: ClearTable refuses a table that is
    // not listed here. Names are compared with case.
    static const QStringList tables = {
        QStringLiteral("ChatHistory"),    QStringLiteral("RoomHistory"),  QStringLiteral("friendGroup"),
        QStringLiteral("friendList"),     QStringLiteral("Tarnel"),       QStringLiteral("Advertise"),
        QStringLiteral("NearestSession"), QStringLiteral("ShieldPerson"), QStringLiteral("HotKeySet")};
    return tables.contains(table);
}

// Emptying the list first lets a caller reuse one list for several queries, as TableHasRows does,
// without old rows being taken for new ones. The callers in this class drop the returned bool and
// judge by the rows alone.
bool DBSqliteLogin::SqlSelect(const QString &sql, QList<QStringList> &rows, const QVariantList &values)
{
    if (sql.isEmpty())
        return SelectRows(sql, values, &rows); // logs, rows untouched
    rows.clear();
    return SelectRows(sql, values, &rows);
}

// ---- Queued writes --------------------------------------------------------

void DBSqliteLogin::InsertChatHistory(const QString &srcId, const QString &destId, const QString &time,
                                      const QString &content, const QString &table, int imsgver, int itype,
                                      int istate)
{
    if (RefuseTable(table, IsHistoryTable(table)))
        return;
    // The row and the trimming after it go in under one lock.
    AddSqlAndTask(InsertHistoryStatement(table), {srcId, destId, time, content, imsgver, itype, istate},
                  &DBSqliteLogin::TrimChatHistoryOn, TrimChatHistoryKey());
}

void DBSqliteLogin::ClearTable(const QString &table)
{
    if (RefuseTable(table, IsKnownTable(table)))
        return;
    // The set has to follow the table, or IsShieldPerson would go on reporting users whose rows
    // are about to be deleted. The inner block releases the mutex before the statement is queued.
    if (table == QLatin1String("ShieldPerson")) {
        QMutexLocker lock(&m_shieldMutex);
        m_shieldIds.clear();
    }
    AddSqlToQQueu(QStringLiteral("DELETE FROM %1;").arg(table));
}

void DBSqliteLogin::InsertFriendGroup(int groupId, const QString &groupName)
{
    AddSqlToQQueu(QStringLiteral("INSERT INTO friendGroup(GroupId, GroupName) values(?, ?);"),
                  {groupId, groupName});
}

void DBSqliteLogin::InsertFriend(int groupId, const QString &zqId, const QString &showName,
                                 const QString &signature, const QString &headPicText,
                                 const QString &nickName)
{
    // The bound values follow the column list, not the parameter list: groupId is the first
    // parameter but the fourth value. Swapping two of them would still run and store data in the
    // wrong columns.
    AddSqlToQQueu(QStringLiteral("INSERT INTO friendList(zqid, alias, signature, groupid, headpic, nickname)"
                                 "                     values(?,?,?,?,?,?);"),
                  {zqId, showName, signature, groupId, headPicText.toInt(), nickName});
}

void DBSqliteLogin::InsertFriend(int groupId, UserBascInfo info)
{
    // Hands over to the other overload, so the column order and the conversion of the head picture
    // from text to number are kept in one place.
    InsertFriend(groupId, info.GetZqId(), info.GetShowName(), info.GetSignature(), info.GetHeadPic(),
                 info.GetNickName());
}

void DBSqliteLogin::InsertRoomRecord(int roomId, int roomGroupId, int selfRole, int recvType, int roomHeadPic,
                                     int roomPort, const QString &roomIp, const QString &roomPubTalk,
                                     const QString &roomName)
{
    AddSqlToQQueu(
        QStringLiteral("INSERT INTO Tarnel(roomid, roomgroupid, selfroler, recvtype, roomHeadPic,"
                       "                             roomport, roomIP, roompubtalk, roomname)"
                       "                             values(?, ?, ?, ?, ?, ?, ?,?,?);"),
        {roomId, roomGroupId, selfRole, recvType, roomHeadPic, roomPort, roomIp, roomPubTalk, roomName});
}

void DBSqliteLogin::UpdateFriendGroup(int operation, int groupId, const QString &groupName)
{
    // Operation 3 with an empty name fails this test and also the one for 0, so nothing is queued
    // and the old name stays.
    if (operation == 3 && !groupName.isEmpty())
        AddSqlToQQueu(QStringLiteral("UPDATE friendGroup SET GroupName = ? WHERE GroupId = ?;"),
                      {groupName, groupId});
    else if (operation == 0)
        AddSqlToQQueu(QStringLiteral("DELETE FROM friendGroup WHERE GroupId = ?;"), {groupId});
}

void DBSqliteLogin::UpdateFriend(int operation, const QString &zqId, const QString &alias,
                                 const QString &signature, int headPic)
{
    if (zqId.isEmpty())
        return;
    // An empty alias is ignored, whereas operation 4 stores the signature even when it is empty,
    // which is how a signature is cleared.
    if (operation == 3 && !alias.isEmpty())
        AddSqlToQQueu(QStringLiteral("UPDATE friendList SET alias = ? WHERE zqid = ?;"), {alias, zqId});
    else if (operation == 4)
        AddSqlToQQueu(QStringLiteral("UPDATE friendList SET signature = ? WHERE zqid = ?;"),
                      {signature, zqId});
    else if (operation == 5)
        AddSqlToQQueu(QStringLiteral("UPDATE friendList SET headpic = ? WHERE zqid = ?;"), {headPic, zqId});
}

void DBSqliteLogin::DeleteFriend(const QString &zqId)
{
    if (zqId.isEmpty())
        return;
    AddSqlToQQueu(QStringLiteral("DELETE FROM friendList WHERE zqid = ?;"), {zqId});
}

void DBSqliteLogin::MoveFriendToGroup(const QString &zqId, int groupId)
{
    if (zqId.isEmpty())
        return;
    AddSqlToQQueu(QStringLiteral("UPDATE friendList SET groupid = ? WHERE zqid = ?;"), {groupId, zqId});
}

void DBSqliteLogin::UpdateRoomRecord(int operation, int roomId, const QString &roomName)
{
    // Unlike UpdateFriendGroup, this has no test for an empty name: operation 3 with an empty
    // roomName stores it.
    if (operation == 3)
        AddSqlToQQueu(QStringLiteral("UPDATE Tarnel SET roomname = ? WHERE roomid=?;"), {roomName, roomId});
    else if (operation == 0)
        AddSqlToQQueu(QStringLiteral("DELETE FROM Tarnel WHERE roomid=?;"), {roomId});
}

void DBSqliteLogin::UpdateRoomRecvType(int recvType, int roomId)
{
    AddSqlToQQueu(QStringLiteral("UPDATE Tarnel SET recvtype = ? WHERE roomid=?;"), {recvType, roomId});
}

void DBSqliteLogin::DeleteAllFriends()
{
    AddSqlToQQueu(QStringLiteral("DELETE FROM friendList;"));
}

void DBSqliteLogin::DeleteAllFriendGroups()
{
    AddSqlToQQueu(QStringLiteral("DELETE FROM friendGroup;"));
}

void DBSqliteLogin::DropFriendTable()
{
    // Removes the table itself, not just its rows as DeleteAllFriends does. Once the writer has
    // run this, friend reads and writes have no table to work on until the schema is applied
    // again.
    AddSqlToQQueu(QStringLiteral("DROP TABLE friendList;"));
}

void DBSqliteLogin::ExecSql(const QString &statement)
{
    AddSqlToQQueu(statement);
}

void DBSqliteLogin::SaveAdvertise(int kind, int version, const QString &content, int state, int flag)
{
    // REPLACE removes an existing row only where the new one collides with it on a primary key or
    // unique column; without such a collision it is a plain insert.
    AddSqlToQQueu(QStringLiteral("REPLACE INTO Advertise(adtype, adver, adcontent, adstate, adflag) "
                                 "VALUES(?, ?, ?, ?, ?);"),
                  {kind, version, content, state, flag});
}

void DBSqliteLogin::DeleteAdvertise(int kind)
{
    AddSqlToQQueu(QStringLiteral("DELETE FROM Advertise WHERE adtype = ?;"), {kind});
}

void DBSqliteLogin::SaveNearestSession(const QStringList &row)
{
    // The size test also protects the fixed positions 0 to 7 read below. The two number columns at
    // the end and the kind at the front go through toInt, so text that is not a number is stored
    // as 0.
    if (row.size() != 8)
        return;
    // Trimming comes before the save, so the table can hold one row more than the limit. With 30
    // rows nothing is trimmed and a new conversation makes 31; the next save first cuts back to
    // 30, then adds its own.
    TrimNearestSessions();
    AddSqlToQQueu(
        QStringLiteral(
            "REPLACE INTO NearestSession(itype, userid, alias, author, time, content, iheadpic, iFlag)"
            "                            VALUES(?, ?, ?, ?, ?, ?, ?, ?);"),
        {row.at(0).toInt(), row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6).toInt(),
         row.at(7).toInt()});
}

void DBSqliteLogin::DeleteNearestSession(int kind, const QString &id)
{
    // Both kind and id must match, so a row with the same userid but another itype stays.
    AddSqlToQQueu(QStringLiteral("DELETE FROM NearestSession WHERE itype=? and userid=?;"), {kind, id});
}

void DBSqliteLogin::UpdateNearestSessionAlias(int kind, const QString &id, const QString &alias)
{
    AddSqlToQQueu(QStringLiteral("UPDATE NearestSession SET alias = ? WHERE itype=? and userid=?;"),
                  {alias, kind, id});
}

void DBSqliteLogin::SaveShieldPerson(const QString &userName, const QString &zqId, const QString &alias,
                                     int headPic, int sex)
{
    // Without this test an empty id would enter the set, and IsShieldPerson would then report an
    // empty id as blocked.
    if (zqId.isEmpty()) {
        qWarning() << "SaveShieldPerson: no account id, nothing blocked";
        return;
    }
    // The alias column refuses NULL: a missing alias is stored empty, so the
    // row is written whenever the set below counts the user as blocked.
    AddSqlToQQueu(
        QStringLiteral("REPLACE INTO ShieldPerson(username, userid, useralias, userheadpic, usersex)"
                       "                           VALUES(?, ?, ?, ?, ?);"),
        {userName, zqId, alias.isNull() ? QStringLiteral("") : alias, headPic, sex});
    // Taken only after the statement is queued, so the mutex is never held while the queue is
    // entered. DeleteShieldPerson follows the same order.
    QMutexLocker lock(&m_shieldMutex);
    m_shieldIds.insert(zqId);
}

void DBSqliteLogin::DeleteShieldPerson(const QString &zqId)
{
    AddSqlToQQueu(QStringLiteral("delete from ShieldPerson where userid = ?;"), {zqId});
    QMutexLocker lock(&m_shieldMutex);
    m_shieldIds.remove(zqId);
}

void DBSqliteLogin::InsertHotKey(int number, const QString &name, const QString &keys)
{
    // The keys are bound twice, as HotKeyValue and as UserSetValue. UpdateHotKey changes only
    // UserSetValue, so the default survives a change by the user. QString("") is empty but not
    // null, so the two unused columns get an empty text instead of NULL.
    AddSqlToQQueu(QStringLiteral("INSERT INTO HotKeySet(HotKeyNum, HotKeyName, HotKeyValue, HotKeyState, "
                                 "UserSetValue, HotKeyRemake)"
                                 "                          VALUES(?, ?, ?, ?, ?, ?);"),
                  {number, name, keys, QString(""), keys, QString("")});
}

void DBSqliteLogin::UpdateHotKey(int number, const QString &keys)
{
    AddSqlToQQueu(QStringLiteral("UPDATE HotKeySet SET UserSetValue = ? WHERE HotKeyNum = ?;"),
                  {keys, number});
}

// The trims run on the writer, after the writes queued before them: a
// select on the caller's thread would not see rows still in the queue, and
// the history would grow past its bound during a burst.
QString DBSqliteLogin::TrimChatHistoryKey()
{
    // InsertChatHistory and TrimChatHistory must use the same key, since it marks their tasks as
    // the same piece of work; a different text in one of them would keep the two from being
    // coalesced.
    return QStringLiteral("TrimChatHistory");
}

// Works on the connection it is handed and touches no member, because it runs on the writer thread
// and not on the thread that queued it.
void DBSqliteLogin::TrimChatHistoryOn(QSqlDatabase &db)
{
    QList<QStringList> rows;
    // Two sub-selects: SQLite answers a lone min() or max() of the key
    // from the b-tree's ends, but scans the table for both in one select.
    if (!SelectOn(
            db,
            QStringLiteral("SELECT (SELECT min(id) from ChatHistory), (SELECT max(id) from ChatHistory);"),
            {}, &rows) ||
        rows.isEmpty() || rows.first().size() < 2)
        return;
    const qint64 minId = rows.first().at(0).toLongLong();
    const qint64 maxId = rows.first().at(1).toLongLong();
    // The bound is measured on ids, not by counting rows. With ids 1 to 10250 the difference is
    // 250, so ids 1 to 250 go and 251 to 10250, which is 10000 rows, stay. Gaps in the ids count
    // as if they were rows. Text that is not a number converts to 0, which makes the difference
    // negative and deletes nothing.
    if (maxId - kChatHistoryKeep > 0)
        ExecOn(db, QStringLiteral("DELETE FROM ChatHistory WHERE id >= ? and id <= ?;"),
               {minId, maxId - kChatHistoryKeep});
}

void DBSqliteLogin::TrimChatHistory()
{
    AddTaskToQueue(&DBSqliteLogin::TrimChatHistoryOn, TrimChatHistoryKey());
}

void DBSqliteLogin::TrimNearestSessions()
{
    // The select and the deletes form one task on the writer, so no other queued write runs
    // between them. The lambda captures nothing and so does not depend on the object.
    AddTaskToQueue([](QSqlDatabase &db) {
        QList<QStringList> ids;
        if (!SelectOn(db, QStringLiteral("SELECT id FROM NearestSession ORDER BY time ASC;"), {}, &ids))
            return;
        // The ids come oldest first, so deleting from the front keeps the newest. With 33 rows, i
        // runs through 0, 1 and 2 (33, 32 and 31 are above 30) and stops at 3, leaving 30. The
        // list itself does not shrink, which is why i is subtracted.
        for (int i = 0; ids.size() - i > kNearestSessionKeep; ++i) {
            if (ids.at(i).isEmpty())
                continue;
            ExecOn(db, QStringLiteral("DELETE FROM NearestSession WHERE id = ?;"),
                   {ids.at(i).first().toLongLong()});
        }
    });
}

// ---- Synchronous reads ----------------------------------------------------

void DBSqliteLogin::SelectFriendGroups(QList<QStringList> &rows)
{
    // With SELECT * the order of the texts in each row is the column order of the table, so
    // callers that read by position depend on the schema script. The same holds for SelectFriends
    // and SelectShieldPersons.
    SqlSelect(QStringLiteral("SELECT * FROM friendGroup;"), rows);
}

void DBSqliteLogin::SelectFriends(QList<QStringList> &rows)
{
    SqlSelect(QStringLiteral("SELECT * FROM friendList;"), rows);
}

int DBSqliteLogin::CountFriends()
{
    QList<QStringList> rows;
    SqlSelect(QStringLiteral("SELECT count(*) FROM friendList;"), rows);
    // 0 stands both for an empty table and for a query that gave no row. Inserts still in the
    // queue are not counted.
    return rows.isEmpty() || rows.first().isEmpty() ? 0 : rows.first().first().toInt();
}

bool DBSqliteLogin::TableHasRows(const QString &table)
{
    QList<QStringList> rows;
    // Here the name is a value being compared, so it can be bound; in the second query it is an
    // identifier and has to be pasted.
    SqlSelect(QStringLiteral("SELECT COUNT(*) as CNT FROM sqlite_master where type='table' and name= ?;"),
              rows, {table});
    if (rows.isEmpty() || rows.first().isEmpty() || rows.first().first().toInt() < 1)
        return false;
    // The name is now known to be a table; quoted as a name, it cannot end the statement.
    QString quoted = table;
    // SQL writes a double quote inside a quoted name as two, so a"b becomes "a""b" in the
    // statement.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    SqlSelect(QStringLiteral("SELECT id FROM \"%1\"").arg(quoted), rows);
    return !rows.isEmpty();
}

void DBSqliteLogin::SelectChatHistory(const QString &columns, const QString &table, const QString &peerId,
                                      const QString &datePrefix, bool byDate, QList<QStringList> &rows)
{
    // Cleared before the checks, so a refused table or column list gives an empty result and not
    // the rows of an earlier call. The other history reads do the same.
    rows.clear();
    if (RefuseTable(table, IsHistoryTable(table)) || RefuseTable(columns, IsColumnList(columns)))
        return;
    // The id is bound twice because the peer may be the sender or the receiver of a row. The
    // prefix becomes a LIKE pattern by adding %, so a % or _ inside it would act as a wildcard
    // too. There is no ORDER BY, so callers cannot count on an order; the page variant sorts by
    // id.
    if (byDate)
        SqlSelect(QStringLiteral("SELECT %1 FROM %2 WHERE (destzqid=? or srczqid = ?) and time LIKE ?;")
                      .arg(columns, table),
                  rows, {peerId, peerId, datePrefix + QLatin1Char('%')});
    else
        SqlSelect(QStringLiteral("SELECT %1 FROM %2 WHERE (destzqid=? or srczqid = ?);").arg(columns, table),
                  rows, {peerId, peerId});
}

void DBSqliteLogin::SelectRoomHistory(const QString &columns, const QString &table, const QString &roomId,
                                      const QString &datePrefix, bool byDate, QList<QStringList> &rows)
{
    rows.clear();
    if (RefuseTable(table, IsHistoryTable(table)) || RefuseTable(columns, IsColumnList(columns)))
        return;
    // Only destzqid is compared: the room is the destination of its rows, whoever sent them.
    if (byDate)
        SqlSelect(QStringLiteral("SELECT %1 FROM %2 WHERE destzqid=? and time LIKE ?;").arg(columns, table),
                  rows, {roomId, datePrefix + QLatin1Char('%')});
    else
        SqlSelect(QStringLiteral("SELECT %1 FROM %2 WHERE destzqid=?;").arg(columns, table), rows, {roomId});
}

void DBSqliteLogin::SelectChatHistoryPage(const QString &table, const QString &datePrefix,
                                          const QString &peerId, const QString &firstRow, int rowCount,
                                          QList<QStringList> &rows)
{
    rows.clear();
    qint64 start = 0;
    if (RefuseTable(table, IsHistoryTable(table)) || !PageStart(firstRow, &start))
        return;
    // In "limit ?, ?" the first value is the number of rows to skip and the second the number to
    // return: firstRow "40" with rowCount 20 gives the 41st to 60th match. Sorting by id keeps the
    // pages from overlapping as long as no rows are deleted in between, which the trimming can do.
    // The date filter always applies here, as there is no byDate switch.
    SqlSelect(QStringLiteral(
                  "SELECT * FROM %1 where time LIKE ? AND (destzqid=? or srczqid =?) ORDER BY id limit ?, ?;")
                  .arg(table),
              rows, {datePrefix + QLatin1Char('%'), peerId, peerId, start, rowCount});
}

void DBSqliteLogin::SelectRoomHistoryPage(const QString &table, const QString &datePrefix,
                                          const QString &roomId, const QString &firstRow, int rowCount,
                                          QList<QStringList> &rows)
{
    rows.clear();
    qint64 start = 0;
    if (RefuseTable(table, IsHistoryTable(table)) || !PageStart(firstRow, &start))
        return;
    SqlSelect(QStringLiteral("select * from %1 where time like ? And (destzqid=?) order by id limit ?,?;")
                  .arg(table),
              rows, {datePrefix + QLatin1Char('%'), roomId, start, rowCount});
}

void DBSqliteLogin::SelectLastChatTime(const QString &table, const QString &peerId, QList<QStringList> &rows)
{
    rows.clear();
    if (RefuseTable(table, IsHistoryTable(table)))
        return;
    // "Last" means the highest id, the row inserted latest, and not the greatest time value. The
    // list gets one row, or none when there is no history with the peer.
    SqlSelect(
        QStringLiteral("select time from %1 where ( destzqid = ? or srczqid=?) order by id DESC LIMIT 1;")
            .arg(table),
        rows, {peerId, peerId});
}

void DBSqliteLogin::SelectLastRoomChatTime(const QString &table, const QString &roomId,
                                           QList<QStringList> &rows)
{
    rows.clear();
    if (RefuseTable(table, IsHistoryTable(table)))
        return;
    SqlSelect(QStringLiteral("select time from %1 where (destzqid = ?) order by id DESC LIMIT 1;").arg(table),
              rows, {roomId});
}

void DBSqliteLogin::SelectAdvertise(int kind, QList<QStringList> &rows)
{
    SqlSelect(QStringLiteral("SELECT adcontent FROM Advertise WHERE adtype = ?;"), rows, {kind});
}

void DBSqliteLogin::SelectNearestSessions(int count, QList<QStringList> &rows)
{
    // Returns before SqlSelect, which is what would empty the list. A count of 0 passes and gives
    // an empty list; 31 does not pass, even though the table can briefly hold that many rows.
    if (count < 0 || count > kNearestSessionKeep)
        return;
    SqlSelect(QStringLiteral(
                  "SELECT itype, userid, alias, author, time, content, iheadpic, iFlag FROM NearestSession"
                  "                             ORDER BY time DESC LIMIT 0, ?;"),
              rows, {count});
}

void DBSqliteLogin::SelectShieldPersons(QList<QStringList> &rows)
{
    SqlSelect(QStringLiteral("SELECT * FROM ShieldPerson;"), rows);
}

bool DBSqliteLogin::SelectShieldPerson(const QString &zqId)
{
    QList<QStringList> rows;
    // Asks the table, so a block or unblock still in the queue is not seen yet; IsShieldPerson
    // already reflects it.
    SqlSelect(QStringLiteral("SELECT * FROM ShieldPerson WHERE userid = ?;"), rows, {zqId});
    return !rows.isEmpty();
}

void DBSqliteLogin::SelectHotKeys(QList<QStringList> &rows)
{
    SqlSelect(QStringLiteral("SELECT HotKeyNum, HotKeyName, HotKeyValue, UserSetValue FROM HotKeySet;"),
              rows);
}
