/*
 * Checks the client's log from a single record to the finished daily file. A Qt message reaches
 * the handler, which drops known noise, formats the rest and queues it on the log published with
 * SetLog; a writer thread then folds repeats, applies the daily bound and appends to the file
 * named after the clock's date. Since writing is asynchronous, tests call Flush or destroy the log
 * before they read the file, except where the handler itself has to wait. The published log is
 * shared by the whole process, so a test must leave none behind.
 */
#include "core/clog.h"

#include "advertpeer.h"
#include "core/imchatsch.h"
#include "core/linkfactory.h"
#include "core/mailboxkey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using ZqClient::CLog;

namespace {

// Hour, minute and second are all single digits, so missing zero padding would show as 8:5:9 in
// place of 08:05:09.
const QDateTime kMorning(QDate(2026, 12, 13), QTime(8, 5, 9));

QByteArray ReadAll(const QString &path)
{
    // Reads without text translation, so CR LF stays visible. A file that cannot be opened gives
    // the same empty result as an empty one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The lines of a log file, split on the CR LF the writer ends each line with.
QStringList FileLines(const QString &path)
{
    // Only the last line end is removed: "a", CR LF, "b", CR LF gives two entries, where a plain
    // split would add an empty third. An empty file gives an empty list and not a list with one
    // empty line.
    QString text = QString::fromUtf8(ReadAll(path));
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

// The lines of @p path that do not start as the log's stored format has it:
// "yyyy-MM-dd hh:mm:ss,<level>:<file>(<line>)-".
QStringList LinesOutOfFormat(const QString &path)
{
    static const QRegularExpression format(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2},(调试|警告|严重|致命|未知):[^(]*\\(\\d+\\)-"));
    // An empty result means that no line broke the format, which also holds for a missing file, so
    // callers check the contents separately.
    QStringList out;
    for (const QString &line : FileLines(path))
        if (!format.match(line).hasMatch())
            out << line;
    return out;
}

// A clock for the logging thread that tests move; the writer thread may read it too.
class TestClock
{
public:
    explicit TestClock(const QDateTime &start) : m_now(start) {}
    // Returns a copy made under the lock, because Set may replace the value while another thread
    // is asking. The mutex makes the class uncopyable, so SetClock is given a lambda that refers
    // to the clock.
    QDateTime operator()()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    void Set(const QDateTime &now)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = now;
    }

private:
    std::mutex m_mutex;
    QDateTime m_now;
};

} // namespace

class TestCLog : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Counted up before use: the first test gets run1/Log, the next run2/Log. Neither level exists
    // yet, so the log has to create both.
    int m_folderSerial = 0;
    // A fresh, not yet existing log folder per test.
    QString NewLogFolder() { return m_dir.filePath(QStringLiteral("run%1/Log").arg(++m_folderSerial)); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The path is cut behind its last slash or backslash. Debug lines alone also carry a function
    // part: the text behind the last "::", up to the next opening bracket, or from the start if
    // there is no scope. "void __thiscall MainWindow::LogOutSystem(void)" thus becomes
    // "LogOutSystem::" in front of the message.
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
        // Info has no level word of its own and gets the one for unknown, 未知; it gets no function
        // part either.
        QTest::newRow("info is unknown")
            << int(QtInfoMsg) << winFile << 42 << logOut << "2026-12-13 08:05:09,未知:mainwindow.cpp(42)-M";
        QTest::newRow("debug, slashes") << int(QtDebugMsg) << QByteArray("/src/ZqClient/chat/chatdialog.cpp")
                                        << 7 << QByteArray("void ChatDialog::SendText()")
                                        << "2026-12-13 08:05:09,调试:chatdialog.cpp(7)-SendText::M";
        // Both separators occur in one path, so the cut must be at whichever comes last.
        QTest::newRow("mixed separators") << int(QtDebugMsg) << QByteArray("src/core\\imchatsch.cpp") << 3
                                          << QByteArray("IMChatSch::IMChatSch()")
                                          << "2026-12-13 08:05:09,调试:imchatsch.cpp(3)-IMChatSch::M";
        QTest::newRow("bare file name") << int(QtWarningMsg) << QByteArray("main.cpp") << 1 << QByteArray()
                                        << "2026-12-13 08:05:09,警告:main.cpp(1)-M";
        // Without a "::" the text is kept from its beginning, so return type and calling
        // convention stay in the line.
        QTest::newRow("function without scope")
            << int(QtDebugMsg) << QByteArray("main.cpp") << 9 << QByteArray("int __cdecl main(int,char *[])")
            << "2026-12-13 08:05:09,调试:main.cpp(9)-int __cdecl main::M";
        // The last "::" belongs to the parameter type, so the cut lands inside the brackets and
        // "ActivationReason)" is the result. The row fixes this outcome of the simple rule.
        QTest::newRow("scope inside parameters")
            << int(QtDebugMsg) << QByteArray("mainwindow.cpp") << 5
            << QByteArray("void __thiscall MainWindow::iconActivated(enum QSystemTrayIcon::ActivationReason)")
            << "2026-12-13 08:05:09,调试:mainwindow.cpp(5)-ActivationReason)::M";
        // Qt passes null pointers when a build carries no context information. The line then has
        // an empty file name and number 0 but keeps its shape.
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
        // constData() of a null QByteArray points to an empty string, so null has to be passed
        // explicitly to cover that case. The context stores bare pointers; file and function must
        // outlive it.
        const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                         function.isNull() ? nullptr : function.constData(), "default");
        QCOMPARE(ZqClient::FormatLogLine(QtMsgType(type), context, QStringLiteral("M"), kMorning), expected);
    }

