#pragma once

#include "cbasethread.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <vector>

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

/**
 * @brief Records of the login: like errors, they still reach a day's file that
 * is full (within the writer's reserve), so a flood cannot hide how a login went.
 */
Q_DECLARE_LOGGING_CATEGORY(lcLogin)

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
/**
 * @brief Appends @p line to @p out as a log file holds it: UTF-8, with every
 * control character and line separator written as an escape ("\n", "\r",
 * "\t", "\x1b", "\u0085", "\u2028") and a lone surrogate as U+FFFD, so
 * texts from outside can never start a line of their own. No line end.
 */
void AppendLogLineBytes(QByteArray &out, const QString &line);

/** @brief Bounds of what a log writer puts on disk. */
struct LogWriterLimits
{
    /**
     * @brief Bytes one day's file may hold: the line that would pass it is
     * replaced by one final line saying so, and the rest of the day is dropped
     * but for the lines that matter (below).
     */
    qint64 dailyBytes = qint64(16) << 20;
    /** @brief Bytes beyond the daily bound that errors and login lines may still take. */
    qint64 reserveBytes = qint64(512) << 10;
};

/**
 * @brief The queued log writer of a program: a queue of formatted lines and a
 * thread that appends them to the daily file "<prefix>yyyy-MM-dd.log" of its
 * folder.
 *
 * A line repeating one of the last few different lines (by its repeat key:
 * a flood often alternates two or three lines) is only counted. Before the
 * next new line, at a flush and at the stop, each counted line is written once
 * more, as its latest repeat with " (repeated N more times)" after it, so the
 * count is a line of the log's own format. A day's file stops at the daily
 * bound with one final line; lines added as kept (errors, the login) still go
 * in within a reserve beyond it.
 *
 * No line reaches the file with a raw control character: the writer escapes
 * them (AppendLogLineBytes), so a text from a peer cannot forge a line.
 *
 * Any thread may add lines; only the writer thread touches files. Adding a
 * line only appends it to the queue, and wakes the writer only when the queue
 * was empty; the writer takes the whole queue at each wake-up, looks for the
 * repeats and writes the batch in one go, keeping the file open while lines
 * keep coming and closing it when the queue runs dry. It names the file by the
 * date at the time of writing, so the first line after midnight opens the
 * next day's file. A folder removed meanwhile is made again. Lines still
 * queued when the writer stops are written first, within a time bound.
 *
 * The thread is a member of its own, whole before it starts: it never calls
 * through the writer's type, which a derived writer's constructor and
 * destructor change while the thread runs.
 */
class CQueuedLogWriter
{
public:
    /** @brief Source of the local time used for line times and file names. */
    using Clock = std::function<QDateTime()>;

    /** @brief Idle wait of the writer: no time-out, a new line or the stop wakes it. */
    static constexpr int kIdleWaitMs = CBaseThread::kWaitForever;
    /** @brief Default bound for writing the remaining lines when the writer stops. */
    static constexpr int kDefaultDrainTimeoutMs = 3000;
    /** @brief Bound for writing out the queue before a fatal record ends the process. */
    static constexpr int kFatalFlushMs = 1000;
    /** @brief Different lines a repeat is looked for among. */
    static constexpr int kRepeatWindow = 8;
    /** @brief Within one batch of lines, how often the date of the file is looked up again. */
    static constexpr int kDateCheckMs = 1000;
    /**
     * @brief Emptied blocks of queued lines kept for reuse (1,024 lines and up
     * to 17 KiB each): a burst of up to 65,536 lines costs no allocation once
     * one has been seen.
     */
    static constexpr int kSpareBlocks = 64;

    /**
     * @brief Starts the writer thread at once.
     * @param logFolder the folder of the daily files, created when missing.
     */
    CQueuedLogWriter(const QString &logFolder, LogLineFormat format);
    /** @brief Withdraws from its publication, writes what is queued (within the drain bound), joins. */
    virtual ~CQueuedLogWriter();

