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
 * @brief The first, cheap look at a native event: whether it can be a press
 * of a held combination at all. The filters ask it for every event of the
 * GUI thread before they ask the back end, so it is plain data read inline.
 * A gate with a negative typeSize admits every event.
 */
struct HotKeyEventGate
{
    int typeSize = -1;   ///< length of the back end's event type text
    int kindOffset = -1; ///< message byte naming the event's kind; -1: none
    quint8 kindMask = 0xff;
    quint64 kinds[4] = {}; ///< kinds (after the mask) the back end looks at
    int keyKind = -1;      ///< the kind of a key press
    int keyOffset = -1;    ///< its byte naming the key
    quint64 keys[4] = {};  ///< keys that a held combination uses

    static bool Has(const quint64 (&bits)[4], quint8 value)
    {
        return (bits[value >> 6] >> (value & 63)) & 1u;
    }
    static void Set(quint64 (&bits)[4], quint8 value) { bits[value >> 6] |= quint64(1) << (value & 63); }

    bool Admits(const QByteArray &eventType, const void *message) const
    {
        if (typeSize < 0)
            return true;
        if (eventType.size() != typeSize || !message)
            return false;
        if (kindOffset < 0)
            return true;
        const auto *bytes = static_cast<const quint8 *>(message);
        const quint8 kind = bytes[kindOffset] & kindMask;
        if (!Has(kinds, kind))
            return false;
        return kind != keyKind || Has(keys, bytes[keyOffset]);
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
     * of this back end. @p passOn (may be null) tells whether the event is
     * addressed to a window of this program and must still reach it (on X11
     * only while this program holds a grab of its own, as an open menu does).
     * A press taken by the system-wide grab is addressed to no window of
     * this program, even while one of them has the focus; the shortcut's
     * owner hands it on where a window has a use of its own for the key (the
     * chat windows' close key).
     */
    virtual bool PressedPair(const QByteArray &eventType, void *message, HotKeyPair *pair, bool *passOn) = 0;

    /**
     * @brief What an event must look like for PressedPair to find a press in
     * it; kept current by the back end as combinations come and go.
     */
    const HotKeyEventGate &Gate() const { return m_gate; }

protected:
    HotKeyEventGate m_gate;
};

namespace HotKeys {

/**
 * @brief The back end in use: the one set by SetCurrent, else the X11 one
 * when the application runs on X11, else the process's in-process registry.
 */
IHotKeyBackend &Current();
/** @brief Replaces the back end in use (tests); nullptr restores the default. Not owned. */
void SetCurrent(IHotKeyBackend *backend);

/** @brief The gate of the back end in use once one is chosen; until then one that admits every event. */
extern const HotKeyEventGate *g_currentGate;

/** @brief False when @p message cannot be a hot-key press of the back end in use; costs no call. */
inline bool MayBePress(const QByteArray &eventType, const void *message)
{
    return g_currentGate->Admits(eventType, message);
}

} // namespace HotKeys
