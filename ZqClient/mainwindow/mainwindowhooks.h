#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/**
 * @brief What the main window does to the process and the desktop, as
 * replaceable calls: starting a program, ending the event loop, the modal
 * notices and the tray check. Tests record them instead.
 */
struct MainWindowHooks
{
    /** @brief Starts @p program detached with @p arguments; false when it could not start. */
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    /** @brief Ends the event loop (QCoreApplication::quit). */
    std::function<void()> quit;
    /** @brief The standard information box (ShowSystemNotice). */
    std::function<void(const QString &text)> systemNotice;
    /** @brief The box of a failed server answer (ShowErrorCodeNotice). */
    std::function<void(int resultCode)> errorNotice;
    /** @brief Whether the desktop has a system tray. */
    std::function<bool()> trayAvailable;
    /**
     * @brief Shows a balloon at the tray icon (title, text, milliseconds); when
     * empty the tray icon shows it itself. Never called without a tray icon.
     */
    std::function<void(const QString &title, const QString &text, int msecs)> trayMessage;
    /** @brief The running program's file (restarted at log-out). */
    std::function<QString()> programPath;

    /** @brief The real calls. */
    static MainWindowHooks Defaults();
};
