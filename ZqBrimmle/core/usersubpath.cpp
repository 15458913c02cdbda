#include "usersubpath.h"

#include "zqroombaseinfo.h"

#include <QDebug>
#include <QDir>

void MakeUserSubPath(const ZqRoomBaseInfo &info, QString &sub)
{
    const QString user = info.GetUserFilesPath();
    if (user.isEmpty()) {
        sub.clear();
        return;
    }
    const QString path = user + sub;
    if (!QDir(path).exists() && !QDir().mkpath(path))
        qWarning().noquote() << "MakeUserSubPath: folder could not be made" << path;
    sub = path;
}
