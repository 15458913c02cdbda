#pragma once

#include "idesktopplatform.h"
#include "procprocesstable.h"

#include <QElapsedTimer>

/**
 * @brief The desktop on Linux: taskbar entries through the window type (a
 * tool window has no taskbar entry), flashing through the window manager's
 * urgency hint, the process table from /proc, files through QDesktopServices, a file in its folder through
 * the file manager's select call.
 */
class LinuxDesktopPlatform : public IDesktopPlatform
{
public:
    /** @brief How long a flash keeps the urgency hint, in milliseconds. */
    static int s_flashDurationMs;

    explicit LinuxDesktopPlatform(const QString &procRoot = QStringLiteral("/proc"));

    void SetTaskbarEntryVisible(QWidget *window, bool visible) override;
    void ActivateTaskbarEntry(QWidget *window) override;
    void FlashWindow(QWidget *window) override;
    bool ActivateProcessWindow(quint32 processId) override;
    QList<ProcessEntry> ProcessSnapshot() override;
    bool TerminateProcess(quint32 processId, const QString &expectedExeName) override;
    bool OpenUrl(const QUrl &url) override;
    /**
     * @brief Asks the file manager over the session bus to select the file
     * (org.freedesktop.FileManager1.ShowItems, without waiting for it); when
     * there is no bus or the call fails, the folder opens instead.
     */
    bool ShowInFolder(const QString &filePath) override;
    QString VersionText() const override;
    /**
     * @brief On X11 the owner of the display's compositing-manager selection,
     * asked at most once per kCompositorAnswerMs; every other platform
     * (Wayland, offscreen) composites.
     */
    bool CompositorRunning() override;
    /** @brief The Exec value of "<name>.desktop" in the autostart folder of XDG_CONFIG_HOME (else ~/.config).
     */
    QString AutoStartCommand(const QString &name) override;
    /** @brief Writes the entry whole (a new file replaces the old at once); a command with a line break is
     * refused. */
    bool SetAutoStartCommand(const QString &name, const QString &command) override;
    bool RemoveAutoStart(const QString &name) override;
    /** @brief The autostart entry's file for @p name; empty for a name that could leave the folder. */
    static QString AutoStartPath(const QString &name);
    /** @brief @p program as one argument of a desktop entry's Exec value, quoted where it must be. */
    static QString ExecValue(const QString &program);

    /** @brief How long an answer of CompositorRunning is kept, in milliseconds: windows ask on every paint.
     */
    static constexpr int kCompositorAnswerMs = 2000;

    /** @brief Whether kill() would read the id as one process: 1 .. INT_MAX. */
    static bool IsProcessId(quint32 processId);

private:
    ProcProcessTable m_table;
    QElapsedTimer m_compositorAsked;
    bool m_compositor = true;
};
