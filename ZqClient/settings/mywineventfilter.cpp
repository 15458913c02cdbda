#include "mywineventfilter.h"
#include "myglobalshortcut.h"

#include "ihotkeybackend.h"

MyWinEventFilter::MyWinEventFilter(MyGlobalShortCut *owner) : m_owner(owner) {}

MyWinEventFilter::~MyWinEventFilter() = default;

bool MyWinEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(result)
    // Every native event of the GUI thread passes here, once per shortcut:
    // what cannot be a press is turned away without a call or a frame.
    if (Q_LIKELY(!HotKeys::MayBePress(eventType, message)))
        return false;
    return Claim(eventType, message);
}

bool MyWinEventFilter::Claim(const QByteArray &eventType, void *message)
{
    if (!m_owner)
        return false;
    HotKeyPair pair;
    bool passOn = false;
    if (!HotKeys::Current().PressedPair(eventType, message, &pair, &passOn))
        return false;
    if (!m_owner->KeyTable().contains(MyGlobalShortCut::KeyPair(pair.virtualKey, pair.modifiers)))
        return false;
    emit m_owner->activated();
    return !passOn;
}
