#pragma once

#include "cmodulerouter.h"

#include "BaseClass/requestcache.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QSet>

/**
 * @brief What the two room-server handles share: the sequence counter
 * (4294967295 is followed by 1, never 0), the map from sequence number to the
 * module that sent the request, the cache of the requests whose answers carry
 * only a result, and routing of an answer to its module.
 */
class CRoomMsgHandle : public CModuleRouter
{
    Q_OBJECT

public:
    /** @brief Entries of the pending-request cache to start with. */
    static constexpr int kCacheEntries = 64;
    /** @brief Requests remembered at most; beyond it the oldest is forgotten (its answer then goes to module
     * 1). */
    static constexpr int kMaxPendingRequests = 4096;

    ~CRoomMsgHandle() override;

    /** @brief Forgets the request of @p seq: its module entry and its cached copy. */
    bool RemoveRequest(quint32 seq);
    /** @brief A copy of the cached request of @p seq, or an empty array. */
    QByteArray GetCachedRequest(quint32 seq);

    /** @brief Continues numbering after @p last (the next request gets @p last + 1, or 1 after a wrap). */
    void SetSequenceCounter(quint32 last);
    quint32 SequenceCounter() const;
    /** @brief The module mapped to @p seq, or -1. */
    int MappedModule(quint32 seq) const;
    int PendingCount() const;
    bool IsCachedId(quint32 msgId) const { return m_cachedIds.contains(msgId); }

protected:
    CRoomMsgHandle(const QString &logName, const QSet<quint32> &cachedIds, QObject *parent);

    /**
     * @brief Steps of the request entry after the empty check: stamps the
     * next sequence number, maps it to @p module and caches a copy when
     * @p msgId is a cached id. False (nothing stamped) for a message without
     * a complete head or a module outside 0 to 20.
     */
    bool StampRequest(unsigned int module, QByteArray &message, quint32 msgId);
    /** @brief Routes a checked answer: the mapped module (0 when unknown), after FixedRoute(). */
    void RouteAnswer(unsigned int seq, const QByteArray &message, quint32 msgId);
    /** @brief The module an answer goes to, given the module of its sequence number. */
    virtual int FixedRoute(quint32 msgId, const QByteArray &message, int mapped);

    RequestCache m_cache{kCacheEntries};

private:
    const QSet<quint32> m_cachedIds;
    mutable QMutex m_mapLock; // the sequence map and counter
    quint32 m_counter = 0;
    QMap<quint32, int> m_seqModules;
};
