#include "idesktopplatform.h"

#include "linuxdesktopplatform.h"

namespace {
IDesktopPlatform *g_current = nullptr;
}

namespace DesktopPlatform {

IDesktopPlatform &Current()
{
    if (g_current)
        return *g_current;
    static LinuxDesktopPlatform linuxPlatform;
    return linuxPlatform;
}

void SetCurrent(IDesktopPlatform *platform)
{
    g_current = platform;
}

} // namespace DesktopPlatform
