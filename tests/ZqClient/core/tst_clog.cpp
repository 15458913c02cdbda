#include "core/clog.h"

#include "advertpeer.h"
#include "core/imchatsch.h"
#include "core/linkfactory.h"
#include "core/mailboxkey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using ZqClient::CLog;

namespace {

const QDateTime kMorning(QDate(2026, 12, 13), QTime(8, 5, 9));

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The lines of a log file, split on the CR LF the writer ends each line with.
QStringList FileLines(const QString &path)
{
    QString text = QString::fromUtf8(ReadAll(path));
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

} // namespace

class TestCLog : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    int m_folderSerial = 0;
    // A fresh, not yet existing log folder per test.
    QString NewLogFolder() { return m_dir.filePath(QStringLiteral("run%1/Log").arg(++m_folderSerial)); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void formatsRecordLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("expected");
        const QByteArray winFile("..\\..\\ZqClient\\mainwindow.cpp");
        const QByteArray logOut("void __thiscall MainWindow::LogOutSystem(void)");
        QTest::newRow("debug, backslashes") << int(QtDebugMsg) << winFile << 42 << logOut
                                            << "2026-12-13 08:05:09,调试:mainwindow.cpp(42)-LogOutSystem::M";
        QTest::newRow("warning has no function part") << int(QtWarningMsg) << winFile << 42 << logOut
                                                      << "2026-12-13 08:05:09,警告:mainwindow.cpp(42)-M";
        QTest::newRow("critical") << int(QtCriticalMsg) << winFile << 42 << logOut
                                  << "2026-12-13 08:05:09,严重:mainwindow.cpp(42)-M";
        QTest::newRow("fatal") << int(QtFatalMsg) << winFile << 42 << logOut
                               << "2026-12-13 08:05:09,致命:mainwindow.cpp(42)-M";
        QTest::newRow("info is unknown")
            << int(QtInfoMsg) << winFile << 42 << logOut << "2026-12-13 08:05:09,未知:mainwindow.cpp(42)-M";
        QTest::newRow("debug, slashes") << int(QtDebugMsg) << QByteArray("/src/ZqClient/chat/chatdialog.cpp")
                                        << 7 << QByteArray("void ChatDialog::SendText()")
                                        << "2026-12-13 08:05:09,调试:chatdialog.cpp(7)-SendText::M";
        QTest::newRow("mixed separators") << int(QtDebugMsg) << QByteArray("src/core\\imchatsch.cpp") << 3
                                          << QByteArray("IMChatSch::IMChatSch()")
                                          << "2026-12-13 08:05:09,调试:imchatsch.cpp(3)-IMChatSch::M";
        QTest::newRow("bare file name") << int(QtWarningMsg) << QByteArray("main.cpp") << 1 << QByteArray()
                                        << "2026-12-13 08:05:09,警告:main.cpp(1)-M";
        QTest::newRow("function without scope")
            << int(QtDebugMsg) << QByteArray("main.cpp") << 9 << QByteArray("int __cdecl main(int,char *[])")
            << "2026-12-13 08:05:09,调试:main.cpp(9)-int __cdecl main::M";
        QTest::newRow("scope inside parameters")
            << int(QtDebugMsg) << QByteArray("mainwindow.cpp") << 5
            << QByteArray("void __thiscall MainWindow::iconActivated(enum QSystemTrayIcon::ActivationReason)")
            << "2026-12-13 08:05:09,调试:mainwindow.cpp(5)-ActivationReason)::M";
        QTest::newRow("no context") << int(QtWarningMsg) << QByteArray() << 0 << QByteArray()
                                    << "2026-12-13 08:05:09,警告:(0)-M";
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
        QCOMPARE(ZqClient::FormatLogLine(QtMsgType(type), context, QStringLiteral("M"), kMorning), expected);
    }

