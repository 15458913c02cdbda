/*
 * Builds a temporary program folder and points the application path at it.
 */
#include "programfolder.h"

#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProgramFolder::ProgramFolder()
{
    // Without a temporary folder the application path is left alone; callers can tell by
    // IsValid().
    if (!m_dir.isValid())
        return;
    QDir root(m_dir.path());
    for (const char *folder :
         {"images/headpic", "images/roomHeadPic", "images/roomIcon", "images/lotteryPic", "sound"})
        root.mkpath(QLatin1String(folder));
    Utility::SetAppDirPathForTest(m_dir.path());
}

ProgramFolder::~ProgramFolder()
{
    Utility::SetAppDirPathForTest(QString());
}

bool ProgramFolder::WriteFile(const QString &relative, const QByteArray &bytes) const
{
    const QString path = FilePath(relative);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // A short write counts as failure too, and an existing file is replaced.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
