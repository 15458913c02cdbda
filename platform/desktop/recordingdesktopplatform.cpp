#include "recordingdesktopplatform.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {
QString NameOf(QWidget *window)
{
    return window ? window->objectName() : QStringLiteral("<null>");
}
} // namespace

void RecordingDesktopPlatform::SetTaskbarEntryVisible(QWidget *window, bool visible)
{
    calls << (visible ? QStringLiteral("taskbar add ") : QStringLiteral("taskbar remove ")) + NameOf(window);
}

void RecordingDesktopPlatform::ActivateTaskbarEntry(QWidget *window)
{
    calls << QStringLiteral("taskbar activate ") + NameOf(window);
}

void RecordingDesktopPlatform::FlashWindow(QWidget *window)
{
    calls << QStringLiteral("flash ") + NameOf(window);
}

bool RecordingDesktopPlatform::ActivateProcessWindow(quint32 processId)
{
    calls << QStringLiteral("activate process %1").arg(processId);
    for (const ProcessEntry &entry : processes) {
        if (entry.processId == processId)
            return true;
    }
    return false;
}

bool RecordingDesktopPlatform::TerminateProcess(quint32 processId, const QString &expectedExeName)
{
    calls << QStringLiteral("terminate %1").arg(processId);
    for (int i = 0; i < processes.size(); ++i) {
        if (processes.at(i).processId != processId)
            continue;
        if (!expectedExeName.isEmpty() &&
            processes.at(i).exeName.compare(expectedExeName, Qt::CaseInsensitive) != 0)
            return false;
        processes.removeAt(i);
        return true;
    }
    return false;
}

bool RecordingDesktopPlatform::OpenUrl(const QUrl &url)
{
    calls << QStringLiteral("open ") + url.toString();
    return url.isValid();
}

bool RecordingDesktopPlatform::ShowInFolder(const QString &filePath)
{
    calls << QStringLiteral("show ") + filePath;
    return QFileInfo(filePath).isFile();
}

bool RecordingDesktopPlatform::SetAutoStartCommand(const QString &name, const QString &command)
{
    calls << QStringLiteral("autostart set %1 %2").arg(name, command);
    autoStart.insert(name, command);
    return true;
}

bool RecordingDesktopPlatform::RemoveAutoStart(const QString &name)
{
    calls << QStringLiteral("autostart remove ") + name;
    autoStart.remove(name);
    return true;
}

QStringList RecordingDesktopPlatform::CallsStartingWith(const QString &prefix) const
{
    QStringList out;
    for (const QString &call : calls) {
        if (call.startsWith(prefix))
            out << call;
    }
    return out;
}
