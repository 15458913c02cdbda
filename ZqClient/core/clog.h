#pragma once

#include "BaseClass/cbasethread.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace ZqClient {

/**
 * @brief The client's log writer: a queue of formatted lines and a thread
 * that appends them to the daily file "ZqClient_yyyy-MM-dd.log" of its folder.
 *
 * Any thread may add lines; only the writer thread touches files. The file is
 * named by the date at the time of writing, so the first line after midnight
 * opens the next day's file. Lines still queued when the writer stops are
 * written first, within a time bound.
 *
 * The process-wide instance is created by main after the application object
 * and published with SetLog(); see LogMessageHandler().
 */
class CLog : public QObject, public CBaseThread
{
    Q_OBJECT
public:
    /** @brief Source of the local time used for line times and file names. */
    using Clock = std::function<QDateTime()>;

    /** @brief Longest idle wait of the writer; a new line wakes it at once. */
    static constexpr int kIdleWaitMs = 250;
    /** @brief Default bound for writing the remaining lines when the writer stops. */
    static constexpr int kDefaultDrainTimeoutMs = 3000;
    /** @brief Bound for writing out the queue before a fatal record ends the process. */
    static constexpr int kFatalFlushMs = 1000;

    /**
     * @brief Starts the writer thread at once.
     * @param logFolder the folder of the daily files, created when missing
     *        (main passes the program folder + "/Log"; empty means just that).
     */
    explicit CLog(const QString &logFolder, QObject *parent = nullptr);
    /** @brief Writes what is queued (within the drain bound), then stops and joins the writer. */
    ~CLog() override;

    /** @brief Queues one line; an empty line is ignored. Any thread. */
    void AddLog(const QString &line);
    /** @brief Removes the oldest queued line into @p line; false when the queue is empty. */
    bool TakeFirstLog(QString &line);
    /** @brief Drops every queued line. */
    void ClearLog();
    /** @brief Waits until every line queued so far is written or dropped; false on time-out. */
    bool Flush(int timeoutMs);

    /** @brief Replaces the clock (tests cross midnight with it); an empty clock restores the real one. */
    void SetClock(Clock clock);
    /** @brief The current local time by the clock. */
    QDateTime Now() const;
    /** @brief The folder of the daily files. */
    QString LogFolder() const { return m_logFolder; }
    /** @brief Full path of the file for @p date. */
    QString LogFilePath(const QDate &date) const;
    /** @brief Changes the bound of the final drain (tests shorten it). */
    void SetDrainTimeoutMs(int ms);

protected:
    int Run() override;

private:
    QStringList TakeAll();
    int WriteLog(const QStringList &lines, qint64 budgetMs);
    void DrainQueue();
    void CheckLogDir();
    void LinesDone(int count);

    const QString m_logFolder;
    bool m_folderPending = true; // writer thread only

    mutable std::mutex m_queueMutex;
    std::condition_variable m_doneCond;
    QStringList m_queue;
    qint64 m_unfinished = 0; // queued or being written, for Flush()

    mutable std::mutex m_clockMutex;
    Clock m_clock;
    std::atomic<int> m_drainTimeoutMs{kDefaultDrainTimeoutMs};
};

/** @brief The level word of a record type, as it stands in the log line. */
QString LogLevelWord(QtMsgType type);
/** @brief The file name of a record's source path; '/' and '\' both separate. */
QString LogSourceName(const char *file);
/** @brief The function part of a debug record: last "::" segment, up to "(", then "::". */
QString LogFunctionPart(const char *function);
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