    /** @brief Queues one line, its own repeat key; an empty line is ignored. Any thread. */
    void AddLog(const QString &line);
    /**
     * @brief Queues one line; it is only counted if @p repeatKey equals that
     * of one of the last kRepeatWindow different lines (an empty key never
     * does). A @p kept line may use the reserve beyond the daily bound. Any thread.
     */
    void AddLog(const QString &line, const QString &repeatKey, bool kept = false);
    /** @brief Replaces the bounds (tests make them small). */
    void SetLimits(const LogWriterLimits &limits);
    /** @brief Removes the oldest queued line into @p line; false when the queue is empty. */
    bool TakeFirstLog(QString &line);
    /** @brief True when no line waits in the queue. */
    bool IsQueueEmpty() const;
    /** @brief Drops every queued line. */
    void ClearLog();
    /**
     * @brief Waits until every line queued so far is written or dropped, and
     * the counts of the repeats so far with them; false on time-out.
     */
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
    /** @brief Stops the writer thread and joins it; lines added afterwards stay queued. */
    void StopAndWait() { m_thread.StopAndWait(); }
    /** @brief The program's line format. */
    const LogLineFormat &Format() const { return m_format; }

private:
    friend class LogPublication;

    /** @brief The writer thread: runs the writer's loop, nothing else. */
    class WriterThread final : public CBaseThread
    {
    public:
        explicit WriterThread(CQueuedLogWriter &writer) : m_writer(writer) {}
        using CBaseThread::WaitForWork;

    protected:
        int Run() override { return m_writer.Run(); }

    private:
        CQueuedLogWriter &m_writer;
    };

    /** @brief The writer thread's loop. */
    int Run();

    /** @brief How a queued line is recognised as a repeat. */
    enum class RepeatKey : quint8
    {
        OwnText, ///< its text is its key
        Given,   ///< by the key queued with it
        None,    ///< never
    };

    /**
     * @brief The queued lines: blocks that the writer takes all at once and
     * gives back emptied, so that a line costs no allocation and a flood the
     * writer has not caught up with never moves what is queued. The queue
     * mutex guards it.
     */
    class LineQueue
    {
    public:
        static constexpr int kBlockLines = 1024;
        /**
         * @brief Room for lines, each made when pushed: a new block is not
         * written through, and a line's text, key and marks lie in three
         * arrays, so a line without a key of its own writes nine bytes.
         */
        class Block
        {
        public:
            Block() = default;
            Block(const Block &) = delete;
            Block &operator=(const Block &) = delete;
            ~Block() { Empty(); }

            int first = 0; // lines [first, count) wait
            int count = 0;
            const QString &Text(int i) const
            {
                return *std::launder(reinterpret_cast<const QString *>(m_texts) + i);
            }
            /** @brief The line's key: its own text unless it was queued with one. */
            const QString &Key(int i) const
            {
                return KeyOf(i) == RepeatKey::Given
                           ? *std::launder(reinterpret_cast<const QString *>(m_keys) + i)
                           : Text(i);
            }
            RepeatKey KeyOf(int i) const { return RepeatKey(m_marks[i] & kKeyMask); }
            bool Kept(int i) const { return (m_marks[i] & kKeptMark) != 0; }
            void Add(const QString &text, const QString &key, RepeatKey keyKind, bool kept);
            /** @brief Moves the first waiting text out and lets go of its line. */
            QString TakeFirst();
            /** @brief Lets go of the waiting lines and empties the block. */
            void Empty();

        private:
            static constexpr quint8 kKeyMask = 0x3;
            static constexpr quint8 kKeptMark = 0x80;
            void Release(int i);

            alignas(QString) unsigned char m_texts[kBlockLines * sizeof(QString)];
            alignas(QString) unsigned char m_keys[kBlockLines * sizeof(QString)]; // made for Given keys only
            quint8 m_marks[kBlockLines];
        };
        using Blocks = std::vector<std::unique_ptr<Block>>;

        bool IsEmpty() const { return m_blocks.empty(); }
        qint64 Size() const { return m_size; }
        void Push(const QString &text, const QString &key, RepeatKey keyKind, bool kept);
        bool TakeFirst(QString &text);
        /** @brief Moves every queued block to @p blocks. */
        void TakeAll(Blocks &blocks);
        /** @brief Puts the blocks of @p blocks, taken but not written, back in front. */
        void PutBack(Blocks &blocks);
        /** @brief Takes the blocks of @p blocks back for reuse; they must be empty. */
        void GiveBack(Blocks &blocks);
        void Clear();

    private:
        Blocks m_blocks; // never holds a block without waiting lines
        Blocks m_spare;
        qint64 m_size = 0;
    };
    using Batch = LineQueue::Blocks;

