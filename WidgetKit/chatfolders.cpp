#include "chatfolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

QString ChatFolders::DefaultFaceFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/face");
}

namespace ChatFolderPaths {

bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString JoinFileName(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !IsPlainFileName(name)) {
        qWarning() << "chat folders: refusing file name" << name << "for folder" << folder;
        return QString();
    }
    return folder + QLatin1Char('/') + name;
}

bool StartsWithFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    QString base = folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (path == base)
        return true;
    return path.startsWith(base + QLatin1Char('/'));
}

bool IsInsideFolderOnDisk(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

QString FullSizePictruePath(const QString &path, const ChatFolders &folders)
{
    if (folders.tempPath.isEmpty() || !StartsWithFolder(path, folders.imagesPath))
        return path;
    QString base = folders.imagesPath;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return folders.tempPath + path.mid(base.size());
}

QString FileSuffix(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return QString();
    return path.mid(dot + 1).toLower();
}

bool IsPictureSuffix(const QString &suffix)
{
    static const char *const kSuffixes[] = {"png", "jpg", "gif", "bmp", "jpeg"};
    for (const char *s : kSuffixes) {
        if (suffix == QLatin1String(s))
            return true;
    }
    return false;
}

QString LocalPathOfLink(const QString &link)
{
    if (!link.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return link;
    int i = 5;
    while (i < link.size() && (link.at(i) == QLatin1Char('/') || link.at(i) == QLatin1Char('\\')))
        ++i;
    return QLatin1Char('/') + link.mid(i);
}

bool IsInUserFileFolders(const QString &path, const ChatFolders &folders)
{
    return IsInsideFolderOnDisk(path, folders.recvFilesPath) ||
           IsInsideFolderOnDisk(path, folders.imagesPath) || IsInsideFolderOnDisk(path, folders.tempPath);
}

bool IsProgramFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable())
        return true;
    static const char *const kProgramSuffixes[] = {
        "desktop", "sh",  "bash", "csh", "zsh", "run", "bin",     "appimage", "jar", "py",
        "pl",      "rb",  "exe",  "com", "bat", "cmd", "msi",     "scr",      "pif", "vbs",
        "vbe",     "js",  "jse",  "wsf", "wsh", "ps1", "lnk",     "url",      "reg", "hta",
        "cpl",     "deb", "rpm",  "elf", "so",  "ko",  "command", "app"};
    const QString suffix = FileSuffix(path);
    for (const char *s : kProgramSuffixes) {
        if (suffix == QLatin1String(s))
            return true;
    }
    return false;
}

} // namespace ChatFolderPaths
