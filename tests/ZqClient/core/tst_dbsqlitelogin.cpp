/*
 * Runs DBSqliteLogin against real SQLite files in a temporary folder and checks what ends up in
 * them. Writes are queued and carried out by a writer thread, so a test calls Flush, or destroys
 * the object, before it reads the file through QueryFile or CountRows; the class's own Select
 * methods are checked against the same rows. OpenFresh gives a test its own empty database, and
 * cleanup destroys the object after every test. Messages go to CapturedLog, which is cleared
 * before each test, so refused and failed statements can be checked by their log text.
 */
#include "core/dbsqlitelogin.h"
#include "core/sql/zqclientsqlresources.h"

#include "capturedlog.h"
#include "sqlfilecheck.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// A text every write must store exactly: quotes, Chinese, LIKE and comment
// characters, a statement end.
const QString kTricky = QStringLiteral("O'Brien 张三's \"引号\" 100%_x;-- '');DROP TABLE friendList;");

// Builds the eight texts SaveNearestSession takes, in the order of the NearestSession columns
// after id: itype, userid, alias, author, time, content, iheadpic, iFlag. SelectNearestSessions
// gives back the same layout, so a result row can be compared directly with a call to this
// function.
QStringList SessionRow(const QString &userId, const QString &time, const QString &alias = QStringLiteral("a"))
{
    return {QStringLiteral("1"),
            userId,
            alias,
            QStringLiteral("author"),
            time,
            QStringLiteral("last"),
            QStringLiteral("7"),
            QStringLiteral("0")};
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each test function
// or data row. The slots ending in _data fill the table for the test of the same name.
class TestDBSqliteLogin : public QObject
{
    Q_OBJECT

private:
    // Holds the databases of the whole run side by side and is deleted with this object, so each
    // test needs its own file name.
    QTemporaryDir m_dir;
    // The file of the current test. The checks open it directly, apart from m_db, so they see what
    // was written and not what the class reports.
    QString m_path;
    // Null between tests. Being a pointer, it lets a test destroy the object midway to watch the
    // destructor write, or open the same file with a second object.
    std::unique_ptr<DBSqliteLogin> m_db;

    // Gives the test a new object on an empty file of its own. When it returns, the tables and the
    // default hot keys are in place.
    void OpenFresh()
    {
        // Windows refuses to remove an open file, so any earlier object has to go before the
        // remove below.
        m_db.reset();
        // The name comes from the running test, plus the data row if there is one: schemaColumns
        // with row friendList gives DBChat-schemaColumns-friendList.db, and the row
        // "InsertChatHistory room" ends in -InsertChatHistory_room.db.
        m_path = m_dir.filePath(QStringLiteral("DBChat-%1.db").arg(QTest::currentTestFunction()));
        // The tag is a null pointer in a test without data rows, so the pointer is tested before
        // its first character.
        if (QTest::currentDataTag() && *QTest::currentDataTag())
            m_path.replace(QLatin1String(".db"),
                           QStringLiteral("-%1.db").arg(QTest::currentDataTag()).replace(' ', '_'));
        // The result is ignored because the file is normally not there yet.
        QFile::remove(m_path);
        m_db = std::make_unique<DBSqliteLogin>();
        // Other tests open a database without this call, so a connection name is not a
        // precondition of DBConnect.
        m_db->SetConnectName(QStringLiteral("DBLOGIN"));
        QVERIFY(m_db->DBConnect(m_path));
    }

private slots:
    // Runs once before the first test. The log capture stays installed until cleanupTestCase, and
    // init only empties it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Without this, a check that the log contains a text could pass on a message left by an
    // earlier test.
    void init() { CapturedLog::Clear(); }
    // Runs after a failed test too, so no writer of one test is still at work when the next
    // begins.
    void cleanup() { m_db.reset(); }

    // ---- Schema --------------------------------------------------------------

    void schemaFileForm()
    {
        // No DBSqliteLogin is created in this test, so the SQL resource is initialised here before
        // it is opened.
        InitZqClientSqlResources();
        QFile file(QStringLiteral(":sql/DBLogin.sql"));
        // Opened without QIODevice::Text, which would turn CR LF into LF and defeat the line end
        // checks below.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // These three bytes are the UTF-8 byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains("\r\n"));
        // Equal counts mean that no LF stands without its CR. The check before it is needed
        // because a file with no line ends would also compare equal, 0 to 0.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        // Nine creations, then the three default hot keys, in that order.
        const QString text = QString::fromUtf8(bytes);
        // The multiline option lets ^ match at the start of every line; without it at most one
        // statement would be found. Statements that are indented, or written in another form, are
        // not counted.
        QRegularExpression statement(QStringLiteral("^(CREATE TABLE IF NOT EXISTS (\\w+)|INSERT)"),
                                     QRegularExpression::MultilineOption);
        QStringList order;
        for (auto it = statement.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            // The second group takes part only in the CREATE branch, so it is empty for an INSERT.
            order << (match.captured(2).isEmpty() ? QStringLiteral("INSERT") : match.captured(2));
        }
        QCOMPARE(order, QStringList({"ChatHistory", "RoomHistory", "friendGroup", "friendList", "Tarnel",
                                     "Advertise", "NearestSession", "ShieldPerson", "HotKeySet", "INSERT",
                                     "INSERT", "INSERT"}));
    }

    // Lists each table as it must exist in a new file. Later tests lean on the unique flags: the
    // unique GroupId makes a second insert of the same group fail, and the unique adtype fits the
    // rule of one advertisement row per kind.
    void schemaColumns_data()
    {
        // Name, then "column type notnull pk unique" per column, as the tables are defined.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Both history tables share this list. "id INTEGER 0 1 0" reads as nullable, primary key,
        // not listed as unique; "destzqid TEXT 1 0 0" as NOT NULL and neither key nor unique.
        // istate is TEXT although InsertChatHistory is given a number for it.
        const QStringList history = {"id INTEGER 0 1 0",    "destzqid TEXT 1 0 0", "srczqid TEXT 1 0 0",
                                     "time TEXT 1 0 0",     "content TEXT 0 0 0",  "imsgver INTEGER 0 0 0",
                                     "itype INTEGER 0 0 0", "istate TEXT 0 0 0"};
        QTest::newRow("ChatHistory") << "ChatHistory" << history;
        QTest::newRow("RoomHistory") << "RoomHistory" << history;
        QTest::newRow("friendGroup") << "friendGroup"
                                     << QStringList{"id INTEGER 0 1 0", "GroupId INTEGER 1 0 1",
                                                    "GroupName TEXT 1 0 0"};
        QTest::newRow("friendList") << "friendList"
                                    << QStringList{"id INTEGER 0 1 0",      "zqid TEXT 1 0 1",
                                                   "alias TEXT 0 0 0",      "signature TEXT 0 0 0",
                                                   "groupid INTEGER 0 0 0", "headpic INTEGER 0 0 0",
                                                   "nickname TEXT 0 0 0"};
        // roomid is unique but may be NULL, and SQLite treats NULLs as distinct in a unique
        // column.
        QTest::newRow("Tarnel") << "Tarnel"
                                << QStringList{"id INTEGER 0 1 0",          "roomid INTEGER 0 0 1",
                                               "roomgroupid INTEGER 0 0 0", "selfroler INTEGER 0 0 0",
                                               "recvtype INTEGER 0 0 0",    "roomheadpic INTEGER 0 0 0",
                                               "roomport INTEGER 0 0 0",    "roomip TEXT 0 0 0",
                                               "roompubtalk TEXT 0 0 0",    "roomname TEXT 0 0 0"};
        QTest::newRow("Advertise") << "Advertise"
                                   << QStringList{"id INTEGER 0 1 0",      "adtype INTEGER 1 0 1",
                                                  "adver INTEGER 0 0 0",   "adcontent TEXT 0 0 0",
                                                  "adstate INTEGER 0 0 0", "adflag INTEGER 0 0 0"};
        QTest::newRow("NearestSession")
            << "NearestSession"
            << QStringList{"id INTEGER 0 1 0",   "itype INTEGER 0 0 0",    "userid TEXT 1 0 1",
                           "alias TEXT 1 0 0",   "author TEXT 1 0 0",      "time TEXT 0 0 0",
                           "content TEXT 0 0 0", "iheadpic INTEGER 0 0 0", "iFlag INTEGER 0 0 0"};
        QTest::newRow("ShieldPerson")
            << "ShieldPerson"
            << QStringList{"id INTEGER 0 1 0",     "username TEXT 0 0 0",       "userid TEXT 1 0 1",
                           "useralias TEXT 1 0 0", "userheadpic INTEGER 0 0 0", "usersex INTEGER 0 0 0"};
        QTest::newRow("HotKeySet") << "HotKeySet"
                                   << QStringList{"id INTEGER 0 1 0",       "HotKeyNum INTEGER 1 0 1",
                                                  "HotKeyName TEXT 0 0 0",  "HotKeyValue TEXT 0 0 0",
                                                  "HotKeyState TEXT 0 0 0", "UserSetValue TEXT 0 0 0",
                                                  "HotKeyRemake TEXT 0 0 0"};
    }
    // Runs once per data row. The names and types fetched here must match those given to
    // addColumn.
    void schemaColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        OpenFresh();
        // No Flush: the schema is in place when DBConnect returns.
        QCOMPARE(ColumnDescriptions(m_path, table), columns);
    }

    // SQLite keeps the text of a CREATE statement as it was written, spacing included, so the
    // stored schema can be compared with the resource as plain strings.
    void schemaMatchesResource()
    {
        OpenFresh();
        // sqlite_master holds each CREATE statement of the resource, without
        // "IF NOT EXISTS", and nothing else but SQLite's own sequence table.
        QFile file(QStringLiteral(":sql/DBLogin.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString script = QString::fromUtf8(file.readAll());
        QMap<QString, QString> expected;
        // This split works as long as no semicolon stands inside a CREATE statement, for instance
        // in a comment or a default value.
        for (const QString &chunk : script.split(QLatin1Char(';'))) {
            const int start = chunk.indexOf(QLatin1String("CREATE TABLE IF NOT EXISTS "));
            if (start < 0)
                continue;
            // Drops whatever precedes the statement in its chunk, such as the line break after the
            // previous semicolon.
            QString sql = chunk.mid(start);
            sql.replace(QLatin1String("CREATE TABLE IF NOT EXISTS "), QLatin1String("CREATE TABLE "));
            // 13 is the length of "CREATE TABLE ". For "CREATE TABLE friendList(" the bracket is
            // at 23, so 10 characters from position 13 give friendList. A space before the bracket
            // would become part of the name and break the match with sqlite_master.
            const QString name = sql.mid(13, sql.indexOf(QLatin1Char('(')) - 13);
            expected.insert(name, sql);
        }
        // Guards the comparison below, which two empty maps would pass.
        QCOMPARE(expected.size(), 9);
        QMap<QString, QString> actual;
        for (const auto &row :
             QueryFile(m_path, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' "
                                              "AND name <> 'sqlite_sequence'")))
            actual.insert(row.at(0).toString(), row.at(1).toString());
        // The maps are sorted by name, so the order of creation plays no part, but a table too
        // many or too few fails.
        QCOMPARE(actual, expected);
    }

    // Opening an existing file must neither add the default hot keys again nor put back a value
    // the user has changed. HotKeyNum is unique, so a second row for the same key is ruled out by
    // the table itself.
    void defaultHotKeysOnceAcrossOpenings()
    {
        OpenFresh();
        QList<QStringList> rows;
        // No Flush comes first: the defaults, like the tables, are there when DBConnect returns.
        m_db->SelectHotKeys(rows);
        // The texts are number, name, default value and user value. UpdateHotKey changes just the
        // last, so key 1 later shows Ctrl+Shift+V beside Ctrl+Alt+Q.
        const QList<QStringList> defaults = {{"0", "提取消息", "Ctrl+Shift+X", "Ctrl+Shift+X"},
                                             {"1", "捕捉屏幕", "Ctrl+Shift+V", "Ctrl+Shift+V"},
                                             {"2", "关闭消息窗口", "Ctrl+Shift+C", "Ctrl+Shift+C"}};
        QCOMPARE(rows, defaults);

        m_db->UpdateHotKey(1, QStringLiteral("Ctrl+Alt+Q"));
        m_db.reset(); // the update is written before the writer stops

        // A second login on the same file.
        m_db = std::make_unique<DBSqliteLogin>();
        // Opens m_path directly, because OpenFresh would remove the file whose contents are to
        // survive.
        QVERIFY(m_db->DBConnect(m_path));
        m_db->SelectHotKeys(rows);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1), QStringList({"1", "捕捉屏幕", "Ctrl+Shift+V", "Ctrl+Alt+Q"}));
        // SelectHotKeys does not return these two columns, so they are read from the file.
        QCOMPARE(
            QueryFile(m_path, "SELECT HotKeyState, HotKeyRemake FROM HotKeySet WHERE HotKeyNum = 2").first(),
            QVariantList({QString(""), QString("")}));
    }

    // ---- Trims ---------------------------------------------------------------

    void chatHistoryKeepsTenThousand()
    {
        OpenFresh();
        // Fills the table exactly to its limit, where nothing may be removed yet; the lowest id is
        // still 1 afterwards.
        for (int i = 1; i <= 10000; ++i)
            m_db->InsertChatHistory("1001", "1002", QStringLiteral("2024-01-01 %1").arg(i), "hi",
                                    "ChatHistory", 0, 0, 0);
        // The inserts are only queued until this returns, and a count taken from the file earlier
        // could be too low.
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "ChatHistory"), 10000);
        QCOMPARE(QueryFile(m_path, "SELECT min(id) FROM ChatHistory").first().first().toInt(), 1);

        // One row over the limit pushes out the oldest. The new row counts towards the 10000, so
        // ids 2 to 10001 remain.
        m_db->InsertChatHistory("1001", "1002", "2024-01-02", "10001st", "ChatHistory", 0, 0, 0);
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "ChatHistory"), 10000);
        QCOMPARE(QueryFile(m_path, "SELECT min(id), max(id) FROM ChatHistory").first(),
                 QVariantList({2, 10001}));
    }

    // An insert into RoomHistory trims ChatHistory, while the room table itself may grow past
    // 10000 rows.
    void roomInsertTrimsChatHistoryOnly()
    {
        OpenFresh();
        // Rows that bypass the trimming: 10005 one-to-one and 10001 room rows.
        const QString fill = QStringLiteral("INSERT INTO %1(destzqid, srczqid, time) WITH RECURSIVE c(x) AS "
                                            "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %2) "
                                            "SELECT 'a', 'b', 't' FROM c;");
        // The first arg fills %1 with the table, the second fills %2 with the count. The recursive
        // select counts x from 1 to 10005 and yields one row for each, so a single statement
        // creates ids 1 to 10005.
        m_db->ExecSql(fill.arg("ChatHistory").arg(10005));
        m_db->ExecSql(fill.arg("RoomHistory").arg(10001));
        m_db->InsertChatHistory("1001", "50001", "2024-01-01", "room text", "RoomHistory", 0, 0, 0);
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "ChatHistory"), 10000);
        // Of 10005 rows the five oldest went, ids 1 to 5.
        QCOMPARE(QueryFile(m_path, "SELECT min(id) FROM ChatHistory").first().first().toInt(), 6);
        // The 10001 filled rows plus the one just inserted, none of them trimmed.
        QCOMPARE(CountRows(m_path, "RoomHistory"), 10002);
    }

    // Follows the table past its limit of 30. As the trimming comes before the save, a new id
    // leaves 31 rows and a known id leaves 30.
    void nearestSessionsKeepThirty()
    {
        OpenFresh();
        // Minutes are padded to two digits, 10:01 to 10:31, so that the times sort the same way as
        // text. Unpadded, 10:9 would sort after 10:31.
        for (int i = 1; i <= 31; ++i)
            m_db->SaveNearestSession(SessionRow(
                QString::number(1000 + i), QStringLiteral("2024-01-01 10:%1").arg(i, 2, 10, QChar('0'))));
        QVERIFY(m_db->Flush());
        // The trimming runs before each save: 30 remained when the 31st came.
        QCOMPARE(CountRows(m_path, "NearestSession"), 31);

        // A list without eight texts is ignored, trimming included.
        m_db->SaveNearestSession(SessionRow("2000", "2024-01-02").mid(0, 7));
        QVERIFY(m_db->Flush());
        // A count of 30 would mean that the refused save had still trimmed the table.
        QCOMPARE(CountRows(m_path, "NearestSession"), 31);

        // The trimming takes 31 rows down to 30 by dropping 1001, the oldest, and the new row
        // makes 31 again.
        m_db->SaveNearestSession(SessionRow("1032", "2024-01-01 10:32"));
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "NearestSession"), 31);
        QVERIFY(QueryFile(m_path, "SELECT 1 FROM NearestSession WHERE userid = '1001'").isEmpty());
        QCOMPARE(QueryFile(m_path, "SELECT count(*) FROM NearestSession WHERE userid = '1002'")
                     .first()
                     .first()
                     .toInt(),
                 1);

        // Saving a known id again replaces its row, after the oldest went.
        m_db->SaveNearestSession(SessionRow("1032", "2024-01-01 10:33", "renamed"));
        QVERIFY(m_db->Flush());
        // First 1002 is trimmed, 31 to 30; then the row of 1032 is replaced by its new version,
        // which adds none.
        QCOMPARE(CountRows(m_path, "NearestSession"), 30);
        QCOMPARE(QueryFile(m_path, "SELECT alias FROM NearestSession WHERE userid = '1032'")
                     .first()
                     .first()
                     .toString(),
                 QString("renamed"));

        QList<QStringList> rows;
        // 30 is the largest count the test gets an answer for. The newest session comes first, so
        // 1032 leads and 1031 follows.
        m_db->SelectNearestSessions(30, rows);
        QCOMPARE(rows.size(), 30);
        QCOMPARE(rows.first(), SessionRow("1032", "2024-01-01 10:33", "renamed"));
        QCOMPARE(rows.at(1).at(1), QString("1031"));

        // Counts of 31 and -1 leave the caller's list as it was. This differs from the refused
        // history reads, which empty it.
        const QList<QStringList> before = {{"kept"}};
        rows = before;
        m_db->SelectNearestSessions(31, rows);
        QCOMPARE(rows, before);
        m_db->SelectNearestSessions(-1, rows);
        QCOMPARE(rows, before);
    }

    // ---- Writes store texts exactly ----------------------------------------

    void writesStoreTextsIntact_data()
    {
        // The name in "write" is the key of a lambda in writesStoreTextsIntact, so a new row here
        // needs an entry there. The select must return one row in which every column holds
        // kTricky, and expectedCopies is the number of those columns.
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("check"); // a select of the stored texts
        QTest::addColumn<int>("expectedCopies");
        QTest::newRow("InsertChatHistory") << "InsertChatHistory"
                                           << "SELECT srczqid, destzqid, time, content FROM ChatHistory" << 4;
        QTest::newRow("InsertChatHistory room")
            << "InsertChatHistory room"
            << "SELECT srczqid, destzqid, time, content FROM RoomHistory" << 4;
        QTest::newRow("InsertFriendGroup") << "InsertFriendGroup"
                                           << "SELECT GroupName FROM friendGroup" << 1;
        QTest::newRow("InsertFriend") << "InsertFriend"
                                      << "SELECT zqid, alias, signature, nickname FROM friendList" << 4;
        QTest::newRow("InsertFriend record")
            << "InsertFriend record"
            << "SELECT zqid, alias, signature, nickname FROM friendList" << 4;
        QTest::newRow("InsertRoomRecord") << "InsertRoomRecord"
                                          << "SELECT roomip, roompubtalk, roomname FROM Tarnel" << 3;
        QTest::newRow("UpdateFriendGroup") << "UpdateFriendGroup"
                                           << "SELECT GroupName FROM friendGroup" << 1;
        // The friend is inserted into group 1, so this finds the row while checking both the id it
        // was matched by and the changed alias.
        QTest::newRow("UpdateFriend alias") << "UpdateFriend alias"
                                            << "SELECT zqid, alias FROM friendList WHERE groupid = 1" << 2;
        QTest::newRow("UpdateFriend signature")
            << "UpdateFriend signature"
            << "SELECT zqid, signature FROM friendList WHERE groupid = 1" << 2;
        // The new value is a number, so it moves to the WHERE clause: the row is found only if the
        // update matched the tricky id.
        QTest::newRow("UpdateFriend headpic") << "UpdateFriend headpic"
                                              << "SELECT zqid FROM friendList WHERE headpic = 77" << 1;
        QTest::newRow("MoveFriendToGroup") << "MoveFriendToGroup"
                                           << "SELECT zqid FROM friendList WHERE groupid = 9" << 1;
        QTest::newRow("UpdateRoomRecord") << "UpdateRoomRecord"
                                          << "SELECT roomname FROM Tarnel" << 1;
        QTest::newRow("SaveAdvertise") << "SaveAdvertise"
                                       << "SELECT adcontent FROM Advertise" << 1;
        QTest::newRow("SaveNearestSession")
            << "SaveNearestSession"
            << "SELECT userid, alias, author, time, content FROM NearestSession" << 5;
        QTest::newRow("UpdateNearestSessionAlias") << "UpdateNearestSessionAlias"
                                                   << "SELECT userid, alias FROM NearestSession" << 2;
        QTest::newRow("SaveShieldPerson") << "SaveShieldPerson"
                                          << "SELECT username, userid, useralias FROM ShieldPerson" << 3;
        // The default keys 0 to 2 are also in the table, so the select must name key 5 to get a
        // single row. Two text arguments give three copies, because the value is stored as both
        // HotKeyValue and UserSetValue.
        QTest::newRow("InsertHotKey") << "InsertHotKey"
                                      << "SELECT HotKeyName, HotKeyValue, UserSetValue FROM HotKeySet "
                                         "WHERE HotKeyNum = 5"
                                      << 3;
        // Key 0 is one of the defaults, so no insert is needed before the update.
        QTest::newRow("UpdateHotKey") << "UpdateHotKey"
                                      << "SELECT UserSetValue FROM HotKeySet WHERE HotKeyNum = 0" << 1;
    }
    void writesStoreTextsIntact()
    {
        QFETCH(QString, write);
        QFETCH(QString, check);
        QFETCH(int, expectedCopies);
        OpenFresh();
        const QString t = kTricky;
        // Maps each data row to the calls it stands for. Where an update is tested, the lambda
        // first inserts a row holding another text such as "old", so an update that matched
        // nothing would fail the comparison.
        const QMap<QString, std::function<void(DBSqliteLogin &)>> writes = {
            {"InsertChatHistory",
             [t](DBSqliteLogin &db) { db.InsertChatHistory(t, t, t, t, "ChatHistory", 1, 2, 3); }},
            {"InsertChatHistory room",
             [t](DBSqliteLogin &db) { db.InsertChatHistory(t, t, t, t, "RoomHistory", 1, 2, 3); }},
            {"InsertFriendGroup", [t](DBSqliteLogin &db) { db.InsertFriendGroup(1, t); }},
            {"InsertFriend", [t](DBSqliteLogin &db) { db.InsertFriend(1, t, t, t, "12", t); }},
            {"InsertFriend record",
             [t](DBSqliteLogin &db) {
                 // The overload taking a record must store the same four texts as the one with
                 // separate arguments.
                 UserBascInfo info;
                 info.SetZqId(t);
                 info.SetRemark(t);
                 info.SetSignature(t);
                 info.SetNickName(t);
                 info.SetHeadPic(12);
                 db.InsertFriend(1, info);
             }},
            {"InsertRoomRecord", [t](DBSqliteLogin &db) { db.InsertRoomRecord(1, 2, 3, 4, 5, 6, t, t, t); }},
            {"UpdateFriendGroup",
             [t](DBSqliteLogin &db) {
                 db.InsertFriendGroup(1, "old");
                 // The first argument selects the operation: 3 renames the group, while
                 // guardedWritesQueueNothing uses 0 to delete it.
                 db.UpdateFriendGroup(3, 1, t);
             }},
            {"UpdateFriend alias",
             [t](DBSqliteLogin &db) {
                 db.InsertFriend(1, t, "old", "", "1", "n");
                 // Operation 3 changes the alias, 4 the signature and 5 the head picture. The
                 // arguments that do not belong to the chosen operation are passed empty or 0.
                 db.UpdateFriend(3, t, t, "", 0);
             }},
            {"UpdateFriend signature",
             [t](DBSqliteLogin &db) {
                 db.InsertFriend(1, t, "old", "", "1", "n");
                 db.UpdateFriend(4, t, "", t, 0);
             }},
            {"UpdateFriend headpic",
             [t](DBSqliteLogin &db) {
                 db.InsertFriend(1, t, "old", "", "1", "n");
                 db.UpdateFriend(5, t, "", "", 77);
             }},
            {"MoveFriendToGroup",
             [t](DBSqliteLogin &db) {
                 db.InsertFriend(1, t, "old", "", "1", "n");
                 db.MoveFriendToGroup(t, 9);
             }},
            {"UpdateRoomRecord",
             [t](DBSqliteLogin &db) {
                 db.InsertRoomRecord(1, 2, 3, 4, 5, 6, "ip", "talk", "old");
                 db.UpdateRoomRecord(3, 1, t);
             }},
            {"SaveAdvertise", [t](DBSqliteLogin &db) { db.SaveAdvertise(0, 1, t, 0, 0); }},
            {"SaveNearestSession",
             [t](DBSqliteLogin &db) {
                 db.SaveNearestSession({"1", t, t, t, t, t, "1", "0"});
             }},
            {"UpdateNearestSessionAlias",
             [t](DBSqliteLogin &db) {
                 db.SaveNearestSession({"1", t, "old", "x", "time", "c", "1", "0"});
                 db.UpdateNearestSessionAlias(1, t, t);
             }},
            {"SaveShieldPerson", [t](DBSqliteLogin &db) { db.SaveShieldPerson(t, t, t, 1, 0); }},
            {"InsertHotKey", [t](DBSqliteLogin &db) { db.InsertHotKey(5, t, t); }},
            {"UpdateHotKey", [t](DBSqliteLogin &db) { db.UpdateHotKey(0, t); }},
        };
        // For an unknown key, value() would return an empty std::function, and calling that
        // throws.
        QVERIFY(writes.contains(write));
        writes.value(write)(*m_db);
        QVERIFY(m_db->Flush());
        const auto rows = QueryFile(m_path, check);
        // A statement broken up by the quotes in the text would leave no row or a wrong one.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().size(), expectedCopies);
        for (const QVariant &value : rows.first())
            QCOMPARE(value.toString(), t);
        // The would-be injection in the text did nothing.
        QVERIFY(CountRows(m_path, "friendList") >= 0);
    }

    void historyRowsStoredAsUtf8Text_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("ChatHistory") << "ChatHistory";
        QTest::newRow("RoomHistory") << "RoomHistory";
    }

    // The bytes and types in the file, not what a driver makes of them:
    // texts are UTF-8 text (never blobs), numbers integers, the state text,
    // row by row as queued, over several bursts through the same writer.
    void historyRowsStoredAsUtf8Text()
    {
        QFETCH(QString, table);
        OpenFresh();
        // The number ties each content to its row. The emoji lies outside the 16-bit range, so it
        // takes two QChars and four UTF-8 bytes, which a conversion handling only shorter
        // characters would damage.
        const auto content = [](int i) { return QStringLiteral("第%1条 'é' \U0001F600 ;--").arg(i); };
        // SQLite's hex() writes capital digits and toHex() small ones, hence toUpper().
        const auto hex = [](const QString &text) {
            return QString::fromLatin1(text.toUtf8().toHex().toUpper());
        };
        constexpr int kBursts = 3;
        // Three bursts of 1500 make 4500 rows, well below the 10000 at which ChatHistory is
        // trimmed, so every row is still there to be compared.
        constexpr int kPerBurst = 1500;
        for (int burst = 0; burst < kBursts; ++burst) {
            for (int i = burst * kPerBurst; i < (burst + 1) * kPerBurst; ++i)
                m_db->InsertChatHistory(kTricky, QString::number(i), "2024-01-01 10:00:00", content(i), table,
                                        i, 2, 3);
            // Lets the writer run dry between bursts, so that it has to take up work again for the
            // next one.
            QVERIFY(m_db->Flush());
        }
        // typeof and hex are worked out by SQLite itself, so the result shows the stored form
        // before Qt converts anything. Ordering by id gives the order in which the rows were
        // written.
        const auto rows =
            QueryFile(m_path, QStringLiteral("SELECT typeof(srczqid), hex(srczqid), typeof(destzqid), "
                                             "hex(destzqid), typeof(time), typeof(content), "
                                             "hex(content), typeof(imsgver), imsgver, typeof(itype), "
                                             "typeof(istate), hex(istate) FROM %1 ORDER BY id;")
                                  .arg(table));
        QCOMPARE(rows.size(), kBursts * kPerBurst);
        for (int i = 0; i < rows.size(); ++i) {
            QStringList got;
            for (const QVariant &value : rows.at(i))
                got << value.toString();
            // Row i must hold i as its peer id, content number and imsgver, so a lost or swapped
            // row shows at once. The state is passed as the number 3 but must come back as text, a
            // single byte 33 in hex.
            const QStringList expected = {
                "text", hex(kTricky),    "text",    hex(QString::number(i)), "text",
                "text", hex(content(i)), "integer", QString::number(i),      "integer",
                "text", hex("3")};
            QCOMPARE(got, expected);
        }
    }

    // Each delete must hit the row with exactly the given text and spare those that resemble it.
    void deletesMatchExactTexts()
    {
        OpenFresh();
        const QString t = kTricky;
        m_db->InsertFriend(1, t, "a", "s", "1", "n");
        // "O" is kTricky up to its first quote. If the text were pasted between quotes in the SQL,
        // the literal would end there, so this row shows whether the delete took the whole text.
        m_db->InsertFriend(1, "O", "b", "s", "1", "n");
        m_db->SaveNearestSession({"1", t, "a", "x", "t1", "c", "1", "0"});
        m_db->SaveNearestSession({"2", t + "2", "a", "x", "t2", "c", "1", "0"});
        m_db->SaveShieldPerson("u", t, "a", 1, 0);
        m_db->SaveAdvertise(2, 1, "ad", 0, 0);
        QVERIFY(m_db->Flush());
        QVERIFY(m_db->SelectShieldPerson(t));
        // A blocked id matches as a whole; its beginning does not count.
        QVERIFY(!m_db->SelectShieldPerson("O"));

        m_db->DeleteFriend(t);
        m_db->DeleteNearestSession(1, t);
        m_db->DeleteNearestSession(1, t + "2"); // another kind: stays
        m_db->DeleteShieldPerson(t);
        m_db->DeleteAdvertise(2);
        QVERIFY(m_db->Flush());
        QCOMPARE(QueryFile(m_path, "SELECT zqid FROM friendList"), QList<QVariantList>({{QString("O")}}));
        QCOMPARE(QueryFile(m_path, "SELECT userid FROM NearestSession"), QList<QVariantList>({{t + "2"}}));
        QCOMPARE(CountRows(m_path, "ShieldPerson"), 0);
        QCOMPARE(CountRows(m_path, "Advertise"), 0);
    }

    // Calls with empty, unknown or unsuitable arguments must leave the stored rows as they are.
    // The same methods are then called with valid arguments, to show that the guards let those
    // through.
    void guardedWritesQueueNothing()
    {
        OpenFresh();
        m_db->InsertFriend(1, "1001", "alias", "sig", "x", "nick");
        m_db->InsertFriendGroup(4, "g");
        QVERIFY(m_db->Flush());
        // Head picture text that is not a number is stored as 0.
        QCOMPARE(QueryFile(m_path, "SELECT headpic FROM friendList").first().first().toInt(), 0);

        m_db->UpdateFriend(3, "1001", "", "", 0);       // empty alias
        m_db->UpdateFriend(3, "", "other", "", 0);      // empty id
        m_db->UpdateFriend(7, "1001", "other", "x", 9); // unknown operation
        m_db->UpdateFriendGroup(3, 4, "");              // empty name
        // Operation 1 leaves the group alone, even with a usable name.
        m_db->UpdateFriendGroup(1, 4, "other");
        m_db->DeleteFriend("");
        m_db->MoveFriendToGroup("", 5);
        // friendList exists but is not a history table, so the insert is refused.
        m_db->InsertChatHistory("1", "2", "t", "c", "friendList", 0, 0, 0);
        // SQL cannot bind a table name as a parameter, so it has to be part of the statement text
        // and is checked first. The plain name friendList is accepted further down.
        m_db->ClearTable("friendList; DELETE FROM friendGroup");
        QVERIFY(m_db->Flush());
        // One comparison covers all the refused friend writes: an alias, signature, group or head
        // picture changed by any of them would show here.
        QCOMPARE(QueryFile(m_path, "SELECT zqid, alias, signature, groupid, headpic FROM friendList").first(),
                 QVariantList({"1001", "alias", "sig", 1, 0}));
        QCOMPARE(QueryFile(m_path, "SELECT GroupName FROM friendGroup").first().first().toString(),
                 QString("g"));
        QVERIFY(CapturedLog::Text().contains("table or column list refused"));

        // Deleting with operation 0 accepts an empty name, which the rename above refuses.
        m_db->UpdateFriendGroup(0, 4, "");
        m_db->ClearTable("friendList");
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "friendGroup"), 0);
        QCOMPARE(CountRows(m_path, "friendList"), 0);
    }

    void roomAndFriendRecords()
    {
        OpenFresh();
        m_db->InsertRoomRecord(50001, 2, 3, 1, 5, 6000, "10.0.0.1", "talk", "room");
        // The new type comes first and the room second. The room was inserted with recvtype 1, so
        // the 4 expected below proves the update.
        m_db->UpdateRoomRecvType(4, 50001);
        m_db->InsertFriendGroup(1, "g1");
        m_db->InsertFriendGroup(2, "g2");
        m_db->InsertFriend(1, "1001", "a", "s", "3", "n");
        m_db->InsertFriend(2, "1002", "b", "s", "4", "m");
        QVERIFY(m_db->Flush());
        QCOMPARE(
            QueryFile(m_path,
                      "SELECT roomid, roomgroupid, selfroler, recvtype, roomheadpic, roomport FROM Tarnel")
                .first(),
            QVariantList({50001, 2, 3, 4, 5, 6000}));
        QCOMPARE(m_db->CountFriends(), 2);
        QList<QStringList> rows;
        m_db->SelectFriendGroups(rows);
        // Each row holds id, GroupId and name; the first two agree here because the groups were
        // added in number order to an empty table.
        QCOMPARE(rows, QList<QStringList>({{"1", "1", "g1"}, {"2", "2", "g2"}}));
        m_db->SelectFriends(rows);
        QCOMPARE(rows.size(), 2);
        // The columns come in table order: id, zqid, alias, signature, groupid, headpic, nickname.
        // The 2 after the signature is therefore the group and the 4 the head picture.
        QCOMPARE(rows.at(1), QStringList({"2", "1002", "b", "s", "2", "4", "m"}));

        // Operation 0 removes the room, where 3 would rename it.
        m_db->UpdateRoomRecord(0, 50001, "");
        m_db->DeleteAllFriends();
        m_db->DeleteAllFriendGroups();
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "Tarnel"), 0);
        QCOMPARE(m_db->CountFriends(), 0);
        QVERIFY(!m_db->TableHasRows("friendGroup"));

        // With the table itself gone, the reads must still answer 0 and false, just as for an
        // empty table.
        m_db->DropFriendTable();
        QVERIFY(m_db->Flush());
        QCOMPARE(m_db->CountFriends(), 0);
        QVERIFY(!m_db->TableHasRows("friendList"));
    }

    // ---- Reads ---------------------------------------------------------------

    void historyReads()
    {
        OpenFresh();
        // Peer 1002 exchanges five rows with 1001 over two days; 1003 one row.
        m_db->InsertChatHistory("1001", "1002", "2024-01-01 08:00", "a", "ChatHistory", 0, 0, 0);
        m_db->InsertChatHistory("1002", "1001", "2024-01-01 09:00", "b", "ChatHistory", 0, 0, 0);
        // Belongs to another peer and must stay out of every result for 1002. It also takes id 3,
        // so the ids of 1002's rows are 1, 2, 4, 5 and 6.
        m_db->InsertChatHistory("1001", "1003", "2024-01-01 09:30", "x", "ChatHistory", 0, 0, 0);
        m_db->InsertChatHistory("1001", "1002", "2024-01-02 08:00", "c", "ChatHistory", 0, 0, 0);
        m_db->InsertChatHistory("1002", "1001", "2024-01-02 09:00", "d", "ChatHistory", 0, 0, 0);
        m_db->InsertChatHistory("1001", "1002", "2024-01-02 10:00", "e", "ChatHistory", 1, 2, 3);
        m_db->InsertChatHistory("1001", "50001", "2024-01-02 11:00", "r1", "RoomHistory", 0, 0, 0);
        m_db->InsertChatHistory("1004", "50001", "2024-01-03 11:00", "r2", "RoomHistory", 0, 0, 0);
        QVERIFY(m_db->Flush());

        QList<QStringList> rows;
        // A peer matches as sender or as receiver, so both directions of the talk come back,
        // oldest first. With false, no time limit applies.
        m_db->SelectChatHistory("content", "ChatHistory", "1002", "", false, rows);
        QCOMPARE(rows, QList<QStringList>({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}));
        // With true the time text counts and narrows the five rows to c, d and e. The column list
        // may name several columns, returned in that order.
        m_db->SelectChatHistory("content, time", "ChatHistory", "1002", "2024-01-02", true, rows);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.first(), QStringList({"c", "2024-01-02 08:00"}));
        m_db->SelectRoomHistory("content", "RoomHistory", "50001", "2024-01-03", true, rows);
        QCOMPARE(rows, QList<QStringList>({{"r2"}}));
        m_db->SelectRoomHistory("content", "RoomHistory", "50001", "", false, rows);
        QCOMPARE(rows.size(), 2);

        // The "1" is a number of rows to skip, not an id. Of a, b, c, d, e the first is skipped
        // and the next three are b, c and d.
        m_db->SelectChatHistoryPage("ChatHistory", "2024-01", "1002", "1", 3, rows);
        QCOMPARE(rows.size(), 3);
        // The row has the column order of the table, where destzqid comes before srczqid.
        // InsertChatHistory takes them the other way round, so ("1002", "1001") is returned as
        // 1001, 1002.
        QCOMPARE(rows.first(), QStringList({"2", "1001", "1002", "2024-01-01 09:00", "b", "0", "0", "0"}));
        QCOMPARE(rows.last().at(4), QString("d"));
        // The day leaves c, d and e, and skipping two leaves e alone, although 10 rows were
        // allowed.
        m_db->SelectChatHistoryPage("ChatHistory", "2024-01-02", "1002", "2", 10, rows);
        QCOMPARE(rows, QList<QStringList>({{"6", "1002", "1001", "2024-01-02 10:00", "e", "1", "2", "3"}}));
        // Room rows are skipped the same way: r1 is passed over and r2 remains.
        m_db->SelectRoomHistoryPage("RoomHistory", "2024", "50001", "1", 5, rows);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(4), QString("r2"));

        m_db->SelectLastChatTime("ChatHistory", "1002", rows);
        QCOMPARE(rows, QList<QStringList>({{"2024-01-02 10:00"}}));
        m_db->SelectLastRoomChatTime("RoomHistory", "50001", rows);
        QCOMPARE(rows, QList<QStringList>({{"2024-01-03 11:00"}}));

        // Refused arguments give an empty result, not a statement.
        rows = {{"stale"}};
        // The number of rows to skip is passed as text, so anything but a number must be refused
        // before it can become part of a statement.
        m_db->SelectChatHistoryPage("ChatHistory", "2024", "1002", "1; DROP TABLE ChatHistory", 3, rows);
        QVERIFY(rows.isEmpty());
        // The list is filled again before each refused call, since one that is already empty would
        // prove nothing.
        rows = {{"stale"}};
        // Column names cannot be bound either, so a list containing anything more than columns is
        // refused.
        m_db->SelectChatHistory("content FROM ChatHistory; --", "ChatHistory", "1002", "", false, rows);
        QVERIFY(rows.isEmpty());
        rows = {{"stale"}};
        // HotKeySet is a real table, but not one of the history tables.
        m_db->SelectLastChatTime("HotKeySet", "1002", rows);
        QVERIFY(rows.isEmpty());
        // The rows a, b, x, c, d and e are all still there after the refused calls.
        QCOMPARE(CountRows(m_path, "ChatHistory"), 6);
    }

    void otherReads()
    {
        OpenFresh();
        QVERIFY(!m_db->TableHasRows("Advertise"));
        // A missing table gives the same answer as an empty one.
        QVERIFY(!m_db->TableHasRows("NoSuchTable"));
        // Pasted between quotes, this name would turn the condition into one that is true for
        // every row.
        QVERIFY(!m_db->TableHasRows("x' OR '1'='1"));
        m_db->SaveAdvertise(1, 3, "http://ad/1", 0, 0);
        m_db->SaveAdvertise(1, 4, "http://ad/2", 1, 1); // one row per kind
        m_db->SaveShieldPerson("name", "1009", "alias", 4, 1);
        QVERIFY(m_db->Flush());
        QVERIFY(m_db->TableHasRows("Advertise"));
        QList<QStringList> rows;
        // The second save of kind 1 replaced the first, so one address is returned.
        m_db->SelectAdvertise(1, rows);
        QCOMPARE(rows, QList<QStringList>({{"http://ad/2"}}));
        m_db->SelectShieldPersons(rows);
        QCOMPARE(rows.size(), 1);
        // mid(1) leaves out the id. The last two texts are the head picture 4 and the sex 1.
        QCOMPARE(rows.first().mid(1), QStringList({"name", "1009", "alias", "4", "1"}));

        // SqlSelect empties the list; an empty statement is logged and leaves it.
        rows = {{"stale"}};
        QVERIFY(m_db->SqlSelect("SELECT adver FROM Advertise", rows));
        QCOMPARE(rows, QList<QStringList>({{"4"}}));
        QVERIFY(!m_db->SqlSelect("", rows));
        QCOMPARE(rows, QList<QStringList>({{"4"}}));
        QVERIFY(m_db->Sqlite_select("SELECT adtype, adstate FROM Advertise", &rows)); // appends
        QCOMPARE(rows, QList<QStringList>({{"4"}, {"1", "1"}}));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("组织的SQL语句是空的")));
    }

    // A user counted as blocked has a stored row, also without an alias.
    void blockedUserWithoutAliasIsStored()
    {
        OpenFresh();
        // Qt binds a null QString as SQL NULL, which the NOT NULL column useralias would reject.
        // The missing alias must therefore reach the table as an empty text.
        m_db->SaveShieldPerson(QStringLiteral("name"), QStringLiteral("1010"), QString(), 4, 1);
        // A save without a user id stores nothing, so a single row is expected below.
        m_db->SaveShieldPerson(QStringLiteral("name"), QString(), QStringLiteral("a"), 4, 1);
        QVERIFY(m_db->Flush());
        QVERIFY(m_db->IsShieldPerson(QStringLiteral("1010")));
        QVERIFY(!m_db->IsShieldPerson(QString()));
        QList<QStringList> rows;
        m_db->SelectShieldPersons(rows);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().mid(1), QStringList({"name", "1010", "", "4", "1"}));
        // The tolerated null alias must not have led to a failed statement along the way.
        QVERIFY(!CapturedLog::Text().contains(QStringLiteral("NOT NULL")));
    }

    // ---- Writer and connections ---------------------------------------------

    void destructorWritesQueuedRows()
    {
        OpenFresh();
        for (int i = 0; i < 1000; ++i)
            m_db->InsertChatHistory("1001", "1002", QString::number(i), QStringLiteral("row %1").arg(i),
                                    "ChatHistory", 0, 0, 0);
        // There is no Flush here: the destructor alone has to write the 1000 queued rows before it
        // returns.
        m_db.reset();
        QCOMPARE(CountRows(m_path, "ChatHistory"), 1000);
        // The last row queued has the highest id, so the order was kept up to the end.
        QCOMPARE(QueryFile(m_path, "SELECT content FROM ChatHistory ORDER BY id DESC LIMIT 1")
                     .first()
                     .first()
                     .toString(),
                 QString("row 999"));
    }

    // A write made before the first DBConnect has no database to go to. It is dropped with a log
    // message and is not kept for the file opened afterwards.
    void queuedBeforeOpeningIsDropped()
    {
        // Does without OpenFresh, which would open the database before the first write.
        m_path = m_dir.filePath("DBChat-early.db");
        QFile::remove(m_path);
        m_db = std::make_unique<DBSqliteLogin>();
        m_db->InsertFriendGroup(1, "early");
        QVERIFY(m_db->DBConnect(m_path));
        m_db->InsertFriendGroup(2, "late");
        QVERIFY(m_db->Flush());
        QCOMPARE(QueryFile(m_path, "SELECT GroupId FROM friendGroup"), QList<QVariantList>({{2}}));
        QVERIFY(CapturedLog::Text().contains("statement dropped"));
    }

    // A failed statement must not stop those queued after it, and its log entry must show the SQL
    // without the user's data.
    void failingStatementLoggedWithoutValues()
    {
        OpenFresh();
        m_db->InsertFriendGroup(1, "first");
        m_db->InsertFriendGroup(1, "SecretGroupName"); // unique GroupId: fails
        m_db->InsertFriendGroup(2, "after");
        // A whole statement with a literal: the literal is masked in the log.
        m_db->ExecSql("INSERT INTO friendGroup(GroupId, GroupName) values(2, 'PastedSecret');");
        // A literal whose closing quote is missing is masked to the end.
        m_db->ExecSql("INSERT INTO friendGroup(GroupId, GroupName) values(3, 'UnclosedSecret);");
        QVERIFY(m_db->Flush());
        // Group 2 is named "after", so the writer went on past the first failure.
        QCOMPARE(QueryFile(m_path, "SELECT GroupName FROM friendGroup ORDER BY GroupId"),
                 QList<QVariantList>({{QString("first")}, {QString("after")}}));
        const QString log = CapturedLog::Text();
        // Bound values appear as question marks, so the group name never enters this message.
        QVERIFY(log.contains("Exec Error: SQl=INSERT INTO friendGroup(GroupId, GroupName) values(?, ?);"));
        // Only quoted text is masked; the number 2 stays readable.
        QVERIFY(log.contains("Exec Error: SQl=INSERT INTO friendGroup(GroupId, GroupName) values(2, '…');"));
        QVERIFY(log.contains("UNIQUE constraint failed: friendGroup.GroupId"));
        QVERIFY(!log.contains("SecretGroupName"));
        QVERIFY(!log.contains("PastedSecret"));
        QVERIFY(log.contains("Exec Error: SQl=INSERT INTO friendGroup(GroupId, GroupName) values(3, '…'"));
        QVERIFY(!log.contains("UnclosedSecret"));
    }

    void openFailureIsSurvived()
    {
        m_db = std::make_unique<DBSqliteLogin>();
        // SQLite creates a missing file but not a missing folder, so this open is sure to fail.
        QVERIFY(!m_db->DBConnect(m_dir.filePath("missing-folder/DBChat.db")));
        QVERIFY(CapturedLog::Text().contains("DB Open fail;"));
        m_db->InsertFriendGroup(1, "x");
        // Flush succeeds although nothing can be written: without an open database the queue still
        // drains, and callers do not hang.
        QVERIFY(m_db->Flush());
        QCOMPARE(m_db->CountFriends(), 0);
        QList<QStringList> rows = {{"stale"}};
        // A read without a database empties the list, so old rows are not taken for a result.
        m_db->SelectHotKeys(rows);
        QVERIFY(rows.isEmpty());
        // Names that would give each connection a private database of its own.
        QVERIFY(!m_db->DBConnect(""));
        QVERIFY(!m_db->DBConnect(":memory:"));
        QVERIFY(!m_db->IsOpen());
    }

    // After a second DBConnect both writing and reading must use the new file, as when another
    // account logs in.
    void secondOpeningMovesEveryConnection()
    {
        OpenFresh();
        const QString first = m_path;
        // Left unflushed on purpose: a write queued before the switch belongs to the first file,
        // and must not be lost or land in the second.
        m_db->InsertFriendGroup(1, "first account");
        const QString second = m_dir.filePath("DBChat-second.db");
        QFile::remove(second);
        QVERIFY(m_db->DBConnect(second));
        m_db->InsertFriendGroup(2, "second account");
        QVERIFY(m_db->Flush());
        QCOMPARE(QueryFile(first, "SELECT GroupId FROM friendGroup"), QList<QVariantList>({{1}}));
        QCOMPARE(QueryFile(second, "SELECT GroupId FROM friendGroup"), QList<QVariantList>({{2}}));
        QList<QStringList> rows;
        // Uses the class's own read, which shows that its reading side has moved as well.
        m_db->SelectFriendGroups(rows);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(2), QString("second account"));
    }

    void threadCreationFailure()
    {
        // Has to come before the object is created, because the thread is started in the
        // constructor: the log is checked before anything else is called.
        CBaseThread::FailNextStartForTest();
        DBSqliteLogin db;
        QVERIFY(CapturedLog::Text().contains("history thread create fail"));
        // Opening works without the writer; just the queued writes stay undone.
        QVERIFY(db.DBConnect(m_dir.filePath("DBChat-nothread.db")));
        db.InsertFriendGroup(1, "never written");
        QVERIFY(!db.Flush(50)); // returns at once instead of waiting for a worker that is not there
        // The row is still waiting, which is why Flush reported false.
        QVERIFY(!db.IsQueueEmpty());
    }

    // Two threads read through the same object while this one queues writes. No read may fail or
    // see fewer rows than an earlier read on the same thread.
    void readsFromThreadsWhileWriting()
    {
        OpenFresh();
        std::atomic<bool> writing{true};
        std::atomic<int> failures{0};
        std::atomic<int> reads{0};
        // Captures by reference, so the threads must be joined before the counters go out of
        // scope.
        auto reader = [&] {
            qint64 last = 0;
            // Goes on until the writing is over and the two readers together have made 100 reads,
            // so that the test still reads enough if the writer finishes early.
            while (writing.load() || reads.load() < 100) {
                QList<QStringList> rows;
                if (!m_db->SqlSelect("SELECT count(*) FROM ChatHistory", rows) || rows.size() != 1) {
                    ++failures;
                    continue;
                }
                const qint64 count = rows.first().first().toLongLong();
                // Holds because 2000 rows stay far below the 10000 at which old chat rows are
                // trimmed.
                if (count < last)
                    ++failures; // committed rows never disappear
                last = count;
                // Fetches the rows themselves, a longer read that grows with the table. Its result
                // is not compared.
                m_db->SelectChatHistory("content", "ChatHistory", "1002", "", false, rows);
                ++reads;
            }
        };
        std::thread one(reader);
        std::thread two(reader);
        for (int i = 0; i < 2000; ++i)
            m_db->InsertChatHistory("1001", "1002", "t", QString::number(i), "ChatHistory", 0, 0, 0);
        QVERIFY(m_db->Flush());
        // Cleared after the Flush, so the readers stay active during the whole time of writing.
        writing = false;
        one.join();
        two.join();
        // The readers only count their failures in an atomic, and the check is made here on the
        // test's own thread once they have ended.
        QCOMPARE(failures.load(), 0);
        QVERIFY(reads.load() >= 100);
        QCOMPARE(m_db->CountFriends(), 0);
        QList<QStringList> rows;
        QVERIFY(m_db->SqlSelect("SELECT count(*) FROM ChatHistory", rows));
        QCOMPARE(rows.first().first(), QString("2000"));
    }
};

// A QCoreApplication is enough, so the tests run without a display. The .moc include below is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDBSqliteLogin)
#include "tst_dbsqlitelogin.moc"
