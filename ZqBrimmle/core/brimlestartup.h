#pragma once

#include <QString>
#include <QStringList>

/**
 * @brief The steps of the room client's start that need no window: the
 * argument check and the crash layer set-up.
 */
namespace BrimleStartup {

/** @brief The argument that starts the program as the crash prompt. */
constexpr const char *kCrashPromptArgument = "--crash-prompt";
/** @brief Title and text of the crash prompt (kind 6). */
constexpr const char *kCrashPromptTitle = "提示";
constexpr const char *kCrashPromptText = "糟糕！程序发生异常,需要重新打开.";
/** @brief Dump file name in the program's "Log" folder. */
constexpr const char *kDumpFileName = "Brimle.dmp";
/** @brief Exit code of a crashed run. */
constexpr int kCrashExitCode = 3;

/** @brief True when the command line (program path excluded) is exactly the 21 start arguments. */
bool HasStartArguments(const QStringList &arguments);
/** @brief True when the command line asks for the crash prompt. */
bool IsCrashPromptStart(const QStringList &arguments);

/**
 * @brief Installs the crash layer: the dump goes to @p appDir + "/Log/Brimle.dmp"
 * and @p promptProgram is started with the crash-prompt argument.
 */
bool InstallCrashHandler(const QString &appDir, const QString &promptProgram);
/** @brief Removes the crash layer. */
void RemoveCrashHandler();

} // namespace BrimleStartup
