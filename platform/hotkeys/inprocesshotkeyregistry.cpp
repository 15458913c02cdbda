/*
 * Keeps held and blocked combinations in two plain lists and delivers presses as synthetic native
 * events. Press hands a pair's address to the dispatcher's filters, and a filter that calls
 * PressedPair gets the pair copied out. Neither step checks that the pair is registered.
 */
#include "inprocesshotkeyregistry.h"

#include <QAbstractEventDispatcher>

#include <algorithm>

InProcessHotKeyRegistry::InProcessHotKeyRegistry()
{
    // With kindOffset left at -1, the gate admits any non-null message whose type text has this
    // length; PressedPair compares the text itself.
    m_gate.typeSize = int(qstrlen(kEventType));
}

bool InProcessHotKeyRegistry::Register(HotKeyPair pair)
{
    attempts.append(pair);
    if (m_heldElsewhere.contains(pair) || m_registered.contains(pair))
        return false;
    m_registered.append(pair);
    return true;
}

bool InProcessHotKeyRegistry::Unregister(HotKeyPair pair)
{
    return m_registered.removeOne(pair);
}

bool InProcessHotKeyRegistry::PressedPair(const QByteArray &eventType, void *message, HotKeyPair *pair,
                                          bool *passOn)
{
    if (eventType != kEventType || !message)
        return false;
    if (passOn)
        *passOn = false;
    if (pair)
        *pair = *static_cast<const HotKeyPair *>(message);
    return true;
}

void InProcessHotKeyRegistry::SetHeldElsewhere(HotKeyPair pair, bool held)
{
    // Removing first keeps one entry per pair under repeated marking; an existing registration
    // stays.
    m_heldElsewhere.removeAll(pair);
    if (held)
        m_heldElsewhere.append(pair);
}

QList<HotKeyPair> InProcessHotKeyRegistry::Registered() const
{
    QList<HotKeyPair> sorted = m_registered;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool InProcessHotKeyRegistry::IsRegistered(HotKeyPair pair) const
{
    return m_registered.contains(pair);
}

bool InProcessHotKeyRegistry::Press(HotKeyPair pair)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return false;
    long result = 0;
    // The message points at this call's parameter, so filters must copy it before returning.
    return dispatcher->filterNativeEvent(QByteArray(kEventType), &pair, &result);
}
