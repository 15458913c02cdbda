#include "brimlestartup.h"

#include "zqroombaseinfo.h"

#include "crashdump.h"

namespace BrimleStartup {

bool HasStartArguments(const QStringList &arguments)
{
    return arguments.size() == ZqRoomBaseInfo::kArgumentCount;
}

bool IsCrashPromptStart(const QStringList &arguments)
{
    return arguments.size() == 1 && arguments.first() == QLatin1String(kCrashPromptArgument);
}

bool InstallCrashHandler(const QString &appDir, const QString &promptProgram)
{
    CrashDump::Config config;
    config.folder = appDir + QStringLiteral("/Log");
    config.fileName = QString::fromLatin1(kDumpFileName);
    config.promptProgram = promptProgram;
    config.promptArguments = QStringList{QString::fromLatin1(kCrashPromptArgument)};
    config.exitCode = kCrashExitCode;
    return CrashDump::Install(config);
}

void RemoveCrashHandler()
{
    CrashDump::Uninstall();
}

} // namespace BrimleStartup
