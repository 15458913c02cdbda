// The Sievo program as a user starts it: one instance at a time, a lock that
// a killed instance does not leave blocking, arguments that go nowhere.
#include "singleloginlock.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

// Runs the real binary in child processes that share one temporary HOME, which is how the
// instances come to meet at the same lock file.
class TestSievoProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Redirecting both variables keeps the user's own files and any running instance out of
        // the test.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Debug output is switched on for everything except Qt's own categories, so the later
        // search for the arguments covers the program's debug messages too.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true;qt.*.debug=false"));
        return env;
    }

    QString LockFile() const
    {
        // Must name the same file as the program uses, or the wait for the first instance runs
        // into its timeout.
        return SingleLoginLock::LockPath(home.filePath(QStringLiteral("Documents/ZqClient Files/All Users")),
                                         QStringLiteral("ZqToolSievo"));
    }

    void Start(QProcess &p, const QStringList &args)
    {
        p.setProcessEnvironment(Environment());
        // Merging the channels lets a single readAll() return standard error as well.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(SIEVO_BINARY), args);
        QVERIFY(p.waitForStarted());
    }

    // Everything the process wrote: its output and every file under HOME.
    QByteArray Traces(QProcess &p)
    {
        QByteArray all = p.readAll();
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        QVERIFY(QFile::exists(QStringLiteral(SIEVO_BINARY)));
    }

    void oneInstanceAndTakeoverAfterAKill()
    {
        const QStringList args{QStringLiteral("3141592653"), QStringLiteral("Pw-zq-secret")};
        QProcess first;
        Start(first, args);
        // Also stops waiting when the process has died, so a failed start shows at once and not
        // after 30 seconds; the next check tells the two cases apart.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(LockFile()) || first.state() == QProcess::NotRunning, 30000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        QElapsedTimer clock;
        clock.start();
        Start(second, args);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        const QByteArray secondSaid = second.readAll();

        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));
        // SIGKILL can't be caught, so the first instance had no chance to remove its lock.
        QVERIFY(QFile::exists(LockFile())); // left behind by the killed one

        QProcess third;
        Start(third, {QStringLiteral("3141592653")});
        // The stale lock is taken over: the new one runs on instead of ending.
        QVERIFY(!third.waitForFinished(3000));
        // Still running after three seconds is the sign of a takeover, since a refused instance
        // exits by itself, as the second did.
        QCOMPARE(third.state(), QProcess::Running);
        third.terminate();
        if (!third.waitForFinished(10000)) {
            third.kill();
            third.waitForFinished(10000);
        }

        // Collected after all three processes have ended, so anything written on exit is searched
        // too.
        const QByteArray traces = Traces(first) + secondSaid + Traces(third);
        QVERIFY(!traces.contains("3141592653"));
        QVERIFY(!traces.contains("Pw-zq-secret"));
    }

    void startsWithoutArguments()
    {
        QProcess p;
        Start(p, {});
        QVERIFY(!p.waitForFinished(3000));
        QCOMPARE(p.state(), QProcess::Running);
        p.terminate();
        if (!p.waitForFinished(10000))
            p.kill();
        p.waitForFinished(10000);
    }
};

// The test itself needs no GUI application object, because the windows belong to the child
// processes.
QTEST_GUILESS_MAIN(TestSievoProgram)
#include "tst_sievoprogram.moc"
