#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <map>
#include <memory>
#include <mutex>

namespace MemPool {
class CMemoryPool;
struct MemoryChunk;
} // namespace MemPool

/**
 * @brief Store of sent requests that still wait for their answer, keyed by
 * sequence number. Copies live in a chunked memory pool; every operation holds
 * one re-entrant lock for its whole work, so the cache may be used from
 * several threads. Ages come from the shared 32-bit millisecond tick and are
 * wrap-safe.
 */
class RequestCache
{
public:
    static constexpr int kChunkSize = 2048;
    static constexpr int kGrowthSize = 4096;

    /** @brief A pool of @p n chunks of 2048 bytes to start with (at least one). */
    explicit RequestCache(int n);
    ~RequestCache();

    RequestCache(const RequestCache &) = delete;
    RequestCache &operator=(const RequestCache &) = delete;

    /**
     * @brief Stores a copy of @p length bytes under @p seq, replacing an earlier
     * entry. False (and the earlier entry kept) when the arguments are invalid
     * or the pool could not take the copy.
     */
    bool Add(quint32 seq, const char *bytes, int length);

    /**
     * @brief Copies the bytes stored under @p seq into @p out and returns their
     * length; 0 when absent (out untouched). A read renews the entry's age. An
     * entry holding no bytes is dropped and reads as 0.
     */
    int Get(quint32 seq, QByteArray &out);

    /** @brief Drops the entry of @p seq when present; always true. */
    bool Remove(quint32 seq);

    /**
     * @brief With @p seq 0: appends to @p timedOut every number whose entry is
     * older than @p timeoutMs (ascending) and tells whether any was. Otherwise:
     * whether that entry exists and is older. Nothing is removed.
     */
    bool CheckTimeout(quint32 timeoutMs, QList<quint32> *timedOut, quint32 seq);

    /** @brief Drops every entry older than @p timeoutMs; true when one was dropped. */
    bool Purge(quint32 timeoutMs);

    /** @brief Number of stored entries. */
    int Count() const;

private:
    bool TimedOut(const MemPool::MemoryChunk *chunk, quint32 now, quint32 timeoutMs) const;

    mutable std::recursive_mutex m_lock;
    std::unique_ptr<MemPool::CMemoryPool> m_pool;
    std::map<quint32, MemPool::MemoryChunk *> m_entries;
};
