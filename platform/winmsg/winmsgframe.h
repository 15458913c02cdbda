#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief Framing of window messages on a local-socket stream: a 32-bit
 * little-endian payload length, then the payload, which is exactly what one
 * copy-data message carried (the 28-byte head and its body). An empty payload
 * is a valid frame; the receiver decides what to do with it.
 *
 * One object decodes one stream: Append() what arrives, then Next() while it
 * yields frames. A length over kMaxPayload breaks the stream for good, since
 * nothing after it can be trusted to start a frame.
 */
class WinMsgFrame
{
public:
    static constexpr int kLengthSize = 4;
    /** @brief Longest payload accepted or sent; far above any message of the link. */
    static constexpr quint32 kMaxPayload = 1u << 20;

    /** @brief Length field + payload; empty when the payload is over kMaxPayload. */
    static QByteArray Encode(const QByteArray &payload);

    void Append(const QByteArray &bytes);
    /** @brief Takes the next whole frame's payload; false when none is complete or the stream is broken. */
    bool Next(QByteArray *payload);
    bool IsBroken() const { return m_broken; }
    /** @brief Length field that broke the stream (for the log line). */
    quint32 BadLength() const { return m_badLength; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
    quint32 m_badLength = 0;
};
