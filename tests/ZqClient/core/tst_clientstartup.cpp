/*
 * Checks how the client starts and ends, against real temporary folders, SQLite files and shell
 * scripts. A start reads its first argument, may hand over to an updater program, prepares folders
 * and paths, and opens the login database, which creates or extends the LoginInfo table. The
 * helpers inspect that database through a connection of their own, so results are read from the
 * file and not from the code under test. The end of a process is driven through callbacks that
 * record their order: lock released, databases drained, and only then a new instance started.
 */
#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "platform/desktop/singleloginlock.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// The statement as the table description lays it out: one line, each part
// preceded by 24 blanks.
QString ExpectedCreateTail()
{
    const QString pad(24, ' ');
    // The order matters as well as the names: freshDatabaseGetsTheTable checks the first, fifth
    // and last column by position, and userAliseName has to stay last because ALTER TABLE can only
    // append it to an older table.
    const QList<QPair<QString, QString>> columns{
        {"userZqId", "TEXT NOT NULL"}, {"userPhone", "TEXT"},     {"userEmail", "TEXT"},
        {"userPwd", "TEXT"},           {"userRPwd", "INTEGER"},   {"userState", "INTEGER"},
        {"autLogin", "INTEGER"},       {"headPic", "INTEGER"},    {"remark", "TEXT"},
        {"loginTime", "TEXT"},         {"lastLoginName", "TEXT"}, {"userAliseName", "TEXT"},
    };
    // The text starts behind "CREATE TABLE", so one test can put the IF NOT EXISTS form in front
    // and another the form SQLite stores.
    QString s = "\"LoginInfo\" (";
    // Each column keeps its trailing comma because the PRIMARY KEY clause still follows. The first
    // round yields 24 blanks, then "userZqId" in quotes, two blanks, and TEXT NOT NULL with a
    // comma.
    for (const auto &c : columns)
        s += pad + '"' + c.first + '"' + "  " + c.second + ',';
    s += pad + "PRIMARY KEY (\"userZqId\" ASC)";
    // SQLite does not store the final semicolon, so the comparison with sqlite_master chops it off
    // again.
    s += pad + ");";
    return s;
}

struct Column
{
    QString name, type;
    bool notNull;
    int pk;
};

QList<Column> TableInfo(const QString &path)
{
    // Columns come back in table order. The list is empty when the database does not open or has
    // no LoginInfo table, so callers check the size before they use first() or last().
    QList<Column> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
        db.setDatabaseName(path);
        if (!db.open())
            return out;
        QSqlQuery q(db);
        q.exec("PRAGMA table_info(LoginInfo)");
        while (q.next())
            out.push_back(
                {q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(), q.value(5).toInt()});
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, which is why
    // both live in the inner block.
    QSqlDatabase::removeDatabase("inspect");
    return out;
}

QString Scalar(const QString &path, const QString &sql)
{
    // Gives the first field of the first row as text. Statements without a result row, such as an
    // INSERT, run as well but return empty text, exactly like a failure, so a later SELECT has to
    // show that the row arrived.
    QString out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                out = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("inspect");
    return out;
}

bool WriteScript(const QString &path, const QByteArray &body, bool executable)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(body);
    // Closing writes out the buffered bytes, so the script is complete before anything can start
    // it.
    f.close();
    // The execute bits are added to the permissions the file already has. Without them the file
    // exists but cannot be started, the case noUsableUpdaterGoesOnToLogin needs.
    if (executable)
        return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

} // namespace

