#include "x11hotkeybackend.h"

#include <QDebug>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdlib>

namespace {

// X keysyms of the keys a hot key can use (X11/keysymdef.h values).
constexpr quint32 kXkF1 = 0xffbe;
constexpr quint32 kXkNumLock = 0xff7f;

struct KeyRow
{
    quint32 virtualKey;
    quint32 keysym;
};

// Keys outside the letters, digits and F-keys, which map by ranges.
constexpr KeyRow kKeys[] = {
    {0x20, 0x0020}, // space
    {0x6a, 0xffaa}, // keypad *
    {0x6b, 0xffab}, // keypad +
    {0x6c, 0xffac}, // keypad separator
    {0x6d, 0xffad}, // keypad -
    {0x6f, 0xffaf}, // keypad /
    {0x1b, 0xff1b}, // Escape
    {0x09, 0xff09}, // Tab
    {0x08, 0xff08}, // BackSpace
    {0x0d, 0xff0d}, // Return
    {0x2d, 0xff63}, // Insert
    {0x2e, 0xffff}, // Delete
    {0x13, 0xff13}, // Pause
    {0x2a, 0xff61}, // Print
    {0x0c, 0xff0b}, // Clear
    {0x24, 0xff50}, // Home
    {0x23, 0xff57}, // End
    {0x25, 0xff51}, // Left
    {0x26, 0xff52}, // Up
    {0x27, 0xff53}, // Right
    {0x28, 0xff54}, // Down
    {0x21, 0xff55}, // Prior
    {0x22, 0xff56}, // Next
};

constexpr quint16 kShiftMask = XCB_MOD_MASK_SHIFT;
constexpr quint16 kControlMask = XCB_MOD_MASK_CONTROL;
constexpr quint16 kAltMask = XCB_MOD_MASK_1;
constexpr quint16 kWinMask = XCB_MOD_MASK_4;

template <typename T> struct Reply
{
    T *p;
    explicit Reply(T *reply) : p(reply) {}
    ~Reply() { std::free(p); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

} // namespace

X11HotKeyBackend::X11HotKeyBackend()
{
    UpdateGate();
}

X11HotKeyBackend::X11HotKeyBackend(xcb_connection_t *connection, quint32 rootWindow)
    : m_connection(connection), m_root(rootWindow), m_ownConnectionChosen(true)
{
    UpdateGate();
}

void X11HotKeyBackend::UpdateGate()
{
    HotKeyEventGate gate;
    gate.typeSize = int(qstrlen("xcb_generic_event_t"));
    gate.kindOffset = int(offsetof(xcb_generic_event_t, response_type));
    gate.kindMask = 0x7f; // without the bit of events sent by another client
    HotKeyEventGate::Set(gate.kinds, XCB_KEY_PRESS);
    HotKeyEventGate::Set(gate.kinds, XCB_MAPPING_NOTIFY);
    gate.keyKind = XCB_KEY_PRESS;
    gate.keyOffset = int(offsetof(xcb_key_press_event_t, detail));
    // The server reports only keys grabbed here (or typed into this program's windows, which
    // are no hot key unless grabbed).
    for (const Grab &grab : qAsConst(m_grabs))
        HotKeyEventGate::Set(gate.keys, grab.keycode);
    m_gate = gate;
}

// Grabs still held at destruction end with the connection; the application's
// connection may already be gone by then, so it is not touched here.
X11HotKeyBackend::~X11HotKeyBackend() = default;

quint32 X11HotKeyBackend::KeysymOfVirtualKey(quint32 virtualKey)
{
    if ((virtualKey >= 0x30 && virtualKey <= 0x39))
        return virtualKey;
    if (virtualKey >= 0x41 && virtualKey <= 0x5a)
        return virtualKey + 0x20; // the lower-case letter: what the key gives without Shift
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return kXkF1 + (virtualKey - 0x70);
    for (const KeyRow &row : kKeys) {
        if (row.virtualKey == virtualKey)
            return row.keysym;
    }
    return 0;
}

quint32 X11HotKeyBackend::VirtualKeyOfKeysym(quint32 keysym)
{
    if (keysym >= 0x30 && keysym <= 0x39)
        return keysym;
    if (keysym >= 0x61 && keysym <= 0x7a)
        return keysym - 0x20;
    if (keysym >= 0x41 && keysym <= 0x5a)
        return keysym;
    if (keysym >= kXkF1 && keysym < kXkF1 + 24)
        return 0x70 + (keysym - kXkF1);
    for (const KeyRow &row : kKeys) {
        if (row.keysym == keysym)
            return row.virtualKey;
    }
    return 0;
}

quint16 X11HotKeyBackend::XModifiersOf(quint32 winModifiers)
{
    quint16 mask = 0;
    if (winModifiers & 1)
        mask |= kAltMask;
    if (winModifiers & 2)
        mask |= kControlMask;
    if (winModifiers & 4)
        mask |= kShiftMask;
    if (winModifiers & 8)
        mask |= kWinMask;
    return mask;
}

quint32 X11HotKeyBackend::WinModifiersOf(quint16 state)
{
    quint32 bits = 0;
    if (state & kAltMask)
        bits |= 1;
    if (state & kControlMask)
        bits |= 2;
    if (state & kShiftMask)
        bits |= 4;
    if (state & kWinMask)
        bits |= 8;
    return bits;
}

quint8 X11HotKeyBackend::KeycodeOf(const KeyMap &map, quint32 keysym)
{
    if (keysym == 0 || map.keysymsPerKeycode <= 0)
        return 0;
    const int per = map.keysymsPerKeycode;
    const int codes = map.keysyms.size() / per;
    // The unshifted column first, so a key is found where it is typed plainly.
    for (int column = 0; column < per; ++column) {
        for (int i = 0; i < codes; ++i) {
            const int keycode = map.minKeycode + i;
            if (keycode > 255)
                break;
            if (map.keysyms.at(i * per + column) == keysym)
                return quint8(keycode);
        }
    }
    return 0;
}

quint32 X11HotKeyBackend::KeysymOf(const KeyMap &map, quint8 keycode)
{
    if (map.keysymsPerKeycode <= 0 || keycode < map.minKeycode)
        return 0;
    const int index = (keycode - map.minKeycode) * map.keysymsPerKeycode;
    if (index >= map.keysyms.size())
        return 0;
    return map.keysyms.at(index);
}

const X11HotKeyBackend::KeyMap &X11HotKeyBackend::Map()
{
    if (!m_map.loaded)
        LoadKeyMap();
    return m_map;
}

void X11HotKeyBackend::LoadKeyMap()
{
    if (!m_ownConnectionChosen) {
        m_ownConnectionChosen = true;
        if (QX11Info::isPlatformX11()) {
            m_connection = QX11Info::connection();
            m_root = quint32(QX11Info::appRootWindow());
        }
    }
    m_map = KeyMap();
    m_map.loaded = true;
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    if (count <= 0)
        return;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, quint8(first), quint8(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return;
    const int per = mapping->keysyms_per_keycode;
    // Only as many keysyms as the reply really holds, whole keycodes only.
    const int available = xcb_get_keyboard_mapping_keysyms_length(mapping.p);
    const int codes = qMin(count, available / per);
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.p);
    m_map.minKeycode = quint8(first);
    m_map.keysymsPerKeycode = per;
    m_map.keysyms.resize(codes * per);
    for (int i = 0; i < codes * per; ++i)
        m_map.keysyms[i] = keysyms[i];

    const quint8 numLock = KeycodeOf(m_map, kXkNumLock);
    if (numLock == 0)
        return;
    Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!modifiers)
        return;
    const int perModifier = modifiers->keycodes_per_modifier;
    const int length = xcb_get_modifier_mapping_keycodes_length(modifiers.p);
    const xcb_keycode_t *codesOf = xcb_get_modifier_mapping_keycodes(modifiers.p);
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int j = 0; j < perModifier; ++j) {
            const int index = modifier * perModifier + j;
            if (index < length && codesOf[index] == numLock)
                m_map.numLockMask = quint16(1u << modifier);
        }
    }
}

