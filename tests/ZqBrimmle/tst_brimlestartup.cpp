#include "core/brimlestartup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList DemoArguments(int count)
{
    QStringList args{"100200300", "8001", "127.0.0.1", "9000", "测试房间",  "1",    "",
                     "2",         "0",    "0",         "0",    "3",         "",     "0",
                     "0",         "0",    "127.0.0.1", "9100", "127.0.0.1", "9200", "0"};
    while (args.size() > count)
        args.removeLast();
    while (args.size() < count)
        args << QStringLiteral("0");
    return args;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The program as shipped: a copy in a fresh program folder, so its "Log"
// folder and files land there.
class TestBrimleStartup : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_appDir;
    QString m_program;

private slots:
    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid());
        m_program = m_appDir->filePath(QStringLiteral("ZqBrimle"));
        QVERIFY(QFile::copy(QStringLiteral(ZQ_BRIMLE_PROGRAM), m_program));
    }

    void argumentCount()
    {
        QVERIFY(BrimleStartup::HasStartArguments(DemoArguments(21)));
        QVERIFY(!BrimleStartup::HasStartArguments(DemoArguments(20)));
        QVERIFY(!BrimleStartup::HasStartArguments(DemoArguments(22)));
        QVERIFY(BrimleStartup::IsCrashPromptStart(QStringList{"--crash-prompt"}));
        QVERIFY(!BrimleStartup::IsCrashPromptStart(QStringList{"--crash-prompt", "x"}));
    }

    void wrongCountEndsWithNothingShown_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("20") << 20;
        QTest::newRow("22") << 22;
    }
    void wrongCountEndsWithNothingShown()
    {
        QFETCH(int, count);
        QProcess process;
        process.start(m_program, DemoArguments(count));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardError().contains("Parameter PassOn By ZqCLient is Error"));
        QVERIFY(!QFileInfo::exists(m_appDir->filePath(QStringLiteral("Log")))); // no file
    }

    void twentyOneArgumentsShowTheRoomWindow()
    {
        QProcess process;
        process.start(m_program, DemoArguments(21));
        QVERIFY(process.waitForStarted());
        const QString log = m_appDir->filePath(QStringLiteral("Log/ZqBrimle_%1.log"))
                                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).contains("room window shown"), 30000);
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(ReadAll(log))
                    .contains(QStringLiteral("room window shown \"测试房间\" 1100 x 760")));
    }

    // The user id names the per-user folder. Only an account number does: any
    // other id ends the program with a log line before a path is made from
    // it; with an account number every file lands in "ZqClient Files/<id>".
    void userIdNeverLeadsOutOfTheUserFolder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("account number") << "100200300" << true;
        QTest::newRow("up and across") << "../../x/y" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("number, then up") << "100200300/../../.." << false;
        QTest::newRow("full-width digits") << QStringLiteral("１００２００") << false;
        QTest::newRow("13 digits") << "1002003004005" << false;
    }
    void userIdNeverLeadsOutOfTheUserFolder()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        // The home lies two levels down, so that a way up out of it stays in view.
        QTemporaryDir root;
        QTemporaryDir elsewhere; // what the desktop keeps for itself (caches, settings)
        const QString home = root.filePath(QStringLiteral("a/b/home"));
        QVERIFY(QDir().mkpath(home));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(QLatin1String(name), elsewhere.filePath(QLatin1String(name)));
        QStringList args = DemoArguments(21);
        args[0] = id;
        const QString log = m_appDir->filePath(QStringLiteral("Log/ZqBrimle_%1.log"))
                                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        const QString userFolder = home + QStringLiteral("/Documents/ZqClient Files/") + id;

        QProcess process;
        process.setProcessEnvironment(env);
        process.start(m_program, args);
        QVERIFY(process.waitForStarted());
        if (accepted) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(userFolder + QStringLiteral("/data/DBBrimle.db")), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).contains("room window shown"), 30000);
            process.terminate();
            QVERIFY(process.waitForFinished(30000));
        } else {
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
            QVERIFY2(ReadAll(log).contains("is not an account number"), ReadAll(log).constData());
            QVERIFY(!ReadAll(log).contains("room window shown"));
        }

        QStringList made;
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!accepted || !path.startsWith(userFolder + QLatin1Char('/')))
                made << path;
        }
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QLatin1Char('\n'))));
    }

    void crashLeavesADumpAndStartsThePrompt()
    {
        const QString logDir = m_appDir->filePath(QStringLiteral("Log"));
        const QString dump = logDir + QStringLiteral("/Brimle.dmp");
        const QString record = m_appDir->filePath(QStringLiteral("prompt.txt"));
        // The launcher seam: a stand-in prompt program that records how it was started.
        const QString recorder = m_appDir->filePath(QStringLiteral("prompt.sh"));
        QFile script(recorder);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(record) + ".tmp\"\nmv \"" +
                     QFile::encodeName(record) + ".tmp\" \"" + QFile::encodeName(record) + "\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // An older dump is replaced, not appended to.
                QFile old(dump);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write(QByteArray(200000, 'x'));
                old.close();
                QFile::remove(record);
            }
            QProcess child;
            child.start(QStringLiteral(ZQ_BRIMLE_CRASH_CHILD), {m_appDir->path(), recorder});
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), BrimleStartup::kCrashExitCode);

            const QByteArray bytes = ReadAll(dump);
            QVERIFY(bytes.startsWith("crash dump\nsignal 11 SIGSEGV\n"));
            QVERIFY(bytes.contains("\nframes\n#0 0x"));
            QVERIFY(bytes.contains("\nmaps\n"));
            QVERIFY(!bytes.contains("xxxxxxxx"));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
            QCOMPARE(ReadAll(record), QByteArray("--crash-prompt\n"));
        }
    }
};

QTEST_GUILESS_MAIN(TestBrimleStartup)
#include "tst_brimlestartup.moc"
