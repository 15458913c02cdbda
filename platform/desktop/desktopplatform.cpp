#include "idesktopplatform.h"

#include "linuxdesktopplatform.h"

#include <QFileInfo>
#include <QUrl>

namespace {
IDesktopPlatform *g_current = nullptr;
}

bool IDesktopPlatform::ShowInFolder(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    return OpenUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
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
