#include "myglobalshortcut.h"

#include <Qt>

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
