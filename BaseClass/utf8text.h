#pragma once

#include <QByteArray>
#include <QString>

#include <climits>
#include <cstring>

namespace Utf8Text {

/**
 * @brief The UTF-8 bytes @p bytes (or of a text), cut to at most @p maxBytes without
 * splitting a character: a cut never leaves part of a multi-byte sequence.
 */
inline QByteArray Prefix(QByteArray bytes, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (bytes.size() <= maxBytes)
        return bytes;
    int cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the character that did not fit.
    while (cut > 0 && (quint8(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

inline QByteArray Prefix(const QString &text, int maxBytes)
{
    return Prefix(text.toUtf8(), maxBytes);
}

/**
 * @brief Writes @p text as UTF-8 into the field of @p width bytes at @p field:
 * the field is zeroed, then at most @p maxBytes (and never more than the
 * width) are copied, cut without splitting a character.
 */
inline void PutField(char *field, int width, const QString &text, int maxBytes = INT_MAX)
{
    if (width <= 0)
        return;
    std::memset(field, 0, size_t(width));
    const QByteArray cut = Prefix(text.toUtf8(), qMin(width, maxBytes));
    std::memcpy(field, cut.constData(), size_t(cut.size()));
}

} // namespace Utf8Text
