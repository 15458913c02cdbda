#include "queuedlogwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <cstdio>

// ---------------------------------------------------------------- formatting

bool LogLineFormat::IsNoise(const QString &message) const
{
    for (const QString &text : noise)
        if (message.contains(text, noiseCase))
            return true;
    return false;
}

QString LogLineFormat::Format(QtMsgType type, const QMessageLogContext &context, const QString &message,
                              const QDateTime &when) const
{
    return formatter ? formatter(type, context, message, when)
                     : FormatStandardLogLine(type, context, message, when);
}

QString LogLevelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral(",调试:");
    case QtWarningMsg:
        return QStringLiteral(",警告:");
    case QtCriticalMsg:
        return QStringLiteral(",严重:");
    case QtFatalMsg:
        return QStringLiteral(",致命:");
    default:
        return QStringLiteral(",未知:");
    }
}

QString LogSourceName(const char *file)
{
    if (!file)
        return QString();
    const QString path = QString::fromUtf8(file);
    const int cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString LogFunctionPart(const char *function)
{
    QString text = function ? QString::fromUtf8(function) : QString();
    const int scope = text.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        text = text.mid(scope + 2);
    const int paren = text.indexOf(QLatin1Char('('));
    if (paren >= 0)
        text.truncate(paren);
    return text + QLatin1String("::");
}

QString FormatStandardLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                              const QDateTime &when)
{
    QString line = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    line += LogLevelWord(type);
    line += LogSourceName(context.file);
    line += QStringLiteral("(%1)-").arg(context.line);
    if (type == QtDebugMsg)
        line += LogFunctionPart(context.function);
    line += message;
    return line;
}

// ---------------------------------------------------------------- the writer

CQueuedLogWriter::CQueuedLogWriter(const QString &logFolder, LogLineFormat format)
    : m_logFolder(logFolder), m_format(std::move(format))
{
    Start();
    Resume();
}

CQueuedLogWriter::~CQueuedLogWriter()
{
    // Withdraw ourselves if the program has not done so, before anything is torn down.
    if (LogPublication *publication = m_publishedIn.load())
        publication->Withdraw(this);
    Flush(m_drainTimeoutMs.load()); // let the writer finish its queue at its own pace
    StopAndWait();                  // Run() writes out what came in meanwhile before it returns
    // A stop that came before the thread ever entered Run() leaves the queue
    // to us; the writer thread is gone, so the files are ours now.
    DrainQueue();
}

void CQueuedLogWriter::AddLog(const QString &line)
{
    AddLog(line, line);
}

// A flood of one message (a server repeating a bad frame) would otherwise
// write the same line thousands of times a second.
void CQueuedLogWriter::AddLog(const QString &line, const QString &repeatKey)
{
    if (line.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!repeatKey.isEmpty()) {
            for (RecentLine &recent : m_recent) {
                if (recent.key == repeatKey) {
                    ++recent.repeats;
                    ++m_repeats;
                    return;
                }
            }
        }
        QueueRepeatCountLocked();
        m_recent.append({repeatKey, line, 0});
        if (m_recent.size() > kRepeatWindow)
            m_recent.removeFirst();
        m_queue.append(line);
        ++m_unfinished;
    }
    NotifyWork();
}

void CQueuedLogWriter::QueueRepeatCountLocked()
{
    if (m_repeats <= 0)
        return;
    const QString now = Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (RecentLine &recent : m_recent) {
        if (recent.repeats <= 0)
            continue;
        m_queue.append(
            QStringLiteral("%1 (repeated %2 more times) %3").arg(now).arg(recent.repeats).arg(recent.line));
        ++m_unfinished;
        recent.repeats = 0;
    }
    m_repeats = 0;
}

void CQueuedLogWriter::SetLimits(const LogWriterLimits &limits)
{
    m_dailyBytes.store(qMax<qint64>(0, limits.dailyBytes));
}

bool CQueuedLogWriter::TakeFirstLog(QString &line)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.isEmpty())
        return false;
    line = m_queue.takeFirst();
    --m_unfinished;
    m_doneCond.notify_all();
    return true;
}

bool CQueuedLogWriter::IsQueueEmpty() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.isEmpty();
}

void CQueuedLogWriter::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_unfinished -= m_queue.size();
    m_queue.clear();
    m_doneCond.notify_all();
}

bool CQueuedLogWriter::Flush(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (m_repeats > 0) {
        QueueRepeatCountLocked();
        lock.unlock();
        NotifyWork();
        lock.lock();
    }
    return m_doneCond.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                               [this] { return m_unfinished <= 0; });
}

void CQueuedLogWriter::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    m_clock = std::move(clock);
}

QDateTime CQueuedLogWriter::Now() const
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CQueuedLogWriter::LogFilePath(const QDate &date) const
{
    return m_logFolder + QDir::separator() + m_format.filePrefix +
           date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

void CQueuedLogWriter::SetDrainTimeoutMs(int ms)
{
    m_drainTimeoutMs.store(qMax(0, ms));
}

QStringList CQueuedLogWriter::TakeAll()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    QStringList lines;
    lines.swap(m_queue);
    return lines;
}

void CQueuedLogWriter::LinesDone(int count)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_unfinished -= count;
    m_doneCond.notify_all();
}

