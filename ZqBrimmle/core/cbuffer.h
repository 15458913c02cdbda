#pragma once

#include <QtGlobal>

#include <memory>

/**
 * @brief A reference-counted byte buffer of fixed capacity, handed out and
 * taken back by its pool CBuffer::Allocator, which keeps released buffers on
 * a free list for reuse. Errors are printed to standard output and the
 * operation does nothing further. One thread at a time.
 */
class CBuffer
{
public:
    class Allocator;

    /** @brief An intrusive list of buffers: head and count. */
    struct List
    {
        CBuffer *head = nullptr;
        quint32 count = 0;

        void PushFront(CBuffer *buffer);
        void Remove(CBuffer *buffer);
        CBuffer *TakeHead();
        quint32 Count() const { return count; }
        bool IsEmpty() const { return head == nullptr; }
    };

    CBuffer(const CBuffer &) = delete;
    CBuffer &operator=(const CBuffer &) = delete;

    /** @brief Appends @p length bytes; when they do not fit, prints a message and adds nothing. */
    void AddData(const void *data, quint32 length);
    /** @brief Appends one byte; a full buffer prints the same message. */
    void AddData(quint8 byte);
    /** @brief Used length := 0. */
    void Empty() { m_used = 0; }
    void AddRef() { ++m_ref; }
    /** @brief Count - 1; at 0 the buffer goes back to its allocator. A count already 0 prints a message. */
    void Release();
    /** @brief A new buffer with the first min(@p segmentSize, used) bytes; null for no data or size 0. */
    CBuffer *SplitFirst(quint32 segmentSize);
    /** @brief The next segment after SplitFirst; null once everything was handed out. */
    CBuffer *SplitNext();
    /** @brief A new buffer with the first @p n bytes (at most the used length), removed from this one. */
    CBuffer *TakeHead(quint32 n);
    /** @brief A new empty buffer from the same allocator. */
    CBuffer *NewEmpty();

    const quint8 *Data() const { return m_data.get(); }
    quint32 Used() const { return m_used; }
    quint32 Capacity() const { return m_capacity; }
    quint32 RefCount() const { return m_ref; }
    Allocator *GetAllocator() const { return m_allocator; }
    List *OwningList() const { return m_list; }

private:
    friend class Allocator;
    friend struct List;
    CBuffer(Allocator *allocator, quint32 capacity, std::unique_ptr<quint8[]> data);
    CBuffer *CopyOut(quint32 offset, quint32 length);

    CBuffer *m_next = nullptr;
    CBuffer *m_prev = nullptr;
    List *m_list = nullptr;
    Allocator *m_allocator;
    quint32 m_ref = 1;
    const quint32 m_capacity;
    quint32 m_used = 0;
    quint32 m_segmentSize = 0;
    quint32 m_readOffset = 0;
    std::unique_ptr<quint8[]> m_data;
};

/** @brief The pool of one buffer capacity, with a free list and an active list. */
class CBuffer::Allocator
{
public:
    /** @brief @p maxFree buffers are kept for reuse at most; 0 keeps every one. */
    Allocator(quint32 capacity, quint32 maxFree);
    /** @brief Destroys every active buffer (calling the release hook), then every free one. */
    virtual ~Allocator();
    Allocator(const Allocator &) = delete;
    Allocator &operator=(const Allocator &) = delete;

    /** @brief A buffer from the free list, or a new one; null when memory runs out. */
    CBuffer *Allocate();
    /** @brief Takes a buffer back: kept on the free list, or destroyed when that list is full. */
    void Release(CBuffer *buffer);

    quint32 Capacity() const { return m_capacity; }
    quint32 FreeCount() const { return m_free.Count(); }
    quint32 ActiveCount() const { return m_active.Count(); }

protected:
    /** @brief After a new buffer was made. */
    virtual void OnBufferCreated(CBuffer *) {}
    /** @brief After any buffer was handed out. */
    virtual void OnBufferAllocated(CBuffer *) {}
    /** @brief Before a buffer is given back or destroyed. */
    virtual void OnBufferReleased(CBuffer *) {}

private:
    const quint32 m_capacity;
    List m_free;
    List m_active;
    const quint32 m_maxFree;
};
