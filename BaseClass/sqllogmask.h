#pragma once

#include <QString>

/**
 * @brief Masks every quoted fragment of a statement or of a driver's error
 * text before it is logged: a literal may hold a value (a password, a pasted
 * message), and SQLite quotes the offending token in its messages.
 *
 * Single- and double-quoted fragments, with doubled quotes inside, become
 * '…'; a fragment whose closing quote is missing is masked to the end.
 */
QString MaskSqlLiterals(const QString &text);
