/*
 * Exercises the lottery database class against real SQLite files in a temporary directory. Writes
 * go into a queue, so a test calls Flush, or destroys the object, before it checks the stored
 * rows. Results are checked from two sides: through the class's own Select and Get methods, and
 * through helpers that take the file path and query the file themselves. Tests share the m_db and
 * m_path members, which OpenFresh points at an empty database and cleanup releases again.
 */
#include "core/dbsqlitelottery.h"
#include "core/sql/zqclientsqlresources.h"

#include "BaseClass/utility.h"

#include "capturedlog.h"
#include "sqlfilecheck.h"

#include <QFile>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The apostrophe would end a quoted SQL literal, and the rest would then run as a second statement
// that empties LotteryGroup. The text survives a write unchanged only if it is passed as a value
// and never pasted into the statement. The Chinese characters also check the text encoding.
const QString kTricky = QStringLiteral("O'Brien 双色球's \"x\" 100%_;-- ');DELETE FROM LotteryGroup;");

// The lottery records as the lottery link delivers them: packed, 32-bit
// little-endian integers, fixed-width UTF-8 texts.
#pragma pack(push, 1)
struct FollowedLottery // 209 bytes
{
    quint32 LotteryId;
    quint32 GroupId;
    // One byte between 32-bit fields: packing is what keeps the next field at offset 9.
    quint8 ExitVideo;
    char LotteryName[32];
    char RedBoll[128];
    char BlueBoll[20];
    char TimeIssue[20];
};
struct LotteryKind // 333 bytes
{
    quint32 LotteryId;
    quint32 LotteryType;
    quint8 ExitVideo;
    quint32 HotValue;
    char LotteryName[32];
    char LotteryQueryKey[32];
    char LotteryPlayExplain[256];
};
#pragma pack(pop)
// 4+4+1+32+128+20+20 = 209 and 4+4+1+4+32+32+256 = 333. With ordinary alignment the compiler would
// pad these to 212 and 336 bytes, and in the second record HotValue would move from offset 9 to
// 12, so later fields would be read from the wrong place.
static_assert(sizeof(FollowedLottery) == 209, "followed lottery record");
static_assert(sizeof(LotteryKind) == 333, "lottery kind record");

} // namespace

