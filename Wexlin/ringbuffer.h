#pragma once

#include <QtGlobal>

#include <atomic>
#include <vector>

/**
 * @brief A fixed byte ring that carries length-prefixed frames (a 32-bit
 * length that counts itself, then the payload). One byte always stays free.
 *
 * One thread writes and one thread reads. The writer publishes a frame only
 * once it is whole (the write index moves last), so the reader never sees
 * half a frame. Lengths read back are checked against the ring and the frame
 * limit before use.
 */
class CRingBuffer
{
public:
    /** @brief Largest frame, length field included. */
    static constexpr quint32 kMaxFrame = 0xFFFE;
    /** @brief A frame is begun only when more than this many bytes are free. */
    static constexpr quint32 kBeginReserve = 16;

    /** @brief Allocates @p capacity bytes and an assembly buffer of @p assemblySize; false when either fails.
     */
    bool Create(quint32 capacity, quint32 assemblySize = kMaxFrame);
    /** @brief Empties the ring and clears its error flag. */
    void Reset();

    quint32 Capacity() const { return m_capacity; }
    quint32 Stored() const;
    quint32 Free() const { return m_capacity == 0 ? 0 : m_capacity - 1 - Stored(); }
    bool Empty() const { return Stored() == 0; }
    bool HasError() const { return m_error.load(std::memory_order_acquire); }

    // Writing a frame (the producer side).
    /** @brief Starts a frame; refused unless more than kBeginReserve bytes are free. */
    bool BeginFrame();
    /** @brief Appends payload bytes; sets the error flag when they do not fit. */
    bool Append(const void *data, quint32 length);
    /** @brief Bytes of the open frame so far, its length field included. */
    quint32 FrameCount() const { return m_framing ? m_frameCount : 0; }
    /** @brief Writes the length and publishes the frame; false on error or above kMaxFrame. */
    bool EndFrame();

    // Reading a frame (the consumer side).
    enum class ReadStatus
    {
        None,  ///< no whole frame stored
        Ready, ///< a frame is ready; its payload length is given
        Bad    ///< the length field cannot be a frame; the error flag is set
    };
    ReadStatus BeginRead(quint32 &payloadLength);
    /**
     * @brief The ready frame's payload: a pointer into the ring when it is
     * contiguous, else into the assembly buffer. Null (and the error flag) when
     * more is asked than the frame holds.
     */
    const char *Take(quint32 length);
    /** @brief Releases the frame that BeginRead() found; false when an error occurred. */
    bool EndRead();

    // Raw access of the transport side.
    /** @brief Contiguous stored bytes from the read index (what send() may take). */
    quint32 ContiguousStored(const char **data) const;
    void Consume(quint32 length);
    /** @brief Contiguous free space after the write index (what recv() may fill). */
    quint32 ContiguousFree(char **data);
    void Produce(quint32 length);

private:
    void CopyIn(quint32 at, const void *data, quint32 length);
    void CopyOut(quint32 at, void *data, quint32 length) const;

    std::vector<char> m_data;
    std::vector<char> m_assembly;
    quint32 m_capacity = 0;
    std::atomic<quint32> m_read{0};
    std::atomic<quint32> m_write{0};
    std::atomic<bool> m_error{false};
    // Writer side of the frame being written.
    quint32 m_frameStart = 0;
    quint32 m_cursor = 0;
    quint32 m_frameCount = 0;
    bool m_framing = false;
    // Reader side of the frame being read.
    quint32 m_readLength = 0;
    quint32 m_readRemaining = 0;
    bool m_reading = false;
};
