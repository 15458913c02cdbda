#include "core/clog.h"

#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using ZqBrimle::CLog;

namespace {

const QDateTime kMorning(QDate(2014, 5, 6), QTime(7, 8, 9));

QStringList FileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

} // namespace

class TestBrimleLog : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    QString NewAppDir()
    {
        const QString dir = m_dir.filePath(QStringLiteral("app%1").arg(++m_serial));
        QDir().mkpath(dir);
        Utility::SetAppDirPathForTest(dir);
        return dir;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup() { Utility::SetAppDirPathForTest(QString()); }

    void formatsRecordLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("expected");
        const QByteArray sig("QString __cdecl Utility::GetUserDocLocPath(void)");
        QTest::newRow("debug with function")
            << int(QtDebugMsg) << QByteArray("..\\BaseClass\\F") << 45 << sig
            << "2014-05-06 07:08:09,调试:F(45)-GetUserDocLocPath::tmpList count is Empty";
        QTest::newRow("warning without function")
            << int(QtWarningMsg) << QByteArray("..\\BaseClass\\F") << 45 << sig
            << "2014-05-06 07:08:09,警告:F(45)-tmpList count is Empty";
        QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("F") << 1 << sig
                                  << "2014-05-06 07:08:09,严重:F(1)-tmpList count is Empty";
        QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("F") << 1 << sig
                               << "2014-05-06 07:08:09,致命:F(1)-tmpList count is Empty";
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray("F") << 1 << sig
                              << "2014-05-06 07:08:09,未知:F(1)-tmpList count is Empty";
        QTest::newRow("slashes")
            << int(QtDebugMsg) << QByteArray("/src/ZqBrimmle/core/F") << 45 << sig
            << "2014-05-06 07:08:09,调试:F(45)-GetUserDocLocPath::tmpList count is Empty";
        QTest::newRow("null context") << int(QtDebugMsg) << QByteArray() << 0 << QByteArray()
                                      << "2014-05-06 07:08:09,调试:(0)-::tmpList count is Empty";
    }
    void formatsRecordLine()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QByteArray, function);
        QFETCH(QString, expected);
        const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                         function.isNull() ? nullptr : function.constData(), "default");
        QCOMPARE(ZqBrimle::BrimleLogFormat().Format(QtMsgType(type), context,
                                                    QStringLiteral("tmpList count is Empty"), kMorning),
                 expected);
    }

    void noiseInAnyCase_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noise");
        QTest::newRow("QLayout") << "QLayout: Attempting to add QLayout" << true;
        QTest::newRow("qlayout") << "qlayout went wrong" << true;
        QTest::newRow("QLAYOUT") << "QLAYOUT" << true;
        QTest::newRow("disconnect") << "QObject::Disconnect: unexpected null parameter" << true;
        QTest::newRow("file engine") << "qfsfileengine::open: No file name specified" << true;
        QTest::newRow("client noise is not ours") << "QSocketNotifier: Invalid socket" << false;
        QTest::newRow("plain") << "SendUserStateMsg state 2" << false;
    }
    void noiseInAnyCase()
    {
        QFETCH(QString, message);
        QFETCH(bool, noise);
        QCOMPARE(ZqBrimle::BrimleLogFormat().IsNoise(message), noise);
    }

    void handlerWritesTheDailyFile()
    {
        const QString appDir = NewAppDir();
        auto *log = new CLog;
        log->SetClock([] { return kMorning; });
        ZqBrimle::SetLog(log);
        ZqBrimle::InstallLogMessageHandler();
        QMessageLogger("..\\ZqBrimmle\\czqbrimle.cpp", 7, "void __thiscall CZqBrimle::CloseBrimmle(void)")
            .debug("closing");
        QMessageLogger("czqbrimle.cpp", 8, "f()").warning("qLayout noise");
        std::thread other([] { QMessageLogger(nullptr, 0, nullptr).warning("from a link thread"); });
        other.join();
        ZqBrimle::RemoveLogMessageHandler();
        ZqBrimle::SetLog(nullptr);
        delete log;

        QCOMPARE(FileLines(appDir + QStringLiteral("/Log/ZqBrimle_2014-05-06.log")),
                 (QStringList{"2014-05-06 07:08:09,调试:czqbrimle.cpp(7)-CloseBrimmle::closing",
                              "2014-05-06 07:08:09,警告:(0)-from a link thread"}));
    }

    void deletedFolderIsMadeAgain()
    {
        const QString appDir = NewAppDir();
        CLog log;
        log.SetClock([] { return kMorning; });
        log.AddLog(QStringLiteral("first"));
        QVERIFY(log.Flush(10000));
        QVERIFY(QDir(appDir + QStringLiteral("/Log")).removeRecursively());
        log.AddLog(QStringLiteral("second"));
        QVERIFY(log.Flush(10000));
        QCOMPARE(FileLines(appDir + QStringLiteral("/Log/ZqBrimle_2014-05-06.log")), QStringList{"second"});
    }

    void lineLoggedBeforeMidnightWrittenAfterItGoesToTheNextDay()
    {
        const QString appDir = NewAppDir();
        // The record is stamped on the logging thread before midnight; the
        // writer thread names the file after it.
        QThread *testThread = QThread::currentThread();
        auto *log = new CLog;
        log->SetClock([testThread] {
            return QThread::currentThread() == testThread ? QDateTime(QDate(2014, 5, 6), QTime(23, 59, 59))
                                                          : QDateTime(QDate(2014, 5, 7), QTime(0, 0, 1));
        });
        ZqBrimle::SetLog(log);
        ZqBrimle::InstallLogMessageHandler();
        QMessageLogger("a.cpp", 1, nullptr).warning("late");
        ZqBrimle::RemoveLogMessageHandler();
        ZqBrimle::SetLog(nullptr);
        delete log;
        QCOMPARE(FileLines(appDir + QStringLiteral("/Log/ZqBrimle_2014-05-07.log")),
                 QStringList{"2014-05-06 23:59:59,警告:a.cpp(1)-late"});
        QVERIFY(!QFile::exists(appDir + QStringLiteral("/Log/ZqBrimle_2014-05-06.log")));
    }

    void fullQueueIsWrittenAtExit()
    {
        const QString appDir = NewAppDir();
        constexpr int kLines = 20000;
        {
            CLog log;
            log.SetClock([] { return kMorning; });
            for (int i = 0; i < kLines; ++i)
                log.AddLog(QStringLiteral("line %1").arg(i));
        }
        const QStringList lines = FileLines(appDir + QStringLiteral("/Log/ZqBrimle_2014-05-06.log"));
        QCOMPARE(lines.size(), kLines);
        QCOMPARE(lines.first(), QStringLiteral("line 0"));
        QCOMPARE(lines.last(), QStringLiteral("line %1").arg(kLines - 1));
    }

    void takeLogIsFirstInFirstOut()
    {
        NewAppDir();
        CLog log;
        log.StopAndWait(); // no writer thread takes lines from here on
        log.AddLog(QStringLiteral("a"));
        log.AddLog(QStringLiteral("b"));
        QVERIFY(!log.IsEmpty());
        QCOMPARE(log.TakeLog(), QStringLiteral("a"));
        QCOMPARE(log.TakeLog(), QStringLiteral("b"));
        QVERIFY(log.IsEmpty());
        QCOMPARE(log.TakeLog(), QString());
        // Across the queue's blocks of lines, and with blocks used again.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 2500; ++i)
                log.AddLog(QStringLiteral("line %1").arg(i));
            for (int i = 0; i < 2500; ++i)
                QCOMPARE(log.TakeLog(), QStringLiteral("line %1").arg(i));
            QVERIFY(log.IsEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestBrimleLog)
#include "tst_clog.moc"
