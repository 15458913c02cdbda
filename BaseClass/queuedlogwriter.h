#pragma once

#include "cbasethread.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <shared_mutex>

class LogPublication;

/**
 * @brief How one program's log looks: the file prefix of its daily files,
 * the messages it never logs and how a record becomes a line.
 */
struct LogLineFormat
{
    using Formatter =
        std::function<QString(QtMsgType, const QMessageLogContext &, const QString &, const QDateTime &)>;

    /** @brief Start of the daily file name, followed by "yyyy-MM-dd" and ".log". */
    QString filePrefix;
    /** @brief A message containing one of these is dropped. */
    QStringList noise;
    /** @brief Whether the noise test heeds letter case. */
    Qt::CaseSensitivity noiseCase = Qt::CaseSensitive;
    /** @brief Builds the line of a record; empty means FormatStandardLogLine. */
    Formatter formatter;

    /** @brief True when @p message contains one of the noise texts. */
    bool IsNoise(const QString &message) const;
    /** @brief The line of a record, by the formatter. */
    QString Format(QtMsgType type, const QMessageLogContext &context, const QString &message,
                   const QDateTime &when) const;
};

/** @brief The level word of a record type, as it stands in the log line. */
QString LogLevelWord(QtMsgType type);
/** @brief The file name of a record's source path; '/' and '\' both separate; null gives "". */
QString LogSourceName(const char *file);
/** @brief The function part of a debug record: last "::" segment, up to "(", then "::". */
QString LogFunctionPart(const char *function);
/**
 * @brief The suite's line: time "yyyy-MM-dd hh:mm:ss", level word, source
 * file name, "(line)-", the function part for debug records only, message.
 */
QString FormatStandardLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                              const QDateTime &when);

/** @brief Bounds of what a log writer puts on disk. */
struct LogWriterLimits
{
    /**
     * @brief Bytes one day's file may hold: the line that would pass it is
     * replaced by one final line saying so, and the rest of the day is dropped.
     */
    qint64 dailyBytes = qint64(16) << 20;
};

/**
 * @brief The queued log writer of a program: a queue of formatted lines and a
 * thread that appends them to the daily file "<prefix>yyyy-MM-dd.log" of its
 * folder.
 *
 * A line repeating one of the last few different lines (by its repeat key:
 * a flood often alternates two or three lines) is only counted; the counts are
 * written, one line each, before the next new line, at a flush and at the
 * stop. A day's file stops at the daily bound with one final line.
 *
 * Any thread may add lines; only the writer thread touches files. It writes
 * what is queued in batches with the file kept open for the batch, and names
 * the file by the date at the time of writing, so the first line after
 * midnight opens the next day's file. A folder removed meanwhile is made
 * again. Lines still queued when the writer stops are written first, within
 * a time bound.
 */
class CQueuedLogWriter : public CBaseThread
{
public:
    /** @brief Source of the local time used for line times and file names. */
    using Clock = std::function<QDateTime()>;

    /** @brief Idle wait of the writer: no time-out, a new line or the stop wakes it. */
    static constexpr int kIdleWaitMs = kWaitForever;
    /** @brief Default bound for writing the remaining lines when the writer stops. */
    static constexpr int kDefaultDrainTimeoutMs = 3000;
    /** @brief Bound for writing out the queue before a fatal record ends the process. */
    static constexpr int kFatalFlushMs = 1000;
    /** @brief Different lines a repeat is looked for among. */
    static constexpr int kRepeatWindow = 8;
    /** @brief Within one batch of lines, how often the date of the file is looked up again. */
    static constexpr int kDateCheckMs = 1000;

    /**
     * @brief Starts the writer thread at once.
     * @param logFolder the folder of the daily files, created when missing.
     */
    CQueuedLogWriter(const QString &logFolder, LogLineFormat format);
    /** @brief Withdraws from its publication, writes what is queued (within the drain bound), joins. */
    ~CQueuedLogWriter() override;

