#pragma once

#include <QString>

/**
 * @brief Maps the program file names the system uses ("ZqUpdate.exe",
 * "ZqBrimle.exe") to the file name of this platform. On Linux a trailing
 * ".exe" (any case) is dropped; other names pass unchanged.
 */
namespace PlatformName {

QString ProgramFileName(const QString &windowsName);

/** @brief @p folder + "/" + ProgramFileName(@p windowsName). */
QString ProgramPath(const QString &folder, const QString &windowsName);

} // namespace PlatformName
