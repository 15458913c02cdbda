#pragma once

// Fields at fixed offsets of the main window's mailbox buffers, written and
// read by the tests' own little-endian code, so that no client header decides
// the bytes.

#include "lereader.h"

#include <QByteArray>
#include <QtGlobal>

namespace MailboxBytes {

/** @brief The own account id the main-window tests log in with. */
constexpr const char *kOwnId = "10001";

inline void PutU16(QByteArray &bytes, int offset, quint16 value)
{
    bytes[offset] = char(value & 0xff);
    bytes[offset + 1] = char(value >> 8);
}

inline void PutU32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

inline quint32 GetU32(const QByteArray &bytes, int offset)
{
    return LeReader(bytes, offset).u32();
}

inline void PutText(QByteArray &bytes, int offset, const QByteArray &text)
{
    for (int i = 0; i < text.size(); ++i)
        bytes[offset + i] = text.at(i);
}

/** @brief A text field of @p width bytes at @p offset, up to its first zero. */
inline QByteArray GetText(const QByteArray &bytes, int offset, int width)
{
    const QByteArray field = bytes.mid(offset, width);
    const int zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

/** @brief A buffer as the mailbox holds it: the 28-byte head (message id at 7, length at 24) and the body. */
inline QByteArray Buffer(quint32 msgId, const QByteArray &body)
{
    QByteArray head(28, '\0');
    head[4] = char(0xAA);
    PutU32(head, 7, msgId);
    head[11] = 1;
    PutU32(head, 24, quint32(body.size()));
    return head + body;
}

/** @brief A relayed one-to-one message (4118): ids at 0 and 12, time at 24, u32 length at 44, text at 48. */
inline QByteArray ChatMessage(const QByteArray &from)
{
    const QByteArray text("<p>hi</p>");
    QByteArray body(48, '\0');
    PutText(body, 0, kOwnId);
    PutText(body, 12, from);
    PutText(body, 24, "2024-05-01 10:00:00");
    PutU32(body, 44, quint32(text.size()));
    return Buffer(4118, body + text);
}

/** @brief A room chat message (122): u32 room id at 0, sender at 8, time at 20, u32 length at 40, text at 44.
 */
inline QByteArray RoomMessage(quint32 roomId)
{
    const QByteArray text("<p>hello</p>");
    QByteArray body(44, '\0');
    PutU32(body, 0, roomId);
    PutText(body, 8, "20002");
    PutText(body, 20, "2024-05-01 10:00:00");
    PutU32(body, 40, quint32(text.size()));
    return Buffer(122, body + text);
}

} // namespace MailboxBytes
