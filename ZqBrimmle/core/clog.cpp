#include "clog.h"

#include "BaseClass/utility.h"

namespace ZqBrimle {

namespace {

LogPublication &Publication()
{
    static LogPublication publication(BrimleLogFormat());
    return publication;
}

} // namespace

LogLineFormat BrimleLogFormat()
{
    LogLineFormat format;
    format.filePrefix = QStringLiteral("ZqBrimle_");
    format.noise =
        QStringList{QStringLiteral("QLayout"), QStringLiteral("disconnect"), QStringLiteral("QFSFileEngine")};
    format.noiseCase = Qt::CaseInsensitive;
    return format;
}

CLog::CLog(const QString &logFolder)
    : CQueuedLogWriter(logFolder.isEmpty() ? Utility::GetAppFilePath(QStringLiteral("Log")) : logFolder,
                       BrimleLogFormat())
{
}

CLog::~CLog() = default;

QString CLog::TakeLog()
{
    QString line;
    TakeFirstLog(line);
    return line;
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

} // namespace ZqBrimle
