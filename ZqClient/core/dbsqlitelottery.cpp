/*
 * Keeps the lottery tables of one SQLite file through the queued-writer base class. A change is an
 * SQL text with bound values handed to AddSqlToQQueu; InitLotterySet queues a task instead,
 * because it has to read before it writes. Reads go through SelectRows or FirstValue on the
 * calling thread, so a read made right after a write may still see the old rows. One object at a
 * time is published through an atomic pointer, and publishing it also connects Utility's lottery
 * addresses to the ClientUrls table.
 */
#include "dbsqlitelottery.h"

#include "core/sql/zqclientsqlresources.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include <QDebug>

#include <atomic>

namespace {

const QString kSchema = QStringLiteral(":sql/DBLottery.sql");

// The pointer does not own the object: whoever created it deletes it, and the destructor below
// withdraws it if it is still published.
std::atomic<DBSqliteLottery *> g_dbSqliteLottery{nullptr};

QString ProcessLotteryUrl(int urlId)
{
    DBSqliteLottery *db = GetDBSqliteLottery();
    return db ? db->SelectUrlValue(urlId) : QString();
}

} // namespace

DBSqliteLottery *GetDBSqliteLottery()
{
    return g_dbSqliteLottery.load();
}

void SetDBSqliteLottery(DBSqliteLottery *db)
{
    // Stored before the provider is installed, so that the provider finds the object from its
    // first call on.
    g_dbSqliteLottery.store(db);
    // Through the accessor, so that a cleared object gives empty addresses.
    Utility::SetLotteryUrlProvider(db ? Utility::UrlProvider(ProcessLotteryUrl) : Utility::UrlProvider());
}

DBSqliteLottery::DBSqliteLottery()
{
    // The schema scripts are resources of the static core library.
    InitZqClientSqlResources();
}

DBSqliteLottery::~DBSqliteLottery()
{
    // Only the published object withdraws itself; destroying another one leaves the current one in
    // place. This comes before StopWriter, so that no new caller picks the object up while its
    // queue drains.
    if (GetDBSqliteLottery() == this)
        SetDBSqliteLottery(nullptr);
    StopWriter();
}

bool DBSqliteLottery::DBConnect(const QString &path)
{
    // A file that is damaged or lacks the tables is set aside and made anew.
    static const SQLiteOper::Schema expected = SQLiteOper::SchemaOfScript(kSchema);
    // Has to run before the open, while no connection of this object holds the file. The expected
    // schema is a function-local static, so the script is parsed at the first call only.
    SQLiteOper::SetAsideIfBroken(path, expected);
    return OpenDatabase(path, kSchema, QStringLiteral("DBLottery Open fail;"));
}

bool DBSqliteLottery::CreateTables()
{
    return RunSchemaScript(kSchema);
}

// ---- Queued writes --------------------------------------------------------

void DBSqliteLottery::UpdateLotterySound(int sound, int lotteryId)
{
    // An UPDATE changes nothing when the lottery has no row yet, so InitLotterySet has to be
    // queued earlier for the value to be kept.
    AddSqlToQQueu(QStringLiteral("UPDATE LotterySet set LotterySound = ? WHERE LotteryId = ?;"),
                  {sound, lotteryId});
}

void DBSqliteLottery::UpdateLotteryPop(int pop, int lotteryId)
{
    AddSqlToQQueu(QStringLiteral("UPDATE LotterySet set LotteryPop = ? WHERE LotteryId = ?;"),
                  {pop, lotteryId});
}

void DBSqliteLottery::SaveClientUrl(int urlId, const QString &url, const QString &version, int flag,
                                    const QString &remark)
{
    // REPLACE deletes the conflicting row and inserts a new one, so all five columns are given;
    // one left out would fall back to its default instead of keeping its old value.
    AddSqlToQQueu(
        QStringLiteral(
            "REPLACE INTO ClientUrls(UrlId, UrlValue, UrlVersions, UrlFlag, UrlRemark) VALUES(?,?,?,?,?);"),
        {urlId, url, version, flag, remark});
}

void DBSqliteLottery::DeleteAllClientUrls()
{
    // Goes through the same queue as SaveClientUrl, so addresses saved after this call are not
    // deleted by it.
    AddSqlToQQueu(QStringLiteral("DELETE FROM ClientUrls;"));
}

