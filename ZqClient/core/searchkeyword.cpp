#include "searchkeyword.h"

namespace {

bool NeedsEscape(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') ||
           c == QLatin1Char('\'') || c == QLatin1Char('"');
}

} // namespace

QByteArray SearchKeywordBytes(const QString &keyword, int maxBytes)
{
    QByteArray out;
    for (int i = 0; i < keyword.size();) {
        // One character at a time: a surrogate pair is one character.
        const int length = (keyword.at(i).isHighSurrogate() && i + 1 < keyword.size()) ? 2 : 1;
        const QString unit = keyword.mid(i, length);
        QByteArray piece = unit.toUtf8();
        if (length == 1 && NeedsEscape(unit.at(0)))
            piece.prepend('\\');
        if (out.size() + piece.size() > maxBytes)
            break;
        out.append(piece);
        i += length;
    }
    return out;
}
