#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace Utf8Text
