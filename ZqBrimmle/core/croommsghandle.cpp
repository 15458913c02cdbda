/*
 * Numbers outgoing room-server requests and uses that number to lead each answer back to the
 * module that asked. StampRequest gives a request the next sequence number, maps it to the module,
 * writes it into the message and caches a copy for selected ids. RouteAnswer looks the number up
 * and lets FixedRoute replace the module before passing the answer on. The counter and the map
 * share m_mapLock. Entries stay until RemoveRequest or the size limit drops them.
 */
#include "croommsghandle.h"

#include "roommessagecheck.h"

#include <QDebug>
#include <QMutexLocker>

CRoomMsgHandle::CRoomMsgHandle(const QString &logName, const QSet<quint32> &cachedIds, QObject *parent)
    : CModuleRouter(logName, parent), m_cachedIds(cachedIds)
{
}

CRoomMsgHandle::~CRoomMsgHandle() = default;

bool CRoomMsgHandle::StampRequest(unsigned int module, QByteArray &message, quint32 msgId)
{
    if (!IsModuleSlot(module)) {
        qWarning().noquote() << LogName() + " Request MoudleId Error, eModuleID=" << module
                             << "MsgId=" << msgId;
        return false;
    }
    if (!RoomMessageCheck::Check(message, nullptr, qPrintable(LogName())))
        return false;
    quint32 seq;
    quint32 evicted = 0;
    {
        QMutexLocker lock(&m_mapLock);
        if (++m_counter == 0)
            m_counter = 1;
        seq = m_counter;
        m_seqModules.insert(seq, int(module));
        if (m_seqModules.size() > kMaxPendingRequests) {
            // The oldest is the one furthest behind the counter, wrap included.
            quint32 oldestAge = 0;
            for (auto it = m_seqModules.cbegin(); it != m_seqModules.cend(); ++it) {
                // Unsigned subtraction keeps ages right across the wrap: with seq 2, key 1 has age
                // 1 and key 4294967295 has age 3, so the latter goes. Taking the smallest key
                // would drop 1 instead.
                const quint32 age = seq - it.key();
                if (age >= oldestAge) {
                    oldestAge = age;
                    evicted = it.key();
                }
            }
            m_seqModules.remove(evicted);
        }
    }
    // 0 can stand for "nothing evicted" because numbering skips it.
    if (evicted != 0) {
        m_cache.Remove(evicted);
        qWarning().noquote() << LogName() + ": more than" << kMaxPendingRequests
                             << "requests wait for an answer; forgot seq" << evicted;
    }
    // Stamping comes before caching, so the cached copy carries its sequence number too.
    RoomMessageCheck::StampSequence(message, seq);
    if (m_cachedIds.contains(msgId) && !m_cache.Add(seq, message.constData(), message.size()))
        qWarning().noquote() << LogName() + ": request" << msgId << "could not be cached, seq" << seq;
    return true;
}

void CRoomMsgHandle::RouteAnswer(unsigned int seq, const QByteArray &message, quint32 msgId)
{
    int module = E_MODULE_NONE;
    {
        QMutexLocker lock(&m_mapLock);
        module = m_seqModules.value(seq, E_MODULE_NONE);
    }
    RouteToModule(FixedRoute(msgId, message, module), message);
}

// The default keeps the mapped module; a subclass overrides this to send chosen answers elsewhere.
int CRoomMsgHandle::FixedRoute(quint32, const QByteArray &, int mapped)
{
    return mapped;
}

bool CRoomMsgHandle::RemoveRequest(quint32 seq)
{
    {
        QMutexLocker lock(&m_mapLock);
        m_seqModules.remove(seq);
    }
    m_cache.Remove(seq);
    return true;
}

QByteArray CRoomMsgHandle::GetCachedRequest(quint32 seq)
{
    QByteArray copy;
    if (m_cache.Get(seq, copy) <= 0)
        return QByteArray();
    return copy;
}

void CRoomMsgHandle::SetSequenceCounter(quint32 last)
{
    QMutexLocker lock(&m_mapLock);
    m_counter = last;
}

quint32 CRoomMsgHandle::SequenceCounter() const
{
    QMutexLocker lock(&m_mapLock);
    return m_counter;
}

int CRoomMsgHandle::MappedModule(quint32 seq) const
{
    QMutexLocker lock(&m_mapLock);
    return m_seqModules.value(seq, -1);
}

int CRoomMsgHandle::PendingCount() const
{
    QMutexLocker lock(&m_mapLock);
    return m_seqModules.size();
}
