#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief A hot-key combination as the settings store it: a Windows
 * virtual-key code and Windows modifier bits (Alt 1, Control 2, Shift 4,
 * Win 8). A registration is identified by the whole pair.
 */
struct HotKeyPair
{
    quint32 virtualKey = 0;
    quint32 modifiers = 0;

    friend bool operator==(const HotKeyPair &a, const HotKeyPair &b)
    {
        return a.virtualKey == b.virtualKey && a.modifiers == b.modifiers;
    }
    friend bool operator!=(const HotKeyPair &a, const HotKeyPair &b) { return !(a == b); }
    friend bool operator<(const HotKeyPair &a, const HotKeyPair &b)
    {
        return a.virtualKey != b.virtualKey ? a.virtualKey < b.virtualKey : a.modifiers < b.modifiers;
    }
};

/**
 * @brief Registers system-wide hot keys and recognises their presses among
 * the native events of the GUI thread. Used on the GUI thread only.
 */
class IHotKeyBackend
{
public:
    virtual ~IHotKeyBackend() = default;

    /** @brief Takes the combination for this program; false when another program (or this one) holds it. */
    virtual bool Register(HotKeyPair pair) = 0;
    /** @brief Gives a combination taken by Register back; false when it was not held. */
    virtual bool Unregister(HotKeyPair pair) = 0;
    /**
     * @brief The pressed combination of a native event (as the application's
     * native event filters receive it); false when the event is no key press
     * of this back end. @p passOn (may be null) tells whether the event must
     * still reach a window of this program: a grabbed key pressed while one
     * of its windows has the focus is reported to that window, which may
     * have a use of its own for the key (the chat windows' close key).
     */
    virtual bool PressedPair(const QByteArray &eventType, void *message, HotKeyPair *pair, bool *passOn) = 0;
};

namespace HotKeys {

/**
 * @brief The back end in use: the one set by SetCurrent, else the X11 one
 * when the application runs on X11, else the process's in-process registry.
 */
IHotKeyBackend &Current();
/** @brief Replaces the back end in use (tests); nullptr restores the default. Not owned. */
void SetCurrent(IHotKeyBackend *backend);

} // namespace HotKeys
