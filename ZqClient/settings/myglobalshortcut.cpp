/*
 * Translates a key text into the virtual-key and modifier pair that the hot-key back end
 * registers, and keeps a key table in which the event filter looks up presses. SetShortCut only
 * stores the text; RegisterShortCut overwrites the current key and modifiers without releasing
 * them. To change a key, UnregisterShortCut must therefore run before the next RegisterShortCut,
 * or the old pair stays registered and in the table.
 */
#include "myglobalshortcut.h"
#include "mywineventfilter.h"

#include "ihotkeybackend.h"

namespace {

// Qt's Shift, Control, Alt and Meta bits together: 0x02000000 + 0x04000000 + 0x08000000 +
// 0x10000000.
constexpr int kModifierMask = 0x1e000000;

struct NativeKeyRow
{
    int qtKey;
    quint32 virtualKey;
};

// Keys outside the digits, letters and F-keys, which map by ranges. Every
// key not listed has no virtual-key code.
constexpr NativeKeyRow kNativeKeys[] = {
    {Qt::Key_Space, 0x20},    {Qt::Key_Asterisk, 0x6a},  {Qt::Key_Plus, 0x6b},   {Qt::Key_Comma, 0x6c},
    {Qt::Key_Minus, 0x6d},    {Qt::Key_Slash, 0x6f},     {Qt::Key_Escape, 0x1b}, {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},  {Qt::Key_Backspace, 0x08}, {Qt::Key_Return, 0x0d}, {Qt::Key_Enter, 0x0d},
    {Qt::Key_Insert, 0x2d},   {Qt::Key_Delete, 0x2e},    {Qt::Key_Pause, 0x13},  {Qt::Key_Print, 0x2a},
    {Qt::Key_Clear, 0x0c},    {Qt::Key_Home, 0x24},      {Qt::Key_End, 0x23},    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},   {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
};

} // namespace

MyGlobalShortCut::MyGlobalShortCut(QObject *mainWindow) : QObject(nullptr)
{
    Q_UNUSED(mainWindow)
    m_filter = new MyWinEventFilter(this);
}

// The filter is not a QObject child, so it has to be deleted explicitly.
MyGlobalShortCut::~MyGlobalShortCut()
{
    UnregisterShortCut();
    delete m_filter;
}

void MyGlobalShortCut::SetShortCut(const QString &text)
{
    m_sequence = QKeySequence(text, QKeySequence::NativeText);
}

// For "Ctrl+Shift+X" the first combination is 0x06000058: the mask splits it into key 0x58 and
// modifiers 0x06000000, and the pair becomes (0x58, 6). Further combinations in the text are
// ignored.
bool MyGlobalShortCut::RegisterShortCut(int *qtKey, unsigned *winModifiers)
{
    if (m_sequence.isEmpty()) {
        m_key = 0;
        m_modifiers = 0;
    } else {
        const int first = m_sequence[0];
        m_key = first & ~kModifierMask;
        m_modifiers = first & kModifierMask;
    }
    const quint32 vk = ToNativeKey(m_key);
    const quint32 mods = ToWinModifiers(m_modifiers);
    if (qtKey)
        *qtKey = m_key;
    if (winModifiers)
        *winModifiers = mods;
    m_keyTable.insert(KeyPair(vk, mods), this);
    m_registered = HotKeys::Current().Register(HotKeyPair{vk, mods});
    return m_registered;
}

bool MyGlobalShortCut::UnregisterShortCut()
{
    // The pair is computed from the stored key and modifiers, not from the key text, so it is
    // still the old one after SetShortCut.
    const KeyPair pair(ToNativeKey(m_key), ToWinModifiers(m_modifiers));
    bool released = false;
    if (m_registered)
        released = HotKeys::Current().Unregister(HotKeyPair{pair.first, pair.second});
    m_registered = false;
    m_keyTable.remove(pair);
    return released;
}

quint32 MyGlobalShortCut::ToWinModifiers(int qtModifiers)
{
    quint32 bits = 0;
    if (qtModifiers & Qt::ShiftModifier)
        bits |= kModShift;
    if (qtModifiers & Qt::ControlModifier)
        bits |= kModControl;
    if (qtModifiers & Qt::AltModifier)
        bits |= kModAlt;
    if (qtModifiers & Qt::MetaModifier)
        bits |= kModWin;
    return bits;
}

// Qt's codes for digits and capital letters equal the virtual-key codes. F-keys are offset from
// 0x70, so F5 gives 0x70 + 4 = 0x74.
quint32 MyGlobalShortCut::ToNativeKey(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return quint32(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + quint32(qtKey - Qt::Key_F1);
    for (const NativeKeyRow &row : kNativeKeys) {
        if (row.qtKey == qtKey)
            return row.virtualKey;
    }
    return 0;
}
