#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

/** @brief Which ids a MessageBacklog keeps and which a newer message of the same id replaces. */
struct MessageBacklogRule
{
    bool (*kept)(quint32 msgId) = nullptr;
    bool (*replacedByNewer)(quint32 msgId) = nullptr;
};

/**
 * @brief Received messages waiting for the window that takes them, in two
 * lanes, with a bound that spares what the window cannot do without.
 *
 * Messages whose id the rule keeps (answers a login or a link depends on) go
 * to the first lane and are taken first, so they never wait behind bulk
 * pushes. Every other message goes to the bulk lane; one whose id the rule
 * marks as replaced by newer takes the place of the waiting message of that
 * id (a newer group list replaces an older one). Over the bound the oldest
 * bulk message leaves, the waiting message of a replaced id last; a kept
 * message leaves only when no bulk one is left.
 * Each lane keeps its arrival order. Not thread-safe: the owner locks.
 */
class MessageBacklog
{
public:
    using Rule = MessageBacklogRule;

    /** @brief What one Append did besides queueing the message. */
    struct Cut
    {
        int replaced = 0;    ///< the message took the place of a waiting one of its id
        int dropped = 0;     ///< bulk messages that left for the bound
        int keptDropped = 0; ///< kept messages that left for the bound (no bulk one was left)
    };

    /** @brief A backlog under @p rule holding at most @p bound messages (0: no bound). */
    explicit MessageBacklog(Rule rule = Rule(), int bound = 0) : m_rule(rule), m_bound(qMax(0, bound)) {}

    /** @brief The message id of a message that holds a whole head; false for a shorter one. */
    static bool MsgIdOf(const QByteArray &message, quint32 &id);

    Cut Append(const QByteArray &message);
    /** @brief The oldest kept message, else the oldest bulk one; empty when none waits. */
    QByteArray TakeFirst();
    /** @brief Everything, the kept lane first, each oldest first; the backlog is empty afterwards. */
    QList<QByteArray> TakeAll();

    bool IsEmpty() const { return m_kept.isEmpty() && m_bulk.isEmpty(); }
    int Size() const { return m_kept.size() + m_bulk.size(); }

private:
    /** @brief Removes the oldest bulk message, sparing waiting replaceable ones when asked; false: none. */
    bool DropOldestBulk(bool spareReplaceable);

    Rule m_rule;
    int m_bound = 0;
    QList<QByteArray> m_kept;
    QList<QByteArray> m_bulk;
    // Bulk messages are numbered from the first ever queued: a waiting
    // replaceable message is found by its number whatever left before it.
    qint64 m_bulkBase = 0;
    QHash<quint32, qint64> m_waitingReplaceable;
};
