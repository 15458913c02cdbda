/*
 * Queues messages in two lists, a kept lane served first and a bulk lane. Append sorts by message
 * id, replaces in place where the rule allows, then trims to the bound through DropOldestBulk. A
 * bulk message's number less m_bulkBase is its index in m_bulk, so TakeFirst, TakeAll and
 * DropOldestBulk must keep base, list and hash in step.
 */
#include "messagebacklog.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"

#include <cstddef>
#include <utility>

bool MessageBacklog::MsgIdOf(const QByteArray &message, quint32 &id)
{
    if (message.size() < kMessageHeadSize)
        return false;
    id = ByteReader(message).U32(static_cast<int>(offsetof(STRUCT_MESSAGE_HEAD, MsgId)));
    return true;
}

MessageBacklog::Cut MessageBacklog::Append(const QByteArray &message)
{
    Cut cut;
    quint32 id = 0;
    const bool hasId = MsgIdOf(message, id);
    // Either rule pointer may be null, which switches that test off; a message too short for an id
    // goes to bulk.
    if (hasId && m_rule.kept && m_rule.kept(id)) {
        m_kept.append(message);
    } else if (hasId && m_rule.replacedByNewer && m_rule.replacedByNewer(id)) {
        const auto waiting = m_waitingReplaceable.constFind(id);
        // TakeFirst leaves hash entries behind, so a number below the base means that message has
        // already left. With base 5, number 7 is index 2.
        if (waiting != m_waitingReplaceable.cend() && *waiting >= m_bulkBase) {
            m_bulk[int(*waiting - m_bulkBase)] = message;
            cut.replaced = 1;
            return cut;
        }
        m_bulk.append(message);
        m_waitingReplaceable.insert(id, m_bulkBase + m_bulk.size() - 1);
    } else {
        m_bulk.append(message);
    }
    // The newcomer itself can leave: at bound 2 with two kept messages, an appended bulk message
    // is dropped at once.
    while (m_bound > 0 && Size() > m_bound) {
        // The one waiting list of each replaced id goes last among the bulk:
        // a flood of another kind must not take the newest list with it.
        if (DropOldestBulk(true) || DropOldestBulk(false)) {
            ++cut.dropped;
        } else {
            // Reached only with an empty bulk lane, so m_kept holds more than m_bound messages and
            // removeFirst has one to remove.
            m_kept.removeFirst();
            ++cut.keptDropped;
        }
    }
    return cut;
}

bool MessageBacklog::DropOldestBulk(bool spareReplaceable)
{
    for (int i = 0; i < m_bulk.size(); ++i) {
        const qint64 number = m_bulkBase + i;
        bool waitingReplaceable = false;
        for (auto it = m_waitingReplaceable.cbegin(); it != m_waitingReplaceable.cend(); ++it)
            waitingReplaceable = waitingReplaceable || *it == number;
        if (spareReplaceable && waitingReplaceable)
            continue;
        m_bulk.removeAt(i);
        // The numbers behind the removed message move up by one.
        for (auto it = m_waitingReplaceable.begin(); it != m_waitingReplaceable.end();) {
            if (*it == number) {
                it = m_waitingReplaceable.erase(it);
                continue;
            }
            if (*it > number)
                --*it;
            ++it;
        }
        return true;
    }
    return false;
}

QByteArray MessageBacklog::TakeFirst()
{
    if (!m_kept.isEmpty())
        return m_kept.takeFirst();
    if (m_bulk.isEmpty())
        return QByteArray();
    // Advancing the base with the removal keeps the remaining numbers valid without touching the
    // hash.
    ++m_bulkBase;
    return m_bulk.takeFirst();
}

QList<QByteArray> MessageBacklog::TakeAll()
{
    QList<QByteArray> all = std::exchange(m_kept, {});
    all.append(m_bulk);
    m_bulkBase += m_bulk.size();
    m_bulk.clear();
    m_waitingReplaceable.clear();
    return all;
}
