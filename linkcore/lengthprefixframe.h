#pragma once

#include "BaseClass/bytereader.h"

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief The framing of every TCP link: a 32-bit little-endian total length
 * that counts its own 4 bytes, then the payload. No magic, no checksum.
 *
 * One object splits one byte stream, copying each received byte once at most:
 * a read that arrives while nothing is pending is adopted as it is (implicit
 * sharing, no copy); only the unfinished tail of a read is ever moved, into a
 * buffer of the object's own whose capacity is kept across reads up to
 * kKeptCapacity. Taking a frame only moves a read position.
 */
class LengthPrefixFrame
{
public:
    static constexpr int kLengthFieldSize = 4;
    /** @brief Default cap on a frame's total length; longer ones are taken as a broken stream. */
    static constexpr quint32 kMaxFrameLength = 1u << 20;
    /** @brief Most capacity the own buffer keeps once it is empty; beyond it the memory is given back. */
    static constexpr int kKeptCapacity = 2 * (1 << 20) + 64 * 1024;

    enum class Status
    {
        Frame,    ///< a whole frame was taken
        NeedMore, ///< the next frame is not complete yet
        BadLength ///< the length field is 4 or less, or over the cap
    };

    /** @brief A payload inside the splitter's buffer; valid until the next Append(), Clear() or destruction.
     */
    struct View
    {
        const char *data = nullptr;
        int size = 0;
    };

    /** @brief The frame of @p payload: total length (payload + 4) little-endian, then the payload. */
    static QByteArray Build(const QByteArray &payload);

    explicit LengthPrefixFrame(quint32 maxFrameLength = kMaxFrameLength);

    /** @brief Adds a read; when nothing is pending the array is shared, not copied. */
    void Append(const QByteArray &bytes);
    void Append(const char *bytes, int length);

    /**
     * @brief Takes the next whole frame's payload into @p payload as an array
     * of its own (its bytes are followed by a zero, as QByteArray always is).
     * This is the one copy a payload costs; it is for callers that keep the
     * payload past the next read or hand it on. On BadLength the buffer is
     * left as it is; the caller drops the stream and calls Clear().
     */
    Status Next(QByteArray &payload);

    /**
     * @brief As Next(QByteArray &), without a copy: @p payload points into the
     * buffer and stays valid until the next Append() or Clear(). For callers
     * that read each payload before the next read arrives.
     */
    Status Next(View &payload)
    {
        // Inline: a link calls this once per frame of every read.
        return TakeFrames(1, [&payload](const View &frame) {
            payload = frame;
            return true;
        });
    }

    /**
     * @brief Takes whole frames as Next(View &) does, handing each payload to
     * @p take (a callable taking a const View & and returning bool), until
     * @p max were taken, @p take refused one or no whole frame is left. A
     * refused payload stays in the buffer. Returns Frame when it stopped at
     * @p max or at a refusal, else NeedMore or BadLength as Next() would.
     * The views stay valid until the next Append() or Clear().
     *
     * For links that cut many small frames from one read: the buffer is
     * looked up once, not once a frame.
     */
    template <typename Take> Status TakeFrames(int max, Take &&take)
    {
        const QByteArray &buffer = Current();
        const char *const begin = buffer.constData();
        const int size = buffer.size();
        ByteReader in(begin, size);
        int pos = m_readPos;
        Status status = Status::Frame;
        for (int taken = 0; taken < max; ++taken) {
            const int available = size - pos;
            if (available < kLengthFieldSize) {
                status = Status::NeedMore;
                break;
            }
            const quint32 total = in.U32(pos);
            if (total <= quint32(kLengthFieldSize) || total > m_maxFrameLength) {
                m_lastBadLength = total;
                status = Status::BadLength;
                break;
            }
            if (quint32(available) < total) {
                status = Status::NeedMore;
                break;
            }
            const View payload{begin + pos + kLengthFieldSize, int(total) - kLengthFieldSize};
            if (!take(payload))
                break;
            pos += int(total);
        }
        m_readPos = pos;
        return status;
    }

    /** @brief The length field that made Next() report BadLength. */
    quint32 LastBadLength() const { return m_lastBadLength; }

    /** @brief Bytes received and not yet taken as frames. */
    int Buffered() const { return Current().size() - m_readPos; }
    /**
     * @brief Those bytes in place, valid as a view from Next(). The frames
     * taken between two looks lie, whole and in order, between the two starts.
     */
    View Unread() const { return View{Current().constData() + m_readPos, Buffered()}; }

    quint32 MaxFrameLength() const { return m_maxFrameLength; }
    void SetMaxFrameLength(quint32 maxFrameLength);

    void Clear();

private:
    const QByteArray &Current() const { return m_adopted ? m_shared : m_own; }
    /** @brief Empties the own buffer, keeping its capacity up to the bound. */
    void ResetOwn();

    QByteArray m_own;    // own storage, capacity kept across reads
    QByteArray m_shared; // an adopted read
    bool m_adopted = false;
    int m_readPos = 0;
    quint32 m_maxFrameLength;
    quint32 m_lastBadLength = 0;
};
