#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTimer>

/**
 * @brief The log of messages whose id nothing handles, in summaries: a
 * server that floods varied unknown ids would otherwise fill the day's log
 * in a second with one line each.
 *
 * The first unknown id of an interval is logged at once, as the line always
 * read; the others of the interval are counted and logged as one line when
 * the interval ends (from a timer on the owner's thread, else with the next
 * unknown id), naming the first few ids. An interval with a single id writes
 * no summary. Any thread may note ids.
 */
class UnknownIdLog
{
public:
    /** @brief Length of one interval. */
    static constexpr int kIntervalMs = 10000;
    /** @brief Different ids a summary names at most. */
    static constexpr int kIdsNamed = 8;

    /** @brief @p lineFormat is the line of one id, with %1 for the id, e.g. "MsgId error: %1". */
    explicit UnknownIdLog(const QString &lineFormat, int intervalMs = kIntervalMs);
    /** @brief Writes the summary of the interval still open. */
    ~UnknownIdLog();
    UnknownIdLog(const UnknownIdLog &) = delete;
    UnknownIdLog &operator=(const UnknownIdLog &) = delete;

    void Note(quint32 id);
    /** @brief Ends the interval now, writing its summary when ids were counted. */
    void Flush();

private:
    void EndIntervalByTimer();
    void FlushLocked();

    const QString m_lineFormat;
    const int m_intervalMs;
    QMutex m_mutex;
    QElapsedTimer m_interval; // running while an interval is open
    quint64 m_counted = 0;    // ids after the first of the open interval
    QList<quint32> m_ids;     // the first different ones of them
    bool m_moreIds = false;   // there were more different ones than named
    QTimer m_endTimer;        // ends the interval on the owner's thread
};
