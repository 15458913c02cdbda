#include "cmemorypool.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <vector>

namespace MemPool {

CMemoryPool::CMemoryPool(const int &initialSize, const int &chunkSize, const int &growthSize, bool fill)
    : m_chunkSize(std::max(chunkSize, 1)), m_fill(fill), m_growthSize(std::max(growthSize, 0))
{
    if (chunkSize < 1)
        qWarning() << "CMemoryPool: chunk size" << chunkSize << "taken as 1";
    if (initialSize > 0 && !Grow(quint64(initialSize)))
        qWarning() << "CMemoryPool: initial block of" << initialSize << "bytes refused";
}

CMemoryPool::~CMemoryPool()
{
    // A block-start record is the first of its record array and holds the
    // block's heap pointer; gather them before anything is released.
    std::vector<MemoryChunk *> starts;
    for (MemoryChunk *r = m_head; r; r = r->next) {
        if (r->blockStart)
            starts.push_back(r);
    }
    for (MemoryChunk *s : starts) {
        ReleaseBytes(s->data);
        ReleaseBytes(s);
    }
}

void *CMemoryPool::AllocateBytes(std::size_t bytes)
{
    return std::malloc(bytes);
}

void CMemoryPool::ReleaseBytes(void *p)
{
    std::free(p);
}

quint64 CMemoryPool::ChunksFor(quint64 size) const
{
    // Integer ceiling: a float division loses the low bits of sizes above
    // 2^24 and would hand out a run one chunk short.
    const quint64 cs = quint64(m_chunkSize);
    return size / cs + (size % cs ? 1 : 0);
}

bool CMemoryPool::Grow(const quint64 &size)
{
    const quint64 chunks = ChunksFor(size);
    if (chunks == 0)
        return true;
    const quint64 bytes = chunks * quint64(m_chunkSize);
    if (bytes > kMaxBlockBytes || chunks > std::numeric_limits<quint32>::max() - m_chunkCount) {
        qWarning() << "CMemoryPool: growth of" << bytes << "bytes refused (over the block limit)";
        return false;
    }

    char *block = static_cast<char *>(AllocateBytes(std::size_t(bytes)));
    if (!block) {
        qWarning() << "CMemoryPool: heap refused a block of" << bytes << "bytes";
        return false;
    }
    void *raw = AllocateBytes(std::size_t(chunks) * sizeof(MemoryChunk));
    if (!raw) {
        ReleaseBytes(block);
        qWarning() << "CMemoryPool: heap refused" << chunks << "chunk records";
        return false;
    }
    MemoryChunk *records = static_cast<MemoryChunk *>(raw);
    for (quint64 i = 0; i < chunks; ++i)
        new (&records[i]) MemoryChunk();

    if (m_fill)
        std::memset(block, 0xFF, std::size_t(bytes));

    for (quint64 i = 0; i < chunks; ++i) {
        records[i].data = block + i * quint64(m_chunkSize);
        records[i].next = (i + 1 < chunks) ? &records[i + 1] : nullptr;
    }
    records[0].blockStart = true;

    if (!m_head) {
        m_head = &records[0];
        m_cursor = m_head;
    } else {
        m_tail->next = &records[0];
    }
    m_tail = &records[chunks - 1];
    m_totalBytes += bytes;
    m_chunkCount += quint32(chunks);
    RecomputeCapacities();
    return true;
}

void CMemoryPool::RecomputeCapacities()
{
    quint64 position = 0;
    for (MemoryChunk *r = m_head; r; r = r->next, ++position)
        r->capacity = m_totalBytes - position * quint64(m_chunkSize);
}

MemoryChunk *CMemoryPool::Search(quint64 bytes, quint64 chunks)
{
    if (!m_head)
        return nullptr;
    MemoryChunk *r = m_cursor ? m_cursor : m_head;
    quint32 examined = 0;
    while (examined < m_chunkCount) {
        // The tail never starts a run: the head is examined in its place.
        if (r == m_tail)
            r = m_head;
        if (r->allocSize == 0 && r->capacity >= bytes) {
            // The run must lie inside one block and every record of it be free.
            bool fits = true;
            const MemoryChunk *q = r;
            for (quint64 i = 1; i < chunks; ++i) {
                q = q->next;
                if (!q || q->blockStart || q->allocSize != 0) {
                    fits = false;
                    break;
                }
            }
            if (fits) {
                m_cursor = r;
                return r;
            }
        }
        // Skip an allocated run whole; wrap from the tail to the head.
        quint64 step = r->allocSize ? ChunksFor(r->allocSize) : 1;
        for (; step > 0 && examined < m_chunkCount; --step) {
            ++examined;
            r = r->next ? r->next : m_head;
        }
    }
    return nullptr;
}

MemoryChunk *CMemoryPool::GetMemory(unsigned int size)
{
    const quint64 chunks = std::max<quint64>(ChunksFor(size), 1);
    const quint64 bytes = chunks * quint64(m_chunkSize);
    if (bytes > kMaxBlockBytes) {
        qWarning() << "CMemoryPool: request of" << size << "bytes over the block limit";
        return nullptr;
    }
    MemoryChunk *r = Search(bytes, chunks);
    if (!r) {
        const quint64 growth = std::max(bytes, ChunksFor(quint64(m_growthSize)) * quint64(m_chunkSize));
        if (!Grow(growth))
            return nullptr;
        r = Search(bytes, chunks);
        if (!r)
            return nullptr;
    }
    r->allocSize = bytes;
    return r;
}

void CMemoryPool::FreeMemory(MemoryChunk *chunk, int /*unused*/)
{
    if (!chunk)
        return;
    quint64 count = ChunksFor(chunk->allocSize);
    for (MemoryChunk *r = chunk; r && count > 0; r = r->next, --count) {
        if (m_fill)
            std::memset(r->data, 0xAA, std::size_t(m_chunkSize));
        r->allocSize = 0;
        r->contentLength = 0;
        r->timeStamp = 0;
    }
}

bool CMemoryPool::DumpToFile(const std::string &path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    bool wrote = false;
    for (const MemoryChunk *r = m_head; r && out; r = r->next) {
        out.write(r->data, m_chunkSize);
        wrote = wrote || bool(out);
    }
    out.close();
    return wrote && !out.fail();
}

} // namespace MemPool
