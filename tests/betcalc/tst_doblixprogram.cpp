// The Doblix program as the main client starts it: two arguments it does not
// read, one instance at a time, and a lock that a killed instance does not
// leave blocking.
#include "singleloginlock.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

class TestDoblixProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    QString LockFile() const
    {
        return SingleLoginLock::LockPath(home.filePath(QStringLiteral("Documents/ZqClient Files/All Users")),
                                         QStringLiteral("VeCgvkLrcarw"));
    }

    void Start(QProcess &p, const QStringList &args)
    {
        p.setProcessEnvironment(Environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(DOBLIX_BINARY), args);
        QVERIFY(p.waitForStarted());
    }

    static void Stop(QProcess &p)
    {
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(10000);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        QVERIFY(QFile::exists(QStringLiteral(DOBLIX_BINARY)));
    }

    void secondInstanceEndsAtOnceAndAKilledOneBlocksNothing()
    {
        // What the main client passes: its account id and an empty password text.
        const QStringList args{QStringLiteral("3141592653"), QString()};
        QProcess first;
        Start(first, args);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(LockFile()) || first.state() == QProcess::NotRunning, 30000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        Start(second, args);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAll(), QByteArray()); // silent: no window, no message
        QCOMPARE(first.state(), QProcess::Running);

        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));

        QProcess third;
        Start(third, {});
        // The stale lock is taken over: the new one runs on instead of ending.
        QVERIFY(!third.waitForFinished(3000));
        QCOMPARE(third.state(), QProcess::Running);
        Stop(third);

        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("3141592653"), qPrintable(f.fileName()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDoblixProgram)
#include "tst_doblixprogram.moc"
