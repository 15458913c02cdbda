#include "sqliteoper.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <mutex>
#include <thread>

namespace {

// Collects every Qt message while alive, so tests can see what was logged.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::Handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList Lines() const
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines;
    }
    QString All() const { return Lines().join('\n'); }

private:
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines << msg;
    }
    QtMessageHandler m_previous = nullptr;
    static std::mutex s_mutex;
    static QStringList s_lines;
};
std::mutex LogCapture::s_mutex;
QStringList LogCapture::s_lines;

using StatementMember = std::function<bool(SQLiteOper &, const QString &)>;

} // namespace

Q_DECLARE_METATYPE(StatementMember)

class TestSQLiteOper : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString DbPath(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void emptyStatementIsRefusedSilently_data()
    {
        QTest::addColumn<StatementMember>("member");
        QTest::newRow("exec") << StatementMember(
            [](SQLiteOper &o, const QString &s) { return o.Sqlite_exec(s); });
        QTest::newRow("create") << StatementMember(
            [](SQLiteOper &o, const QString &s) { return o.Sqlite_create(s); });
        QTest::newRow("insert") << StatementMember(
            [](SQLiteOper &o, const QString &s) { return o.Sqlite_insert(s); });
        QTest::newRow("delete") << StatementMember(
            [](SQLiteOper &o, const QString &s) { return o.Sqlite_delete(s); });
        QTest::newRow("update") << StatementMember(
            [](SQLiteOper &o, const QString &s) { return o.Sqlite_update(s); });
        QTest::newRow("select") << StatementMember([](SQLiteOper &o, const QString &s) {
            QList<QStringList> rows;
            return o.Sqlite_select(s, &rows);
        });
        QTest::newRow("execBind") << StatementMember(
            [](SQLiteOper &o, const QString &s) { return o.Sqlite_execBind(s, {1}); });
    }
    void emptyStatementIsRefusedSilently()
    {
        QFETCH(StatementMember, member);
        SQLiteOper db("empty");
        QVERIFY(db.SqlConnect(DbPath("empty.db")));
        LogCapture log;
        QVERIFY(!member(db, QString()));
        QVERIFY2(log.Lines().isEmpty(), qPrintable(log.All()));
    }

    void failedStatementLogsNoValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("syntax error") << "insert into t values('s3cr3t-pass' 'x')";
        QTest::newRow("unterminated text") << "update t set a = 's3cr3t-pass where b = 1";
        QTest::newRow("unknown table") << "insert into nosuchtable values('s3cr3t-pass')";
    }
    void failedStatementLogsNoValues()
    {
        QFETCH(QString, sql);
        SQLiteOper db("errors");
        QVERIFY(db.SqlConnect(DbPath("errors.db")));
        QVERIFY(db.Sqlite_create("create table if not exists t(a text, b integer)"));
        LogCapture log;
        QVERIFY(!db.Sqlite_exec(sql));
        const QString logged = log.All();
        QVERIFY2(logged.contains("Exec Error"), qPrintable(logged));
        QVERIFY2(!logged.contains("s3cr3t"), qPrintable(logged));
    }

    void selectTurnsRowsIntoTexts()
    {
        SQLiteOper db("select");
        QVERIFY(db.SqlConnect(DbPath("select.db")));
        QVERIFY(db.Sqlite_create("create table r(a integer, b text, c text)"));

        QList<QStringList> rows{{"kept"}};
        QVERIFY(db.Sqlite_select("select a, b, c from r", &rows));
        QCOMPARE(rows, (QList<QStringList>{{"kept"}})); // empty table: true, nothing added

        QVERIFY(db.Sqlite_insert("insert into r values(1, 'one', NULL)"));
        QVERIFY(db.Sqlite_insert("insert into r values(NULL, '', 'three')"));
        QVERIFY(db.Sqlite_select("select a, b, c from r order by rowid", &rows));
        const QList<QStringList> expected{{"kept"}, {"1", "one", ""}, {"", "", "three"}};
        QCOMPARE(rows, expected);

        QVERIFY(!db.Sqlite_select("select a from r", nullptr));
        QList<QStringList> none;
        LogCapture log;
        QVERIFY(!db.Sqlite_select("select nosuchcolumn from r", &none));
        QVERIFY(none.isEmpty());
    }

    void boundValuesAreStoredVerbatim()
    {
        SQLiteOper db("bind");
        QVERIFY(db.SqlConnect(DbPath("bind.db")));
        QVERIFY(db.Sqlite_create("create table p(id text, note text, n integer)"));
        const QString hostile = QStringLiteral("O'Brien'); drop table p; --");
        QVERIFY(db.Sqlite_execBind("insert into p values(?, ?, ?)", {QStringLiteral("10001"), hostile, 7}));
        QVERIFY(
            db.Sqlite_execBind("insert into p values(?, ?, ?)", {QStringLiteral("10002"), QVariant(), 8}));

        QList<QStringList> rows;
        QVERIFY(db.Sqlite_selectBind("select note, n from p where id = ?", {QStringLiteral("10001")}, &rows));
        QCOMPARE(rows, (QList<QStringList>{{hostile, "7"}}));
        rows.clear();
        QVERIFY(db.Sqlite_selectBind("select note from p where id = ?", {QStringLiteral("10002")}, &rows));
        QCOMPARE(rows, (QList<QStringList>{{""}}));

        LogCapture log;
        QVERIFY(!db.Sqlite_execBind("insert into p values(?, ?, ?)", {QStringLiteral("s3cr3t-pass")}));
        QVERIFY(log.All().contains("Exec Error"));
        QVERIFY(!log.All().contains("s3cr3t"));
    }

    void twoWrappersOnOneFileOneThread()
    {
        const QString path = DbPath("shared.db");
        SQLiteOper first(path); // same purpose name, as callers that name by path do
        QVERIFY(first.SqlConnect(path));
        QVERIFY(first.Sqlite_create("create table s(v integer)"));
        QVERIFY(first.Sqlite_insert("insert into s values(1)"));
        {
            SQLiteOper second(path);
            QVERIFY(second.SqlConnect(path));
            QVERIFY(second.RegisteredName() != first.RegisteredName());
            QVERIFY(second.Sqlite_insert("insert into s values(2)"));
            QVERIFY(first.Sqlite_insert("insert into s values(3)"));
        }
        // The second one's end neither closed nor unregistered the first.
        QVERIFY(first.Sqlite_insert("insert into s values(4)"));
        QList<QStringList> rows;
        QVERIFY(first.Sqlite_select("select v from s order by v", &rows));
        QCOMPARE(rows, (QList<QStringList>{{"1"}, {"2"}, {"3"}, {"4"}}));
        QVERIFY(QSqlDatabase::connectionNames().contains(first.RegisteredName()));
    }

    void registrationIsRemovedWithTheWrapper()
    {
        const int before = QSqlDatabase::connectionNames().size();
        {
            SQLiteOper db("transient");
            QVERIFY(db.SqlConnect(DbPath("transient.db")));
            QVERIFY(db.SqlConnect(DbPath("transient.db"))); // reconnecting replaces its own
            QCOMPARE(QSqlDatabase::connectionNames().size(), before + 1);
        }
        QCOMPARE(QSqlDatabase::connectionNames().size(), before);
    }

    void wrappersOnTwoThreads()
    {
        const QString path = DbPath("threads.db");
        {
            SQLiteOper setup("writer");
            QVERIFY(setup.SqlConnect(path));
            QVERIFY(setup.Sqlite_create("create table w(worker integer, n integer)"));
        }
        constexpr int kRows = 100;
        std::atomic<int> failures{0};
        auto worker = [&](int id) {
            SQLiteOper db("writer"); // same purpose on each thread
            if (!db.SqlConnect(path)) {
                ++failures;
                return;
            }
            for (int i = 0; i < kRows; ++i)
                if (!db.Sqlite_execBind("insert into w values(?, ?)", {id, i}))
                    ++failures;
        };
        std::thread a(worker, 1);
        std::thread b(worker, 2);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);

        SQLiteOper check("check");
        QVERIFY(check.SqlConnect(path));
        QList<QStringList> rows;
        QVERIFY(check.Sqlite_select("select worker, count(*) from w group by worker order by worker", &rows));
        QCOMPARE(rows, (QList<QStringList>{{"1", QString::number(kRows)}, {"2", QString::number(kRows)}}));
    }

    void foreignThreadIsRefused()
    {
        SQLiteOper db("owner");
        QVERIFY(db.SqlConnect(DbPath("owner.db")));
        QVERIFY(db.Sqlite_create("create table o(v integer)"));
        bool result = true;
        LogCapture log;
        std::thread other([&] { result = db.Sqlite_insert("insert into o values(1)"); });
        other.join();
        QVERIFY(!result);
        QVERIFY(log.All().contains("did not open it"));
        QList<QStringList> rows;
        QVERIFY(db.Sqlite_select("select count(*) from o", &rows));
        QCOMPARE(rows, (QList<QStringList>{{"0"}}));
    }

    void unopenableFileIsReported()
    {
        SQLiteOper db("missing");
        LogCapture log;
        QVERIFY(!db.SqlConnect(m_dir.filePath("no/such/folder/x.db")));
        QVERIFY(!db.IsOpen());
        QVERIFY(log.All().contains("SqlConnect Error"));
        QVERIFY(!db.Sqlite_exec("select 1"));
        QVERIFY(!db.OpenBaseDb());

        SQLiteOper never("never");
        QVERIFY(!never.Sqlite_exec("select 1")); // no connection at all
        QVERIFY(!never.OpenBaseDb());
    }
};

QTEST_GUILESS_MAIN(TestSQLiteOper)
#include "tst_sqliteoper.moc"
