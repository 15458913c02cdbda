#include "cbuffer.h"

#include <cstdio>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- the list

void CBuffer::List::PushFront(CBuffer *buffer)
{
    buffer->m_prev = nullptr;
    buffer->m_next = head;
    if (head)
        head->m_prev = buffer;
    head = buffer;
    buffer->m_list = this;
    ++count;
}

void CBuffer::List::Remove(CBuffer *buffer)
{
    if (buffer->m_list != this)
        return;
    if (buffer->m_prev)
        buffer->m_prev->m_next = buffer->m_next;
    else
        head = buffer->m_next;
    if (buffer->m_next)
        buffer->m_next->m_prev = buffer->m_prev;
    buffer->m_next = nullptr;
    buffer->m_prev = nullptr;
    buffer->m_list = nullptr;
    --count;
}

CBuffer *CBuffer::List::TakeHead()
{
    CBuffer *buffer = head;
    if (buffer)
        Remove(buffer);
    return buffer;
}

// ---------------------------------------------------------------- the buffer

CBuffer::CBuffer(Allocator *allocator, quint32 capacity, std::unique_ptr<quint8[]> data)
    : m_allocator(allocator), m_capacity(capacity), m_data(std::move(data))
{
}

void CBuffer::AddData(const void *data, quint32 length)
{
    if (m_capacity - m_used < length || (length > 0 && !data)) {
        std::fputs("CBuffer::AddData exception !!!\n", stdout);
        return;
    }
    if (length > 0)
        std::memcpy(m_data.get() + m_used, data, length);
    m_used += length;
}

void CBuffer::AddData(quint8 byte)
{
    AddData(&byte, 1);
}

void CBuffer::Release()
{
    if (m_ref == 0) {
        std::fputs("CBuffer::Release() Exception: m_ref is already zero\n", stdout);
        return;
    }
    if (--m_ref == 0) {
        m_used = 0;
        m_allocator->Release(this);
    }
}

CBuffer *CBuffer::CopyOut(quint32 offset, quint32 length)
{
    CBuffer *piece = m_allocator->Allocate();
    if (piece)
        piece->AddData(m_data.get() + offset, length);
    return piece;
}

CBuffer *CBuffer::SplitFirst(quint32 segmentSize)
{
    if (m_used == 0 || segmentSize == 0)
        return nullptr;
    m_segmentSize = segmentSize;
    const quint32 length = qMin(segmentSize, m_used);
    CBuffer *piece = CopyOut(0, length);
    m_readOffset = length;
    return piece;
}

CBuffer *CBuffer::SplitNext()
{
    if (m_readOffset >= m_used || m_segmentSize == 0)
        return nullptr;
    const quint32 length = qMin(m_segmentSize, m_used - m_readOffset);
    CBuffer *piece = CopyOut(m_readOffset, length);
    m_readOffset += length;
    return piece;
}

CBuffer *CBuffer::TakeHead(quint32 n)
{
    n = qMin(n, m_used); // never past the bytes there are
    CBuffer *piece = CopyOut(0, n);
    if (!piece)
        return nullptr;
    std::memmove(m_data.get(), m_data.get() + n, m_used - n);
    m_used -= n;
    return piece;
}

CBuffer *CBuffer::NewEmpty()
{
    return m_allocator->Allocate();
}

// ---------------------------------------------------------------- the allocator

CBuffer::Allocator::Allocator(quint32 capacity, quint32 maxFree) : m_capacity(capacity), m_maxFree(maxFree) {}

CBuffer::Allocator::~Allocator()
{
    try {
        while (CBuffer *buffer = m_active.TakeHead()) {
            OnBufferReleased(buffer);
            delete buffer;
        }
        while (CBuffer *buffer = m_free.TakeHead())
            delete buffer;
    } catch (...) {
        std::fputs("CBuffer::Allocator::~Allocator exception!\n", stdout);
    }
}

CBuffer *CBuffer::Allocator::Allocate()
{
    CBuffer *buffer = m_free.TakeHead();
    if (buffer) {
        ++buffer->m_ref;
    } else {
        std::unique_ptr<quint8[]> data(new (std::nothrow) quint8[m_capacity > 0 ? m_capacity : 1]);
        buffer = data ? new (std::nothrow) CBuffer(this, m_capacity, std::move(data)) : nullptr;
        if (!buffer) {
            std::fputs("CBuffer::Allocator::Allocate() Exception: Out of memory\n", stdout);
            return nullptr;
        }
        OnBufferCreated(buffer);
    }
    m_active.PushFront(buffer);
    OnBufferAllocated(buffer);
    return buffer;
}

void CBuffer::Allocator::Release(CBuffer *buffer)
{
    if (!buffer) {
        std::fputs("CBuffer::Allocator::Release() Exception: pBuffer is null\n", stdout);
        return;
    }
    OnBufferReleased(buffer);
    if (buffer->m_list)
        buffer->m_list->Remove(buffer);
    if (m_maxFree != 0 && m_free.Count() >= m_maxFree) {
        delete buffer;
        return;
    }
    buffer->m_used = 0;
    m_free.PushFront(buffer);
}
