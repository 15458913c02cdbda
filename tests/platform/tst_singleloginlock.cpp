#include "singleloginlock.h"

#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kKey[] = "100200300";

// What a row leaves in the lock's place before the client starts.
enum class Leftover
{
    EmptyFile,
    RandomBytes,
    Folder,
    ForeignOwner,
    LiveHolder,
    KilledHolder,
};

// A child process that takes the lock and says so; it holds it until killed.
struct Holder
{
    QProcess process;

    bool Start(const QString &folder, const QString &key)
    {
        process.start(QCoreApplication::applicationFilePath(), {"--hold-lock", folder, key});
        return process.waitForStarted();
    }
    // "locked" or "refused" once the child has tried.
    QByteArray Answer()
    {
        QByteArray said;
        QTest::qWaitFor(
            [&] {
                said += process.readAllStandardOutput();
                return said.contains('\n') || process.state() == QProcess::NotRunning;
            },
            20000);
        return said.trimmed();
    }
    void Kill()
    {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

Q_DECLARE_METATYPE(Leftover)

class TestSingleLoginLock : public QObject
{
    Q_OBJECT

private slots:
    // The lock computes the client's shared data folder itself (it links Qt
    // Core only); a change on either side must show up here.
    void defaultFolderIsTheClientsAllUsersFolder()
    {
        QCOMPARE(SingleLoginLock::DefaultFolder(), Utility::GetAllUsersPath());
    }

    void defaultFolderIsCreatedOnFirstUse()
    {
        QDir(SingleLoginLock::DefaultFolder()).removeRecursively();
        SingleLoginLock tool;
        QVERIFY(tool.Acquire(QStringLiteral("ZqToolSievo")));
        QVERIFY(QFile::exists(SingleLoginLock::LockPath(SingleLoginLock::DefaultFolder(), "ZqToolSievo")));
        SingleLoginLock second;
        QVERIFY(!second.Acquire(QStringLiteral("ZqToolSievo")));
        tool.Release();
        QVERIFY(second.Acquire(QStringLiteral("ZqToolSievo")));
    }

    void leftoverLock_data()
    {
        QTest::addColumn<Leftover>("leftover");
        QTest::addColumn<bool>("takenOver");
        // What a crash between creating and writing the file leaves.
        QTest::newRow("0-byte file") << Leftover::EmptyFile << true;
        QTest::newRow("random bytes") << Leftover::RandomBytes << true;
        QTest::newRow("a folder with content") << Leftover::Folder << true;
        QTest::newRow("another user's file") << Leftover::ForeignOwner << true;
        QTest::newRow("live holder") << Leftover::LiveHolder << false;
        QTest::newRow("killed holder") << Leftover::KilledHolder << true;
    }

    // Whatever the lock's place holds, only a live holder keeps the account.
    void leftoverLock()
    {
        QFETCH(Leftover, leftover);
        QFETCH(bool, takenOver);
        QTemporaryDir dir;
        const QString path = SingleLoginLock::LockPath(dir.path(), kKey);
        Holder holder;
        switch (leftover) {
        case Leftover::EmptyFile: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            break;
        }
        case Leftover::RandomBytes: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray noise(300, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 97 + 13) & 0xFF);
            f.write(noise);
            break;
        }
        case Leftover::Folder:
            QVERIFY(QDir().mkpath(path + "/inner"));
            break;
        case Leftover::ForeignOwner: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("4242\nZqClient\n");
            f.close();
            // Owned by nobody and read-only to everyone (the owner change
            // needs the rights a test run as root has; the mode alone is the
            // same obstacle for anyone else).
            if (::geteuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
            break;
        }
        case Leftover::LiveHolder:
        case Leftover::KilledHolder:
            QVERIFY(holder.Start(dir.path(), kKey));
            QCOMPARE(holder.Answer(), QByteArray("locked"));
            if (leftover == Leftover::KilledHolder) {
                holder.Kill();
                QVERIFY(QFile::exists(path)); // a killed holder leaves its file
            }
            break;
        }

        SingleLoginLock mine(dir.path());
        QCOMPARE(mine.Acquire(kKey), takenOver);
        QCOMPARE(mine.IsHeld(), takenOver);
        if (takenOver) {
            // Now ours: a second client is refused, and the file names us.
            SingleLoginLock second(dir.path());
            QVERIFY(!second.Acquire(kKey));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readLine().trimmed(), QByteArray::number(qint64(::getpid())));
        }
        if (leftover == Leftover::Folder) {
            // The folder's content is kept beside, not destroyed.
            const QStringList aside = QDir(dir.path()).entryList({"*.stale-*"}, QDir::Dirs);
            QCOMPARE(aside.size(), 1);
            QVERIFY(QFile::exists(dir.filePath(aside.first() + "/inner")));
        }
        if (leftover == Leftover::LiveHolder) {
            holder.Kill();
            QVERIFY(mine.Acquire(kKey)); // its end frees the account
        }
    }

    // Two clients started at once for one account: exactly one wins.
    void twoProcessesRace()
    {
        QTemporaryDir dir;
        for (int round = 0; round < 5; ++round) {
            Holder a;
            Holder b;
            QVERIFY(a.Start(dir.path(), kKey));
            QVERIFY(b.Start(dir.path(), kKey));
            const QByteArray answerA = a.Answer();
            const QByteArray answerB = b.Answer();
            QVERIFY2((answerA == "locked") != (answerB == "locked"), answerA + " / " + answerB);
            QVERIFY(answerA == "refused" || answerB == "refused");
            a.Kill();
            b.Kill();
        }
    }
};

// The child mode: take the lock, say whether it was taken, hold it until killed.
int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        static SingleLoginLock lock(QString::fromLocal8Bit(argv[2]));
        const bool locked = lock.Acquire(QString::fromLocal8Bit(argv[3]));
        std::printf("%s\n", locked ? "locked" : "refused");
        std::fflush(stdout);
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    TestSingleLoginLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleloginlock.moc"
