/*
 * Turns key presses into a hot-key text in two stages. Each press rebuilds the live text from the
 * event's modifiers and key and shows it; the release of a non-modifier key commits it and reports
 * the change. Presses that are not accepted set the live text back to the committed one, which the
 * release recognises as no change.
 */
#include "myhotkeylineedit.h"

#include <QKeyEvent>

namespace {

// An empty result means the key has no fixed word here, and the caller goes on to test the F-keys
// and Backspace.
QString KeyWord(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        return QStringLiteral("Esc");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    case Qt::Key_Insert:
        return QStringLiteral("Insert");
    case Qt::Key_Delete:
        return QStringLiteral("Del");
    case Qt::Key_PageUp:
        return QStringLiteral("PageUp");
    case Qt::Key_PageDown:
        return QStringLiteral("PageDown");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    default:
        return QString();
    }
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt;
}

} // namespace

MyHotKeyLineEdit::MyHotKeyLineEdit(QWidget *parent) : QLabel(parent)
{
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void MyHotKeyLineEdit::SetHotKeyText(const QString &text)
{
    m_committed = text;
    setText(text);
}

void MyHotKeyLineEdit::HandleKeyPress(QKeyEvent *event)
{
    if (!event)
        return;
    m_live.clear();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier)
        m_live += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        m_live += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier)
        m_live += QStringLiteral("Shift+");

    const int key = event->key();
    const QString word = KeyWord(key);
    if (IsModifierKey(key)) {
        // Shown as held, e.g. "Ctrl+Shift+".
    } else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        // A letter or digit alone would take the key from every program.
        if (!m_live.isEmpty())
            m_live += QChar(key);
        else
            m_live = m_committed;
    } else if (!word.isEmpty()) {
        m_live += word;
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        // F5 is Key_F1 + 4, which gives "F5". F-keys and the named keys are accepted without a
        // modifier.
        m_live += QStringLiteral("F") + QString::number(key - Qt::Key_F1 + 1);
    } else if (key == Qt::Key_Backspace) {
        // Both texts are cleared, so the release emits nothing, and the next combination is
        // reported with an empty previous key.
        m_live.clear();
        m_committed.clear();
    } else {
        m_live = m_committed;
    }
    setText(m_live);
}

void MyHotKeyLineEdit::HandleKeyRelease(QKeyEvent *event)
{
    if (!event)
        return;
    // Only the display goes back; the live text stays. If Ctrl is released before X, the release
    // of X still commits "Ctrl+X".
    if (IsModifierKey(event->key())) {
        setText(m_committed);
        return;
    }
    if (m_live.isEmpty() || m_live == m_committed)
        return;
    // The old text is saved before it is overwritten because the signal carries both. Afterwards
    // live and committed text are equal, so a repeated release emits nothing more.
    const QString previous = m_committed;
    m_committed = m_live;
    emit NewHotKey(m_live, previous);
}

void MyHotKeyLineEdit::keyPressEvent(QKeyEvent *event)
{
    HandleKeyPress(event);
}

void MyHotKeyLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    HandleKeyRelease(event);
}
