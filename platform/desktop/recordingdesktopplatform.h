#pragma once

#include "idesktopplatform.h"

#include <QMap>
#include <QStringList>

/**
 * @brief Test double of the desktop: a process table the test fills in and
 * a log of every call, one line each ("flash <object name>",
 * "taskbar remove <object name>", "terminate <id>", "open <url>", "show <path>",
 * "autostart set <name> <command>", "autostart remove <name>", ...).
 */
class RecordingDesktopPlatform : public IDesktopPlatform
{
public:
    QList<ProcessEntry> processes;
    QStringList calls;
    QString version = QStringLiteral("0.0.0-test");
    /** @brief The answer of CompositorRunning (not logged: windows ask on every paint). */
    bool compositing = true;

    void SetTaskbarEntryVisible(QWidget *window, bool visible) override;
    void ActivateTaskbarEntry(QWidget *window) override;
    void FlashWindow(QWidget *window) override;
    bool ActivateProcessWindow(quint32 processId) override;
    QList<ProcessEntry> ProcessSnapshot() override { return processes; }
    /** @brief Removes the entry as the real table would, and logs the call. */
    bool TerminateProcess(quint32 processId, const QString &expectedExeName) override;
    bool OpenUrl(const QUrl &url) override;
    /** @brief Logs "show <path>"; true when the file exists. */
    bool ShowInFolder(const QString &filePath) override;
    QString VersionText() const override { return version; }
    bool CompositorRunning() override { return compositing; }
    /** @brief The autostart entries by name, as the test set them up or the calls left them. */
    QMap<QString, QString> autoStart;
    /** @brief Not logged: only changes are. */
    QString AutoStartCommand(const QString &name) override { return autoStart.value(name); }
    bool SetAutoStartCommand(const QString &name, const QString &command) override;
    bool RemoveAutoStart(const QString &name) override;

    /** @brief The logged calls that start with @p prefix. */
    QStringList CallsStartingWith(const QString &prefix) const;
};
