#pragma once

#include <QString>
#include <QStringList>

/**
 * @brief The crash dump of a program: a fatal signal (SIGSEGV, SIGBUS,
 * SIGFPE, SIGILL, SIGABRT) writes a small text dump (signal, fault address,
 * the stack frames it can collect and the process's memory map) over the
 * dump file, starts a separate program that tells the user, and ends the
 * process with a non-zero code. The handler only makes async-signal-safe
 * calls; everything it needs is prepared by Install().
 */
namespace CrashDump {

struct Config
{
    /** @brief Folder of the dump, created (one level) when missing at the crash. */
    QString folder;
    /** @brief File name of the dump inside the folder; an older dump is replaced. */
    QString fileName;
    /** @brief Program started after the dump (absolute path); empty starts none. */
    QString promptProgram;
    /** @brief Its arguments. */
    QStringList promptArguments;
    /** @brief Exit code of the crashed process (never 0). */
    int exitCode = 3;
};

/** @brief Prepares everything and installs the handler; false when a path cannot be held. */
bool Install(const Config &config);
/** @brief Puts back the default handling of the signals. */
void Uninstall();
/** @brief True while the handler is installed. */
bool IsInstalled();

} // namespace CrashDump
