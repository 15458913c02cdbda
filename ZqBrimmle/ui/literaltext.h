#pragma once

#include <QString>

/**
 * @brief @p text as a tool tip shows it literally (a tool tip takes text that
 * looks like markup as rich text): unchanged when Qt would take it as plain
 * text, else escaped inside a span that keeps its blanks. For names and texts
 * from a server, a peer or a file.
 */
QString LiteralText(const QString &text);
