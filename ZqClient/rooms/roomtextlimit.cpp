/*
 * Cuts the text of an edit field back until its UTF-8 size is below a byte limit, first by
 * deleting before the cursor and then, where that does not do, by keeping a fitting prefix.
 */
#include "roomtextlimit.h"

#include "BaseClass/utf8text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace RoomTextLimit {

namespace {

int Bytes(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

void CutPlainText(QPlainTextEdit *edit, int limitBytes, int pasteBytes)
{
    if (!edit || Bytes(edit->toPlainText()) < limitBytes)
        return;
    // The edits below change the text again; their change signals would only
    // find it short enough, so they are held back.
    const QSignalBlocker hold(edit);
    const QString text = edit->toPlainText();
    if (Bytes(text) < pasteBytes) {
        QTextCursor cursor = edit->textCursor();
        while (cursor.position() > 0 && Bytes(edit->toPlainText()) >= limitBytes) {
            cursor.deletePreviousChar();
            edit->setTextCursor(cursor);
        }
    }
    // Reached by a paste, and by typing when the cursor met the start of the text first;
    // limitBytes - 1 keeps the prefix strictly below the limit.
    if (Bytes(edit->toPlainText()) >= limitBytes) {
        edit->setPlainText(QString::fromUtf8(Utf8Text::Prefix(edit->toPlainText(), limitBytes - 1)));
        edit->moveCursor(QTextCursor::End);
    }
}

void CutLineText(QLineEdit *edit, int limitBytes)
{
    if (!edit || Bytes(edit->text()) < limitBytes)
        return;
    const QSignalBlocker hold(edit);
    // With a limit of 10, four 3-byte characters (12 bytes) and the cursor at the end, one goes
    // and 9 bytes stay.
    while (edit->cursorPosition() > 0 && Bytes(edit->text()) >= limitBytes)
        edit->backspace();
    if (Bytes(edit->text()) >= limitBytes)
        edit->setText(QString::fromUtf8(Utf8Text::Prefix(edit->text(), limitBytes - 1)));
}

} // namespace RoomTextLimit
