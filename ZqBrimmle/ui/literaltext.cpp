/*
 * Wraps only markup-like text; without the pre span, HTML would collapse blanks.
 */
#include "literaltext.h"

#include <QTextDocument>

QString LiteralText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(text.toHtmlEscaped());
}
