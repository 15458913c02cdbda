#pragma once

#include "BaseClass/queuedlogwriter.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

namespace ZqClient {

/**
 * @brief The client's log writer: the shared queued writer with the client's
 * daily file "ZqClient_yyyy-MM-dd.log", its noise list and its line format.
 *
 * Any thread may add lines; only the writer thread touches files. Lines
 * still queued when the writer stops are written first, within a time bound.
 *
 * The process-wide instance is created by main after the application object
 * and published with SetLog(); see LogMessageHandler().
 */
class CLog : public QObject, public CQueuedLogWriter
{
    Q_OBJECT
public:
    /**
     * @brief Starts the writer thread at once.
     * @param logFolder the folder of the daily files, created when missing
     *        (main passes the program folder + "/Log"; empty means just that).
     */
    explicit CLog(const QString &logFolder, QObject *parent = nullptr);
    ~CLog() override;
};

/** @brief The client's file prefix, noise list and line format. */
LogLineFormat ClientLogFormat();

using ::LogFunctionPart;
using ::LogLevelWord;
using ::LogSourceName;

/** @brief True for the Qt messages the client never logs. */
bool IsLogNoise(const QString &message);
/** @brief One log line: time, level word, file, "(line)-", function part (debug only), message. */
QString FormatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                      const QDateTime &when);

/** @brief The process-wide log writer, or null when none is published. */
CLog *GetLog();
/**
 * @brief Publishes the process-wide log writer (null to withdraw it). Returns
 * once no message handler call uses the previous one any more, so main can
 * delete it right after SetLog(nullptr).
 */
void SetLog(CLog *log);

/**
 * @brief The Qt message handler: drops the known noise, formats the record and
 * queues it on the published writer (stderr when none is published). A fatal
 * record is written out before the handler returns.
 */
void LogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
/** @brief Installs LogMessageHandler, remembering the handler it replaces. */
void InstallLogMessageHandler();
/** @brief Puts back the handler that InstallLogMessageHandler() replaced. */
void RemoveLogMessageHandler();

} // namespace ZqClient
