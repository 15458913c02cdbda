// The room upgrade dialog: the rows of the level table in data.db from the
// room's level up to level 4, the per-day counts with "unlimited", and a
// missing database.

#include "rooms/croomupgradedlg.h"

#include "BaseClass/sqliteoper.h"

#include "capturedlog.h"
#include "programfolder.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

// Each test writes data.db into a temporary program folder, or leaves it out, and then builds the
// dialog, which reads the table in its constructor. The file must therefore be complete, and any
// log capture open, before the dialog is created. Results are read back from the labels of the row
// widgets, so the wording of each cell is checked along with the choice and order of rows.
class TestCRoomUpgradeDlg : public QObject
{
    Q_OBJECT

private:
    // The level table as the notification receiver writes it, rows in a shuffled order.
    static void WriteLevels(const ProgramFolder &folder)
    {
        SQLiteOper db(QStringLiteral("make-levels"));
        QVERIFY(db.SqlConnect(folder.FilePath(QStringLiteral("data.db"))));
        QVERIFY(db.Sqlite_exec(QStringLiteral(
            "CREATE TABLE BrimmleUpgrade(RoomLevel INTEGER UNIQUE, NumberOfPeoele INTEGER, TipsAirNum "
            "INTEGER, "
            "PersonalMsgNum INTEGER, UpdateMoney INTEGER, LevelName TEXT, Flag1 INTEGER, Flag2 TEXT);")));
        // The levels go in as 3, 0, 5, 1, 4, 2, so the ascending rows expected later cannot come
        // from insertion order. Level 5 is there to show that the list stops at 4, and the -1
        // counts stand for "unlimited".
        for (const char *row :
             {"(3, 400, 30, 3, 300, '黄金', 0, '0')", "(0, 100, 0, 0, 0, '普通', 0, '0')",
              "(5, 1000, -1, -1, 900, '钻石', 0, '0')", "(1, 200, 10, 1, 100, '青铜', 0, '0')",
              "(4, 500, -1, 5, 500, '白金', 0, '0')", "(2, 300, 20, 2, 200, '白银', 0, '0')"})
            QVERIFY(
                db.Sqlite_exec(QStringLiteral("INSERT INTO BrimmleUpgrade VALUES") + QString::fromUtf8(row)));
        // Closed before the dialog opens the same file.
        db.SqlDisconnect();
    }

    // Each row's texts: level name, members, tips, private messages, price.
    static QStringList Rows(const CRoomUpgradeDlg &dialog)
    {
        // Joins the five cells of a row into one string, so a wrong cell shows up in the failure
        // message together with its neighbours.
        QStringList rows;
        QListWidget *list = dialog.List();
        for (int i = 0; i < list->count(); ++i) {
            // The texts live in the widget set on each item, not in the item itself.
            QWidget *row = list->itemWidget(list->item(i));
            QStringList cells;
            for (const char *name :
                 {"labRoomLevel", "labPersonalNum", "labTipsAir", "labPersonMsg", "labMoney"})
                cells << row->findChild<QLabel *>(QLatin1String(name))->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

private slots:
    void listsTheHigherLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("levelName");
        QTest::addColumn<QStringList>("rows");
        // The room's own level is listed too: level 2 gives the rows 2, 3 and 4. The tips count of
        // level 4 is -1 and appears as "  无限", with two leading spaces, in place of "每天…条".
        QTest::newRow("level 2") << 2 << "白银"
                                 << QStringList{"白银|300人|每天20条|每天2条|200元",
                                                "黄金|400人|每天30条|每天3条|300元",
                                                "白金|500人|  无限|每天5条|500元"};
        QTest::newRow("level 4") << 4 << "白金" << QStringList{"白金|500人|  无限|每天5条|500元"};
        // The level exists, so its name is shown, but it lies above the last one listed.
        QTest::newRow("level 5") << 5 << "钻石" << QStringList{};
        QTest::newRow("level 0") << 0 << "普通"
                                 << QStringList{"普通|100人|每天0条|每天0条|0元",
                                                "青铜|200人|每天10条|每天1条|100元",
                                                "白银|300人|每天20条|每天2条|200元",
                                                "黄金|400人|每天30条|每天3条|300元",
                                                "白金|500人|  无限|每天5条|500元"};
        // Without a row for level 9 the name falls back to that of level 0, and the list stays
        // empty.
        QTest::newRow("unknown level") << 9 << "普通" << QStringList{};
    }

    void listsTheHigherLevels()
    {
        QFETCH(int, level);
        QFETCH(QString, levelName);
        QFETCH(QStringList, rows);
        // Created first, so the folder outlives the dialog that reads from it.
        ProgramFolder folder;
        WriteLevels(folder);
        CRoomUpgradeDlg dialog(QStringLiteral("彩票交流群"), level, 2);
        QCOMPARE(dialog.size(), QSize(634, 488));
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("升级该群"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labRoomName"))->text(),
                 QStringLiteral("彩票交流群"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labRoomLv"))->text(), levelName);
        QCOMPARE(Rows(dialog), rows);
    }

    // The table holds a single row while the room is at level 3: the dialog must cope with a start
    // beyond the end of the table and list nothing.
    void fewerRowsThanTheLevelListNothing()
    {
        ProgramFolder folder;
        {
            SQLiteOper db(QStringLiteral("make-short"));
            QVERIFY(db.SqlConnect(folder.FilePath(QStringLiteral("data.db"))));
            QVERIFY(db.Sqlite_exec(
                QStringLiteral("CREATE TABLE BrimmleUpgrade(RoomLevel INTEGER, NumberOfPeoele "
                               "INTEGER, TipsAirNum INTEGER, PersonalMsgNum INTEGER, "
                               "UpdateMoney INTEGER, LevelName TEXT, Flag1 INTEGER, Flag2 TEXT);")));
            QVERIFY(db.Sqlite_exec(
                QStringLiteral("INSERT INTO BrimmleUpgrade VALUES(0, 100, 0, 0, 0, '普通', 0, '0')")));
            // Disconnected, and the object gone with the block, before the dialog opens the
            // database.
            db.SqlDisconnect();
        }
        CRoomUpgradeDlg dialog(QStringLiteral("群"), 3, 2);
        QCOMPARE(dialog.List()->count(), 0);
    }

    void missingDatabaseListsNothing()
    {
        ProgramFolder folder;
        // Opened before the dialog, because the failure is logged during construction.
        CapturedLog::Scope log;
        CRoomUpgradeDlg dialog(QStringLiteral("群"), 1, 2);
        QVERIFY(log.Contains(QStringLiteral("The Db Open Fail")));
        QCOMPARE(dialog.List()->count(), 0);
        // Nothing is left behind in the program folder.
        QVERIFY(!QFileInfo::exists(folder.FilePath(QStringLiteral("data.db"))));
    }
};

QTEST_MAIN(TestCRoomUpgradeDlg)
#include "tst_croomupgradedlg.moc"
