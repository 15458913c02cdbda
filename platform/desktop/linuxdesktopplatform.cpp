#include "linuxdesktopplatform.h"

#include "windowlist.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDesktop, "zq.desktop")

namespace {

// The window type a window had before its taskbar entry was removed.
const char *const kTypeBeforeTool = "zqTypeBeforeTool";

int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid)
    errno = ENOSYS;
    return -1;
#endif
}

int SignalPidFd(int pidFd, int signal)
{
#ifdef SYS_pidfd_send_signal
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidFd, signal, nullptr, 0));
#else
    Q_UNUSED(pidFd)
    Q_UNUSED(signal)
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

int LinuxDesktopPlatform::s_flashDurationMs = 1500;

LinuxDesktopPlatform::LinuxDesktopPlatform(const QString &procRoot) : m_table(procRoot) {}

void LinuxDesktopPlatform::SetTaskbarEntryVisible(QWidget *window, bool visible)
{
    if (!window)
        return;
    const Qt::WindowType type = window->windowType();
    Qt::WindowFlags flags = window->windowFlags() & ~Qt::WindowType_Mask;
    if (!visible) {
        if (type == Qt::Tool)
            return;
        window->setProperty(kTypeBeforeTool, static_cast<int>(type));
        flags |= Qt::Tool;
    } else {
        const QVariant before = window->property(kTypeBeforeTool);
        if (type != Qt::Tool || !before.isValid())
            return;
        flags |= static_cast<Qt::WindowType>(before.toInt());
        window->setProperty(kTypeBeforeTool, QVariant());
    }
    // Changing the flags hides a shown window; show it again as it was.
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(flags);
    if (wasVisible)
        window->show();
}

void LinuxDesktopPlatform::ActivateTaskbarEntry(QWidget *window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

void LinuxDesktopPlatform::FlashWindow(QWidget *window)
{
    if (window)
        QApplication::alert(window, s_flashDurationMs);
}

bool LinuxDesktopPlatform::ActivateProcessWindow(quint32 processId)
{
    // Windows of other programs are the window manager's; only our own
    // process's windows can be raised from here.
    if (processId == 0 || processId != static_cast<quint32>(::getpid()))
        return false;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            widget->raise();
            widget->activateWindow();
            return true;
        }
    }
    return false;
}

QList<ProcessEntry> LinuxDesktopPlatform::ProcessSnapshot()
{
    return m_table.Snapshot();
}

bool LinuxDesktopPlatform::TerminateProcess(quint32 processId, const QString &expectedExeName)
{
    // kill() reads 0 and negative ids as process groups (-1: every process
    // we may signal); a process id is never one of them.
    if (!IsProcessId(processId)) {
        qCWarning(lcDesktop) << "refusing to end process id" << processId;
        return false;
    }
    const pid_t pid = static_cast<pid_t>(processId);

    // A pid descriptor pins the process: the name checked below is the name
    // of the process that gets the signal, even if the id is reused meanwhile.
    const int pidFd = OpenPidFd(pid);
    if (pidFd < 0 && errno == ESRCH)
        return false;

    if (!expectedExeName.isEmpty() &&
        m_table.ProgramName(processId).compare(expectedExeName, Qt::CaseInsensitive) != 0) {
        if (pidFd >= 0)
            ::close(pidFd);
        return false;
    }

    int rc = -1;
    if (pidFd >= 0) {
        rc = SignalPidFd(pidFd, SIGKILL);
        const bool unsupported = rc != 0 && errno == ENOSYS;
        ::close(pidFd);
        if (unsupported)
            rc = ::kill(pid, SIGKILL);
    } else {
        rc = ::kill(pid, SIGKILL);
    }
    if (rc != 0)
        qCWarning(lcDesktop) << "could not end process" << processId << "errno" << errno;
    return rc == 0;
}

bool LinuxDesktopPlatform::IsProcessId(quint32 processId)
{
    return processId != 0 && processId <= static_cast<quint32>(INT_MAX);
}

bool LinuxDesktopPlatform::OpenUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool LinuxDesktopPlatform::ShowInFolder(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (filePath.isEmpty() || !info.exists())
        return false;
    const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QDesktopServices::openUrl(folder);

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)}
         << QString();
    // Asynchronous, so a missing or slow file manager never holds the GUI
    // thread; its failure opens the folder instead.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<> reply = *w;
        if (reply.isError()) {
            qCInfo(lcDesktop) << "no file manager select call:" << reply.error().name();
            QDesktopServices::openUrl(folder);
        }
        w->deleteLater();
    });
    return true;
}

QString LinuxDesktopPlatform::VersionText() const
{
    return QStringLiteral(ZQ_DESKTOP_VERSION_TEXT);
}

bool LinuxDesktopPlatform::CompositorRunning()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    if (!m_compositorAsked.isValid() || m_compositorAsked.hasExpired(kCompositorAnswerMs)) {
        m_compositor = X11CompositorRunning();
        m_compositorAsked.start();
    }
    return m_compositor;
}

QString LinuxDesktopPlatform::AutoStartPath(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return QString();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString LinuxDesktopPlatform::ExecValue(const QString &program)
{
    // Reserved characters of an Exec argument need double quotes, inside
    // which '"', '`', '$' and '\' are escaped; the value's own escaping then
    // doubles every backslash, and '%' starts a field code unless doubled.
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString out = program;
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!quote)
        return out;
    QString quoted;
    for (const QChar c : out) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString LinuxDesktopPlatform::AutoStartCommand(const QString &name)
{
    QFile file(AutoStartPath(name));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inEntry = false;
    // An entry file is a few lines; a huge one is not ours to read whole.
    constexpr qint64 kMaxLine = 4096;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(kMaxLine)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5).trimmed();
    }
    return QString();
}

bool LinuxDesktopPlatform::SetAutoStartCommand(const QString &name, const QString &command)
{
    const QString path = AutoStartPath(name);
    if (path.isEmpty() || command.contains(QLatin1Char('\n')) || command.contains(QLatin1Char('\r'))) {
        qWarning() << "autostart entry refused for" << name;
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(name, ExecValue(command));
    file.write(entry.toUtf8());
    if (!file.commit()) {
        qWarning() << "autostart entry not written:" << path;
        return false;
    }
    return true;
}

bool LinuxDesktopPlatform::RemoveAutoStart(const QString &name)
{
    const QString path = AutoStartPath(name);
    if (path.isEmpty())
        return false;
    return !QFileInfo::exists(path) || QFile::remove(path);
}
