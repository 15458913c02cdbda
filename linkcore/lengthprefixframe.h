#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief The framing of every TCP link: a 32-bit little-endian total length
 * that counts its own 4 bytes, then the payload. No magic, no checksum.
 *
 * One object splits one byte stream. Appending and splitting are linear in
 * the bytes received: taken frames only move a read position, and the buffer
 * is compacted at most once per append.
 */
class LengthPrefixFrame
{
public:
    static constexpr int kLengthFieldSize = 4;
    /** @brief Default cap on a frame's total length; longer ones are taken as a broken stream. */
    static constexpr quint32 kMaxFrameLength = 1u << 20;

    enum class Status
    {
        Frame,    ///< a whole frame was taken
        NeedMore, ///< the next frame is not complete yet
        BadLength ///< the length field is 4 or less, or over the cap
    };

    /** @brief The frame of @p payload: total length (payload + 4) little-endian, then the payload. */
    static QByteArray Build(const QByteArray &payload);

    explicit LengthPrefixFrame(quint32 maxFrameLength = kMaxFrameLength);

    void Append(const QByteArray &bytes);
    void Append(const char *bytes, int length);

    /**
     * @brief Takes the next whole frame's payload into @p payload (its bytes
     * are followed by a zero, as QByteArray always is). On BadLength the buffer
     * is left as it is; the caller drops the stream and calls Clear().
     */
    Status Next(QByteArray &payload);

    /** @brief The length field that made Next() report BadLength. */
    quint32 LastBadLength() const { return m_lastBadLength; }

    /** @brief Bytes received and not yet taken as frames. */
    int Buffered() const { return m_buffer.size() - m_readPos; }

    quint32 MaxFrameLength() const { return m_maxFrameLength; }
    void SetMaxFrameLength(quint32 maxFrameLength);

    void Clear();

private:
    QByteArray m_buffer;
    int m_readPos = 0;
    quint32 m_maxFrameLength;
    quint32 m_lastBadLength = 0;
};
