#pragma once

#include <QtGlobal>

/**
 * @brief The global hot keys of the client. The mapping of Qt's keyboard
 * modifiers to the modifier bits the hot-key settings store is used by the
 * chat windows too: they compare their own key presses with the stored
 * close-window key.
 */
class MyGlobalShortCut
{
public:
    static constexpr quint32 kModAlt = 1;
    static constexpr quint32 kModControl = 2;
    static constexpr quint32 kModShift = 4;
    static constexpr quint32 kModWin = 8;

    /** @brief Shift, Control, Alt and Meta as stored modifier bits; every other modifier is ignored. */
    static quint32 ToWinModifiers(int qtModifiers);
};
