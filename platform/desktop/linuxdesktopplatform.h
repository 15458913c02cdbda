#pragma once

#include "idesktopplatform.h"
#include "procprocesstable.h"

/**
 * @brief The desktop on Linux: taskbar entries through the window type (a
 * tool window has no taskbar entry), flashing through the window manager's
 * urgency hint, the process table from /proc, files through QDesktopServices.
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
    QString VersionText() const override;

    /** @brief Whether kill() would read the id as one process: 1 .. INT_MAX. */
    static bool IsProcessId(quint32 processId);

private:
    ProcProcessTable m_table;
};