void DBSqliteLottery::DeleteAllLotteryGroup()
{
    AddSqlToQQueu(QStringLiteral("delete from LotteryGroup;"));
}

void DBSqliteLottery::DeleteAllLotteryList()
{
    AddSqlToQQueu(QStringLiteral("delete from LotteryList;"));
}

void DBSqliteLottery::DeleteAllLotteryClass()
{
    AddSqlToQQueu(QStringLiteral("delete from LotteryClass;"));
}

void DBSqliteLottery::InsertLotteryGroup(int groupId, const QString &groupName)
{
    // A plain INSERT, unlike SaveClientUrl: it does not overwrite a group that exists. A new name
    // for one goes through UpdateLotteryGroupName.
    AddSqlToQQueu(QStringLiteral("INSERT INTO LotteryGroup(GroupId, GroupName, ReMark) VALUES(?, ?, 0);"),
                  {groupId, groupName});
}

void DBSqliteLottery::DeleteLotteryGroup(int groupId)
{
    // Addresses the group row only; the lotteries that carry this GroupId are moved or deleted by
    // their own calls.
    AddSqlToQQueu(QStringLiteral("delete from LotteryGroup where GroupId = ?;"), {groupId});
}

void DBSqliteLottery::UpdateLotteryGroupName(const QString &groupName, int groupId)
{
    AddSqlToQQueu(QStringLiteral("update LotteryGroup set GroupName = ? WHERE GroupId = ?;"),
                  {groupName, groupId});
}

void DBSqliteLottery::SaveLotteryList(qint32 lotteryId, qint32 groupId, quint8 exitVideo, const QString &name)
{
    // The values follow the column list, not the parameter list. The three "-" hold the place of
    // the numbers and the issue until UpdateLotteryNumbers fills them.
    AddSqlToQQueu(QStringLiteral("INSERT INTO LotteryList(LotteryId, GroupId, LotteryName, RedBoll, "
                                 "BlueBoll, TimeIssue, SortId, ExitVideo)VALUES"
                                 "                           (?, ?, ?, ?, ?, ?, ?, ?);"),
                  {lotteryId, groupId, name, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                   QStringLiteral("A"), QString::number(exitVideo)});
}

void DBSqliteLottery::DeleteLotteryList(int lotteryId)
{
    AddSqlToQQueu(QStringLiteral("delete from LotteryList where LotteryId = ?;"), {lotteryId});
}

void DBSqliteLottery::MoveLotteryToGroup(int groupId, int lotteryId)
{
    // Both values are plain ints, so the compiler would not notice a swap: the group is bound
    // first, the lottery second.
    AddSqlToQQueu(QStringLiteral("UPDATE LotteryList set GroupId = ? WHERE LotteryId = ?;"),
                  {groupId, lotteryId});
}

void DBSqliteLottery::UpdateLotteryNumbers(int lotteryId, const QString &red, const QString &blue,
                                           const QString &issue)
{
    // lotteryId is the first parameter but is bound last, for the WHERE clause.
    AddSqlToQQueu(
        QStringLiteral(
            "UPDATE LotteryList SET RedBoll = ?, BlueBoll = ?,  TimeIssue = ? WHERE LotteryId = ?;"),
        {red, blue, issue, lotteryId});
}

void DBSqliteLottery::InsertLotteryClass(qint32 lotteryId, qint32 type, quint8 exitVideo, qint32 hotValue,
                                         const QString &name, const QString &queryKey,
                                         const QString &playExplain)
{
    // exitVideo is the third parameter but the last column. QString::number writes it as digits,
    // so 1 is bound as the text "1".
    AddSqlToQQueu(
        QStringLiteral(
            "INSERT INTO LotteryClass(LotteryId, LotteryType, HotValue, LotteryName, LotteryQueryKey,"
            "                           LotteryPlayExplain, ExitVideo) VALUES(?, ?,  ?, ?, ?, ?, ?);"),
        {lotteryId, type, hotValue, name, queryKey, playExplain, QString::number(exitVideo)});
}

