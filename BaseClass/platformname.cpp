/*
 * Derives this platform's program names by cutting the Windows suffix elsewhere.
 */
#include "platformname.h"

namespace PlatformName {

QString ProgramFileName(const QString &windowsName)
{
#ifdef Q_OS_WIN
    return windowsName;
#else
    static const QString kSuffix = QStringLiteral(".exe");
    // The strict size test keeps a bare ".exe" from becoming empty; "ZqUpdate.EXE" (12 characters)
    // keeps its first 8.
    if (windowsName.size() > kSuffix.size() && windowsName.endsWith(kSuffix, Qt::CaseInsensitive))
        return windowsName.left(windowsName.size() - kSuffix.size());
    return windowsName;
#endif
}

QString ProgramPath(const QString &folder, const QString &windowsName)
{
    return folder + QLatin1Char('/') + ProgramFileName(windowsName);
}

} // namespace PlatformName
