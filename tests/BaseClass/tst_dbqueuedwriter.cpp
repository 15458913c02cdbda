#include "dbqueuedwriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The smallest database a client would derive: one table of notes.
class NoteWriter : public DBQueuedWriter
{
public:
    explicit NoteWriter(const QString &schemaPath) : m_schema(schemaPath) { SetConnectName("NOTES"); }
    ~NoteWriter() override { StopWriter(); }

    bool Open(const QString &path)
    {
        return OpenDatabase(path, m_schema, QStringLiteral("Notes Open fail;"));
    }
    void Add(int id, const QString &text)
    {
        AddSqlToQQueu(QStringLiteral("INSERT INTO note(id, text) VALUES(?, ?);"), {id, text});
    }
    void AddText(const QString &sql) { AddSqlToQQueu(sql); }
    void AddListed(const QString &sql, const QVariantList &values) { AddSqlToQQueu(sql, values); }
    /** A note and, under one lock, the interchangeable task of @p key. */
    void AddWithTask(int id, const QString &text, std::function<void(QSqlDatabase &)> task,
                     const QString &key)
    {
        AddSqlAndTask(QStringLiteral("INSERT INTO note(id, text) VALUES(?, ?);"), {id, text}, std::move(task),
                      key);
    }
    /** Queues a task; with a key it is one of the interchangeable ones. */
    void AddTask(std::function<void(QSqlDatabase &)> task, const QString &key = QString())
    {
        AddTaskToQueue(std::move(task), key);
    }
    int Count()
    {
        QList<QStringList> rows;
        SelectRows(QStringLiteral("SELECT COUNT(*) FROM note;"), {}, &rows);
        return rows.isEmpty() ? -1 : rows.first().first().toInt();
    }

private:
    QString m_schema;
};

// Reads a file on a connection of the test's own, not the writer's.
QStringList Texts(const QString &path)
{
    QStringList texts;
    const QString name = QStringLiteral("check-%1").arg(quintptr(&texts));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT text FROM note ORDER BY id;"), db);
            while (q.next())
                texts << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return texts;
}

// Collects warnings of every thread while it lives.
class WarningLog
{
public:
    WarningLog() { s_previous = qInstallMessageHandler(&Handle); }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    static QString Text()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines.join(QLatin1Char('\n'));
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_lines << message;
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// A burst is committed only when a flush or the stop ends the coalescing wait.
DBWriterTimings WaitingTimings()
{
    DBWriterTimings t;
    t.coalesceMs = 10 * 60 * 1000;
    t.maxTransactionMs = 60 * 60 * 1000;
    return t;
}

} // namespace

class TestDBQueuedWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_schema;
    int m_files = 0;

    QString NewPath() { return m_dir.filePath(QStringLiteral("notes-%1.db").arg(++m_files)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_schema = m_dir.filePath("notes.sql");
        QFile schema(m_schema);
        QVERIFY(schema.open(QIODevice::WriteOnly));
        schema.write("-- notes\nCREATE TABLE IF NOT EXISTS note(id INTEGER PRIMARY KEY, text TEXT);\n");
    }

    void writesRunInOrderAndFlushWaitsForThem()
    {
        NoteWriter db(m_schema);
        QVERIFY(db.Open(NewPath()));
        QCOMPARE(db.Count(), 0); // the schema ran at the opening
        for (int i = 0; i < 500; ++i)
            db.Add(i, QStringLiteral("note %1 'quoted' \"too\"").arg(i));
        QVERIFY(db.Flush());
        QVERIFY(db.IsQueueEmpty());
        QCOMPARE(db.Count(), 500);
        const QStringList texts = Texts(db.DatabasePath());
        QCOMPARE(texts.last(), QStringLiteral("note 499 'quoted' \"too\""));
    }

    void destructorWritesQueuedRows_data()
    {
        QTest::addColumn<bool>("longCoalescing");
        QTest::newRow("default timing") << false;
        QTest::newRow("stop ends a long coalescing wait") << true;
    }

    void destructorWritesQueuedRows()
    {
        QFETCH(bool, longCoalescing);
        const QString path = NewPath();
        {
            NoteWriter db(m_schema);
            if (longCoalescing)
                db.SetTimings(WaitingTimings());
            QVERIFY(db.Open(path));
            for (int i = 0; i < 1000; ++i)
                db.Add(i, QString::number(i));
        }
        const QStringList texts = Texts(path);
        QCOMPARE(texts.size(), 1000);
        QCOMPARE(texts.last(), QString("999"));
    }

    void queuedBeforeOpeningIsDropped()
    {
        NoteWriter db(m_schema);
        db.Add(1, "early");
        QVERIFY(db.Open(NewPath()));
        db.Add(2, "late");
        QVERIFY(db.Flush());
        QCOMPARE(Texts(db.DatabasePath()), QStringList{"late"});
    }

    void burstOfTenThousandRowsIsOneCommit()
    {
        NoteWriter db(m_schema);
        db.SetTimings(WaitingTimings());
        QVERIFY(db.Open(NewPath()));
        QVERIFY(db.Flush());
        const quint64 before = db.CommitCount();
        for (int i = 0; i < 10000; ++i)
            db.Add(i, QStringLiteral("row %1").arg(i));
        // Uncommitted rows are invisible to another connection.
        QCOMPARE(Texts(db.DatabasePath()).size(), 0);
        QVERIFY(db.Flush());
        QCOMPARE(db.CommitCount() - before, quint64(1));
        const QStringList texts = Texts(db.DatabasePath());
        QCOMPARE(texts.size(), 10000);
        QCOMPARE(texts.last(), QStringLiteral("row 9999"));
    }

    void statementsOfEveryShapeKeepTheirOwnValues_data()
    {
        QTest::addColumn<bool>("oneTransaction");
        QTest::newRow("one transaction") << true;
        QTest::newRow("default timing, several batches") << false;
    }

    // Statements with two, three and no values and tasks, interleaved: each
    // row must be written with its own values whatever batch it falls in.
    void statementsOfEveryShapeKeepTheirOwnValues()
    {
        QFETCH(bool, oneTransaction);
        NoteWriter db(m_schema);
        if (oneTransaction)
            db.SetTimings(WaitingTimings());
        QVERIFY(db.Open(NewPath()));
        db.AddText(QStringLiteral("CREATE TABLE tag(a INTEGER, b TEXT, c TEXT);"));
        std::atomic<int> taskRuns{0};
        std::atomic<int> notesSeen{-1};
        constexpr int kRows = 3000;
        for (int i = 0; i < kRows; ++i) {
            if (i % 5 == 0) {
                db.AddWithTask(
                    i, QStringLiteral("n%1").arg(i),
                    [&](QSqlDatabase &conn) {
                        ++taskRuns;
                        QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM note;"), conn);
                        notesSeen = q.next() ? q.value(0).toInt() : -2;
                    },
                    QStringLiteral("count"));
            } else {
                db.Add(i, QStringLiteral("n%1").arg(i));
            }
            db.AddListed(QStringLiteral("INSERT INTO tag(a, b, c) VALUES(?, ?, ?);"),
                         {i, QStringLiteral("b%1").arg(i), QStringLiteral("c%1").arg(i * 2)});
            if (i % 7 == 0)
                db.AddText(QStringLiteral("UPDATE note SET text = text || '!' WHERE id = %1;").arg(i));
        }
        QVERIFY(db.Flush());
        QVERIFY(taskRuns.load() >= 1);
        if (oneTransaction) {
            QCOMPARE(taskRuns.load(), 1);
            QCOMPARE(notesSeen.load(), kRows);
        }
        const QStringList texts = Texts(db.DatabasePath());
        QCOMPARE(texts.size(), kRows);
        QList<QStringList> tags;
        QVERIFY(db.SelectRows(QStringLiteral("SELECT a, b, c FROM tag ORDER BY a;"), {}, &tags));
        QCOMPARE(tags.size(), kRows);
        for (int i = 0; i < kRows; ++i) {
            QCOMPARE(texts.at(i),
                     QStringLiteral("n%1").arg(i) + (i % 7 == 0 ? QStringLiteral("!") : QString()));
            QCOMPARE(tags.at(i), (QStringList{QString::number(i), QStringLiteral("b%1").arg(i),
                                              QStringLiteral("c%1").arg(i * 2)}));
        }
    }

    void interchangeableTaskRunsOncePerTransactionAfterTheRows()
    {
        NoteWriter db(m_schema);
        db.SetTimings(WaitingTimings());
        QVERIFY(db.Open(NewPath()));
        std::atomic<int> runs{0};
        std::atomic<int> rowsSeen{-1};
        for (int i = 0; i < 1000; ++i) {
            db.Add(i, QString::number(i));
            db.AddTask(
                [&](QSqlDatabase &conn) {
                    ++runs;
                    QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM note;"), conn);
                    rowsSeen = q.next() ? q.value(0).toInt() : -2;
                },
                QStringLiteral("trim"));
        }
        QVERIFY(db.Flush());
        QCOMPARE(runs.load(), 1);
        QCOMPARE(rowsSeen.load(), 1000);
    }

    // A transaction that reaches its bound while rows are still queued is
    // committed without the interchangeable tasks: they run after those rows.
    void interchangeableTaskWaitsForRowsLeftByAFullTransaction()
    {
        NoteWriter db(m_schema);
        DBWriterTimings timings;
        timings.maxTransactionMs = 0; // every transaction is full after its first batch
        db.SetTimings(timings);
        QVERIFY(db.Open(NewPath()));
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> busy{false};
        db.AddTask([&](QSqlDatabase &) {
            busy = true;
            released.wait();
        });
        QTRY_VERIFY(busy.load());
        std::atomic<int> rowsSeen{-1};
        for (int i = 0; i < 100; ++i) {
            db.Add(i, QString::number(i));
            db.AddTask(
                [&](QSqlDatabase &conn) {
                    QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM note;"), conn);
                    rowsSeen = q.next() ? q.value(0).toInt() : -2;
                },
                QStringLiteral("trim"));
        }
        release.set_value();
        QVERIFY(db.Flush());
        QCOMPARE(rowsSeen.load(), 100);
        QCOMPARE(db.Count(), 100);
    }

    void droppedStatementIsLoggedMasked()
    {
        WarningLog log;
        NoteWriter db(m_schema);
        db.AddText(QStringLiteral("INSERT INTO note(id, text) VALUES(7, 'my secret words');"));
        QVERIFY(db.Flush());
        QTRY_VERIFY(WarningLog::Text().contains(QStringLiteral("DB not open, statement dropped")));
        QVERIFY(!WarningLog::Text().contains(QStringLiteral("my secret words")));
    }

    void openingDoesNotWaitForTheWriter()
    {
        NoteWriter db(m_schema);
        const QString first = NewPath();
        QVERIFY(db.Open(first));
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> busy{false};
        db.AddTask([&](QSqlDatabase &) {
            busy = true;
            released.wait(); // the writer is held until the second opening has returned
        });
        db.Add(1, "first file");
        QTRY_VERIFY(busy.load());
        const QString second = NewPath();
        QVERIFY(db.Open(second)); // returns while the writer is still held
        QCOMPARE(db.Count(), 0);  // the schema ran on the new file at once
        db.Add(2, "second file");
        release.set_value();
        QVERIFY(db.Flush());
        QCOMPARE(Texts(first), QStringList{"first file"});
        QCOMPARE(Texts(second), QStringList{"second file"});
    }

    void failingStatementFailsAlone()
    {
        NoteWriter db(m_schema);
        QVERIFY(db.Open(NewPath()));
        db.Add(1, "first");
        db.Add(1, "duplicate id");
        db.Add(2, "after");
        QVERIFY(db.Flush());
        QCOMPARE(Texts(db.DatabasePath()), (QStringList{"first", "after"}));
    }

    void secondOpeningMovesEveryConnection()
    {
        NoteWriter db(m_schema);
        const QString first = NewPath();
        QVERIFY(db.Open(first));
        db.Add(1, "first file");
        const QString second = NewPath();
        QVERIFY(db.Open(second));
        db.Add(2, "second file");
        QVERIFY(db.Flush());
        QCOMPARE(Texts(first), QStringList{"first file"});
        QCOMPARE(Texts(second), QStringList{"second file"});
        QCOMPARE(db.Count(), 1);
    }

    void openFailureIsSurvived()
    {
        NoteWriter db(m_schema);
        QVERIFY(!db.Open(m_dir.filePath("missing-folder/notes.db")));
        QVERIFY(!db.IsOpen());
        db.Add(1, "x");
        QVERIFY(db.Flush());
        QCOMPARE(db.Count(), -1);
    }

    void flushWithoutWorkerReturnsAtOnce()
    {
        CBaseThread::FailNextStartForTest();
        NoteWriter db(m_schema);
        QVERIFY(db.Open(NewPath()));
        db.Add(1, "never written");
        QVERIFY(!db.Flush(50));
        QVERIFY(!db.IsQueueEmpty());
    }

    void readsFromAnotherThreadWhileWriting()
    {
        NoteWriter db(m_schema);
        QVERIFY(db.Open(NewPath()));
        std::atomic<bool> writing{true};
        std::atomic<int> failures{0};
        std::atomic<int> reads{0};
        std::thread reader([&] {
            while (writing) {
                if (db.Count() < 0)
                    ++failures;
                ++reads;
            }
        });
        for (int i = 0; i < 2000; ++i)
            db.Add(i, QString::number(i));
        QVERIFY(db.Flush());
        QTRY_VERIFY(reads > 0);
        writing = false;
        reader.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(db.Count(), 2000);
    }
};

QTEST_GUILESS_MAIN(TestDBQueuedWriter)
#include "tst_dbqueuedwriter.moc"
