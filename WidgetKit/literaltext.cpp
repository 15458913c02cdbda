/*
 * Escapes text for HTML and wraps it as rich text only when Qt would otherwise take it for markup.
 */
#include "literaltext.h"

#include <QTextDocument>

namespace WidgetKit {

QString EscapeHtml(const QString &text)
{
    QString escaped;
    // An eighth extra leaves room for some entities; the string still grows if more are needed.
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Input is read character by character, so an added ampersand is not escaped again: a<b
        // becomes a&lt;b.
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString LiteralText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>").arg(EscapeHtml(text));
}

} // namespace WidgetKit