    /** @brief Queues one line, its own repeat key; an empty line is ignored. Any thread. */
    void AddLog(const QString &line);
    /**
     * @brief Queues one line unless @p repeatKey equals that of one of the
     * last kRepeatWindow different lines (then the repeat is only counted). Any thread.
     */
    void AddLog(const QString &line, const QString &repeatKey);
    /** @brief Replaces the bounds (tests make them small). */
    void SetLimits(const LogWriterLimits &limits);
    /** @brief Removes the oldest queued line into @p line; false when the queue is empty. */
    bool TakeFirstLog(QString &line);
    /** @brief True when no line waits in the queue. */
    bool IsQueueEmpty() const;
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
    /** @brief The program's line format. */
    const LogLineFormat &Format() const { return m_format; }

protected:
    int Run() override;

private:
    friend class LogPublication;

    QStringList TakeAll();
    /** @brief Queues the counts of the repeats not yet written, if any; queue mutex held. */
    void QueueRepeatCountLocked();
    /** @brief Whether @p bytes still fit in the day's file at @p path; writes the final line when not. */
    bool FitsDailyBound(QFile &file, const QString &path, qint64 bytes);
    int WriteLog(const QStringList &lines, qint64 budgetMs);
    void DrainQueue();
    void CheckLogDir();
    void LinesDone(int count);

    const QString m_logFolder;
    const LogLineFormat m_format;
    bool m_folderPending = true; // writer thread only

    mutable std::mutex m_queueMutex;
    std::condition_variable m_doneCond;
    QStringList m_queue;
    qint64 m_unfinished = 0; // queued or being written, for Flush()
    struct RecentLine
    {
        QString key;
        QString line;
        qint64 repeats = 0; // counted, not yet written
    };
    QList<RecentLine> m_recent; // the last different lines, oldest first
    qint64 m_repeats = 0;       // sum of their unwritten repeats

    std::atomic<qint64> m_dailyBytes{LogWriterLimits().dailyBytes};
    // The day's file and its bytes so far; writer thread only.
    QString m_dayPath;
    qint64 m_dayWritten = 0;
    bool m_dayFull = false;

    mutable std::mutex m_clockMutex;
    Clock m_clock;
    std::atomic<int> m_drainTimeoutMs{kDefaultDrainTimeoutMs};

    std::atomic<LogPublication *> m_publishedIn{nullptr};
};

/**
 * @brief One program's published log writer and the body of its Qt message
 * handler. A program keeps one instance and installs a plain function that
 * calls Handle(); the writer can be replaced or withdrawn at any time, and a
 * handler call never uses a writer that is being destroyed.
 */
class LogPublication
{
public:
    /** @brief @p format decides the noise and the line of every record handled. */
    explicit LogPublication(LogLineFormat format) : m_format(std::move(format)) {}
    LogPublication(const LogPublication &) = delete;
    LogPublication &operator=(const LogPublication &) = delete;

    /** @brief The published writer, or null. */
    CQueuedLogWriter *Get() const;
    /**
     * @brief Publishes @p writer (null withdraws). Returns once no handler call
     * uses the previous one any more, so it may be deleted right after.
     */
    void Set(CQueuedLogWriter *writer);

    /** @brief The program's line format. */
    const LogLineFormat &Format() const { return m_format; }

    /**
     * @brief Drops the noise, formats the record and queues it on the
     * published writer; with none published the line goes to stderr. A fatal record is written
     * out before the call returns. A null file or function in @p context is fine.
     */
    void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    /** @brief Installs @p handler, remembering the handler it replaces. */
    void Install(QtMessageHandler handler);
    /** @brief Puts back the handler that Install() replaced. */
    void Remove();

private:
    friend class CQueuedLogWriter;
    void Withdraw(CQueuedLogWriter *writer);

    const LogLineFormat m_format;
    mutable std::shared_mutex m_guard; // shared while a handler uses m_writer, exclusive to replace it
    CQueuedLogWriter *m_writer = nullptr;
    QtMessageHandler m_previous = nullptr;
    bool m_installed = false;
};
