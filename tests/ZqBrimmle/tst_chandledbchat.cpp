/*
 * Checks that member rows and chat lines handed to CHandleDBChat end up in an SQLite file with the
 * right content, order and number. A typical test opens a room through Open() on a file in a fresh
 * temporary folder, makes some writes, and then calls Flush() or destroys the object so that the
 * queued writes are stored. Results are read back through the object's own Select methods or
 * through RawFile, whose separate connection sees only committed data. A RawFile check therefore
 * has to come after the flush or the end of the object, or it may miss queued rows.
 */
#include "core/chandledbchat.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Reads the file on a connection of the test's own, never the object's.
class RawFile
{
public:
    // The address of the object makes the connection name unique among living RawFile objects, so
    // two of them never replace each other's connection.
    explicit RawFile(const QString &path) : m_name(QStringLiteral("raw-%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawFile()
    {
        {
            // The handle lives in an inner block because removeDatabase() must run when no
            // QSqlDatabase copy is left; otherwise Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Passing false returns the connection as it stands, without trying to open it again.
    QSqlDatabase Db() const { return QSqlDatabase::database(m_name, false); }
    // Returns one list per row with the values in column order. A statement that fails gives an
    // empty list, the same as one that finds nothing.
    QList<QVariantList> Rows(const QString &sql) const
    {
        QList<QVariantList> rows;
        // The query ends with this call, so no read stays open on the file and a RawFile can be
        // kept while the object under test goes on writing.
        QSqlQuery q(Db());
        if (!q.exec(sql))
            return rows;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
        return rows;
    }
    // Gives the first value of the first row, or -1 when the statement fails or returns no row. A
    // COUNT(*) of 0 can thus be told from a failed query, while min() or max() over an empty table
    // is NULL and reads as 0.
    qint64 Number(const QString &sql) const
    {
        const QList<QVariantList> rows = Rows(sql);
        return rows.isEmpty() ? -1 : rows.first().first().toLongLong();
    }
    // Rows 1..count in one transaction, as an earlier session would have left them.
    void SeedHistory(const QString &table, int count) const
    {
        QSqlDatabase db = Db();
        // A single transaction saves SQLite a commit per row, which matters with thousands of
        // rows.
        db.transaction();
        QSqlQuery q(db);
        // A table name cannot be a bound value, so it is put into the text; the six values are
        // bound. The id is left out, so an empty new table numbers the rows from 1 to count.
        q.prepare(
            QStringLiteral("INSERT INTO %1(srczqid,destzqid,time,content,iPos,imsgver) VALUES(?,?,?,?,?,?)")
                .arg(table));
        for (int i = 1; i <= count; ++i) {
            // The senders cycle through u0 to u6.
            q.bindValue(0, QStringLiteral("u%1").arg(i % 7));
            q.bindValue(1, QStringLiteral("1001"));
            // The counter is padded to five digits so that the order of the texts is the order of
            // the numbers: row 12 gets "01:00012", which sorts before "01:00100".
            q.bindValue(2, QStringLiteral("2026-12-14 01:%1").arg(i, 5, 10, QLatin1Char('0')));
            q.bindValue(3, QStringLiteral("line %1").arg(i));
            q.bindValue(4, 0);
            q.bindValue(5, i);
            q.exec();
        }
        db.commit();
    }

private:
    QString m_name;
};

struct Column
{
    QString name;
    QString type;
    // True only if the column is declared NOT NULL. The id columns are expected to have false here
    // although they are keys, since SQLite reports the NOT NULL mark apart from the key.
    bool notNull;
    bool primaryKey;
};

// The two tables of a room as the program's data model states them.
const QList<Column> &UserColumns()
{
    // The order counts, because CompareColumns() matches by position and other tests pick values
    // out of SELECT results by index, such as 2 for zqid.
    static const QList<Column> columns = {
        {"id", "INTEGER", false, true},        {"roomid", "INTEGER", true, false},
        {"zqid", "TEXT", true, false},         {"usercard", "TEXT", false, false},
        {"roomname", "TEXT", false, false},    {"liveness", "TEXT", false, false},
        {"role", "INTEGER", false, false},     {"iheadpic", "INTEGER", false, false},
        {"isex", "INTEGER", false, false},     {"modcard", "INTEGER", false, false},
        {"versions", "INTEGER", false, false}, {"lasttime", "TEXT", false, false},
        {"iflag", "INTEGER", false, false},    {"iflag1", "TEXT", false, false}};
    return columns;
}

const QList<Column> &HistoryColumns()
{
    // Tests index history rows by this order too: 4 is content and 7 is imsgver.
    static const QList<Column> columns = {
        {"id", "INTEGER", false, true},     {"srczqid", "TEXT", true, false},
        {"destzqid", "TEXT", true, false},  {"time", "TEXT", true, false},
        {"content", "TEXT", false, false},  {"magicfaceId", "TEXT", false, false},
        {"iPos", "INTEGER", false, false},  {"imsgver", "INTEGER", false, false},
        {"iflag", "INTEGER", false, false}, {"iflag1", "TEXT", false, false}};
    return columns;
}

// Reads the table's layout from SQLite itself. An unknown table gives an empty list, which then
// fails the size check in CompareColumns().
QList<Column> TableColumns(const RawFile &file, const QString &table)
{
    QList<Column> columns;
    // Each row of table_info holds cid, name, type, notnull, default value and pk, so the default
    // at index 4 is skipped. The pk value is the column's place in the key, counted from 1, and 0
    // means it is not part of it.
    for (const QVariantList &row : file.Rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        columns << Column{row.at(1).toString(), row.at(2).toString().toUpper(), row.at(3).toBool(),
                          row.at(5).toInt() > 0};
    return columns;
}

// Compares position by position; names may differ in case, types may not, but TableColumns() has
// already put those in capitals. A failed check leaves only this helper: the test is marked as
// failed, yet its caller goes on.
void CompareColumns(const QList<Column> &actual, const QList<Column> &expected, const QString &table)
{
    // Must come first, since the loop uses the expected size to index the actual list.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString where = QStringLiteral("%1 column %2").arg(table).arg(i);
        QVERIFY2(actual.at(i).name.compare(expected.at(i).name, Qt::CaseInsensitive) == 0, qPrintable(where));
        QVERIFY2(actual.at(i).type == expected.at(i).type, qPrintable(where));
        QVERIFY2(actual.at(i).notNull == expected.at(i).notNull, qPrintable(where));
        QVERIFY2(actual.at(i).primaryKey == expected.at(i).primaryKey, qPrintable(where));
    }
}

} // namespace

// QtTest runs the private slots as tests, calls init() and cleanup() around each test and each
// data row, and takes rows from the slot of the same name ending in _data.
class TestCHandleDBChat : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoRoomsInOneFileHaveTheirOwnTables();
    void reopeningKeepsRows();
    void replaceKeepsOneRowPerMember();
    void memberUpdatesAndDeletes();
    void textsStayIntact_data();
    void textsStayIntact();
    void emptyStatementAndIncompleteMemberQueueNothing();
    void writesBeforeOpeningAreRefused();
    void openingAFileThatCannotBeMadeFails();
    void trimmingKeepsTheNewest_data();
    void trimmingKeepsTheNewest();
    void burstOfLinesTrimsAsPerLine();
    void lastSpeakersTakeEachSendersLatestTime();
    void newestVersionByTimeThenVersion();
    void rowsQueuedAtExitAreInTheFile();
    void aStagedMemberIsStoredAsAQueuedOne();
    void stagedMembersKeepTheirPlace_data();
    void stagedMembersKeepTheirPlace();
    void readsDuringWritesAreClean();
    void databasePathIsMadeInTheDataFolder();

private:
    std::unique_ptr<CHandleDBChat> Open(quint32 room);

    // Owns the folder of the current test; the folder and the database in it are deleted when this
    // is reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestCHandleDBChat::init()
{
    // A new folder each time means that no test sees rows or tables left by another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("DBBrimle.db"));
}

void TestCHandleDBChat::cleanup()
{
    m_dir.reset();
}

// Opens the room in the current test's file and returns nullptr if that fails, so callers check
// the pointer before using it. Objects that live side by side, like the two in the first test, are
// given the same connect name.
std::unique_ptr<CHandleDBChat> TestCHandleDBChat::Open(quint32 room)
{
    auto db = std::make_unique<CHandleDBChat>();
    db->SetConnectName(QLatin1String(CHandleDBChat::kConnectName));
    if (!db->DBConnect(m_path, room))
        return nullptr;
    return db;
}

void TestCHandleDBChat::twoRoomsInOneFileHaveTheirOwnTables()
{
    {
        auto first = Open(1001);
        QVERIFY(first);
        QCOMPARE(first->UserTableName(), QStringLiteral("BrimleUserList_1001"));
        QCOMPARE(first->HistoryTableName(), QStringLiteral("BrimleHistory_1001"));
        // The tables are there for a read right after the opening.
        QList<QStringList> rows;
        // A select that finds no rows returns false, even though the table exists.
        QVERIFY(!first->SelectAllUsers(rows));
        QVERIFY(rows.isEmpty());
        auto second = Open(1002);
        QVERIFY(second);
        // No room is passed with the member; the check at the end expects roomid 1002, the room
        // this object was opened for.
        second->DBInsertBrimleUserInfo("u1", "nick", "card", "3", 2, 5, 1, 1, 7, "", 0, "");
        QVERIFY(second->Flush());
    }
    RawFile file(m_path);
    QStringList tables;
    // Leaves out names starting with sqlite_, because AUTOINCREMENT makes SQLite add its own
    // sqlite_sequence table.
    for (const QVariantList &row : file.Rows(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
        tables << row.first().toString();
    QCOMPARE(tables, QStringList({"BrimleHistory_1001", "BrimleHistory_1002", "BrimleUserList_1001",
                                  "BrimleUserList_1002"}));
    for (const QString &room : {QStringLiteral("1001"), QStringLiteral("1002")}) {
        CompareColumns(TableColumns(file, "BrimleUserList_" + room), UserColumns(), "BrimleUserList_" + room);
        CompareColumns(TableColumns(file, "BrimleHistory_" + room), HistoryColumns(),
                       "BrimleHistory_" + room);
        // zqid is unique and both keys count up for ever (AUTOINCREMENT keeps a sequence).
        const QString userSql =
            file.Rows(
                    QStringLiteral("SELECT sql FROM sqlite_master WHERE name='BrimleUserList_%1'").arg(room))
                .first()
                .first()
                .toString();
        // table_info does not tell whether a column is UNIQUE or AUTOINCREMENT, so the stored
        // CREATE statement is searched instead.
        QVERIFY(userSql.contains(QRegularExpression("zqid\\s+TEXT\\s+NOT\\s+NULL\\s+UNIQUE")));
        QVERIFY(userSql.contains("AUTOINCREMENT"));
    }
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleUserList_1002"), 1);
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleUserList_1001"), 0);
    QCOMPARE(file.Number("SELECT roomid FROM BrimleUserList_1002"), 1002);
}

void TestCHandleDBChat::reopeningKeepsRows()
{
    {
        // The block closes the object without a flush, so its end has to store both rows before
        // the second opening, which in turn must leave the existing tables alone.
        auto db = Open(1001);
        QVERIFY(db);
        db->DBInsertBrimleUserInfo("u1", "nick", "card", "3", 1, 5, 1, 1, 7, "t", 0, "");
        db->DBInsertChatHistory("u1", "1001", "2026-12-14 01:00:00", "hello", "", 1, 3, 0, "");
    }
    auto db = Open(1001);
    QVERIFY(db);
    QList<QStringList> rows;
    QVERIFY(db->SelectAllUsers(rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().size(), 14);
    QCOMPARE(rows.first().at(2), QStringLiteral("u1"));
    // The same list is passed again, so a size of 1 also shows that a select replaces the earlier
    // contents instead of adding to them.
    QVERIFY(db->SelectHistoryByTime(rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(4), QStringLiteral("hello"));
}

void TestCHandleDBChat::replaceKeepsOneRowPerMember()
{
    auto db = Open(1001);
    QVERIFY(db);
    db->DBInsertBrimleUserInfo("u1", "old nick", "old card", "1", 2, 5, 0, 0, 1, "t1", 0, "");
    db->DBInsertBrimleUserInfo("u2", "other", "other card", "1", 2, 5, 0, 0, 1, "t1", 0, "");
    // The third write names u1 again and must replace the first. Its version 4000000000 is above
    // 2147483647, the largest signed 32-bit value, and would come back as -294967296 if it passed
    // through a signed int.
    db->DBInsertBrimleUserInfo("u1", "new nick", "new card", "9", 1, 8, 1, 1, 4000000000u, "t2", 3, "x");
    QVERIFY(db->Flush());
    QList<QStringList> rows;
    QVERIFY(db->SelectAllUsers(rows));
    QCOMPARE(rows.size(), 2);
    QStringList u1;
    for (const QStringList &row : rows)
        if (row.at(2) == QLatin1String("u1"))
            u1 = row;
    // id, roomid, zqid, usercard, roomname (the nick name), liveness, role, iheadpic, isex, modcard,
    // versions, lasttime, iflag, iflag1
    QCOMPARE(u1.mid(1), QStringList({"1001", "u1", "new card", "new nick", "9", "1", "8", "1", "1",
                                     "4000000000", "t2", "3", "x"}));
}

void TestCHandleDBChat::memberUpdatesAndDeletes()
{
    auto db = Open(1001);
    QVERIFY(db);
    db->DBInsertBrimleUserInfo("u1", "n1", "c1", "1", 2, 5, 0, 0, 1, "", 0, "");
    db->DBInsertBrimleUserInfo("u2", "n2", "c2", "1", 2, 5, 0, 0, 1, "", 0, "");
    db->DBInsertBrimleUserInfo("u3", "n3", "c3", "1", 2, 5, 0, 0, 1, "", 0, "");
    // The updates and the deletion are queued behind the inserts and work only if they run in that
    // order. For u1 role 2, picture 5 and version 1 become 1, 42 and 17.
    db->DBUpdateUserRole("u1", 1);
    db->DBUpdateUserHeadPic("u1", 42);
    db->DBUpdateUserVersion("u1", 17);
    // The third argument is a version given as text; it is expected in the versions column as 23,
    // while role and picture stay as inserted.
    db->DBUpdateUserCard("u2", "card two", "23");
    db->DBDeleteUser("u3");
    QVERIFY(db->Flush());
    RawFile file(m_path);
    QCOMPARE(
        file.Rows("SELECT zqid, usercard, role, iheadpic, versions FROM BrimleUserList_1001 ORDER BY zqid"),
        QList<QVariantList>({{"u1", "c1", 1, 42, 17}, {"u2", "card two", 2, 5, 23}}));
    db->DBClearUserList();
    QVERIFY(db->Flush());
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleUserList_1001"), 0);
}

void TestCHandleDBChat::textsStayIntact_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << QStringLiteral("it's the host's room");
    // Place marks like this would be swapped for other values if the text went through a chain of
    // QString::arg() calls.
    QTest::newRow("%1") << QStringLiteral("%1");
    QTest::newRow("%9") << QStringLiteral("100%9 sure %1%2");
    QTest::newRow("chinese") << QStringLiteral("群聊：你好，世界！");
    // If pasted between quotes in a statement, this would end the string early and drop the table;
    // it has to be stored as plain text.
    QTest::newRow("injection") << QStringLiteral("x'); DROP TABLE BrimleUserList_1001; --");
    // Pasted into a condition on zqid, this would match all members and not just one, which the
    // extra row named other brings to light.
    QTest::newRow("quoted injection") << QStringLiteral("' OR '1'='1");
}

void TestCHandleDBChat::textsStayIntact()
{
    QFETCH(QString, text);
    auto db = Open(1001);
    QVERIFY(db);
    // Every text column of every write carries the text.
    db->DBInsertBrimleUserInfo(text, text, text, text, 2, 5, 1, 1, 7, text, 0, text);
    // A second member whose row must outlive the deletion below, to show that only the named
    // member is hit.
    db->DBInsertBrimleUserInfo("other", "n", "c", "1", 2, 5, 1, 1, 7, "", 0, "");
    db->DBInsertChatHistory(text, text, text, text, text, 1, 2, 0, text);
    QVERIFY(db->Flush());
    RawFile file(m_path);
    QCOMPARE(file.Rows("SELECT zqid, usercard, roomname, liveness, lasttime, iflag1 FROM BrimleUserList_1001 "
                       "WHERE zqid <> 'other'"),
             QList<QVariantList>({{text, text, text, text, text, text}}));
    QCOMPARE(
        file.Rows("SELECT srczqid, destzqid, time, content, magicfaceId, iflag1 FROM BrimleHistory_1001"),
        QList<QVariantList>({{text, text, text, text, text, text}}));

    // The updates and the deletion name the member by the same text.
    db->DBUpdateUserCard(text, text + "!", "%1");
    db->DBUpdateUserRole(text, 1);
    db->DBUpdateUserHeadPic(text, 9);
    // Comes after the card update, which put "%1" into versions, so the value expected below is
    // 11.
    db->DBUpdateUserVersion(text, 11);
    QVERIFY(db->Flush());
    QCOMPARE(
        file.Rows("SELECT usercard, role, iheadpic, versions FROM BrimleUserList_1001 WHERE zqid <> 'other'"),
        QList<QVariantList>({{text + "!", 1, 9, 11}}));
    db->DBDeleteUser(text);
    QVERIFY(db->Flush());
    QCOMPARE(file.Rows("SELECT zqid FROM BrimleUserList_1001"), QList<QVariantList>({{"other"}}));
    // Deleting a member leaves that member's chat lines in place.
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleHistory_1001"), 1);
}

void TestCHandleDBChat::emptyStatementAndIncompleteMemberQueueNothing()
{
    auto db = Open(1001);
    QVERIFY(db);
    // Empties the queue first, so that commits caused by the opening are not counted in the
    // comparison below.
    QVERIFY(db->Flush());
    const quint64 commits = db->CommitCount();
    // The expected warning has to be announced before the call; the test fails if it does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, "SQL To Write is Empty()");
    db->AddSqlToQQueu(QString());
    QVERIFY(db->IsQueueEmpty());
    QTest::ignoreMessage(QtWarningMsg, "RoomUserInfo Error ");
    db->DBInsertBrimleUserInfo("", "nick", "card", "1", 2, 5, 0, 0, 1, "", 0, "");
    QVERIFY(db->IsQueueEmpty());
    QTest::ignoreMessage(QtWarningMsg, "RoomUserInfo Error ");
    // An empty card is refused just like an empty zqid. An empty nick is not, as the member
    // staged2 in a later test shows.
    db->DBInsertBrimleUserInfo("u1", "nick", "", "1", 2, 5, 0, 0, 1, "", 0, "");
    QVERIFY(db->IsQueueEmpty());
    QVERIFY(db->Flush());
    // The flush just before had nothing to write and so must not have made a commit.
    QCOMPARE(db->CommitCount(), commits);
    QList<QStringList> rows;
    QTest::ignoreMessage(QtWarningMsg, "SQL To Select Is Empty");
    QVERIFY(!db->SqlSelect(QString(), rows));
    QVERIFY(!db->SelectAllUsers(rows));
}

void TestCHandleDBChat::writesBeforeOpeningAreRefused()
{
    // Built directly and not with Open(), since the point is an object that has no file or room
    // yet.
    CHandleDBChat db;
    QTest::ignoreMessage(QtWarningMsg, "CHandleDBChat DBFilePath is Empty ");
    QVERIFY(!db.LoadDBTableInfoFile());
    QTest::ignoreMessage(QtWarningMsg, "CHandleDBChat: no room database opened");
    db.DBInsertChatHistory("u1", "1001", "t", "x", "", 0, 0, 0, "");
    QVERIFY(db.IsQueueEmpty());
}

void TestCHandleDBChat::openingAFileThatCannotBeMadeFails()
{
    CHandleDBChat db;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SQLite open failed"));
    QTest::ignoreMessage(QtWarningMsg, "CHandleDBChat Open fail;");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Schema not applied"));
    // SQLite creates a database file that does not exist but not the folders above it, so this
    // opening must fail.
    QVERIFY(!db.DBConnect(m_dir->filePath("missing/folder/DBBrimle.db"), 1001));
    QVERIFY(!db.IsOpen());
    QList<QStringList> rows;
    QVERIFY(!db.SelectAllUsers(rows));
}

void TestCHandleDBChat::trimmingKeepsTheNewest_data()
{
    // The number of lines in the file before one more is added, and the lowest id expected
    // afterwards.
    QTest::addColumn<int>("stored");
    QTest::addColumn<qint64>("firstLeft");
    // Trimming is expected to come before the insert: of ids 1 to 2500 the newest 2000 stay, 501
    // to 2500, and the new line gets 2501, which makes 2001 rows.
    QTest::newRow("2,500 lose 1-500") << 2500 << qint64(501);
    QTest::newRow("2,001 lose 1") << 2001 << qint64(2);
    QTest::newRow("2,000 lose none") << 2000 << qint64(1);
    QTest::newRow("one") << 1 << qint64(1);
    // With nothing stored, the lowest id left is that of the new line itself.
    QTest::newRow("none") << 0 << qint64(1);
}

void TestCHandleDBChat::trimmingKeepsTheNewest()
{
    QFETCH(int, stored);
    QFETCH(qint64, firstLeft);
    {
        // Opened and closed only to create the tables that SeedHistory() fills; the trimming is
        // left to the second opening and its insert.
        auto db = Open(1001);
        QVERIFY(db);
    }
    RawFile file(m_path);
    file.SeedHistory("BrimleHistory_1001", stored);
    auto db = Open(1001);
    QVERIFY(db);
    db->DBInsertChatHistory("u1", "1001", "2026-12-14 02:00:00", "newest", "", 1, 1, 0, "");
    QVERIFY(db->Flush());
    QCOMPARE(file.Number("SELECT min(id) FROM BrimleHistory_1001"), firstLeft);
    QCOMPARE(file.Number("SELECT max(id) FROM BrimleHistory_1001"), qint64(stored + 1));
    // Rows lost are firstLeft - 1. For 2500 stored this gives 2501 - 500 = 2001, and for 2000
    // stored 2001 - 0 = 2001.
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleHistory_1001"), stored + 1 - (firstLeft - 1));
}

void TestCHandleDBChat::burstOfLinesTrimsAsPerLine()
{
    auto db = Open(1001);
    QVERIFY(db);
    // 2,600 lines in one burst leave what trimming before each would: 2,001 rows, the newest.
    for (int i = 1; i <= 2600; ++i)
        db->DBInsertChatHistory("u1", "1001", QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0')), "x", "",
                                0, i, 0, "");
    QVERIFY(db->Flush());
    RawFile file(m_path);
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleHistory_1001"), 2001);
    QCOMPARE(file.Number("SELECT min(id) FROM BrimleHistory_1001"), 600);
    QCOMPARE(file.Number("SELECT max(imsgver) FROM BrimleHistory_1001"), 2600);
}

void TestCHandleDBChat::lastSpeakersTakeEachSendersLatestTime()
{
    auto db = Open(1001);
    QVERIFY(db);
    // The latest time of sender a is its second line, neither the first nor the last one inserted,
    // so taking the row with the highest id would give the wrong answer.
    db->DBInsertChatHistory("a", "1001", "2026-12-14 01:00:05", "x", "", 0, 1, 0, "");
    db->DBInsertChatHistory("b", "1001", "2026-12-14 01:00:03", "x", "", 0, 2, 0, "");
    db->DBInsertChatHistory("a", "1001", "2026-12-14 01:00:09", "x", "", 0, 3, 0, "");
    db->DBInsertChatHistory("a", "1001", "2026-12-14 01:00:01", "x", "", 0, 4, 0, "");
    db->DBInsertChatHistory("c", "1001", "2026-12-14 01:00:07", "x", "", 0, 5, 0, "");
    QVERIFY(db->Flush());
    QList<QStringList> rows;
    QVERIFY(db->SelectLastSpeakers(rows));
    // One row per sender, latest speaker first: seconds 09, 07 and 03.
    QCOMPARE(rows,
             QList<QStringList>(
                 {{"a", "2026-12-14 01:00:09"}, {"c", "2026-12-14 01:00:07"}, {"b", "2026-12-14 01:00:03"}}));
    // Every stored line, oldest first.
    QVERIFY(db->SelectHistoryByTime(rows));
    QCOMPARE(rows.size(), 5);
    // Index 7 is imsgver, which was numbered in the order of insertion: the fourth line has the
    // earliest time, 01:00:01, and the third the latest, 01:00:09.
    QCOMPARE(rows.first().at(7), QStringLiteral("4"));
    QCOMPARE(rows.last().at(7), QStringLiteral("3"));
}

void TestCHandleDBChat::newestVersionByTimeThenVersion()
{
    auto db = Open(1001);
    QVERIFY(db);
    QList<QStringList> rows;
    QVERIFY(!db->SelectNewestHistoryVersion(rows));
    // These two share a time, so the version decides. They must be compared as numbers, because as
    // text "99999" would sort after "100000".
    db->DBInsertChatHistory("a", "1001", "2026-12-14 01:00:09", "x", "", 0, 99999, 0, "");
    db->DBInsertChatHistory("a", "1001", "2026-12-14 01:00:09", "x", "", 0, 100000, 0, "");
    // Has the highest version but an earlier time, and so must lose to 100000.
    db->DBInsertChatHistory("a", "1001", "2026-12-14 01:00:08", "x", "", 0, 100001, 0, "");
    QVERIFY(db->Flush());
    QVERIFY(db->SelectNewestHistoryVersion(rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().mid(0, 2), QStringList({"100000", "2026-12-14 01:00:09"}));
    QCOMPARE(rows.first().size(), 3);
}

void TestCHandleDBChat::rowsQueuedAtExitAreInTheFile()
{
    {
        auto db = Open(1001);
        QVERIFY(db);
        // 1000 lines stay under the limit at which history is trimmed, so all of them can be
        // counted afterwards.
        for (int i = 0; i < 1000; ++i) {
            db->DBInsertChatHistory("u1", "1001", "t", QStringLiteral("line %1").arg(i), "", 0, i, 0, "");
            db->DBInsertBrimleUserInfo(QStringLiteral("u%1").arg(i), "n", "c", "1", 2, 5, 0, 0, 1, "", 0, "");
        }
        // Sits in the queue between the 1000 members and the last one. Only if the queue is
        // written in order does the file end up with just that last member.
        db->DBClearUserList();
        db->DBInsertBrimleUserInfo("last", "n", "c", "1", 2, 5, 0, 0, 1, "", 0, "");
        // Destroyed with the rows still queued.
    }
    RawFile file(m_path);
    QCOMPARE(file.Number("SELECT COUNT(*) FROM BrimleHistory_1001"), 1000);
    QCOMPARE(file.Number("SELECT max(imsgver) FROM BrimleHistory_1001"), 999);
    QCOMPARE(file.Rows("SELECT zqid FROM BrimleUserList_1001"), QList<QVariantList>({{"last"}}));
}

void TestCHandleDBChat::aStagedMemberIsStoredAsAQueuedOne()
{
    const QString text = QStringLiteral("it's %1 群聊");
    {
        auto db = Open(1001);
        QVERIFY(db);
        db->DBInsertBrimleUserInfo("queued", text, text + "c", "9", 1, 8, 1, 0, 4000000000u, "t2", 3, text);
        // Same values as the queued member, so apart from id and zqid the two stored rows must
        // match.
        db->StageBrimleUserInfo("staged", text, text + "c", "9", 1, 8, 1, 0, 4000000000u, "t2", 3, text);
        db->StageBrimleUserInfo("staged2", "", "c", "", 2, 0, 0, 1, 0, "", 0, "");
        db->QueueStagedUsers();
        QVERIFY(db->Flush());
    }
    RawFile file(m_path);
    // Every column but the key and the id, with the type SQLite stored.
    const QString columns =
        QStringLiteral("roomid, usercard, roomname, liveness, role, iheadpic, isex, modcard, "
                       "versions, lasttime, iflag, iflag1");
    QString typed;
    // One arg() call fills both marks, so each column is followed by its SQLite type. A number
    // stored as text would then show up as a difference.
    for (const QString &column : columns.split(QStringLiteral(", ")))
        typed += QStringLiteral(", %1, typeof(%1)").arg(column);
    // The first two characters of the list are cut off because it starts with a comma and a blank.
    const auto row = [&](const char *zqid) {
        return file.Rows(QStringLiteral("SELECT %1 FROM BrimleUserList_1001 WHERE zqid='%2'")
                             .arg(typed.mid(2), QLatin1String(zqid)));
    };
    QCOMPARE(row("staged").size(), 1);
    QCOMPARE(row("staged"), row("queued"));
    // Each column takes two places, so versions, the ninth column, is at index 16.
    QCOMPARE(row("staged").first().at(16).toLongLong(), 4000000000LL);
    QCOMPARE(row("staged2").size(), 1);
}

void TestCHandleDBChat::stagedMembersKeepTheirPlace_data()
{
    // Steps on room 1001, and the members then in its file.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("members");
    // A clear removes members staged before it, while the next row expects one staged after it to
    // stay.
    QTest::newRow("cleared after") << QStringList{"stage a", "clear"} << QStringList{};
    QTest::newRow("cleared before") << QStringList{"clear", "stage a"} << QStringList{"a"};
    QTest::newRow("deleted after") << QStringList{"stage a", "stage b", "delete a"} << QStringList{"b"};
    // Members are staged with role 2; any other role is written after the name, so a:1 means that
    // the update found the staged member.
    QTest::newRow("role after") << QStringList{"stage a", "role a"} << QStringList{"a:1"};
    QTest::newRow("closed right after") << QStringList{"stage a", "close"} << QStringList{"a"};
    // Member b belongs to room 1002. Only the table of room 1001 is read, so a must have been
    // stored there despite the change of room.
    QTest::newRow("another room opened")
        << QStringList{"stage a", "room 1002", "stage b"} << QStringList{"a"};
    // The blank with nothing after it gives an empty zqid, which must be dropped without harming
    // the member that follows.
    QTest::newRow("incomplete") << QStringList{"stage ", "stage a"} << QStringList{"a"};
}

void TestCHandleDBChat::stagedMembersKeepTheirPlace()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, members);
    {
        auto db = Open(1001);
        QVERIFY(db);
        // A step is a word and, where needed, an argument after the first blank. A "close" has to
        // be the last step, since it leaves db empty and the other steps use it.
        for (const QString &step : steps) {
            const QString arg = step.section(QLatin1Char(' '), 1);
            if (step.startsWith("stage"))
                db->StageBrimleUserInfo(arg, "n", "c", "1", 2, 5, 0, 0, 1, "", 0, "");
            else if (step == "clear")
                db->DBClearUserList();
            else if (step.startsWith("delete"))
                db->DBDeleteUser(arg);
            else if (step.startsWith("role"))
                db->DBUpdateUserRole(arg, 1);
            else if (step.startsWith("room"))
                QVERIFY(db->DBConnect(m_path, arg.toUInt()));
            else if (step == "close")
                db.reset();
        }
        // No QueueStagedUsers(): the other writes, a flush or the end of the object queue them.
        if (db)
            QVERIFY(db->Flush());
    }
    RawFile file(m_path);
    QStringList stored;
    for (const QVariantList &row : file.Rows("SELECT zqid, role FROM BrimleUserList_1001 ORDER BY zqid"))
        stored << (row.at(1).toInt() == 2 ? row.at(0).toString()
                                          : row.at(0).toString() + ':' + row.at(1).toString());
    QCOMPARE(stored, members);
}

void TestCHandleDBChat::readsDuringWritesAreClean()
{
    auto db = Open(1001);
    QVERIFY(db);
    constexpr int kRows = 3000;
    // Atomic because the writer thread sets it while this thread polls it.
    std::atomic<bool> done{false};
    // A link's thread stores while the GUI thread reads.
    std::thread writer([&] {
        for (int i = 0; i < kRows; ++i) {
            db->DBInsertBrimleUserInfo(QStringLiteral("u%1").arg(i), "n", "c", "1", 2, 5, 0, 0, i, "", 0, "");
            db->DBInsertChatHistory("u1", "1001", QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0')), "x",
                                    "", 0, i, 0, "");
        }
        done = true;
    });
    int lastUsers = 0;
    int reads = 0;
    // Failures are gathered here and checked after join(). A QVERIFY inside the loop would return
    // while the thread is still joinable, and destroying such a std::thread ends the whole
    // program.
    bool clean = true;
    // At least five reads are made even if the writer finishes at once.
    while (!done || reads < 5) {
        QList<QStringList> users;
        QList<QStringList> history;
        // The return value is ignored, since an early read may find no rows yet and return false.
        db->SelectAllUsers(users);
        db->SelectHistoryByTime(history);
        ++reads;
        // Rows come whole and only ever more of them (up to the trimming's bound).
        clean = clean && users.size() >= lastUsers && history.size() <= CHandleDBChat::kHistoryKeep + 1;
        for (const QStringList &row : qAsConst(users))
            clean = clean && row.size() == 14;
        for (const QStringList &row : qAsConst(history))
            clean = clean && row.size() == 10;
        // The writer adds a new zqid each time and deletes none, so a later read must never show
        // fewer members than this.
        lastUsers = users.size();
        if (!clean)
            break;
    }
    writer.join();
    QVERIFY(clean);
    QVERIFY(db->Flush());
    QList<QStringList> users;
    QVERIFY(db->SelectAllUsers(users));
    // Members are not trimmed as chat lines are, so all 3000 remain.
    QCOMPARE(users.size(), kRows);
}

void TestCHandleDBChat::databasePathIsMadeInTheDataFolder()
{
    // Neither of these two folders exists yet, so the call has to make the whole chain down to
    // data.
    const QString user = m_dir->filePath("ZqClient Files/12345");
    const QString path = CHandleDBChat::DatabasePathFor(user);
    QCOMPARE(path, user + "/data/DBBrimle.db");
    QVERIFY(QFileInfo(user + "/data").isDir());
    // Without a user folder there is no place for the file, and an empty path is returned.
    QVERIFY(CHandleDBChat::DatabasePathFor(QString()).isEmpty());
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCHandleDBChat)
#include "tst_chandledbchat.moc"
