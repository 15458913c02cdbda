#include "ihotkeybackend.h"
#include "inprocesshotkeyregistry.h"
#include "x11hotkeybackend.h"

#include <QGuiApplication>
#include <QX11Info>

namespace {

IHotKeyBackend *g_current = nullptr;

} // namespace

IHotKeyBackend &HotKeys::Current()
{
    if (g_current)
        return *g_current;
    static InProcessHotKeyRegistry inProcess;
    if (QX11Info::isPlatformX11()) {
        static X11HotKeyBackend x11;
        return x11;
    }
    return inProcess;
}

void HotKeys::SetCurrent(IHotKeyBackend *backend)
{
    g_current = backend;
}
