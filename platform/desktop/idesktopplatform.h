#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QUrl;
class QWidget;

/** @brief One entry of the process table: its id and its program file name. */
struct ProcessEntry
{
    quint32 processId = 0;
    QString exeName; ///< file name only, no folder
    /** @brief The process runs as this program's user; another user's program is never ours to count or end.
     */
    bool ownedByUser = true;
};

/**
 * @brief What the widgets need of the desktop: taskbar entries, flashing and
 * activation of windows, the process table, opening files and folders, the
 * programs started at login, and the version text. Widgets go through this interface only, so tests swap in
 * a recording fake and no window carries platform code.
 */
class IDesktopPlatform
{
public:
    virtual ~IDesktopPlatform() = default;

    /** @brief Shows or removes the window's entry in the taskbar. */
    virtual void SetTaskbarEntryVisible(QWidget *window, bool visible) = 0;
    /** @brief Brings the window's taskbar entry (and the window) to the front. */
    virtual void ActivateTaskbarEntry(QWidget *window) = 0;
    /** @brief Flashes the window's caption and taskbar entry briefly. */
    virtual void FlashWindow(QWidget *window) = 0;
    /** @brief Activates a top-level window of the process; false when none was found. */
    virtual bool ActivateProcessWindow(quint32 processId) = 0;

    /** @brief The running processes, in ascending id order. */
    virtual QList<ProcessEntry> ProcessSnapshot() = 0;
    /**
     * @brief Ends the process at once. When @p expectedExeName is not empty
     * the process is ended only while its program file name still equals it
     * (case ignored), so an id reused by another program is left alone.
     * @return true when the process was told to end.
     */
    virtual bool TerminateProcess(quint32 processId, const QString &expectedExeName) = 0;

    /** @brief Opens a file, a folder or a web address with the desktop's handler. */
    virtual bool OpenUrl(const QUrl &url) = 0;
    /**
     * @brief Shows a local file in its folder: the file manager selects it
     * where it can, else the folder opens. Starts nothing else. The default
     * opens the folder through OpenUrl.
     */
    virtual bool ShowInFolder(const QString &filePath);
    /** @brief The version text of this build. */
    virtual QString VersionText() const = 0;
    /**
     * @brief Whether the screen composites translucent windows over what lies
     * below them. Without a compositor, translucent pixels of a window show
     * black, so windows then paint themselves opaque.
     */
    virtual bool CompositorRunning() = 0;

    /**
     * @brief The command the session starts at login under @p name (the
     * autostart entry "<name>.desktop"); empty when there is none or it
     * names no command.
     */
    virtual QString AutoStartCommand(const QString &name) = 0;
    /** @brief Makes the session start @p command at login under @p name; false when it could not be stored.
     */
    virtual bool SetAutoStartCommand(const QString &name, const QString &command) = 0;
    /** @brief Removes the autostart entry @p name; true when none is left. */
    virtual bool RemoveAutoStart(const QString &name) = 0;
};

namespace DesktopPlatform {

/** @brief The platform in use: the one set by SetCurrent, else the Linux one. */
IDesktopPlatform &Current();
/** @brief Replaces the platform in use (tests); nullptr restores the Linux one. Not owned. */
void SetCurrent(IDesktopPlatform *platform);

} // namespace DesktopPlatform