    void knownNoiseIsDropped_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noise");
        QTest::newRow("socket notifier")
            << "QSocketNotifier: Can only be used with threads started with QThread" << true;
        QTest::newRow("file engine") << "QFSFileEngine::open: No file name specified" << true;
        QTest::newRow("layout") << "QLayout: Attempting to add QLayout \"\" to Dialog" << true;
        QTest::newRow("Unknown anywhere") << "Unknown property cursor" << true;
        QTest::newRow("painter restore") << "QPainter::restore: Unbalanced save/restore" << true;
        QTest::newRow("lower-case unknown") << "unknown account 10001" << false;
        QTest::newRow("other painter call") << "QPainter::begin: Paint device returned engine == 0" << false;
        QTest::newRow("plain") << "LoginDialog::SendLoginMsg" << false;
    }
    void knownNoiseIsDropped()
    {
        QFETCH(QString, message);
        QFETCH(bool, noise);
        QCOMPARE(ZqClient::IsLogNoise(message), noise);
    }

    void writesUtf8LinesToTheDailyFile()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        log.SetClock([] { return kMorning; });
        log.AddLog(QStringLiteral("2026-12-13 08:05:09,调试:a.cpp(1)-一二三"));
        log.AddLog(QString()); // ignored
        log.AddLog(QStringLiteral("second"));
        QVERIFY(log.Flush(10000));

        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        QCOMPARE(log.LogFilePath(kMorning.date()), path);
        QCOMPARE(ReadAll(path), QByteArray("2026-12-13 08:05:09,\xe8\xb0\x83\xe8\xaf\x95:a.cpp(1)-"
                                           "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\r\nsecond\r\n"));
    }

    void dayChangeOpensNextFile()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        QDateTime now(QDate(2026, 12, 13), QTime(23, 59, 59));
        std::mutex clockMutex;
        log.SetClock([&] {
            std::lock_guard<std::mutex> lock(clockMutex);
            return now;
        });
        log.AddLog(QStringLiteral("before midnight"));
        QVERIFY(log.Flush(10000));
        {
            std::lock_guard<std::mutex> lock(clockMutex);
            now = now.addSecs(1);
        }
        log.AddLog(QStringLiteral("after midnight"));
        QVERIFY(log.Flush(10000));

        QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log")),
                 QStringList{"before midnight"});
        QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-14.log")),
                 QStringList{"after midnight"});
    }

    void stopWritesEveryQueuedLine()
    {
        const QString folder = NewLogFolder();
        constexpr int kLines = 20000;
        {
            CLog log(folder);
            log.SetClock([] { return kMorning; });
            for (int i = 0; i < kLines; ++i)
                log.AddLog(QStringLiteral("line %1").arg(i));
            // destroyed with (most of) the queue still unwritten
        }
        const QStringList lines = FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log"));
        QCOMPARE(lines.size(), kLines);
        for (int i = 0; i < kLines; i += 997)
            QCOMPARE(lines.at(i), QStringLiteral("line %1").arg(i));
        QCOMPARE(lines.last(), QStringLiteral("line %1").arg(kLines - 1));
    }

    void removedFolderIsMadeAgain()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        log.SetClock([] { return kMorning; });
        log.AddLog(QStringLiteral("first"));
        QVERIFY(log.Flush(10000));
        QVERIFY(QDir(folder).removeRecursively());

        log.AddLog(QStringLiteral("second"));
        QVERIFY(log.Flush(10000));
        // The line that met the missing folder is not lost.
        QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log")), QStringList{"second"});
    }

    void handlerQueuesOnThePublishedLog()
    {
        const QString folder = NewLogFolder();
        auto *log = new CLog(folder);
        log->SetClock([] { return kMorning; });
        ZqClient::SetLog(log);
        QCOMPARE(ZqClient::GetLog(), log);
        ZqClient::InstallLogMessageHandler();

        QMessageLogger("..\\ZqClient\\logindialog.cpp", 77, "void __thiscall LoginDialog::SendLoginMsg(void)")
            .debug("sent %d", 2);
        QMessageLogger("logindialog.cpp", 78, "f()").warning("Unknown property"); // noise
        std::thread other(
            [] { QMessageLogger("/x/y/linkthread.cpp", 5, "void Link::Run()").warning("from a thread"); });
        other.join();

        ZqClient::RemoveLogMessageHandler();
        ZqClient::SetLog(nullptr);
        delete log;

        QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log")),
                 (QStringList{"2026-12-13 08:05:09,调试:logindialog.cpp(77)-SendLoginMsg::sent 2",
                              "2026-12-13 08:05:09,警告:linkthread.cpp(5)-from a thread"}));
    }

    void fatalRecordIsWrittenBeforeHandlerReturns()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        // The writer takes its time with each line, so only an explicit wait
        // for the write can have the line in the file when the handler returns.
        QThread *testThread = QThread::currentThread();
        log.SetClock([testThread] {
            if (QThread::currentThread() != testThread)
                QThread::msleep(200);
            return kMorning;
        });
        ZqClient::SetLog(&log);
        const QMessageLogContext context("main.cpp", 12, "int main(int, char**)", "default");
        ZqClient::LogMessageHandler(QtFatalMsg, context, QStringLiteral("cannot go on"));
        const QStringList lines = FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log"));
        ZqClient::SetLog(nullptr);
        QCOMPARE(lines, QStringList{"2026-12-13 08:05:09,致命:main.cpp(12)-cannot go on"});
    }

    // A flood that alternates a few lines is folded: each is written once,
    // its count follows before the next new line.
    void repeatedLinesAreCountedOnce()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        log.SetClock([] { return kMorning; });
        ZqClient::SetLog(&log);
        const QMessageLogContext head("link.cpp", 10, "void Link::Read()", "default");
        const QMessageLogContext id("link.cpp", 20, "void Link::Read()", "default");
        for (int i = 0; i < 5000; ++i) {
            ZqClient::LogMessageHandler(QtWarningMsg, head, QStringLiteral("frame head"));
            ZqClient::LogMessageHandler(QtWarningMsg, id, QStringLiteral("id is wrong"));
        }
        ZqClient::LogMessageHandler(QtWarningMsg, id, QStringLiteral("something else"));
        // The same text from another place is a line of its own.
        ZqClient::LogMessageHandler(QtWarningMsg, head, QStringLiteral("something else"));
        ZqClient::LogMessageHandler(QtWarningMsg, head, QStringLiteral("something else"));
        QVERIFY(log.Flush(10000));
        ZqClient::SetLog(nullptr);
        QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log")),
                 (QStringList{"2026-12-13 08:05:09,警告:link.cpp(10)-frame head",
                              "2026-12-13 08:05:09,警告:link.cpp(20)-id is wrong",
                              "2026-12-13 08:05:09 (repeated 4999 more times) "
                              "2026-12-13 08:05:09,警告:link.cpp(10)-frame head",
                              "2026-12-13 08:05:09 (repeated 4999 more times) "
                              "2026-12-13 08:05:09,警告:link.cpp(20)-id is wrong",
                              "2026-12-13 08:05:09,警告:link.cpp(20)-something else",
                              "2026-12-13 08:05:09,警告:link.cpp(10)-something else",
                              "2026-12-13 08:05:09 (repeated 1 more times) "
                              "2026-12-13 08:05:09,警告:link.cpp(10)-something else"}));
    }

    // A day's file stops at its bound with one final line; the next day
    // starts afresh, and a restart on a full day adds nothing.
    void dailyFileStopsAtItsBound()
    {
        const QString folder = NewLogFolder();
        constexpr qint64 kBound = 4000;
        QDateTime now = kMorning;
        std::mutex clockMutex;
        auto clock = [&] {
            std::lock_guard<std::mutex> lock(clockMutex);
            return now;
        };
        const QString day1 = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        {
            CLog log(folder);
            log.SetLimits({kBound});
            log.SetClock(clock);
            for (int i = 0; i < 10000; ++i)
                log.AddLog(QStringLiteral("unknown frame %1").arg(i));
            QVERIFY(log.Flush(30000));
            const QStringList lines = FileLines(day1);
            QVERIFY(QFileInfo(day1).size() <= kBound + lines.last().toUtf8().size() + 2);
            QCOMPARE(lines.filter(QStringLiteral("daily bound")).size(), 1);
            QVERIFY(lines.last().endsWith(QStringLiteral(
                "log file reached its daily bound of 4000 bytes; further lines of this day are dropped")));
            QCOMPARE(lines.first(), QStringLiteral("unknown frame 0"));
            {
                std::lock_guard<std::mutex> lock(clockMutex);
                now = now.addDays(1);
            }
            log.AddLog(QStringLiteral("next day"));
            QVERIFY(log.Flush(10000));
            QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-14.log")), QStringList{"next day"});
            std::lock_guard<std::mutex> lock(clockMutex);
            now = kMorning;
        }
        const qint64 full = QFileInfo(day1).size();
        CLog again(folder);
        again.SetLimits({kBound});
        again.SetClock(clock);
        again.AddLog(QStringLiteral("after a restart"));
        QVERIFY(again.Flush(10000));
        QCOMPARE(QFileInfo(day1).size(), full);
    }

    // A server floods the advertising link with frames of unknown ids: the
    // log holds each line once with its count, then stops at the day's bound,
    // and the link still delivers the push that follows the flood.
    void loopbackFloodKeepsTheLogBounded()
    {
        const QString folder = NewLogFolder();
        constexpr qint64 kBound = 64 * 1024;
        CLog log(folder);
        log.SetLimits({kBound});
        log.SetClock([] { return kMorning; });
        ZqClient::SetLog(&log);
        ZqClient::InstallLogMessageHandler();

        AdvertPeer peer;
        QVERIFY(peer.Listen());
        LinkFactory factory;
        IMChatSch sch(&factory);
        g_IMChatSch = &sch;
        sch.InitDll(SEVER_TYPE_ADVERTISE, QStringLiteral("127.0.0.1"), peer.Port());
        QTRY_COMPARE_WITH_TIMEOUT(peer.Raw().ClientCount(), 1, 10000);

        constexpr int kFlood = 20000;
        QList<QByteArray> flood;
        for (int i = 0; i < kFlood; ++i)
            flood << AdvertPeer::Payload(7000 + quint32(i % 3), 0, quint32(i), QByteArray(8, 'x'));
        // Then unknown ids that never repeat: only the bound holds these.
        for (int i = 0; i < kFlood; ++i)
            flood << AdvertPeer::Payload(100000 + quint32(i), 0, quint32(i), QByteArray(8, 'x'));
        flood << AdvertPeer::Payload(4356, 0, 1, AdvertPeer::PushBody("20002", 7, 1, "after the flood"));
        qint64 sentBytes = 0;
        for (const QByteArray &frame : flood)
            sentBytes += frame.size() + 4;
        peer.Raw().SendFrames(flood);
        QList<QByteArray> got;
        QTRY_VERIFY_WITH_TIMEOUT((sch.TakeWindowMsgs(WINDOW_NOTIFY, QString(), got), !got.isEmpty()), 60000);
        QVERIFY(got.last().contains("after the flood"));

        g_IMChatSch = nullptr;
        ZqClient::RemoveLogMessageHandler();
        QVERIFY(log.Flush(10000));
        ZqClient::SetLog(nullptr);
        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        const QStringList lines = FileLines(path);
        QVERIFY(QFileInfo(path).size() <= kBound + 200);
        QVERIFY(QFileInfo(path).size() < sentBytes / 10);
        QVERIFY(!lines.filter(QStringLiteral("more times)")).isEmpty());
        QCOMPARE(lines.filter(QStringLiteral("daily bound")).size(), 1);
    }

    void destroyedLogWithdrawsItself()
    {
        auto *log = new CLog(NewLogFolder());
        ZqClient::SetLog(log);
        delete log;
        QCOMPARE(ZqClient::GetLog(), static_cast<CLog *>(nullptr));
    }
};

QTEST_GUILESS_MAIN(TestCLog)
#include "tst_clog.moc"
