#include "clog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <shared_mutex>

namespace ZqClient {

namespace {

std::shared_mutex g_logGuard; // shared while a handler uses g_log, exclusive to replace it
CLog *g_log = nullptr;
QtMessageHandler g_previousHandler = nullptr;
bool g_handlerInstalled = false;

const char *const kNoise[] = {
    "QSocketNotifier",   "QFSFileEngine::open: No file name specified", "QLayout", "Unknown",
    "QPainter::restore",
};

} // namespace

// ---------------------------------------------------------------- formatting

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

bool IsLogNoise(const QString &message)
{
    for (const char *noise : kNoise)
        if (message.contains(QLatin1String(noise)))
            return true;
    return false;
}

QString FormatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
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

CLog::CLog(const QString &logFolder, QObject *parent)
    : QObject(parent),
      m_logFolder(logFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Log")
                                      : logFolder)
{
    Start();
    Resume();
}

CLog::~CLog()
{
    {
        // Withdraw ourselves if main has not done so, before anything is torn down.
        std::unique_lock<std::shared_mutex> guard(g_logGuard);
        if (g_log == this)
            g_log = nullptr;
    }
    Flush(m_drainTimeoutMs.load()); // let the writer finish its queue at its own pace
    StopAndWait();                  // Run() writes out what came in meanwhile before it returns
    // A stop that came before the thread ever entered Run() leaves the queue
    // to us; the writer thread is gone, so the files are ours now.
    DrainQueue();
}

void CLog::AddLog(const QString &line)
{
    if (line.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.append(line);
        ++m_unfinished;
    }
    NotifyWork();
}

bool CLog::TakeFirstLog(QString &line)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.isEmpty())
        return false;
    line = m_queue.takeFirst();
    --m_unfinished;
    m_doneCond.notify_all();
    return true;
}

void CLog::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_unfinished -= m_queue.size();
    m_queue.clear();
    m_doneCond.notify_all();
}

bool CLog::Flush(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    return m_doneCond.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                               [this] { return m_unfinished <= 0; });
}

void CLog::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    m_clock = std::move(clock);
}

QDateTime CLog::Now() const
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CLog::LogFilePath(const QDate &date) const
{
    return m_logFolder + QDir::separator() + QStringLiteral("ZqClient_") +
           date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

void CLog::SetDrainTimeoutMs(int ms)
{
    m_drainTimeoutMs.store(qMax(0, ms));
}

QStringList CLog::TakeAll()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    QStringList lines;
    lines.swap(m_queue);
    return lines;
}

void CLog::LinesDone(int count)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_unfinished -= count;
    m_doneCond.notify_all();
}

int CLog::Run()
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
void CLog::DrainQueue()
{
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
        std::fprintf(stderr, "ZqClient log writer: %d queued lines not written before stop\n", lost);
}

void CLog::CheckLogDir()
{
    if (!m_folderPending)
        return;
    QDir().mkpath(m_logFolder);
    m_folderPending = false;
}

// Writes @p lines in order; returns how many were handled (written or
// dropped after a failed retry). A non-negative @p budgetMs bounds the time.
int CLog::WriteLog(const QStringList &lines, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    QFile file;
    int handled = 0;
    for (const QString &line : lines) {
        if (budgetMs >= 0 && clock.elapsed() > budgetMs)
            break;
        ++handled;
        CheckLogDir();
        const QString path = LogFilePath(Now().date());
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
        if (file.write(bytes) != bytes.size()) {
            file.close();
            m_folderPending = true;
        }
    }
    file.close();
    return handled;
}

// ---------------------------------------------------------------- the handler

CLog *GetLog()
{
    std::shared_lock<std::shared_mutex> guard(g_logGuard);
    return g_log;
}

void SetLog(CLog *log)
{
    std::unique_lock<std::shared_mutex> guard(g_logGuard);
    g_log = log;
}

void LogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (IsLogNoise(message))
        return;
    std::shared_lock<std::shared_mutex> guard(g_logGuard);
    CLog *log = g_log;
    const QString line =
        FormatLogLine(type, context, message, log ? log->Now() : QDateTime::currentDateTime());
    if (!log) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        return;
    }
    log->AddLog(line);
    if (type == QtFatalMsg)
        log->Flush(CLog::kFatalFlushMs); // Qt aborts right after we return
}

void InstallLogMessageHandler()
{
    QtMessageHandler previous = qInstallMessageHandler(&LogMessageHandler);
    if (!g_handlerInstalled) {
        g_previousHandler = previous;
        g_handlerInstalled = true;
    }
}

void RemoveLogMessageHandler()
{
    if (!g_handlerInstalled)
        return;
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_handlerInstalled = false;
}

} // namespace ZqClient