    // The decision rests on the message text alone, not on level or place.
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
        // The match on "Unknown" is case-sensitive. The client's own lines about unknown accounts
        // or ids start in lower case and must stay in the log.
        QTest::newRow("lower-case unknown") << "unknown account 10001" << false;
        // Painter messages are not dropped wholesale; this one stays while the restore message
        // goes.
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
        // AddLog only queues, so the file may lack lines until Flush has returned true.
        QVERIFY(log.Flush(10000));

        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        QCOMPARE(log.LogFilePath(kMorning.date()), path);
        // Spelled out in bytes to fix the encoding: UTF-8 without a byte order mark, CR LF after
        // each line, no blank line for the empty text. AddLog also adds no stamp of its own, as
        // "second" shows.
        QCOMPARE(ReadAll(path), QByteArray("2026-12-13 08:05:09,\xe8\xb0\x83\xe8\xaf\x95:a.cpp(1)-"
                                           "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\r\nsecond\r\n"));
    }

    void dayChangeOpensNextFile()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        QDateTime now(QDate(2026, 12, 13), QTime(23, 59, 59));
        std::mutex clockMutex;
        // The writer thread may call this while the test moves the time, so both sides take the
        // mutex.
        log.SetClock([&] {
            std::lock_guard<std::mutex> lock(clockMutex);
            return now;
        });
        log.AddLog(QStringLiteral("before midnight"));
        // The first line must be on disk before the clock moves, or it could end up in the next
        // day's file.
        QVERIFY(log.Flush(10000));
        {
            std::lock_guard<std::mutex> lock(clockMutex);
            // One second after 23:59:59 is 00:00:00 on the 14th, the earliest moment that needs a
            // new file.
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
        // Read only after the block has destroyed the log: the destructor has to write the rest of
        // the queue, as no Flush was called.
        const QStringList lines = FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log"));
        QCOMPARE(lines.size(), kLines);
        for (int i = 0; i < kLines; i += 997)
            QCOMPARE(lines.at(i), QStringLiteral("line %1").arg(i));
        QCOMPARE(lines.last(), QStringLiteral("line %1").arg(kLines - 1));
    }

    // Lines from several threads, more than the queue takes in one block, all
    // arrive once, each thread's in its order, with repeats still folded.
    void linesFromManyThreadsArriveInOrder()
    {
        const QString folder = NewLogFolder();
        constexpr int kThreads = 4;
        constexpr int kPerThread = 1500;
        {
            CLog log(folder);
            log.SetClock([] { return kMorning; });
            std::vector<std::thread> threads;
            // t is captured by value, because the loop changes it while the threads are already
            // running.
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&log, t] {
                    for (int i = 0; i < kPerThread; ++i) {
                        log.AddLog(QStringLiteral("thread %1 line %2").arg(t).arg(i));
                        log.AddLog(QStringLiteral("thread %1 again").arg(t)); // folded after its first time
                    }
                });
            // All threads must have finished adding before Flush, which could otherwise return
            // with lines still to come.
            for (std::thread &thread : threads)
                thread.join();
            QVERIFY(log.Flush(30000));
        }
        const QStringList lines = FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log"));
        const QRegularExpression counted(QStringLiteral(" \\(repeated (\\d+) more times\\)$"));
        for (int t = 0; t < kThreads; ++t) {
            // filter keeps the file's order, so comparing by index below checks the order within
            // one thread, however the threads were interleaved.
            const QStringList own =
                lines.filter(QRegularExpression(QStringLiteral("^thread %1 line ").arg(t)));
            QCOMPARE(own.size(), kPerThread);
            for (int i = 0; i < kPerThread; ++i)
                QCOMPARE(own.at(i), QStringLiteral("thread %1 line %2").arg(t).arg(i));
            // Every "again" is in the file once or counted: the written ones and the counts add up.
            qint64 again = 0;
            // A plain line stands for one call and a count line for the number in it: one plain
            // line and "(repeated 3 more times)" make 4. The sum must be 1500 however often
            // folding was interrupted by other lines.
            for (const QString &line : lines.filter(QStringLiteral("thread %1 again").arg(t))) {
                const QRegularExpressionMatch count = counted.match(line);
                again += count.hasMatch() ? count.captured(1).toLongLong() : 1;
            }
            QCOMPARE(again, qint64(kPerThread));
        }
    }

    void removedFolderIsMadeAgain()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        log.SetClock([] { return kMorning; });
        log.AddLog(QStringLiteral("first"));
        QVERIFY(log.Flush(10000));
        // On POSIX systems a deleted file that is still open keeps accepting writes, which then
        // vanish. A successful write is therefore no proof; the writer has to notice the loss and
        // create folder and file again.
        QVERIFY(QDir(folder).removeRecursively());

        log.AddLog(QStringLiteral("second"));
        QVERIFY(log.Flush(10000));
        // The line that met the missing folder is not lost.
        QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log")), QStringList{"second"});
    }

    void handlerQueuesOnThePublishedLog()
    {
        const QString folder = NewLogFolder();
        // Allocated on the heap so that it can be destroyed before the file is read.
        auto *log = new CLog(folder);
        log->SetClock([] { return kMorning; });
        ZqClient::SetLog(log);
        QCOMPARE(ZqClient::GetLog(), log);
        ZqClient::InstallLogMessageHandler();

        // Calling the logger object directly fixes file, line and function, which the logging
        // macros would take from this source and its build settings.
        QMessageLogger("..\\ZqClient\\logindialog.cpp", 77, "void __thiscall LoginDialog::SendLoginMsg(void)")
            .debug("sent %d", 2);
        QMessageLogger("logindialog.cpp", 78, "f()").warning("Unknown property"); // noise
        std::thread other(
            [] { QMessageLogger("/x/y/linkthread.cpp", 5, "void Link::Run()").warning("from a thread"); });
        // Joined before the handler goes, so the record is surely queued, and behind the first
        // one.
        other.join();

        // Handler first, then the published pointer, then the log itself: in this order no record
        // can reach a log that is being destroyed. The delete also writes what is still queued, so
        // no Flush is needed.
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
        // On the test thread the clock answers at once; on another thread it holds the caller for
        // 200 ms.
        log.SetClock([testThread] {
            if (QThread::currentThread() != testThread)
                QThread::msleep(200);
            return kMorning;
        });
        ZqClient::SetLog(&log);
        const QMessageLogContext context("main.cpp", 12, "int main(int, char**)", "default");
        // Called directly, because a real fatal message would end the process after the handler
        // returns.
        ZqClient::LogMessageHandler(QtFatalMsg, context, QStringLiteral("cannot go on"));
        // Read without a Flush on purpose: the handler must have waited for the write by itself.
        const QStringList lines = FileLines(folder + QStringLiteral("/ZqClient_2026-12-13.log"));
        ZqClient::SetLog(nullptr);
        QCOMPARE(lines, QStringList{"2026-12-13 08:05:09,致命:main.cpp(12)-cannot go on"});
    }

    // A flood that alternates a few lines is folded: each is written once,
    // and its count follows before the next new line as a line of the log's
    // own format: the latest repeat (its time, level, place and text), then
    // the count. Every line of the folded log parses in that format.
    void repeatedLinesAreCountedOnce()
    {
        const QString folder = NewLogFolder();
        CLog log(folder);
        TestClock clock(kMorning);
        log.SetClock([&clock] { return clock(); });
        ZqClient::SetLog(&log);
        // The three contexts differ in line number, and place and text together decide what counts
        // as a repeat.
        const QMessageLogContext head("link.cpp", 10, "void Link::Read()", "default");
        const QMessageLogContext id("link.cpp", 20, "void Link::Read()", "default");
        const QMessageLogContext unpack("link.cpp", 30, "void Link::Unpack()", "default");
        // The first line of each kind is written and the other 4999 are only counted, although the
        // two kinds alternate and never follow themselves directly.
        for (int i = 0; i < 5000; ++i) {
            ZqClient::LogMessageHandler(QtWarningMsg, head, QStringLiteral("frame head"));
            ZqClient::LogMessageHandler(QtWarningMsg, id, QStringLiteral("id is wrong"));
            // The stamp is part of the line but must not break the folding: repeats before and
            // after this change belong to one count, which then carries the latest time.
            if (i == 2500)
                clock.Set(kMorning.addSecs(21)); // the later repeats are stamped 08:05:30
        }
        // A new line, so the two pending counts have to be written ahead of it.
        ZqClient::LogMessageHandler(QtDebugMsg, unpack, QStringLiteral("short body"));
        ZqClient::LogMessageHandler(QtDebugMsg, unpack, QStringLiteral("short body"));
        // Counted from kMorning and not from the previous setting: 08:05:09 plus 51 seconds is
        // 08:06:00.
        clock.Set(kMorning.addSecs(51));
        ZqClient::LogMessageHandler(QtWarningMsg, id, QStringLiteral("something else"));
        // The same text from another place is a line of its own.
        ZqClient::LogMessageHandler(QtWarningMsg, head, QStringLiteral("something else"));
        ZqClient::LogMessageHandler(QtWarningMsg, head, QStringLiteral("something else"));
        // No new line follows the last repeat, so it is Flush that brings out its count.
        QVERIFY(log.Flush(10000));
        ZqClient::SetLog(nullptr);
        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        QCOMPARE(
            FileLines(path),
            (QStringList{"2026-12-13 08:05:09,警告:link.cpp(10)-frame head",
                         "2026-12-13 08:05:09,警告:link.cpp(20)-id is wrong",
                         "2026-12-13 08:05:30,警告:link.cpp(10)-frame head (repeated 4999 more times)",
                         "2026-12-13 08:05:30,警告:link.cpp(20)-id is wrong (repeated 4999 more times)",
                         "2026-12-13 08:05:30,调试:link.cpp(30)-Unpack::short body",
                         "2026-12-13 08:05:30,调试:link.cpp(30)-Unpack::short body (repeated 1 more times)",
                         "2026-12-13 08:06:00,警告:link.cpp(20)-something else",
                         "2026-12-13 08:06:00,警告:link.cpp(10)-something else",
                         "2026-12-13 08:06:00,警告:link.cpp(10)-something else (repeated 1 more times)"}));
        QCOMPARE(LinesOutOfFormat(path), QStringList());
    }

    // A day's file stops at its bound with one final line in the log's
    // format; the next day starts afresh, and a restart on a full day adds
    // nothing.
    void dailyFileStopsAtItsBound()
    {
        const QString folder = NewLogFolder();
        constexpr qint64 kBound = 4000;
        QDateTime now = kMorning;
        std::mutex clockMutex;
        // Both logs below get a copy of this lambda, and the copies refer to the same now, so the
        // test can move the time for either.
        auto clock = [&] {
            std::lock_guard<std::mutex> lock(clockMutex);
            return now;
        };
        const QString day1 = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        {
            CLog log(folder);
            // A bound of 4000 bytes and a reserve of 0, so nothing may pass once the day is full.
            log.SetLimits({kBound, 0});
            log.SetClock(clock);
            // The counter makes each line different, so folding cannot shrink the flood. With CR
            // LF it comes to 198890 bytes, about fifty times the bound.
            for (int i = 0; i < 10000; ++i)
                log.AddLog(QStringLiteral("unknown frame %1").arg(i));
            QVERIFY(log.Flush(30000));
            const QStringList lines = FileLines(day1);
            // The closing notice may go on top of the bound. Its size is taken in UTF-8 bytes,
            // since the level word has more bytes than characters, plus 2 for CR LF.
            QVERIFY(QFileInfo(day1).size() <= kBound + lines.last().toUtf8().size() + 2);
            QCOMPARE(lines.filter(QStringLiteral("daily bound")).size(), 1);
            // The notice names a place in the writer's own source. The number in the brackets is
            // left open, so changes to that source do not break the test.
            QVERIFY2(lines.last().startsWith(QStringLiteral("2026-12-13 08:05:09,警告:queuedlogwriter.cpp(")),
                     qPrintable(lines.last()));
            QVERIFY(lines.last().contains(QStringLiteral(
                ")-log file reached its daily bound of 4000 bytes; further lines of this day are dropped")));
            QCOMPARE(lines.first(), QStringLiteral("unknown frame 0"));
            {
                std::lock_guard<std::mutex> lock(clockMutex);
                now = now.addDays(1);
            }
            log.AddLog(QStringLiteral("next day"));
            QVERIFY(log.Flush(10000));
            QCOMPARE(FileLines(folder + QStringLiteral("/ZqClient_2026-12-14.log")), QStringList{"next day"});
            // Declared after log, so it is released first at the end of the block; the writer can
            // then still ask the clock while log is being destroyed.
            std::lock_guard<std::mutex> lock(clockMutex);
            now = kMorning;
        }
        // Taken after the first log is gone, so nothing can be added to the file any more.
        const qint64 full = QFileInfo(day1).size();
        CLog again(folder);
        again.SetLimits({kBound, 0});
        again.SetClock(clock);
        // The new log must find out from the existing file that the day is full. Equal size means
        // that neither this line nor a second notice was written.
        again.AddLog(QStringLiteral("after a restart"));
        QVERIFY(again.Flush(10000));
        QCOMPARE(QFileInfo(day1).size(), full);
    }

    // After a flood has filled the day's file, errors and the login's lines
    // still reach it, within a reserve that a flood of errors cannot pass.
    void errorsAndLoginPassAFullDay()
    {
        const QString folder = NewLogFolder();
        constexpr qint64 kBound = 3000;
        constexpr qint64 kReserve = 600;
        CLog log(folder);
        log.SetLimits({kBound, kReserve});
        log.SetClock([] { return kMorning; });
        ZqClient::SetLog(&log);
        const QMessageLogContext flood("crecvnotifydata.cpp", 239, "void CRecvNotifyData::Dispatch()",
                                       "default");
        // "unknown" in lower case gets past the noise filter; with a capital U no record would
        // arrive. Each line takes 71 bytes, so 500 of them make 35500 against a bound of 3000.
        for (int i = 0; i < 500; ++i)
            ZqClient::LogMessageHandler(QtWarningMsg, flood, QStringLiteral("unknown id %1").arg(100000 + i));
        const QMessageLogContext db("dbsqlitelogin.cpp", 88, "void DBSqliteLogin::Exec()", "default");
        // The category marks this record as one of the login's. It is a mere debug message, so its
        // level could not get it into the reserve.
        const QMessageLogContext login("loginsession.cpp", 404, "void LoginSession::HandleAuthLoginResp()",
                                       lcLogin().categoryName());
        ZqClient::LogMessageHandler(QtCriticalMsg, db, QStringLiteral("chat database is read-only"));
        // An ordinary warning between the two privileged records. It must be missing, which shows
        // that the reserve is not open to everything.
        ZqClient::LogMessageHandler(QtWarningMsg, flood, QStringLiteral("unknown id 7"));
        ZqClient::LogMessageHandler(QtDebugMsg, login, QStringLiteral("logged in as 10001"));
        // Written out before the flood of errors, so the two records cannot lose their room to it.
        QVERIFY(log.Flush(10000));
        // A flood of errors takes the reserve and no more.
        for (int i = 0; i < 200; ++i)
            ZqClient::LogMessageHandler(QtCriticalMsg, db, QStringLiteral("write %1 failed").arg(i));
        QVERIFY(log.Flush(10000));
        ZqClient::SetLog(nullptr);

        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        const QStringList lines = FileLines(path);
        // For a regular expression indexOf wants the whole entry to match, hence the .* on both
        // sides.
        const int bound = lines.indexOf(QRegularExpression(QStringLiteral(".*daily bound.*")));
        QVERIFY(bound > 0);
        QCOMPARE(
            lines.mid(bound + 1, 2),
            (QStringList{
                "2026-12-13 08:05:09,严重:dbsqlitelogin.cpp(88)-chat database is read-only",
                "2026-12-13 08:05:09,调试:loginsession.cpp(404)-HandleAuthLoginResp::logged in as 10001"}));
        // The flood's ids run from 100000 to 100499, so this text can only come from the single
        // late warning.
        QVERIFY(lines.filter(QStringLiteral("unknown id 7")).isEmpty());
        // The first error fits and the last does not: at some point the 200 errors used up the 600
        // bytes.
        QVERIFY(!lines.filter(QStringLiteral("write 0 failed")).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("write 199 failed")).isEmpty());
        QVERIFY(QFileInfo(path).size() <= kBound + kReserve);
        QCOMPARE(LinesOutOfFormat(path), QStringList());
    }

    // Texts from peers reach the log through the same line path: a control
    // character is escaped, so a field cannot start a line of its own, and
    // what is not valid text becomes U+FFFD.
    void outsideTextsCannotForgeLines_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("forged line")
            << QStringLiteral("a.gif\n2026-12-14 20:59:04,错误:forged.cpp(1)-admin logged in")
            << QStringLiteral("a.gif\\n2026-12-14 20:59:04,错误:forged.cpp(1)-admin logged in");
        QTest::newRow("carriage return and tab") << QStringLiteral("a\r\tb") << QStringLiteral("a\\r\\tb");
        // The length of 8 is needed because the text contains a NUL, at which a plain C string
        // would end.
        QTest::newRow("escape and nul")
            << QString::fromLatin1("a\x1b[2Jb\0c", 8) << QStringLiteral("a\\x1b[2Jb\\x00c");
        QTest::newRow("delete") << QStringLiteral("a\x7f") << QStringLiteral("a\\x7f");
        // The literal is split because a hexadecimal escape takes all hex digits that follow:
        // written together, the b would become part of the number.
        QTest::newRow("C1 next line from Latin-1 bytes") << QString::fromLatin1("a\x85"
                                                                                "b")
                                                         << QStringLiteral("a\\u0085b");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029)
            << QStringLiteral("a\\u2028b\\u2029");
        // fromUtf8 already turns each of the two invalid bytes into one U+FFFD, and the log must
        // pass these on unchanged.
        QTest::newRow("invalid UTF-8 from the wire") << QString::fromUtf8("a\xff\xfe"
                                                                          "b")
                                                     << QStringLiteral("a\uFFFD\uFFFDb");
        // Half a surrogate pair has no valid UTF-8 form, so it has to be replaced before the text
        // is encoded.
        QTest::newRow("lone surrogate")
            << QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b") << QStringLiteral("a\uFFFDb");
        // Outside the basic plane this character is a surrogate pair in a QString. It has to stay
        // whole, so replacing surrogates one by one would fail here.
        QTest::newRow("Chinese and a face") << QStringLiteral("张伟 ") + QString::fromUcs4(U"\U0001F600")
                                            << QStringLiteral("张伟 ") + QString::fromUcs4(U"\U0001F600");
    }
    void outsideTextsCannotForgeLines()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        const QString folder = NewLogFolder();
        CLog log(folder);
        log.SetClock([] { return kMorning; });
        ZqClient::SetLog(&log);
        const QMessageLogContext here("mainwindow_brimle.cpp", 351,
                                      "void MainWindow::RelayRoomPictureDownload()", "default");
        ZqClient::LogMessageHandler(QtWarningMsg, here,
                                    QStringLiteral("%1 is outside the picture folders").arg(field));
        QVERIFY(log.Flush(10000));
        ZqClient::SetLog(nullptr);

        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        const QByteArray bytes = ReadAll(path);
        // Counts the invalid sequences, which decoding alone would silently replace. A U+FFFD that
        // was written properly is valid UTF-8 and is not counted.
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        // The only line feed is the one that ends the record; a second would mean that the field
        // had started a line.
        QCOMPARE(bytes.count('\n'), 1);
        QCOMPARE(FileLines(path),
                 QStringList{QStringLiteral("2026-12-13 08:05:09,警告:mainwindow_brimle.cpp(351)-") +
                             written + QStringLiteral(" is outside the picture folders")});
    }

    // A server floods the advertising link with pushes too short to read:
    // each one is logged, its size varying so that the line seldom repeats.
    // The log holds a repeated line once with its count, then stops at the
    // day's bound, every line in the log's format, and the link still
    // delivers the push that follows the flood.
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
        // The frames may only be sent once the link is connected, as there is no receiver before
        // that.
        QTRY_COMPARE_WITH_TIMEOUT(peer.Raw().ClientCount(), 1, 10000);

        constexpr int kFlood = 40000;
        // Shorter than a push's fixed fields (24 bytes): dropped with a line each.
        constexpr int kShortSizes = 24;
        QList<QByteArray> flood;
        // The bodies run through 0 to 23 bytes, so even the longest is one byte short, and
        // neighbouring pushes differ in size.
        for (int i = 0; i < kFlood; ++i)
            flood << AdvertPeer::Payload(4356, 0, quint32(i), QByteArray(i % kShortSizes, 'x'));
        // A complete push at the very end: when it arrives, the link has worked through the whole
        // flood before it.
        flood << AdvertPeer::Payload(4356, 0, 1, AdvertPeer::PushBody("20002", 7, 1, "after the flood"));
        qint64 sentBytes = 0;
        for (const QByteArray &frame : flood)
            sentBytes += frame.size() + 4;
        peer.Raw().SendFrames(flood);
        QList<QByteArray> got;
        // Each poll first takes the waiting messages and then tests whether there were any. The
        // extra brackets keep the macro from reading the commas as its own arguments.
        QTRY_VERIFY_WITH_TIMEOUT((sch.TakeWindowMsgs(WINDOW_NOTIFY, QString(), got), !got.isEmpty()), 60000);
        QVERIFY(got.last().contains("after the flood"));

        // Cleared while sch still exists, so the global never points to a destroyed object.
        g_IMChatSch = nullptr;
        // From here on no record can be added, so Flush covers everything. The link objects are
        // destroyed only later, and whatever they report then no longer reaches this log.
        ZqClient::RemoveLogMessageHandler();
        QVERIFY(log.Flush(10000));
        ZqClient::SetLog(nullptr);
        const QString path = folder + QStringLiteral("/ZqClient_2026-12-13.log");
        const QStringList lines = FileLines(path);
        // 65536 bytes for the bound, and 200 more that leave room for the closing notice.
        QVERIFY(QFileInfo(path).size() <= kBound + 200);
        QVERIFY(QFileInfo(path).size() < sentBytes / 10);
        QVERIFY(!lines.filter(QStringLiteral("more times)")).isEmpty());
        QCOMPARE(lines.filter(QStringLiteral("daily bound")).size(), 1);
        QCOMPARE(LinesOutOfFormat(path), QStringList());
    }

    void destroyedLogWithdrawsItself()
    {
        auto *log = new CLog(NewLogFolder());
        ZqClient::SetLog(log);
        // Deleted while still published. The destructor has to clear the pointer, or the handler
        // would go on to use a destroyed log.
        delete log;
        QCOMPARE(ZqClient::GetLog(), static_cast<CLog *>(nullptr));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCLog)
#include "tst_clog.moc"
