#include "clog.h"

#include <QCoreApplication>

namespace ZqClient {

namespace {

LogPublication &Publication()
{
    static LogPublication publication(ClientLogFormat());
    return publication;
}

} // namespace

LogLineFormat ClientLogFormat()
{
    LogLineFormat format;
    format.filePrefix = QStringLiteral("ZqClient_");
    format.noise = QStringList{
        QStringLiteral("QSocketNotifier"), QStringLiteral("QFSFileEngine::open: No file name specified"),
        QStringLiteral("QLayout"), QStringLiteral("Unknown"), QStringLiteral("QPainter::restore")};
    format.noiseCase = Qt::CaseSensitive;
    return format;
}

CLog::CLog(const QString &logFolder, QObject *parent)
    : QObject(parent),
      CQueuedLogWriter(logFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Log")
                                           : logFolder,
                       ClientLogFormat())
{
}

CLog::~CLog() = default;

bool IsLogNoise(const QString &message)
{
    return Publication().Format().IsNoise(message);
}

QString FormatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                      const QDateTime &when)
{
    return Publication().Format().Format(type, context, message, when);
}

CLog *GetLog()
{
    // Only SetLog() publishes, and it takes a CLog.
    return static_cast<CLog *>(Publication().Get());
}

void SetLog(CLog *log)
{
    Publication().Set(log);
}

void LogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Publication().Handle(type, context, message);
}

void InstallLogMessageHandler()
{
    Publication().Install(&LogMessageHandler);
}

void RemoveLogMessageHandler()
{
    Publication().Remove();
}

} // namespace ZqClient