QVector<quint16> X11HotKeyBackend::LockVariants()
{
    const quint16 numLock = Map().numLockMask;
    QVector<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0 && numLock != XCB_MOD_MASK_LOCK)
        variants << numLock << quint16(numLock | XCB_MOD_MASK_LOCK);
    return variants;
}

bool X11HotKeyBackend::Register(HotKeyPair pair)
{
    if (m_grabs.contains(pair))
        return false;
    const quint8 keycode = KeycodeOf(Map(), KeysymOfVirtualKey(pair.virtualKey));
    if (!m_connection || keycode == 0) {
        qWarning() << "hot key" << pair.virtualKey << pair.modifiers << "has no key on this keyboard";
        return false;
    }
    const quint16 modifiers = XModifiersOf(pair.modifiers);
    const QVector<quint16> variants = LockVariants();
    QVector<xcb_void_cookie_t> cookies;
    for (quint16 lock : variants) {
        // Events of the grab go to this program's window that has the focus,
        // or to the root window when another program has it.
        cookies << xcb_grab_key_checked(m_connection, 1, m_root, quint16(modifiers | lock), keycode,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool taken = true;
    QVector<quint16> granted;
    for (int i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookies.at(i));
        if (error) {
            taken = false;
            std::free(error);
        } else {
            granted << variants.at(i);
        }
    }
    if (!taken) {
        // Another client holds the combination (BadAccess): give back the variants we got.
        for (quint16 lock : granted)
            xcb_ungrab_key(m_connection, keycode, m_root, quint16(modifiers | lock));
        xcb_flush(m_connection);
        return false;
    }
    m_grabs.insert(pair, Grab{keycode, modifiers});
    UpdateGate();
    return true;
}

bool X11HotKeyBackend::Unregister(HotKeyPair pair)
{
    const auto it = m_grabs.find(pair);
    if (it == m_grabs.end())
        return false;
    const Grab grab = it.value();
    m_grabs.erase(it);
    UpdateGate();
    Ungrab(grab);
    return true;
}

void X11HotKeyBackend::Ungrab(const Grab &grab)
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    // Waited for, as a grab is: once this returns the server has let the
    // combination go, so another client (or this one) can take it at once.
    QVector<xcb_void_cookie_t> cookies;
    for (quint16 lock : LockVariants())
        cookies << xcb_ungrab_key_checked(m_connection, grab.keycode, m_root, quint16(grab.modifiers | lock));
    for (const xcb_void_cookie_t &cookie : cookies)
        std::free(xcb_request_check(m_connection, cookie));
}

bool X11HotKeyBackend::PressedPair(const QByteArray &eventType, void *message, HotKeyPair *pair, bool *passOn)
{
    if (!message || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        m_map.loaded = false; // read again at the next use
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    const quint32 virtualKey = VirtualKeyOfKeysym(KeysymOf(Map(), press->detail));
    if (virtualKey == 0)
        return false;
    if (pair)
        *pair = HotKeyPair{virtualKey, WinModifiersOf(press->state)};
    if (passOn)
        *passOn = press->event != m_root;
    return true;
}
