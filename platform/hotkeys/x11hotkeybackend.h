#pragma once

#include "ihotkeybackend.h"

#include <QMap>
#include <QVector>

struct xcb_connection_t;

/**
 * @brief Hot keys on X11: a combination is grabbed on the root window, also
 * with the Caps Lock and Num Lock variants so that the lock keys do not
 * disable it. A grab another client already holds (BadAccess) is a failed
 * registration. Key presses come back as the application's native events
 * ("xcb_generic_event_t") and are turned back into combinations with the
 * server's keyboard map.
 */
class X11HotKeyBackend : public IHotKeyBackend
{
public:
    /** @brief The keyboard as the server maps it: keysyms per keycode, and the Num Lock modifier. */
    struct KeyMap
    {
        quint8 minKeycode = 0;
        int keysymsPerKeycode = 0;
        QVector<quint32> keysyms; ///< keysymsPerKeycode entries for each keycode from minKeycode on
        quint16 numLockMask = 0;
        bool loaded = false;
    };

    /** @brief On the application's own X connection (the one whose events the native filters see). */
    X11HotKeyBackend();
    /** @brief On a given connection and root window; a null connection grabs nothing (benchmarks). */
    X11HotKeyBackend(xcb_connection_t *connection, quint32 rootWindow);
    ~X11HotKeyBackend() override;
    X11HotKeyBackend(const X11HotKeyBackend &) = delete;
    X11HotKeyBackend &operator=(const X11HotKeyBackend &) = delete;

    bool Register(HotKeyPair pair) override;
    bool Unregister(HotKeyPair pair) override;
    bool PressedPair(const QByteArray &eventType, void *message, HotKeyPair *pair, bool *passOn) override;

    /** @brief Replaces the keyboard map read from the server (benchmarks, tests). */
    void SetKeyMap(const KeyMap &map) { m_map = map; }
    const KeyMap &Map();

    /** @brief The X keysym of a Windows virtual-key code; 0 when it has none. */
    static quint32 KeysymOfVirtualKey(quint32 virtualKey);
    /** @brief The Windows virtual-key code of an X keysym; 0 when it has none. */
    static quint32 VirtualKeyOfKeysym(quint32 keysym);
    /** @brief Windows modifier bits as X modifier masks (Alt as Mod1, Win as Mod4). */
    static quint16 XModifiersOf(quint32 winModifiers);
    /** @brief An X key state as Windows modifier bits; lock and button bits are ignored. */
    static quint32 WinModifiersOf(quint16 state);
    /** @brief The first keycode that produces @p keysym; 0 when none does. */
    static quint8 KeycodeOf(const KeyMap &map, quint32 keysym);
    /** @brief The keysym of a keycode without modifiers; 0 outside the map. */
    static quint32 KeysymOf(const KeyMap &map, quint8 keycode);

private:
    struct Grab
    {
        quint8 keycode = 0;
        quint16 modifiers = 0;
    };

    void LoadKeyMap();
    void UpdateGate();
    QVector<quint16> LockVariants();
    void Ungrab(const Grab &grab);

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    bool m_ownConnectionChosen = false;
    KeyMap m_map;
    QMap<HotKeyPair, Grab> m_grabs;
};
