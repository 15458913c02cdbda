#include "ihotkeybackend.h"
#include "inprocesshotkeyregistry.h"
#include "x11hotkeybackend.h"

#include <QGuiApplication>
#include <QX11Info>

namespace {

IHotKeyBackend *g_current = nullptr;
const HotKeyEventGate g_admitAll;

IHotKeyBackend &DefaultBackend()
{
    static InProcessHotKeyRegistry inProcess;
    if (QX11Info::isPlatformX11()) {
        static X11HotKeyBackend x11;
        return x11;
    }
    return inProcess;
}

} // namespace

const HotKeyEventGate *HotKeys::g_currentGate = &g_admitAll;

IHotKeyBackend &HotKeys::Current()
{
    if (g_current)
        return *g_current;
    IHotKeyBackend &backend = DefaultBackend();
    g_currentGate = &backend.Gate();
    return backend;
}

void HotKeys::SetCurrent(IHotKeyBackend *backend)
{
    g_current = backend;
    // The default is chosen again at its next use; until then every event is let through to it.
    g_currentGate = backend ? &backend->Gate() : &g_admitAll;
}
