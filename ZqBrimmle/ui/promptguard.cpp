#include "promptguard.h"

#include <QEvent>
#include <QHash>
#include <QVector>
#include <QWidget>

namespace {

/**
 * The state of one guarded object, a child of it, so that it goes when the object goes however that
 * happens. It holds back the object's deferred deletion while a guard holds the object.
 */
class GuardedState : public QObject
{
public:
    explicit GuardedState(QObject *object);
    ~GuardedState() override;

    QObject *const watched;
    int depth = 0;
    bool retired = false;     // Retire() was asked for it, or for a widget around it
    bool deleteAsked = false; // a deferred deletion came while it was guarded

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != watched || event->type() != QEvent::DeferredDelete || depth == 0)
            return false;
        deleteAsked = true;
        return true;
    }
};

QHash<const QObject *, GuardedState *> &Guarded()
{
    static QHash<const QObject *, GuardedState *> guarded;
    return guarded;
}

/** Retired widgets that wait for the guards of widgets inside them. */
QVector<QPointer<QWidget>> &Waiting()
{
    static QVector<QPointer<QWidget>> waiting;
    return waiting;
}

GuardedState::GuardedState(QObject *object) : QObject(object), watched(object)
{
    Guarded().insert(object, this);
    object->installEventFilter(this);
}

GuardedState::~GuardedState()
{
    Guarded().remove(watched);
}

bool IsInside(const QObject *object, const QObject *outer)
{
    for (const QObject *at = object; at; at = at->parent())
        if (at == outer)
            return true;
    return false;
}

void DeleteFreedWaiting()
{
    QVector<QPointer<QWidget>> &waiting = Waiting();
    for (int i = waiting.size() - 1; i >= 0; --i) {
        QWidget *widget = waiting.at(i);
        if (widget && PromptGuard::IsHeld(widget))
            continue;
        waiting.remove(i);
        if (widget)
            widget->deleteLater();
    }
}

} // namespace

PromptGuard::PromptGuard(QObject *object) : m_object(object)
{
    if (!object)
        return;
    GuardedState *state = Guarded().value(object);
    if (!state)
        state = new GuardedState(object);
    ++state->depth;
}

PromptGuard::~PromptGuard()
{
    if (QObject *object = m_object.data()) {
        GuardedState *state = Guarded().value(object);
        if (state && --state->depth == 0) {
            const bool drop = state->retired || state->deleteAsked;
            delete state;
            // Called from the object's own code: it goes once control is back in the event loop.
            if (drop)
                object->deleteLater();
        }
    }
    DeleteFreedWaiting();
}

bool PromptGuard::Retired() const
{
    const QObject *object = m_object.data();
    if (!object)
        return true;
    if (const GuardedState *state = Guarded().value(object))
        if (state->retired || state->deleteAsked)
            return true;
    for (const QPointer<QWidget> &widget : qAsConst(Waiting()))
        if (widget && IsInside(object, widget))
            return true;
    return false;
}

bool PromptGuard::IsHeld(const QObject *object)
{
    if (!object)
        return false;
    for (auto it = Guarded().cbegin(); it != Guarded().cend(); ++it)
        if (it.value()->depth > 0 && IsInside(it.key(), object))
            return true;
    return false;
}

void PromptGuard::Retire(QWidget *widget)
{
    if (!widget)
        return;
    if (!IsHeld(widget)) {
        delete widget;
        return;
    }
    // Out of sight, and out of its parent, which may go before the prompt returns.
    widget->hide();
    widget->setParent(nullptr);
    bool guardedItself = false;
    for (GuardedState *state : qAsConst(Guarded())) {
        if (!IsInside(state->watched, widget))
            continue;
        state->retired = true;
        guardedItself = guardedItself || state->watched == widget;
    }
    if (!guardedItself && !Waiting().contains(widget))
        Waiting().append(widget);
}
