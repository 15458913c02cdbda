// The room card's level table: read from "data.db" of a program folder as
// ZqClient itself writes it, read-only, never creating a missing file.
#include "core/croominfobll.h"

#include "BaseClass/sqliteoper.h"
#include "ZqClient/core/crecvnotifydata.h"
#include "capturedlog.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/** A program folder whose data.db holds the level table, filled by ZqClient's own writer. */
void MakeLevelTable(const QString &folder, const QList<QStringList> &rows)
{
    {
        // The inner block destroys this connection object before CRecvNotifyData opens the same
        // data.db for writing.
        SQLiteOper db(QStringLiteral("make-data-db"));
        // On failure QVERIFY expands to a plain return, which is why this helper returns void.
        QVERIFY(db.SqlConnect(folder + QStringLiteral("/data.db")));
        // The rows passed in are lists of strings in this column order, so index 0 is the level,
        // index 1 the member limit and index 5 the level name.
        QVERIFY(db.Sqlite_exec(QStringLiteral(
            "CREATE TABLE BrimmleUpgrade(RoomLevel INTEGER UNIQUE, NumberOfPeoele INTEGER, TipsAirNum "
            "INTEGER, "
            "PersonalMsgNum INTEGER, UpdateMoney INTEGER, LevelName TEXT, Flag1 INTEGER, Flag2 TEXT);")));
        db.SqlDisconnect();
    }
    CRecvNotifyData writer(nullptr);
    writer.SetProgramFolder(folder);
    writer.SaveBrimleLevels(rows);
}

// Builds one row in column order. Level(3, 500) gives "3", "500", "1", "2", "100", "级3", "0", "0",
// so only the level, the limit and the name differ between rows.
QStringList Level(int n, int limit)
{
    return {
        QString::number(n), QString::number(limit), "1", "2", "100", QStringLiteral("级%1").arg(n), "0", "0"};
}

} // namespace

class TestRoomInfoBll : public QObject
{
    Q_OBJECT

private slots:

    void levelsReadTheSecondColumnOfTheirRow_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("limit");
        QTest::newRow("level 1") << 1 << 100;
        QTest::newRow("level 3") << 3 << 500;
        QTest::newRow("level 5") << 5 << 2000;
        // Levels without a row read as a limit of 0, the same value a missing file or table gives.
        QTest::newRow("level 0, no row") << 0 << 0;
        QTest::newRow("level 6, no row") << 6 << 0;
        QTest::newRow("negative") << -3 << 0;
    }
    void levelsReadTheSecondColumnOfTheirRow()
    {
        QFETCH(int, level);
        QFETCH(int, limit);
        QTemporaryDir dir;
        MakeLevelTable(dir.path(),
                       {Level(1, 100), Level(2, 200), Level(3, 500), Level(4, 1000), Level(5, 2000)});
        const CRoomInfoBll bll(dir.path());
        QCOMPARE(bll.RowCount(), 5);
        QCOMPARE(bll.GetLevelMemberLimit(level), limit);
        // GetUpgradeRow counts rows from 0 while GetLevelMemberLimit takes the level number, so
        // index 2 is the row of level 3. With five rows the valid indexes are 0 to 4, and 5 and -1
        // give an empty list.
        QCOMPARE(bll.GetUpgradeRow(2), Level(3, 500));
        QVERIFY(bll.GetUpgradeRow(5).isEmpty());
        QVERIFY(bll.GetUpgradeRow(-1).isEmpty());
    }

    void aMissingFileIsNotCreated()
    {
        QTemporaryDir dir;
        // The log scope has to open before the reader is built, or a line written by the
        // constructor would be lost.
        CapturedLog::Scope log;
        const CRoomInfoBll bll(dir.path());
        QCOMPARE(bll.GetLevelMemberLimit(1), 0);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("data.db"))));
        // Exactly one line is expected for building the object and looking up a level together.
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("The Db Open Fail")), 1);
    }

    void aTableWithoutRowsOrAnotherTableGivesZero()
    {
        QTemporaryDir dir;
        MakeLevelTable(dir.path(), {});
        QCOMPARE(CRoomInfoBll(dir.path()).GetLevelMemberLimit(1), 0);

        QTemporaryDir other;
        {
            // This block ends before the reader opens the file, as in MakeLevelTable.
            SQLiteOper db(QStringLiteral("make-other"));
            QVERIFY(db.SqlConnect(other.filePath(QStringLiteral("data.db"))));
            QVERIFY(db.Sqlite_exec(QStringLiteral("CREATE TABLE Other(a INTEGER);")));
        }
        CapturedLog::Scope log;
        QCOMPARE(CRoomInfoBll(other.path()).RowCount(), 0);
        QVERIFY(log.Contains(QStringLiteral("no level table")));
    }

    // The connection is gone after the one select, and nothing is left beside the file.
    void theConnectionIsClosedAfterTheSelect()
    {
        QTemporaryDir dir;
        MakeLevelTable(dir.path(), {Level(1, 100)});
        // Taken after MakeLevelTable, so the comparison below covers only what the reader itself
        // adds to Qt's global list of connections.
        const QStringList before = QSqlDatabase::connectionNames();
        const CRoomInfoBll bll(dir.path());
        QCOMPARE(bll.GetLevelMemberLimit(1), 100);
        QCOMPARE(QSqlDatabase::connectionNames(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.db"});
    }

    void oddCellsGiveZeroOrAreCut()
    {
        QTemporaryDir dir;
        // U+4E2D takes three bytes in UTF-8, so the 400 characters come to 1200 bytes.
        const QString longName(400, QChar(0x4E2D));
        // SQLite keeps "many" as text even in an INTEGER column, so the reader really meets a cell
        // that is no number. The -5 is a valid number, but a negative limit also has to read as 0.
        MakeLevelTable(dir.path(), {{"1", "many", "1", "2", "100", "x", "0", "0"},
                                    {"2", "-5", "1", "2", "100", longName, "0", "0"}});
        const CRoomInfoBll bll(dir.path());
        QCOMPARE(bll.GetLevelMemberLimit(1), 0);
        QCOMPARE(bll.GetLevelMemberLimit(2), 0);
        // Row 1 is level 2 and cell 5 its name. The limit is measured in UTF-8 bytes, not in
        // characters.
        QVERIFY(bll.GetUpgradeRow(1).at(5).toUtf8().size() <= CRoomInfoBll::kMaxCellBytes);
    }
};

QTEST_MAIN(TestRoomInfoBll)
#include "tst_croominfobll.moc"
