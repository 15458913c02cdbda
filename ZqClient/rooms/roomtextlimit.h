#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace RoomTextLimit {

/**
 * @brief Keeps the text of @p edit under @p limitBytes UTF-8 bytes: a text
 * that grew to @p limitBytes loses the characters before the cursor (typing
 * past the limit is undone), a text of @p pasteBytes or more (a paste) is cut
 * to its longest prefix below the limit, at a character boundary, with the
 * cursor at its end. Safe against its own change signal.
 */
void CutPlainText(QPlainTextEdit *edit, int limitBytes, int pasteBytes);

/** @brief The same for a one-line field: characters before the cursor go until it is under the limit. */
void CutLineText(QLineEdit *edit, int limitBytes);

} // namespace RoomTextLimit
