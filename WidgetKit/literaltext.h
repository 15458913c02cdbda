#pragma once

#include <QString>

/**
 * Names and texts from servers, peers and files are shown as they are: Qt
 * widgets that guess the format (labels in their default format, tool tips,
 * message boxes) would otherwise read a text that looks like markup as
 * markup, and load what its pictures and style sheets name. Labels take
 * Qt::PlainText; the rest takes these.
 */
namespace WidgetKit {

/** @brief @p text with every character that means something in HTML escaped, quotes included. */
QString EscapeHtml(const QString &text);

/**
 * @brief A text for a widget that guesses the format (a tool tip, a message
 * box): @p text itself when Qt would show it as plain text, else rich text
 * that shows exactly @p text (white space kept, long lines wrapped). An empty text stays empty.
 */
QString LiteralText(const QString &text);

} // namespace WidgetKit
