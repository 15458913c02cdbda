#include "requestcache.h"

#include "cmemorypool.h"
#include "monotick.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

using MemPool::CMemoryPool;
using MemPool::MemoryChunk;

RequestCache::RequestCache(int n)
{
    // n shifted by 11 is n x 2048; bound it so that a silly n neither
    // overflows nor asks the heap for more than one block may hold.
    const qint64 chunks = std::clamp<qint64>(n, 1, qint64(CMemoryPool::kMaxBlockBytes / kChunkSize));
    const int initial = int(chunks * kChunkSize);
    const int chunkSize = kChunkSize;
    const int growth = kGrowthSize;
    m_pool = std::make_unique<CMemoryPool>(initial, chunkSize, growth, true);
}

RequestCache::~RequestCache()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_entries.clear();
    m_pool.reset();
}

bool RequestCache::Add(quint32 seq, const char *bytes, int length)
{
    if (length < 0 || (length > 0 && !bytes)) {
        qWarning() << "RequestCache::Add: refused sequence" << seq << "with length" << length;
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Take the new copy first: if the pool cannot hold it, the old entry stays.
    MemoryChunk *chunk = m_pool->GetMemory(unsigned(length));
    if (!chunk) {
        qWarning() << "RequestCache::Add: no memory for sequence" << seq << "of" << length << "bytes";
        return false;
    }
    if (length > 0)
        std::memcpy(chunk->data, bytes, std::size_t(length));
    chunk->contentLength = quint32(length);
    chunk->timeStamp = MonoTick::Now();

    Remove(seq);
    m_entries[seq] = chunk;
    return true;
}

int RequestCache::Get(quint32 seq, QByteArray &out)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_entries.find(seq);
    if (it == m_entries.end())
        return 0;
    MemoryChunk *chunk = it->second;
    if (!chunk)
        return 0;
    if (chunk->data && chunk->contentLength > 0) {
        // A copy, taken under the lock: another thread may free the chunk as
        // soon as the lock is released.
        out = QByteArray(chunk->data, int(chunk->contentLength));
        chunk->timeStamp = MonoTick::Now();
        return int(chunk->contentLength);
    }
    m_pool->FreeMemory(chunk, 0);
    m_entries.erase(it);
    return 0;
}

bool RequestCache::Remove(quint32 seq)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_entries.find(seq);
    if (it != m_entries.end()) {
        if (it->second)
            m_pool->FreeMemory(it->second, 0);
        m_entries.erase(it);
    }
    return true;
}

bool RequestCache::TimedOut(const MemoryChunk *chunk, quint32 now, quint32 timeoutMs) const
{
    return MonoTick::Elapsed(chunk->timeStamp, now) > timeoutMs;
}

bool RequestCache::CheckTimeout(quint32 timeoutMs, QList<quint32> *timedOut, quint32 seq)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The tick is read under the lock: read before it, an entry stored by
    // another thread in between would be newer than "now" and its unsigned
    // age would come out as nearly 2^32 ms.
    const quint32 now = MonoTick::Now();
    if (seq != 0) {
        auto it = m_entries.find(seq);
        return it != m_entries.end() && it->second && TimedOut(it->second, now, timeoutMs);
    }
    bool any = false;
    for (const auto &entry : m_entries) {
        if (entry.second && TimedOut(entry.second, now, timeoutMs)) {
            if (timedOut)
                timedOut->append(entry.first);
            any = true;
        }
    }
    return any;
}

bool RequestCache::Purge(quint32 timeoutMs)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const quint32 now = MonoTick::Now();
    bool purged = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->second) {
            it = m_entries.erase(it);
        } else if (TimedOut(it->second, now, timeoutMs)) {
            m_pool->FreeMemory(it->second, 0);
            it = m_entries.erase(it);
            purged = true;
        } else {
            ++it;
        }
    }
    return purged;
}

int RequestCache::Count() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return int(m_entries.size());
}
