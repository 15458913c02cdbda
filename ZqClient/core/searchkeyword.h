#pragma once

#include <QByteArray>
#include <QString>

/**
 * @brief The keyword of a person or room search as its request field holds
 * it: every backslash, "%", "_", single and double quote escaped with a
 * backslash (the server puts the text into a LIKE pattern), in UTF-8, at
 * most @p maxBytes long. The cut falls between whole characters of the
 * keyword, so it never splits a UTF-8 sequence, a surrogate pair or an
 * escape pair.
 */
QByteArray SearchKeywordBytes(const QString &keyword, int maxBytes);
