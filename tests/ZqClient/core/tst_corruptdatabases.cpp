// Damaged local databases: the login database data.db, the chat database
// DBChat.db and the lottery database DBLottery.db, each truncated, not a
// database at all, missing a table or with a table of the wrong columns. The
// openers the client uses keep the damaged file as a dated backup, make a
// working database anew and name the backup in the log.
#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/loginsession.h"
#include "core/loginuserconfig.h"
#include "core/userbascinfo.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include "capturedlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum class Kind
{
    Login,
    Chat,
    Lottery
};

enum class Damage
{
    Truncated,
    NotADatabase,
    MissingTable,
    WrongColumns
};

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

SQLiteOper::Schema ExpectedSchema(Kind kind)
{
    switch (kind) {
    case Kind::Login: {
        SQLiteOper::Schema schema =
            SQLiteOper::SchemaOfStatements({ClientStartup::LoginInfoCreateStatement()});
        schema[QStringLiteral("LoginInfo")].removeAll(QStringLiteral("userAliseName")); // added on opening
        return schema;
    }
    case Kind::Chat:
        return SQLiteOper::SchemaOfScript(QStringLiteral(":sql/DBLogin.sql"));
    case Kind::Lottery:
        return SQLiteOper::SchemaOfScript(QStringLiteral(":sql/DBLottery.sql"));
    }
    return {};
}

// A database of the expected tables, written by hand; @p damage leaves out
// the first table or gives it a wrong first column.
bool WriteTables(const QString &path, const SQLiteOper::Schema &schema, Damage damage)
{
    SQLiteOper db(QStringLiteral("Fixture"));
    if (!db.SqlConnect(path))
        return false;
    bool first = true;
    for (auto it = schema.constBegin(); it != schema.constEnd(); ++it, first = false) {
        QStringList columns = it.value();
        if (first && damage == Damage::MissingTable)
            continue;
        if (first && damage == Damage::WrongColumns)
            columns.first() = QStringLiteral("junk");
        if (!db.Sqlite_exec(QStringLiteral("CREATE TABLE \"%1\" (%2);").arg(it.key(), columns.join(','))))
            return false;
    }
    return true;
}

} // namespace

class TestCorruptDatabases : public QObject
{
    Q_OBJECT

private:
    // A complete database as the client writes it, with a few pages of rows.
    void WriteHealthy(Kind kind, const QString &path)
    {
        switch (kind) {
        case Kind::Login: {
            auto db = ClientStartup::OpenLoginDatabase(path);
            for (int i = 0; i < 200; ++i)
                QVERIFY(db->Sqlite_execBind(
                    QStringLiteral("INSERT INTO LoginInfo(userZqId, remark) VALUES(?, ?);"),
                    {QString::number(10000 + i), QString(200, QLatin1Char('r'))}));
            break;
        }
        case Kind::Chat: {
            DBSqliteLogin db;
            QVERIFY(db.DBConnect(path));
            for (int i = 0; i < 200; ++i)
                db.InsertChatHistory(QStringLiteral("10001"), QStringLiteral("20002"), QStringLiteral("t"),
                                     QString(200, QLatin1Char('c')), QStringLiteral("ChatHistory"), 0, 0, 0);
            QVERIFY(db.Flush());
            db.StopAndWait();
            break;
        }
        case Kind::Lottery: {
            DBSqliteLottery db;
            QVERIFY(db.DBConnect(path));
            for (int i = 0; i < 200; ++i)
                db.InsertLotteryGroup(i, QString(200, QLatin1Char('g')));
            QVERIFY(db.Flush());
            db.StopAndWait();
            break;
        }
        }
    }

    void Damage_(Kind kind, Damage damage, const QString &path)
    {
        switch (damage) {
        case Damage::Truncated: {
            WriteHealthy(kind, path);
            const QByteArray whole = ReadAll(path);
            QVERIFY(whole.size() > 8192);
            QVERIFY(WriteAll(path, whole.left(whole.size() / 2 + 100)));
            break;
        }
        case Damage::NotADatabase:
            QVERIFY(WriteAll(path, QByteArray("this is no database\n").repeated(300)));
            break;
        case Damage::MissingTable:
        case Damage::WrongColumns:
            QVERIFY(WriteTables(path, ExpectedSchema(kind), damage));
            break;
        }
    }

    // The opening the client does: data.db at start-up, the two account
    // databases when the login succeeds. Returns a row written and read back.
    QString OpenAndUse(Kind kind, const QString &path)
    {
        switch (kind) {
        case Kind::Login: {
            auto db = ClientStartup::OpenLoginDatabase(path);
            db->Sqlite_execBind(QStringLiteral("INSERT INTO LoginInfo(userZqId, autLogin) VALUES(?, 1);"),
                                {QStringLiteral("30003")});
            QList<QStringList> rows;
            db->Sqlite_select(QStringLiteral("SELECT userZqId FROM LoginInfo WHERE autLogin = 1;"), &rows);
            return rows.value(0).value(0);
        }
        case Kind::Chat: {
            DBSqliteLogin db;
            SetDBSqliteLogin(&db);
            LoginSession session;
            session.OpenUserDatabases();
            SetDBSqliteLogin(nullptr);
            db.InsertChatHistory(QStringLiteral("30003"), QStringLiteral("10001"), QStringLiteral("t"),
                                 QStringLiteral("hello"), QStringLiteral("ChatHistory"), 0, 0, 0);
            db.Flush();
            QList<QStringList> rows;
            db.SqlSelect(QStringLiteral("SELECT srczqid FROM ChatHistory;"), rows);
            db.StopAndWait();
            return rows.value(0).value(0);
        }
        case Kind::Lottery: {
            DBSqliteLottery db;
            SetDBSqliteLottery(&db);
            LoginSession session;
            session.OpenUserDatabases();
            SetDBSqliteLottery(nullptr);
            db.InsertLotteryGroup(30003, QStringLiteral("group"));
            db.Flush();
            QList<QStringList> rows;
            db.Sqlite_select(QStringLiteral("SELECT GroupId FROM LotteryGroup;"), &rows);
            db.StopAndWait();
            return rows.value(0).value(0);
        }
        }
        return QString();
    }