int CQueuedLogWriter::Run()
{
    while (!IsStopping()) {
        const QStringList lines = TakeAll();
        if (lines.isEmpty()) {
            WaitForWork(kIdleWaitMs);
            continue;
        }
        WriteLog(lines, -1);
        LinesDone(lines.size());
    }

    DrainQueue();
    return 0;
}

// Stopping: what was queued before the stop still goes to the file, within
// the drain bound.
void CQueuedLogWriter::DrainQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        QueueRepeatCountLocked();
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = m_drainTimeoutMs.load();
    int lost = 0;
    for (;;) {
        const QStringList lines = TakeAll();
        if (lines.isEmpty())
            break;
        const int written = WriteLog(lines, qMax<qint64>(0, deadline - clock.elapsed()));
        LinesDone(lines.size());
        if (written < lines.size()) {
            lost += lines.size() - written;
            const QStringList rest = TakeAll();
            LinesDone(rest.size());
            lost += rest.size();
            break;
        }
    }
    if (lost > 0)
        std::fprintf(stderr, "%s log writer: %d queued lines not written before stop\n",
                     qPrintable(m_format.filePrefix), lost);
}

void CQueuedLogWriter::CheckLogDir()
{
    if (!m_folderPending)
        return;
    QDir().mkpath(m_logFolder);
    m_folderPending = false;
}

// Writes @p lines in order; returns how many were handled (written or
// dropped after a failed retry). A non-negative @p budgetMs bounds the time.
int CQueuedLogWriter::WriteLog(const QStringList &lines, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    QFile file;
    int handled = 0;
    // The date is looked up once a second within a batch, not per line: the
    // local time is costly, and a batch is written within moments.
    QString path;
    qint64 pathTakenAt = 0;
    for (const QString &line : lines) {
        if (budgetMs >= 0 && clock.elapsed() > budgetMs)
            break;
        ++handled;
        CheckLogDir();
        if (path.isEmpty() || clock.elapsed() - pathTakenAt >= kDateCheckMs) {
            path = LogFilePath(Now().date());
            pathTakenAt = clock.elapsed();
        }
        if (file.fileName() != path || !file.isOpen()) {
            file.close();
            file.setFileName(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
                // The folder may have been removed under us: make it again and retry once.
                m_folderPending = true;
                CheckLogDir();
                if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
                    m_folderPending = true;
                    continue; // this line is dropped; the next one tries again
                }
            }
        }
        QByteArray bytes = line.toUtf8();
        bytes.append("\r\n", 2);
        if (!FitsDailyBound(file, path, bytes.size()))
            continue; // the day's file is full: the line is dropped
        if (file.write(bytes) != bytes.size()) {
            file.close();
            m_folderPending = true;
        }
    }
    file.close();
    return handled;
}

// A flood of log lines must not fill the disk: the day's file stops at its
// bound with one line saying so. The count starts from the file's size, so a
// restart on the same day keeps to the same bound.
bool CQueuedLogWriter::FitsDailyBound(QFile &file, const QString &path, qint64 bytes)
{
    if (path != m_dayPath) {
        m_dayPath = path;
        m_dayWritten = file.size();
        m_dayFull = false;
    }
    const qint64 bound = m_dailyBytes.load();
    if (m_dayFull)
        return false;
    if (m_dayWritten + bytes <= bound) {
        m_dayWritten += bytes;
        return true;
    }
    m_dayFull = true;
    QByteArray last = QStringLiteral("%1 log file reached its daily bound of %2 bytes; "
                                     "further lines of this day are dropped\r\n")
                          .arg(Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                          .arg(bound)
                          .toUtf8();
    if (m_dayWritten < bound)
        file.write(last);
    m_dayWritten += last.size();
    return false;
}

// ---------------------------------------------------------------- publication

CQueuedLogWriter *LogPublication::Get() const
{
    std::shared_lock<std::shared_mutex> guard(m_guard);
    return m_writer;
}

void LogPublication::Set(CQueuedLogWriter *writer)
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    if (m_writer && m_writer != writer)
        m_writer->m_publishedIn.store(nullptr);
    m_writer = writer;
    if (writer)
        writer->m_publishedIn.store(this);
}

void LogPublication::Withdraw(CQueuedLogWriter *writer)
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    if (m_writer == writer)
        m_writer = nullptr;
    writer->m_publishedIn.store(nullptr);
}

void LogPublication::Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (m_format.IsNoise(message))
        return;
    std::shared_lock<std::shared_mutex> guard(m_guard);
    CQueuedLogWriter *writer = m_writer;
    const QString line =
        m_format.Format(type, context, message, writer ? writer->Now() : QDateTime::currentDateTime());
    if (!writer) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        return;
    }
    // The same record from the same place again is only counted.
    writer->AddLog(line, QStringLiteral("%1|%2|%3|%4")
                             .arg(int(type))
                             .arg(QString::fromUtf8(context.file ? context.file : ""))
                             .arg(context.line)
                             .arg(message));
    if (type == QtFatalMsg)
        writer->Flush(CQueuedLogWriter::kFatalFlushMs); // Qt aborts right after we return
}

void LogPublication::Install(QtMessageHandler handler)
{
    QtMessageHandler previous = qInstallMessageHandler(handler);
    if (!m_installed) {
        m_previous = previous;
        m_installed = true;
    }
}

void LogPublication::Remove()
{
    if (!m_installed)
        return;
    qInstallMessageHandler(m_previous);
    m_previous = nullptr;
    m_installed = false;
}
