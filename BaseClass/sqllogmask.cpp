#include "sqllogmask.h"

#include <QRegularExpression>

QString MaskSqlLiterals(const QString &text)
{
    // Possessive, so that a long literal never makes the engine backtrack.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']++|'')*+'?|\"(?:[^\"]++|\"\")*+\"?"));
    QString masked = text;
    masked.replace(literal, QStringLiteral("'…'"));
    return masked;
}