    // The cases delete and damage the databases under the user's home, so
    // they run in a home of their own even when started outside ctest.
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toLocal8Bit());
        QCOMPARE(QDir::homePath(), m_home.path());
    }

    void damagedFileIsKeptAndMadeAnew_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("damage");
        const struct
        {
            const char *name;
            Kind kind;
        } kinds[] = {{"data.db", Kind::Login}, {"DBChat.db", Kind::Chat}, {"DBLottery.db", Kind::Lottery}};
        const struct
        {
            const char *name;
            Damage damage;
        } damages[] = {{"truncated", Damage::Truncated},
                       {"not a database", Damage::NotADatabase},
                       {"missing table", Damage::MissingTable},
                       {"wrong columns", Damage::WrongColumns}};
        for (const auto &k : kinds)
            for (const auto &d : damages)
                QTest::addRow("%s %s", k.name, d.name) << int(k.kind) << int(d.damage);
    }

    void damagedFileIsKeptAndMadeAnew()
    {
        QFETCH(int, kind);
        QFETCH(int, damage);
        const Kind k = Kind(kind);

        LoginUserConfig config;
        config.GetUserBascInfo()->SetZqId(QStringLiteral("30003"));
        QVERIFY(config.MakeIniPath());
        config.SetIsDelFile(true); // not the first login in this folder
        g_LoginUserConfig = &config;
        const QString dataDir = config.GetUserDir() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(dataDir));
        QVERIFY(QDir().mkpath(Utility::GetAllUsersPath()));
        const QString path = k == Kind::Login  ? ClientStartup::LoginDatabasePath()
                             : k == Kind::Chat ? dataDir + QStringLiteral("/DBChat.db")
                                               : dataDir + QStringLiteral("/DBLottery.db");
        const QFileInfo info(path);
        for (const QString &old : info.dir().entryList({info.fileName() + QStringLiteral("*")}))
            QVERIFY(QFile::remove(info.dir().filePath(old)));

        Damage_(k, Damage(damage), path);
        if (QTest::currentTestFailed())
            return;
        const QByteArray damaged = ReadAll(path);

        CapturedLog::Install();
        CapturedLog::Clear();
        const QString row = OpenAndUse(k, path);
        CapturedLog::Uninstall();
        g_LoginUserConfig = nullptr;

        QCOMPARE(row, QStringLiteral("30003"));
        const QStringList backups = info.dir().entryList({info.fileName() + QStringLiteral(".broken-*")});
        QCOMPARE(backups.size(), 1);
        const QString backup = info.dir().filePath(backups.first());
        QCOMPARE(ReadAll(backup), damaged);
        QVERIFY2(CapturedLog::Text().contains(QStringLiteral("kept as ") + backup),
                 qPrintable(CapturedLog::Text()));
        // The fresh file passes the same check: nothing more is set aside.
        QVERIFY(SQLiteOper::SetAsideIfBroken(path, ExpectedSchema(k)).isEmpty());
    }

    // A sound file, one of an older layout with more columns, and a file that
    // is not there are left alone.
    void soundFilesAreLeftAlone()
    {
        const QString folder = m_home.path() + QStringLiteral("/sound-db");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString chat = folder + QStringLiteral("/DBChat.db");
        WriteHealthy(Kind::Chat, chat);
        QVERIFY(SQLiteOper::SetAsideIfBroken(chat, ExpectedSchema(Kind::Chat)).isEmpty());
        const QString wider = folder + QStringLiteral("/data.db");
        {
            SQLiteOper db(QStringLiteral("Fixture"));
            QVERIFY(db.SqlConnect(wider));
            QVERIFY(db.Sqlite_exec(ClientStartup::LoginInfoCreateStatement()));
            QVERIFY(db.Sqlite_exec(QStringLiteral("ALTER TABLE LoginInfo ADD extra TEXT;")));
            QVERIFY(db.Sqlite_exec(QStringLiteral("CREATE TABLE BrimmleUpgrade (level TEXT);")));
        }
        QVERIFY(SQLiteOper::SetAsideIfBroken(wider, ExpectedSchema(Kind::Login)).isEmpty());
        QVERIFY(
            SQLiteOper::SetAsideIfBroken(folder + QStringLiteral("/absent.db"), ExpectedSchema(Kind::Chat))
                .isEmpty());
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.broken-*")}).size(), 0);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/absent.db")));
    }

    // The scripts end in a comment after their last ";": reading their tables
    // runs no empty statement, which logged a failure at every opening.
    void schemaScriptsReadWithoutFailures()
    {
        CapturedLog::Scope log;
        QVERIFY(ExpectedSchema(Kind::Chat).contains(QStringLiteral("HotKeySet")));
        QVERIFY(!ExpectedSchema(Kind::Lottery).isEmpty());
        QVERIFY2(!log.Contains(QStringLiteral("Error")), qPrintable(CapturedLog::Text()));
    }
};

QTEST_GUILESS_MAIN(TestCorruptDatabases)
#include "tst_corruptdatabases.moc"
