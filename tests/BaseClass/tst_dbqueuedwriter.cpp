#include "dbqueuedwriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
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

    void destructorWritesQueuedRows()
    {
        const QString path = NewPath();
        {
            NoteWriter db(m_schema);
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
