/*
 * Rewrites chat HTML in place, one function wrapping pictures in links to their files and the
 * other turning bare addresses into links. Each takes the whole document by reference and leaves
 * the result in the same string. They share no state.
 */
#pragma once

// The chat converters written the literal way: every match replaces every
// occurrence of its text in the whole document, and the link conversion
// splits the document into a list of pieces. Kept as the oracle the one-pass
// converters are checked and measured against.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ChatConvertOracle {

inline void ConvertPictrueTags(QString &html, const QString &faceFolder)
{
    if (html.isEmpty())
        return;
    // Matching runs over a copy, so the edits to html cannot disturb the iterator.
    const QString copy = html;
    static const QRegularExpression re(QStringLiteral("<img src=\"([^\"<>]*)\" />"));
    QRegularExpressionMatchIterator it = re.globalMatch(copy);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString src = m.captured(1);
        if (src.contains(faceFolder))
            continue;
        // With the same tag twice, the first match replaces both. The second finds nothing, since
        // the new tag has a title before its end, so no picture is wrapped twice.
        html.replace(m.captured(0), QStringLiteral("<a href= \"file:///") + src + QStringLiteral("\" >") +
                                        QStringLiteral("<img src=\"") + src +
                                        QStringLiteral("\" title=\"双击可查看原图片\"/>") +
                                        QStringLiteral("</a>"));
    }
}

inline void ConvertUrlsToLinks(QString &html)
{
    const QStringList pieces = html.split(QLatin1Char('>'));
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        bool converted = false;
        // A piece is the text after one tag plus the next tag without its '>'. Text before the
        // first '>' is never converted.
        if (i > 0 && !piece.startsWith(QLatin1Char('<'))) {
            int pos = -1;
            bool www = false;
            for (const char *word : {"http://", "https://", "www.", "ftp://"}) {
                pos = piece.indexOf(QLatin1String(word));
                if (pos >= 0) {
                    www = QLatin1String(word) == QLatin1String("www.");
                    break;
                }
            }
            int lt = piece.indexOf(QLatin1Char('<'));
            if (lt < 0)
                lt = piece.size();
            // A hit at or after '<' lies inside a tag and is left alone. Otherwise the address
            // runs up to the '<' or the end, spaces included.
            if (pos >= 0 && pos < lt) {
                const QString address = piece.mid(pos, lt - pos);
                piece = piece.left(pos) + QStringLiteral("<a href=\"") +
                        (www ? QStringLiteral("http://") : QString()) + address + QStringLiteral("\">") +
                        address + QStringLiteral("</a>") + piece.mid(lt);
                converted = true;
            }
        }
        out += piece;
        if (i + 1 < pieces.size())
            out += QLatin1Char('>');
        Q_UNUSED(converted)
    }
    html = out;
}

} // namespace ChatConvertOracle
