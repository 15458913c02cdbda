#pragma once

#include <QtGlobal>

#include <cstddef>
#include <string>

/**
 * @brief A chunked memory pool: runs of fixed-size chunks handed out from a
 * few large heap blocks, so that many short-lived message copies need no heap
 * allocation each. The pool has no lock: its user serialises every call.
 */
namespace MemPool {

/** @brief Bookkeeping of one chunk; the records of one growth step form one array. */
struct MemoryChunk
{
    char *data = nullptr;        ///< start of this chunk's memory
    quint32 timeStamp = 0;       ///< written by the user; cleared on free
    quint64 capacity = 0;        ///< bytes from this chunk to the end of the chain
    quint64 allocSize = 0;       ///< bytes of the run starting here; 0 = no run starts here
    quint32 contentLength = 0;   ///< written by the user (bytes stored); cleared on free
    bool blockStart = false;     ///< first record of a growth step (owns block and array)
    MemoryChunk *next = nullptr; ///< next record of the chain
};

/** @brief The pool interface its users hold. */
class IMemoryBlock
{
public:
    virtual ~IMemoryBlock() = default;
    /** @brief First record of a run of at least @p size bytes, or null when memory ran out. */
    virtual MemoryChunk *GetMemory(unsigned int size) = 0;
    /** @brief Gives the run starting at @p chunk back to the pool; null does nothing. */
    virtual void FreeMemory(MemoryChunk *chunk, int unused = 0) = 0;
};

class CMemoryPool : public IMemoryBlock
{
public:
    /** @brief Largest run or block the pool takes from the heap in one piece. */
    static constexpr quint64 kMaxBlockBytes = quint64(1) << 30;

    /**
     * @brief Builds an empty chain and grows it by @p initialSize bytes.
     * A chunk size below 1 is taken as 1; a growth size below 0 as 0.
     */
    CMemoryPool(const int &initialSize, const int &chunkSize, const int &growthSize, bool fill);
    ~CMemoryPool() override;

    CMemoryPool(const CMemoryPool &) = delete;
    CMemoryPool &operator=(const CMemoryPool &) = delete;

    /**
     * @brief Next-fit search for a free run of at least @p size bytes; grows
     * when nothing fits. The tail record never starts a run (the head is
     * examined in its place). A size of 0 still takes one chunk, so no two users
     * ever share a record. Returns null when the heap refuses the growth or
     * the request exceeds kMaxBlockBytes.
     */
    MemoryChunk *GetMemory(unsigned int size) override;
    void FreeMemory(MemoryChunk *chunk, int unused = 0) override;

    /** @brief Adds one block of @p size bytes rounded up to whole chunks; false when the heap refused. */
    bool Grow(const quint64 &size);

    /** @brief Writes every chunk in chain order to @p path; true when at least one was written. */
    bool DumpToFile(const std::string &path) const;

    /** @brief Whole chunks needed for @p size bytes (integer ceiling; 0 for 0). */
    quint64 ChunksFor(quint64 size) const;

    quint64 TotalBytes() const { return m_totalBytes; }
    quint32 ChunkCount() const { return m_chunkCount; }
    int ChunkSize() const { return m_chunkSize; }
    MemoryChunk *Head() const { return m_head; }

protected:
    /** @brief Heap seam for one block or record array; null means refused. */
    virtual void *AllocateBytes(std::size_t bytes);
    virtual void ReleaseBytes(void *p);

private:
    MemoryChunk *Search(quint64 bytes, quint64 chunks);
    void RecomputeCapacities();

    MemoryChunk *m_head = nullptr;
    MemoryChunk *m_tail = nullptr;
    MemoryChunk *m_cursor = nullptr;
    quint64 m_totalBytes = 0;
    int m_chunkSize = 1;
    quint32 m_chunkCount = 0;
    bool m_fill = false;
    int m_growthSize = 0;
};

} // namespace MemPool
