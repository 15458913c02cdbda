#pragma once

#include <QPointer>

class QObject;
class QWidget;

/**
 * @brief Keeps a widget that runs a modal prompt (a message box, a menu, a
 * dialog) from being deleted under it.
 *
 * A prompt runs an event loop of its own, and an arriving message handled
 * in that loop may remove the row or tile the prompt was opened from; the
 * prompt would then return into a deleted widget. So the widget holds a
 * PromptGuard while its prompt runs (and while code that may run one handles
 * a signal of its own). Whoever removes a row or tile does it through
 * Retire(): at once when no guard holds the widget or a widget inside it,
 * else the widget is hidden, taken from its parent and deleted when the last
 * of those guards ends. A deferred deletion of a guarded widget (a view
 * letting go of an item widget, a dialog that closes itself) waits the same
 * way. After the prompt, Retired() tells the code to leave the widget alone.
 */
class PromptGuard
{
public:
    explicit PromptGuard(QObject *object);
    ~PromptGuard();
    PromptGuard(const PromptGuard &) = delete;
    PromptGuard &operator=(const PromptGuard &) = delete;

    /** @brief True once the widget was retired or asked to go while guarded: it is to act no further. */
    bool Retired() const;

    /** @brief Deletes @p widget now, or, while a guard holds it or a widget inside it, when the last ends. */
    static void Retire(QWidget *widget);
    /** @brief True while a guard holds @p object or an object inside it. */
    static bool IsHeld(const QObject *object);

private:
    QPointer<QObject> m_object;
};
