#include "ringbuffer.h"

#include "BaseClass/bytereader.h"

#include <cstring>
#include <new>

bool CRingBuffer::Create(quint32 capacity, quint32 assemblySize)
{
    try {
        m_data.assign(capacity, 0);
        m_assembly.assign(assemblySize, 0);
    } catch (const std::bad_alloc &) {
        m_data.clear();
        m_assembly.clear();
        m_capacity = 0;
        return false;
    }
    m_capacity = capacity;
    Reset();
    return capacity > kBeginReserve;
}

void CRingBuffer::Reset()
{
    m_read.store(0, std::memory_order_release);
    m_write.store(0, std::memory_order_release);
    m_error.store(false, std::memory_order_release);
    m_framing = false;
    m_reading = false;
    m_frameCount = 0;
    m_readLength = m_readRemaining = 0;
}

quint32 CRingBuffer::Stored() const
{
    if (m_capacity == 0)
        return 0;
    const quint32 r = m_read.load(std::memory_order_acquire);
    const quint32 w = m_write.load(std::memory_order_acquire);
    return w >= r ? w - r : m_capacity - r + w;
}

void CRingBuffer::CopyIn(quint32 at, const void *data, quint32 length)
{
    const char *src = static_cast<const char *>(data);
    const quint32 first = qMin(length, m_capacity - at);
    std::memcpy(m_data.data() + at, src, first);
    if (first < length)
        std::memcpy(m_data.data(), src + first, length - first);
}

void CRingBuffer::CopyOut(quint32 at, void *data, quint32 length) const
{
    char *dst = static_cast<char *>(data);
    const quint32 first = qMin(length, m_capacity - at);
    std::memcpy(dst, m_data.data() + at, first);
    if (first < length)
        std::memcpy(dst + first, m_data.data(), length - first);
}

bool CRingBuffer::BeginFrame()
{
    if (m_capacity == 0 || Free() <= kBeginReserve)
        return false;
    m_frameStart = m_write.load(std::memory_order_relaxed);
    m_cursor = (m_frameStart + 4) % m_capacity;
    m_frameCount = 4;
    m_framing = true;
    m_error.store(false, std::memory_order_release);
    return true;
}

bool CRingBuffer::Append(const void *data, quint32 length)
{
    if (!m_framing || HasError())
        return false;
    if (quint64(m_frameCount) + length > Free()) {
        m_error.store(true, std::memory_order_release);
        return false;
    }
    if (length > 0)
        CopyIn(m_cursor, data, length);
    m_cursor = (m_cursor + length) % m_capacity;
    m_frameCount += length;
    return true;
}

bool CRingBuffer::EndFrame()
{
    if (!m_framing)
        return false;
    m_framing = false;
    if (HasError() || m_frameCount > kMaxFrame) {
        m_error.store(false, std::memory_order_release);
        return false;
    }
    ByteWriter length(4);
    length.U32(0, m_frameCount);
    CopyIn(m_frameStart, length.Data().constData(), 4);
    m_write.store(m_cursor, std::memory_order_release);
    return true;
}

CRingBuffer::ReadStatus CRingBuffer::BeginRead(quint32 &payloadLength)
{
    payloadLength = 0;
    if (HasError())
        return ReadStatus::Bad;
    const quint32 stored = Stored();
    if (stored < 4)
        return ReadStatus::None;
    char field[4];
    CopyOut(m_read.load(std::memory_order_relaxed), field, 4);
    const quint32 length = ByteReader(field, 4).U32(0);
    if (length <= 3 || length > kMaxFrame || length > m_capacity - 1) {
        m_error.store(true, std::memory_order_release);
        m_readLength = length;
        return ReadStatus::Bad;
    }
    if (stored < length)
        return ReadStatus::None;
    m_readLength = length;
    m_readRemaining = length - 4;
    m_reading = true;
    payloadLength = length - 4;
    return ReadStatus::Ready;
}

const char *CRingBuffer::Take(quint32 length)
{
    if (!m_reading || length > m_readRemaining || HasError()) {
        m_error.store(true, std::memory_order_release);
        return nullptr;
    }
    const quint32 at =
        (m_read.load(std::memory_order_relaxed) + 4 + (m_readLength - 4 - m_readRemaining)) % m_capacity;
    m_readRemaining -= length;
    if (at + length <= m_capacity)
        return m_data.data() + at;
    if (length > m_assembly.size()) {
        m_error.store(true, std::memory_order_release);
        return nullptr;
    }
    CopyOut(at, m_assembly.data(), length);
    return m_assembly.data();
}

bool CRingBuffer::EndRead()
{
    if (!m_reading || HasError()) {
        m_reading = false;
        return false;
    }
    m_reading = false;
    m_read.store((m_read.load(std::memory_order_relaxed) + m_readLength) % m_capacity,
                 std::memory_order_release);
    return true;
}

quint32 CRingBuffer::ContiguousStored(const char **data) const
{
    if (m_capacity == 0)
        return 0;
    const quint32 r = m_read.load(std::memory_order_acquire);
    const quint32 w = m_write.load(std::memory_order_acquire);
    *data = m_data.data() + r;
    return w >= r ? w - r : m_capacity - r;
}

void CRingBuffer::Consume(quint32 length)
{
    m_read.store((m_read.load(std::memory_order_relaxed) + length) % m_capacity, std::memory_order_release);
}

quint32 CRingBuffer::ContiguousFree(char **data)
{
    if (m_capacity == 0)
        return 0;
    const quint32 r = m_read.load(std::memory_order_acquire);
    const quint32 w = m_write.load(std::memory_order_acquire);
    *data = m_data.data() + w;
    if (r > w)
        return r - w - 1;
    return m_capacity - w - (r == 0 ? 1 : 0);
}

void CRingBuffer::Produce(quint32 length)
{
    m_write.store((m_write.load(std::memory_order_relaxed) + length) % m_capacity, std::memory_order_release);
}