class TestClientStartup : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin down a lenient number reading: leading blanks and a plus sign are accepted,
    // text after the digits is ignored, and the value must be exactly 1. "1abc" therefore reads as
    // 1 and skips the updater, while "a1" has no leading number and does not.
    void firstArgumentRule_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("skips");
        QTest::newRow("1") << QStringList{"1"} << true;
        QTest::newRow("01") << QStringList{"01"} << true;
        QTest::newRow("blank 1") << QStringList{" 1"} << true;
        QTest::newRow("tab 1") << QStringList{"\t1"} << true;
        QTest::newRow("1abc") << QStringList{"1abc"} << true;
        QTest::newRow("+1") << QStringList{"+1"} << true;
        QTest::newRow("only the first counts") << QStringList{"1", "2"} << true;
        QTest::newRow("2") << QStringList{"2"} << false;
        QTest::newRow("abc") << QStringList{"abc"} << false;
        QTest::newRow("empty text") << QStringList{""} << false;
        QTest::newRow("no argument") << QStringList{} << false;
        QTest::newRow("-1") << QStringList{"-1"} << false;
        // Begins with the digit 1 but reads as eleven, so comparing only the first character would
        // fail here.
        QTest::newRow("11") << QStringList{"11"} << false;
        QTest::newRow("a 1") << QStringList{"a1"} << false;
        QTest::newRow("second only") << QStringList{"0", "1"} << false;
        // Far beyond 64 bits: a value that overflows must not end up counting as 1.
        QTest::newRow("overlong digits") << QStringList{"100000000000000000000000000001"} << false;
    }
    void firstArgumentRule()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, skips);
        QCOMPARE(ClientStartup::SkipsUpdater(args), skips);
    }

    // Same rule seen from the other side: the updater starts exactly where SkipsUpdater says
    // false.
    void updaterStep_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("started");
        QTest::newRow("no argument") << QStringList{} << true;
        QTest::newRow("2") << QStringList{"2"} << true;
        QTest::newRow("abc") << QStringList{"abc"} << true;
        QTest::newRow("empty") << QStringList{""} << true;
        QTest::newRow("1") << QStringList{"1"} << false;
        QTest::newRow("01") << QStringList{"01"} << false;
        QTest::newRow("blank 1") << QStringList{" 1"} << false;
        QTest::newRow("1abc") << QStringList{"1abc"} << false;
    }
    void updaterStep()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, started);
        QTemporaryDir appDir;
        QVERIFY(appDir.isValid());
        // The script fills a .tmp file and renames it last, so once the marker exists both of its
        // lines are there.
        const QString marker = appDir.filePath("updater-ran.txt");
        // The fake updater records its working folder and arguments.
        QVERIFY(WriteScript(appDir.filePath("ZqUpdate"),
                            "#!/bin/sh\npwd -P > updater-ran.tmp\necho \"$#\" >> "
                            "updater-ran.tmp\nmv updater-ran.tmp updater-ran.txt\n",
                            true));

        QCOMPARE(ClientStartup::HandOverToUpdater(args, appDir.path()), started);
        if (started) {
            // The updater runs as a process of its own, so its result has to be polled for.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
            QFile f(marker);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = f.readAll().split('\n');
            // The temporary folder may be reached through a symbolic link; pwd -P and
            // canonicalPath both resolve it, which makes the two comparable.
            QCOMPARE(QString::fromLocal8Bit(lines.value(0)), QDir(appDir.path()).canonicalPath());
            // The client's own arguments are not passed on: even the row with "2" must report a
            // count of 0.
            QCOMPARE(lines.value(1), QByteArray("0"));
        } else {
            // Nothing can be polled for when no process is expected, so a wrongly started script
            // gets 300 ms to leave its marker.
            QTest::qWait(300);
            QVERIFY(!QFile::exists(marker));
        }
    }

    void noUsableUpdaterGoesOnToLogin()
    {
        QTemporaryDir appDir;
        QVERIFY(!ClientStartup::HandOverToUpdater({}, appDir.path())); // absent
        // The system's Windows file name is not this platform's program.
        QVERIFY(WriteScript(appDir.filePath("ZqUpdate.exe"), "#!/bin/sh\ntouch ran\n", true));
        // This script is executable, so only its name keeps it from being started.
        QVERIFY(!ClientStartup::HandOverToUpdater({}, appDir.path()));
        // Present but not startable: logged, and the client carries on.
        QVERIFY(WriteScript(appDir.filePath("ZqUpdate"), "#!/bin/sh\ntouch ran\n", false));
        // Has to be announced before the call. The test also fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("updater could not be started"));
        QVERIFY(!ClientStartup::HandOverToUpdater({}, appDir.path()));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(appDir.filePath("ran")));
    }

    void createStatementIsExact()
    {
        QCOMPARE(ClientStartup::LoginInfoCreateStatement(),
                 "CREATE TABLE IF NOT EXISTS " + ExpectedCreateTail());
        QCOMPARE(QString(ClientStartup::kLoginInfoAlter),
                 QString("alter table LoginInfo add userAliseName TEXT;"));
    }

    void freshDatabaseGetsTheTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.db");
        {
            auto db = ClientStartup::OpenLoginDatabase(path);
            QVERIFY(db->IsOpen());
        }
        // SQLite keeps the statement text without its IF NOT EXISTS clause.
        QCOMPARE(Scalar(path, "SELECT sql FROM sqlite_master WHERE name='LoginInfo'"),
                 "CREATE TABLE " + ExpectedCreateTail().chopped(1));
        const QList<Column> cols = TableInfo(path);
        QCOMPARE(cols.size(), 12);
        QCOMPARE(cols.first().name, QString("userZqId"));
        QVERIFY(cols.first().notNull);
        QCOMPARE(cols.first().pk, 1);
        QCOMPARE(cols.last().name, QString("userAliseName"));
        // Index 4 is userRPwd, the first INTEGER column.
        QCOMPARE(cols.at(4).type, QString("INTEGER"));

        // A second start leaves table and rows alone.
        QVERIFY(Scalar(path, "INSERT INTO LoginInfo (userZqId) VALUES ('888')").isEmpty());
        // The alias column already exists now, so this start must neither add a thirteenth column
        // nor recreate the table, which would lose row 888.
        ClientStartup::OpenLoginDatabase(path);
        QCOMPARE(TableInfo(path).size(), 12);
        QCOMPARE(Scalar(path, "SELECT userZqId FROM LoginInfo"), QString("888"));
    }

    void olderDatabaseGainsTheAliasColumn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.db");
        {
            SQLiteOper old("old");
            QVERIFY(old.SqlConnect(path));
            QString oldCreate = ClientStartup::LoginInfoCreateStatement();
            // Builds the 11-column table by cutting one column out of the current statement. The
            // fragment must match blank for blank; if the layout changes, nothing is cut and the
            // size check below reports 12.
            oldCreate.remove(QString(24, ' ') + "\"userAliseName\"  TEXT,");
            QVERIFY(old.Sqlite_create(oldCreate));
            QVERIFY(old.Sqlite_insert("INSERT INTO LoginInfo (userZqId, remark) VALUES ('777', 'kept')"));
        }
        QCOMPARE(TableInfo(path).size(), 11);
        ClientStartup::OpenLoginDatabase(path);
        const QList<Column> cols = TableInfo(path);
        QCOMPARE(cols.size(), 12);
        QCOMPARE(cols.last().name, QString("userAliseName"));
        QCOMPARE(cols.last().type, QString("TEXT"));
        // The old row survives only if the table is altered in place.
        QCOMPARE(Scalar(path, "SELECT remark FROM LoginInfo WHERE userZqId='777'"), QString("kept"));
    }

    void prepareProcessSetsUpFoldersAndPaths()
    {
        QTemporaryDir appDir;
        QVERIFY(QDir(appDir.path()).mkdir("plugins")); // Qt only takes plug-in folders that exist
        Utility::SetAppDirPathForTest(appDir.path());
        // The working folder belongs to the whole process and appDir is deleted at the end of this
        // test, so the old folder is restored below.
        const QString before = QDir::currentPath();
        QTranslator translator;
        ClientStartup::PrepareProcess(translator);
        const QString docs = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
        QVERIFY(QFileInfo(docs + "/ZqClient Files/All Users").isDir());
        QCOMPARE(QDir::currentPath(), QDir(appDir.path()).canonicalPath());
        QVERIFY(QCoreApplication::libraryPaths().contains(QDir(appDir.path()).canonicalPath() + "/plugins"));
        QVERIFY(translator.isEmpty()); // no translation file: silently untranslated
        QCOMPARE(ClientStartup::LoginDatabasePath(), docs + "/ZqClient Files/All Users/data.db");
        QDir::setCurrent(before);
        Utility::SetAppDirPathForTest(QString());
    }

    // A log-out's new instance starts only once the account's lock is free
    // and the queued writes are in the file, so it can log in automatically.
    void endProcess_restartsAfterLockAndDrain_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("log-out") << true;
        QTest::newRow("exit") << false;
    }
    void endProcess_restartsAfterLockAndDrain()
    {
        QFETCH(bool, restart);
        QTemporaryDir dir;
        SingleLoginLock lock(dir.filePath(QStringLiteral("locks")));
        QVERIFY(lock.Acquire(QStringLiteral("10001")));
        const QString path = dir.filePath(QStringLiteral("DBChat.db"));
        DBSqliteLogin db;
        db.SetConnectName(QStringLiteral("END_PROCESS"));
        QVERIFY(db.DBConnect(path));
        // This single write is what the count in startDetached looks for: rows 1 means it was in
        // the file by then.
        db.SaveShieldPerson(QStringLiteral("a"), QStringLiteral("20009"), QStringLiteral("a"), 1, 0);

        QStringList events;
        ClientStartup::EndSteps steps;
        steps.releaseLoginLock = [&]() {
            lock.Release();
            events << QStringLiteral("lock released");
        };
        steps.drainDatabases = [&]() {
            db.StopAndWait();
            events << QStringLiteral("drained");
        };
        // Runs at the moment a new instance would start and records what that instance would find.
        steps.startDetached = [&](const QString &program, const QStringList &args) {
            // A second lock object on the same folder and account can succeed only after the first
            // has released it.
            SingleLoginLock next(dir.filePath(QStringLiteral("locks")));
            const bool lockFree = next.Acquire(QStringLiteral("10001"));
            // Stays -1 when the database cannot be read, which keeps that apart from an empty
            // table's 0.
            int rows = -1;
            {
                QSqlDatabase check =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("END_CHECK"));
                check.setDatabaseName(path);
                QSqlQuery query(check);
                if (check.open() && query.exec(QStringLiteral("SELECT COUNT(*) FROM ShieldPerson;")) &&
                    query.next())
                    rows = query.value(0).toInt();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("END_CHECK"));
            events << QStringLiteral("start %1 [%2] lock free %3 rows %4")
                          .arg(program, args.join(QLatin1Char(',')))
                          .arg(lockFree)
                          .arg(rows);
            return true;
        };
        ClientStartup::EndProcess(restart, QStringLiteral("/opt/zq/ZqClient"), steps);
        // Release and drain happen on a plain exit too; only a log-out adds the start, with an
        // empty argument list shown as [].
        QStringList expected{QStringLiteral("lock released"), QStringLiteral("drained")};
        if (restart)
            expected << QStringLiteral("start /opt/zq/ZqClient [] lock free 1 rows 1");
        QCOMPARE(events, expected);
    }
};

QTEST_GUILESS_MAIN(TestClientStartup)
#include "tst_clientstartup.moc"