    /** @brief One of the last different lines, with the repeats counted since; writer thread only. */
    struct RecentLine
    {
        uint keyHash = 0;        // compared first: most lines differ from most recent ones
        std::vector<ushort> key; // a copy of the key's UTF-16 units
        void SetKey(const QString &text);
        bool SameKey(const QString &text) const;
        QString latest;     // the text of its latest repeat
        qint64 repeats = 0; // counted, not yet written
        bool kept = false;
    };

    /** @brief Bytes collected for the file: encoded lines, each with its line end. */
    struct LineBytes
    {
        std::vector<char> bytes;
        size_t used = 0;
        /** @brief Appends @p line as AppendLogLineBytes does, and CR LF. */
        void AppendLine(const QString &line);
        void Append(const char *data, size_t size);
        /** @brief Room for @p most more bytes after those used; Done() says where they end. */
        char *Ask(size_t most);
        void Done(char *end);
    };

    /** @brief Queues @p line with its repeat key. */
    void QueueLine(const QString &line, const QString &key, RepeatKey keyKind, bool kept);
    /** @brief Moves every queued line into @p batch; @p flushes is the flush requests so far. */
    void TakeAll(Batch &batch, quint64 &flushes);
    /**
     * @brief Counts @p lines as done with @p flushes answered, and gives the
     * blocks back emptied; takes the next batch into @p next if given.
     */
    void BatchDone(Batch &batch, qint64 lines, quint64 flushes, Batch *next, quint64 *nextFlushes);
    /** @brief Writes the lines of @p batch, folding repeats; returns how many were handled. */
    qint64 WriteLog(const Batch &batch, qint64 budgetMs);
    /**
     * @brief True when line @p i of @p block repeats a recent line (then it
     * is counted); else it becomes the newest.
     */
    bool CountedAsRepeat(const LineQueue::Block &block, int i);
    /** @brief Writes the counts of the repeats not yet written, if any. */
    void WriteRepeatCounts();
    /** @brief Collects one line for the day's file, opening the file as needed. */
    void WriteLine(const QString &text, bool kept);
    /**
     * @brief Keeps the line collected from @p start of the buffer if it fits
     * in the day's file, else takes it back; adds the final line when the
     * bound is first reached.
     */
    void KeepWithinDailyBound(size_t start, bool kept);
    /** @brief Opens the file of @p path for appending, making the folder again when needed. */
    bool OpenFile(const QString &path);
    /** @brief Writes the collected bytes to the open file. */
    void WriteBuffer();
    void CloseFile();
    void DrainQueue();
    void CheckLogDir();

    const QString m_logFolder;
    const LogLineFormat m_format;

    mutable std::mutex m_queueMutex;
    std::condition_variable m_doneCond;
    LineQueue m_queue;
    qint64 m_unfinished = 0;     // queued or being written, for Flush()
    quint64 m_flushRequests = 0; // Flush() calls so far
    quint64 m_flushesDone = 0;   // of those, the ones whose repeat counts are written

    std::atomic<qint64> m_dailyBytes{LogWriterLimits().dailyBytes};
    std::atomic<qint64> m_reserveBytes{LogWriterLimits().reserveBytes};

    // Writer thread only (and the destructor once the thread is gone).
    bool m_folderPending = true;
    // The last different lines, a ring: m_recentOldest is the oldest once all are used.
    std::array<RecentLine, kRepeatWindow> m_recent;
    int m_recentCount = 0;
    int m_recentOldest = 0;
    bool m_repeatsPending = false;
    // The open file, its date's next look-up, the bytes collected for it, and
    // the day's file with its bytes so far.
    QFile m_file;
    bool m_pathDue = true;
    QElapsedTimer m_pathTakenAt;
    int m_linesSincePathLook = 0;
    LineBytes m_buffer;
    QString m_dayPath;
    qint64 m_dayWritten = 0;
    bool m_dayFull = false;

    mutable std::mutex m_clockMutex;
    Clock m_clock;
    std::atomic<int> m_drainTimeoutMs{kDefaultDrainTimeoutMs};

    std::atomic<LogPublication *> m_publishedIn{nullptr};

    // Last, so that it is made after everything its loop touches.
    WriterThread m_thread{*this};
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
     * published writer; with none published the line goes to stderr. Critical
     * and fatal records and those of lcLogin are kept past the daily bound. A
     * fatal record is written out before the call returns. A null file,
     * function or category in @p context is fine.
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
