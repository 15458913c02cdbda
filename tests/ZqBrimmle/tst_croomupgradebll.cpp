// The room upgrade dialog's rows: the level table as ZqClient writes it into
// data.db of a program folder of the test's own, the rows above the room's
// level, the texts of each column, odd rows and a missing file or table.
#include "core/croomupgradebll.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/sqliteoper.h"
#include "ZqClient/core/crecvnotifydata.h"
#include "capturedlog.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct RecordingUpgradeView : IRoomUpgradeView
{
    QList<QStringList> rows;
    void InsertLevelItem(const QString &level, const QString &members, const QString &tips,
                         const QString &privateMessages, const QString &price) override
    {
        rows << QStringList{level, members, tips, privateMessages, price};
    }
};

/** A program folder whose data.db holds @p rows in the level table, written by ZqClient's own writer. */
void MakeLevelTable(const QString &folder, const QList<QStringList> &rows)
{
    {
        SQLiteOper db(QStringLiteral("make-upgrade-db"));
        QVERIFY(db.SqlConnect(folder + QStringLiteral("/data.db")));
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

QStringList Row(int level, int members, int tips, int messages, int price)
{
    return {QString::number(level),
            QString::number(members),
            QString::number(tips),
            QString::number(messages),
            QString::number(price),
            QStringLiteral("级"),
            "0",
            "0"};
}

const QList<QStringList> kFiveLevels{Row(1, 500, -1, 0, 1000), Row(2, 1000, 20, 5, 2000),
                                     Row(3, 1500, 30, 10, 3000), Row(4, 2000, 40, 15, 4000),
                                     Row(5, 3000, -1, -1, 5000)};

QList<QStringList> Shown(const QString &folder, int roomLevel)
{
    ZqRoomBaseInfo info;
    info.SetRoomLevel(roomLevel);
    RecordingUpgradeView view;
    CRoomUpgradeBll bll(&view, info, folder);
    bll.InitDBRoomData();
    bll.ShowRoolLevelDate();
    return view.rows;
}

} // namespace

class TestRoomUpgradeBll : public QObject
{
    Q_OBJECT

private slots:
    // The rows above the room's level, with the texts of each column.
    void rowsAboveTheRoomsLevel_data()
    {
        QTest::addColumn<int>("roomLevel");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("level 0") << 0 << QStringList{"青铜", "白银", "黄金", "白金", "钻石"};
        QTest::newRow("level 3") << 3 << QStringList{"白金", "钻石"};
        QTest::newRow("level 5") << 5 << QStringList();
        QTest::newRow("level 7") << 7 << QStringList();
    }
    void rowsAboveTheRoomsLevel()
    {
        QFETCH(int, roomLevel);
        QFETCH(QStringList, levels);
        QTemporaryDir dir;
        MakeLevelTable(dir.path(), kFiveLevels);
        CapturedLog::Scope log;
        const QList<QStringList> rows = Shown(dir.path(), roomLevel);
        QStringList shown;
        for (const QStringList &row : rows)
            shown << row.value(0);
        QCOMPARE(shown, levels);
        QCOMPARE(log.Contains(QStringLiteral("RoomLevelType is fail = 7")), roomLevel == 7);
        if (roomLevel == 0) {
            QCOMPARE(rows.at(0), (QStringList{"青铜", "500人", "  无限", "每天0条", "1000元"}));
            QCOMPARE(rows.at(1), (QStringList{"白银", "1000人", "每天20条", "每天5条", "2000元"}));
        }
    }

    // The level text follows the room's level until the rows are shown, then its argument.
    void levelTextOfTheRoomUntilRowsAreShown()
    {
        QTemporaryDir dir;
        ZqRoomBaseInfo info;
        info.SetRoomLevel(2);
        CRoomUpgradeBll bll(nullptr, info, dir.path());
        QCOMPARE(bll.RoomLevelText(4), QStringLiteral("白银"));
        bll.ShowRoomLevelItem(0);
        QCOMPARE(bll.RoomLevelText(4), QStringLiteral("白金"));
        CapturedLog::Scope log;
        QCOMPARE(bll.RoomLevelText(-1), QString());
        QVERIFY(log.Contains(QStringLiteral("RoomLevelType is fail = -1")));
    }

    // Fewer rows than levels: the rows there are shown, one whose level is unknown with an empty level text.
    void fewerRowsThanLevels()
    {
        QTemporaryDir dir;
        MakeLevelTable(dir.path(),
                       {Row(1, 500, 1, 1, 1000), Row(2, 1000, 1, 1, 2000), Row(9, 700, 1, 1, 900)});
        CapturedLog::Scope log;
        const QList<QStringList> rows = Shown(dir.path(), 0);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(2), (QStringList{"", "700人", "每天1条", "每天1条", "900元"}));
        QVERIFY(log.Contains(QStringLiteral("RoomLevelType is fail = 9")));
    }

    // A level table of an older shape: rows of five columns are skipped, of six shown.
    void rowsOfFiveColumnsAreSkipped_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("shown");
        QTest::newRow("five columns") << 5 << 0;
        QTest::newRow("six columns") << 6 << 1;
    }
    void rowsOfFiveColumnsAreSkipped()
    {
        QFETCH(int, columns);
        QFETCH(int, shown);
        QTemporaryDir dir;
        {
            SQLiteOper db(QStringLiteral("make-narrow-db"));
            QVERIFY(db.SqlConnect(dir.filePath(QStringLiteral("data.db"))));
            QStringList names{"RoomLevel",      "NumberOfPeoele", "TipsAirNum",
                              "PersonalMsgNum", "UpdateMoney",    "LevelName"};
            names = names.mid(0, columns);
            QVERIFY(db.Sqlite_exec(QStringLiteral("CREATE TABLE BrimmleUpgrade(%1);").arg(names.join(','))));
            QStringList values{"1", "500", "1", "1", "1000", "'青铜'"};
            QVERIFY(db.Sqlite_exec(QStringLiteral("INSERT INTO BrimmleUpgrade VALUES(%1);")
                                       .arg(values.mid(0, columns).join(','))));
            db.SqlDisconnect();
        }
        QCOMPARE(Shown(dir.path(), 0).size(), shown);
    }

    // No data.db or no level table: an empty list, and no file appears beside the program.
    void missingFileOrTable_data()
    {
        QTest::addColumn<bool>("file");
        QTest::newRow("no data.db") << false;
        QTest::newRow("no table") << true;
    }
    void missingFileOrTable()
    {
        QFETCH(bool, file);
        QTemporaryDir dir;
        if (file) {
            SQLiteOper db(QStringLiteral("make-empty-db"));
            QVERIFY(db.SqlConnect(dir.filePath(QStringLiteral("data.db"))));
            QVERIFY(db.Sqlite_exec(QStringLiteral("CREATE TABLE Other(a INTEGER);")));
            db.SqlDisconnect();
        }
        CapturedLog::Scope log;
        QVERIFY(Shown(dir.path(), 0).isEmpty());
        QVERIFY(log.Contains(QStringLiteral("The Db Open Fail")));
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("data.db"))), file);
    }
};

QTEST_MAIN(TestRoomUpgradeBll)
#include "tst_croomupgradebll.moc"