void DBSqliteLottery::InitLotterySet(int lotteryId, int sound, int pop)
{
    // Looked up on the writer, after the writes queued before: a lookup on
    // the caller's thread could miss a row still queued and insert it twice.
    AddTaskToQueue([lotteryId, sound, pop](QSqlDatabase &db) {
        QList<QStringList> rows;
        // A failed lookup must end here: it would leave rows empty too and be taken for a missing
        // row.
        if (!SelectOn(db, QStringLiteral("SELECT * FROM LotterySet WHERE LotteryId = ?;"), {lotteryId},
                      &rows))
            return;
        // With (7, 1, 1) and then (7, 0, 0) queued, the first task inserts the row and the second
        // finds it, so lottery 7 keeps 1 and 1.
        if (rows.isEmpty())
            ExecOn(db,
                   QStringLiteral(
                       "INSERT INTO LotterySet(LotteryId, LotterySound, LotteryPop) VALUES(?, ?, ?);"),
                   {lotteryId, sound, pop});
    });
}

// ---- Synchronous reads ----------------------------------------------------

void DBSqliteLottery::SelectLotteryGroups(QList<QStringList> &rows)
{
    SelectRows(QStringLiteral("select GroupId, GroupName from LotteryGroup;"), {}, &rows);
}

void DBSqliteLottery::SelectLotteryClass(QList<QStringList> &rows)
{
    // Callers get plain string lists, so the column order is the contract: index 0 is LotteryId,
    // index 5 is ExitVideo.
    SelectRows(QStringLiteral("SELECT LotteryId, LotteryType, HotValue, LotteryName, LotteryPlayExplain, "
                              "ExitVideo FROM LotteryClass;"),
               {}, &rows);
}

void DBSqliteLottery::SelectLotteryList(QList<QStringList> &rows)
{
    // Unlike the two reads above, a repeated call does not pile up rows, and a failed one leaves
    // the list empty.
    rows.clear();
    SelectRows(QStringLiteral("select LotteryId, LotteryName, GroupId, SortId, RedBoll, BlueBoll, TimeIssue, "
                              "ExitVideo from LotteryList;"),
               {}, &rows);
}

bool DBSqliteLottery::TableHasRows(const QString &table)
{
    // Asked first, because selecting from a table that does not exist is an SQL error.
    if (FirstValue(
            QStringLiteral("SELECT COUNT(*) as CNT FROM sqlite_master where type='table' and name= ?;"),
            {table})
            .toInt() < 1)
        return false;
    // A table name cannot be bound as a value, so it is put into the text as a quoted identifier
    // with inner quotes doubled: a"b becomes "a""b".
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    QList<QStringList> rows;
    SelectRows(QStringLiteral("SELECT id FROM \"%1\"").arg(quoted), {}, &rows);
    return !rows.isEmpty();
}

int DBSqliteLottery::GetLotterySound(int lotteryId)
{
    // An empty text converts to 0, so a stored 0 and a missing row look the same to the caller.
    return FirstValue(QStringLiteral("SELECT LotterySound FROM LotterySet WHERE LotteryId = ?;"), {lotteryId})
        .toInt();
}

int DBSqliteLottery::GetLotteryPop(int lotteryId)
{
    return FirstValue(QStringLiteral("SELECT LotteryPop FROM LotterySet WHERE LotteryId = ?;"), {lotteryId})
        .toInt();
}

QString DBSqliteLottery::SelectUrlVersion()
{
    // Without WHERE or ORDER BY, whichever row comes first speaks for the whole table, so the
    // addresses have to be saved with one common version.
    return FirstValue(QStringLiteral("SELECT UrlVersions FROM ClientUrls;"), {});
}

QString DBSqliteLottery::SelectUrlValue(int urlId)
{
    return FirstValue(QStringLiteral("SELECT UrlValue FROM ClientUrls WHERE UrlId = ?;"), {urlId});
}

QString DBSqliteLottery::FirstValue(const QString &sql, const QVariantList &values)
{
    QList<QStringList> rows;
    // A failed query, no row and a row without columns all give an empty text; the checks also
    // keep first() from being called on an empty list.
    if (!SelectRows(sql, values, &rows) || rows.isEmpty() || rows.first().isEmpty())
        return QString();
    return rows.first().first();
}