// Qt Test runs the private slots in declaration order, and runs a slot once per row when a slot of
// the same name with the suffix _data supplies rows.
class TestDBSqliteLottery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    // Declared after m_dir, so it is destroyed first and the database is closed before the
    // directory is deleted.
    std::unique_ptr<DBSqliteLottery> m_db;

    // Gives the calling test an empty database of its own, with m_path naming the file for the
    // helpers that query it directly.
    void OpenFresh()
    {
        // The previous object has to go first: it would still hold its file open and occupy the
        // connection name that is reused below.
        m_db.reset();
        // The tag is null in a test without data rows, which yields an empty string. For the row
        // LotterySet of schemaColumns the file becomes DBLottery-schemaColumnsLotterySet.db, so
        // rows of one test don't share a file.
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        tag.replace(QLatin1Char(' '), QLatin1Char('_'));
        m_path = m_dir.filePath(QStringLiteral("DBLottery-%1%2.db").arg(QTest::currentTestFunction(), tag));
        QFile::remove(m_path);
        m_db = std::make_unique<DBSqliteLottery>();
        m_db->SetConnectName(QStringLiteral("DBLOTTERY"));
        QVERIFY(m_db->DBConnect(m_path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Runs after each test function and each data row, failed ones included, so a process database
    // set by one test can't reach the next. The pointer is cleared before the object it may refer
    // to is destroyed.
    void cleanup()
    {
        SetDBSqliteLottery(nullptr);
        m_db.reset();
    }

    // ---- Schema --------------------------------------------------------------

    void schemaColumns_data()
    {
        // "column type notnull pk unique", as the tables are defined.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Read "GroupId INTEGER 1 0 1" as NOT NULL, not the primary key, unique. The order of the
        // list matters too, because the whole list is compared.
        QTest::newRow("LotteryGroup") << "LotteryGroup"
                                      << QStringList{"Id INTEGER 0 1 0", "GroupId INTEGER 1 0 1",
                                                     "GroupName TEXT 0 0 0", "ReMark TEXT 0 0 0"};
        // LotteryId is unique here but may be null, unlike in the other tables. ExitVideo is a
        // text column although the record carries it as a byte.
        QTest::newRow("LotteryList") << "LotteryList"
                                     << QStringList{"Id INTEGER 0 1 0",      "LotteryId INTEGER 0 0 1",
                                                    "GroupId INTEGER 0 0 0", "LotteryName TEXT 0 0 0",
                                                    "RedBoll TEXT 0 0 0",    "BlueBoll TEXT 0 0 0",
                                                    "TimeIssue TEXT 0 0 0",  "SortId TEXT 0 0 0",
                                                    "ExitVideo TEXT 0 0 0",  "ReMark TEXT 0 0 0"};
        QTest::newRow("LotteryClass") << "LotteryClass"
                                      << QStringList{"Id INTEGER 0 1 0",
                                                     "LotteryId INTEGER 1 0 1",
                                                     "LotteryType INTEGER 0 0 0",
                                                     "HotValue INTEGER 0 0 0",
                                                     "LotteryName TEXT 0 0 0",
                                                     "LotteryQueryKey TEXT 0 0 0",
                                                     "LotteryPlayExplain TEXT 0 0 0",
                                                     "ExitVideo TEXT 0 0 0",
                                                     "ReMark TEXT 0 0 0"};
        QTest::newRow("LotterySet") << "LotterySet"
                                    << QStringList{"Id INTEGER 0 1 0", "LotteryId INTEGER 1 0 1",
                                                   "LotterySound INTEGER 0 0 0", "LotteryPop INTEGER 0 0 0"};
        QTest::newRow("ClientUrls") << "ClientUrls"
                                    << QStringList{"Id INTEGER 0 1 0",      "UrlId INTEGER 1 0 1",
                                                   "UrlValue TEXT 0 0 0",   "UrlVersions TEXT 0 0 0",
                                                   "UrlFlag INTEGER 0 0 0", "UrlRemark TEXT 0 0 0"};
    }
    void schemaColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        OpenFresh();
        QCOMPARE(ColumnDescriptions(m_path, table), columns);
    }

    // Compares the text SQLite keeps for each table with the script in the resources, so even a
    // change in spacing or line ends shows up.
    void schemaMatchesResource()
    {
        OpenFresh();
        QFile file(QStringLiteral(":sql/DBLottery.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Equal counts mean that every line feed follows a carriage return. Line ends inside a
        // CREATE statement become part of the stored text, so a script with converted line ends
        // would no longer match existing files.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QMap<QString, QString> expected;
        QStringList order;
        // Splitting at the semicolon also drops it, which fits the stored text, as SQLite keeps
        // statements without it. Chunks with no table definition, such as what follows the last
        // semicolon, are skipped.
        for (const QString &chunk : QString::fromUtf8(bytes).split(QLatin1Char(';'))) {
            const int start = chunk.indexOf(QLatin1String("CREATE TABLE IF NOT EXISTS "));
            if (start < 0)
                continue;
            QString sql = chunk.mid(start);
            // SQLite leaves IF NOT EXISTS out of the text it stores, so the expected text has to
            // lose it as well.
            sql.replace(QLatin1String("CREATE TABLE IF NOT EXISTS "), QLatin1String("CREATE TABLE "));
            // "CREATE TABLE " is 13 characters long, so the name runs from there to the opening
            // parenthesis.
            const QString name = sql.mid(13, sql.indexOf(QLatin1Char('(')) - 13);
            order << name;
            expected.insert(name, sql);
        }
        QCOMPARE(order,
                 QStringList({"LotteryGroup", "LotteryList", "LotteryClass", "LotterySet", "ClientUrls"}));
        QMap<QString, QString> actual;
        for (const auto &row : QueryFile(m_path, "SELECT name, sql FROM sqlite_master WHERE type='table'"))
            actual.insert(row.at(0).toString(), row.at(1).toString());
        // Comparing whole maps also catches a table that the script doesn't define.
        QCOMPARE(actual, expected);
    }

    void reopeningKeepsRows()
    {
        OpenFresh();
        m_db->InsertLotteryGroup(3, "g");
        m_db->SaveClientUrl(7, "http://h/%1", "1.0.0", 0, "");
        // There is no Flush here: destroying the object must write both rows before the file is
        // opened again.
        m_db.reset();
        m_db = std::make_unique<DBSqliteLottery>();
        // Connects without SetConnectName, unlike OpenFresh, and runs the schema against tables
        // that already exist.
        QVERIFY(m_db->DBConnect(m_path));
        QList<QStringList> rows;
        m_db->SelectLotteryGroups(rows);
        QCOMPARE(rows, QList<QStringList>({{"3", "g"}}));
        QCOMPARE(m_db->SelectUrlValue(7), QString("http://h/%1"));
        QVERIFY(m_db->TableHasRows("ClientUrls"));
        QVERIFY(!m_db->TableHasRows("LotteryClass"));
        // A table that doesn't exist counts as one without rows.
        QVERIFY(!m_db->TableHasRows("Missing"));
    }

    // ---- Writes --------------------------------------------------------------

    void writesStoreTextsIntact_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("check");
        // The number of columns the check query returns; each of them must hold the same text.
        QTest::addColumn<int>("expectedCopies");
        QTest::newRow("SaveClientUrl") << "SaveClientUrl"
                                       << "SELECT UrlValue, UrlVersions, UrlRemark FROM ClientUrls" << 3;
        QTest::newRow("InsertLotteryGroup") << "InsertLotteryGroup"
                                            << "SELECT GroupName FROM LotteryGroup" << 1;
        QTest::newRow("UpdateLotteryGroupName") << "UpdateLotteryGroupName"
                                                << "SELECT GroupName FROM LotteryGroup" << 1;
        QTest::newRow("SaveLotteryList") << "SaveLotteryList"
                                         << "SELECT LotteryName FROM LotteryList" << 1;
        QTest::newRow("UpdateLotteryNumbers") << "UpdateLotteryNumbers"
                                              << "SELECT RedBoll, BlueBoll, TimeIssue FROM LotteryList" << 3;
        QTest::newRow("InsertLotteryClass")
            << "InsertLotteryClass"
            << "SELECT LotteryName, LotteryQueryKey, LotteryPlayExplain FROM LotteryClass" << 3;
    }
    void writesStoreTextsIntact()
    {
        QFETCH(QString, write);
        QFETCH(QString, check);
        QFETCH(int, expectedCopies);
        OpenFresh();
        const QString t = kTricky;
        const QMap<QString, std::function<void(DBSqliteLottery &)>> writes = {
            {"SaveClientUrl", [t](DBSqliteLottery &db) { db.SaveClientUrl(6, t, t, 0, t); }},
            {"InsertLotteryGroup", [t](DBSqliteLottery &db) { db.InsertLotteryGroup(1, t); }},
            {"UpdateLotteryGroupName",
             [t](DBSqliteLottery &db) {
                 // An update needs a row to change, so these entries first store one with a
                 // different text.
                 db.InsertLotteryGroup(1, "old");
                 db.UpdateLotteryGroupName(t, 1);
             }},
            {"SaveLotteryList", [t](DBSqliteLottery &db) { db.SaveLotteryList(5, 1, 0, t); }},
            {"UpdateLotteryNumbers",
             [t](DBSqliteLottery &db) {
                 db.SaveLotteryList(5, 1, 0, "n");
                 db.UpdateLotteryNumbers(5, t, t, t);
             }},
            {"InsertLotteryClass", [t](DBSqliteLottery &db) { db.InsertLotteryClass(5, 1, 0, 9, t, t, t); }},
        };
        // A write name missing from the map would give an empty std::function, and calling that
        // throws; this turns a mistyped data row into a plain failure.
        QVERIFY(writes.contains(write));
        writes.value(write)(*m_db);
        QVERIFY(m_db->Flush());
        const auto rows = QueryFile(m_path, check);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().size(), expectedCopies);
        for (const QVariant &value : rows.first())
            QCOMPARE(value.toString(), t);
    }

    void followedLotteriesFromRecords()
    {
        OpenFresh();
        FollowedLottery item;
        // Zeroing supplies the terminators, since the copies below bring only the characters
        // themselves.
        std::memset(&item, 0, sizeof item);
        item.LotteryId = 1001;
        item.GroupId = 2;
        item.ExitVideo = 1;
        std::memcpy(item.LotteryName, "双色球", std::strlen("双色球"));
        std::memcpy(item.RedBoll, "01,02", 5); // the cache never keeps draw texts
        m_db->SaveLotteryList(item);
        // A name that fills its field has no terminator; the next field must not leak in.
        FollowedLottery full;
        std::memset(&full, 'R', sizeof full);
        full.LotteryId = 1002;
        full.GroupId = 3;
        full.ExitVideo = 0;
        std::memset(full.LotteryName, 'N', sizeof full.LotteryName);
        m_db->SaveLotteryList(full);
        m_db->SaveLotteryList(item); // already stored: fails alone
        QVERIFY(m_db->Flush());

        // SelectLotteryList replaces the content of the caller's list, so the stale row must
        // vanish. The group and class reads append instead.
        QList<QStringList> rows = {{"stale"}};
        m_db->SelectLotteryList(rows);
        // The three dashes stand where the draw numbers and issue go, although the first record
        // carried "01,02". The second name must come back as exactly 32 characters, with none of
        // the R bytes that follow it.
        QCOMPARE(rows, QList<QStringList>({{"1001", "双色球", "2", "A", "-", "-", "-", "1"},
                                           {"1002", QString(32, 'N'), "3", "A", "-", "-", "-", "0"}}));

        m_db->MoveLotteryToGroup(7, 1001);
        // Once updated through this call, the numbers and the issue do appear in the list in place
        // of the dashes.
        m_db->UpdateLotteryNumbers(1002, "03,04", "05", "2024001");
        m_db->DeleteLotteryList(1001);
        QVERIFY(m_db->Flush());
        m_db->SelectLotteryList(rows);
        QCOMPARE(rows,
                 QList<QStringList>({{"1002", QString(32, 'N'), "3", "A", "03,04", "05", "2024001", "0"}}));
        m_db->DeleteAllLotteryList();
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "LotteryList"), 0);
    }

    void lotteryKindsFromRecords()
    {
        OpenFresh();
        LotteryKind kind;
        std::memset(&kind, 0, sizeof kind);
        kind.LotteryId = 11;
        kind.LotteryType = 2;
        kind.ExitVideo = 1;
        kind.HotValue = 99;
        std::memcpy(kind.LotteryName, "大乐透", std::strlen("大乐透"));
        std::memset(kind.LotteryQueryKey, 'K', sizeof kind.LotteryQueryKey); // full field
        std::memcpy(kind.LotteryPlayExplain, "http://x/play", 13);
        m_db->InsertLotteryClass(kind);
        QVERIFY(m_db->Flush());
        // Read from the file directly, because the rows from SelectLotteryClass don't include the
        // query key.
        QCOMPARE(QueryFile(m_path, "SELECT LotteryQueryKey FROM LotteryClass").first().first().toString(),
                 QString(32, 'K'));

        // The reads append behind what the caller's list already holds.
        QList<QStringList> rows = {{"kept"}};
        m_db->SelectLotteryClass(rows);
        QCOMPARE(rows, QList<QStringList>({{"kept"}, {"11", "2", "99", "大乐透", "http://x/play", "1"}}));
        m_db->InsertLotteryGroup(1, "g1");
        m_db->InsertLotteryGroup(2, "g2");
        m_db->DeleteLotteryGroup(1);
        QVERIFY(m_db->Flush());
        rows = {{"kept"}};
        m_db->SelectLotteryGroups(rows);
        QCOMPARE(rows, QList<QStringList>({{"kept"}, {"2", "g2"}}));
        // Only group 2 is left, so the first row is its own. ReMark holds "0" although the caller
        // passed no remark.
        QCOMPARE(QueryFile(m_path, "SELECT ReMark FROM LotteryGroup").first().first().toString(),
                 QString("0"));

        m_db->DeleteAllLotteryClass();
        m_db->DeleteAllLotteryGroup();
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "LotteryClass"), 0);
        QCOMPARE(CountRows(m_path, "LotteryGroup"), 0);
    }

    void lotterySettings()
    {
        OpenFresh();
        // A lottery without a settings row reads as 0 for both settings.
        QCOMPARE(m_db->GetLotterySound(5), 0);
        QCOMPARE(m_db->GetLotteryPop(5), 0);
        // Two calls before the writer ran still give one row, with the first values.
        m_db->InitLotterySet(5, 1, 1);
        m_db->InitLotterySet(5, 0, 0);
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "LotterySet"), 1);
        QCOMPARE(m_db->GetLotterySound(5), 1);
        QCOMPARE(m_db->GetLotteryPop(5), 1);

        // The new value comes first and the lottery id second. Both are integers, so swapped
        // arguments would still compile.
        m_db->UpdateLotterySound(0, 5);
        m_db->UpdateLotteryPop(2, 5);
        QVERIFY(m_db->Flush());
        QCOMPARE(m_db->GetLotterySound(5), 0);
        QCOMPARE(m_db->GetLotteryPop(5), 2);
        m_db->InitLotterySet(5, 1, 1); // an existing row stays
        QVERIFY(m_db->Flush());
        // The value is still 2, not the 1 passed to InitLotterySet, so initialising can't
        // overwrite what the user chose.
        QCOMPARE(m_db->GetLotteryPop(5), 2);
    }

    // Saving an address under an id already present replaces it, so the last save wins, whereas
    // InitLotterySet keeps the first.
    void urlReplacement()
    {
        OpenFresh();
        QCOMPARE(m_db->SelectUrlVersion(), QString());
        QCOMPARE(m_db->SelectUrlValue(7), QString());
        m_db->SaveClientUrl(6, "http://old/6", "0.9", 0, "");
        m_db->SaveClientUrl(9, "http://old/9", "0.9", 0, "");
        QVERIFY(m_db->Flush());

        // A new answer: delete all, then one save per address; a repeated id keeps one row.
        m_db->DeleteAllClientUrls();
        m_db->SaveClientUrl(7, "http://a/7?%1", "1.2.3", 0, "");
        m_db->SaveClientUrl(7, "http://b/7?%1", "1.2.3", 0, "");
        m_db->SaveClientUrl(6, "http://b/6?%1", "1.2.3", 0, "");
        // Delete and saves take effect in call order; if the delete ran late it would remove the
        // new addresses too. Ids 6 and 7 remain, and the old 9 is gone.
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "ClientUrls"), 2);
        QCOMPARE(m_db->SelectUrlValue(7), QString("http://b/7?%1"));
        QCOMPARE(m_db->SelectUrlValue(9), QString());
        QCOMPARE(m_db->SelectUrlVersion(), QString("1.2.3"));
        QCOMPARE(QueryFile(m_path, "SELECT UrlFlag, UrlRemark FROM ClientUrls WHERE UrlId = 6").first(),
                 QVariantList({0, QString("")}));
    }

    void utilityPageAddressesComeFromTheProcessDatabase()
    {
        OpenFresh();
        m_db->SaveClientUrl(6, "http://trend/%1", "1", 0, "");
        m_db->SaveClientUrl(7, "http://history/%1", "1", 0, "");
        QVERIFY(m_db->Flush());
        // A non-empty start value shows that the call clears the string when it finds no address,
        // rather than leaving it alone.
        QString url = "stale";
        Utility::GetHistoryNumUrl(url);
        QCOMPARE(url, QString()); // no process database yet

        // From here the Utility functions look up their addresses in this database: id 7 for the
        // history, 6 for the trend chart and 8 for the lottery page.
        SetDBSqliteLottery(m_db.get());
        QCOMPARE(GetDBSqliteLottery(), m_db.get());
        Utility::GetHistoryNumUrl(url);
        QCOMPARE(url, QString("http://history/%1"));
        Utility::GetTrendChartUrl(url);
        QCOMPARE(url, QString("http://trend/%1"));
        Utility::GetLotteryWebUrl(url); // id 8 missing: the web site
        QCOMPARE(url, QString::fromLatin1(Utility::kMakerWebSite));
        m_db->SaveClientUrl(8, "http://lottery/%1", "1", 0, "");
        QVERIFY(m_db->Flush());
        Utility::GetLotteryWebUrl(url);
        QCOMPARE(url, QString("http://lottery/%1"));

        // Deleting the process database unhooks it.
        m_db.reset();
        QCOMPARE(GetDBSqliteLottery(), nullptr);
        Utility::GetTrendChartUrl(url);
        QCOMPARE(url, QString());
    }

    void failingStatementLoggedAlone()
    {
        OpenFresh();
        m_db->InsertLotteryGroup(1, "first");
        // Breaks the unique GroupId. The inserts before and after it must still be stored, which
        // gives two rows, and Flush still reports success.
        m_db->InsertLotteryGroup(1, "HiddenGroupName");
        m_db->InsertLotteryGroup(2, "after");
        QVERIFY(m_db->Flush());
        QCOMPARE(CountRows(m_path, "LotteryGroup"), 2);
        // The log shows the statement but not the values bound to it, so stored texts stay out of
        // the log.
        QVERIFY(CapturedLog::Text().contains("Exec Error: SQl=INSERT INTO LotteryGroup"));
        QVERIFY(!CapturedLog::Text().contains("HiddenGroupName"));
    }

    // A thousand inserts make it likely that many are still queued when the object is destroyed;
    // the destructor must write them all before it returns.
    void destructorWritesQueuedRows()
    {
        OpenFresh();
        for (int i = 1; i <= 1000; ++i)
            m_db->InsertLotteryClass(i, 1, 0, i, QStringLiteral("kind %1").arg(i), "k", "e");
        m_db.reset();
        QCOMPARE(CountRows(m_path, "LotteryClass"), 1000);
    }
};

// Provides a main with no GUI application, so the tests run without a display. The moc output is
// included below because the Q_OBJECT class is defined in a source file instead of a header.
QTEST_GUILESS_MAIN(TestDBSqliteLottery)
#include "tst_dbsqlitelottery.moc"
