/*
 * Checks a folder on disk and falls back to home; Of() and FileIn() both go through Existing().
 */
#include "dialogstartfolder.h"

#include <QDir>
#include <QFileInfo>

namespace DialogStartFolder {

QString Existing(const QString &folder)
{
    // A path naming a plain file fails isDir() too.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

QString Of(QStandardPaths::StandardLocation location)
{
    return Existing(QStandardPaths::writableLocation(location));
}

QString FileIn(const QString &folder, const QString &fileName)
{
    return QDir(Existing(folder)).filePath(fileName);
}

} // namespace DialogStartFolder
