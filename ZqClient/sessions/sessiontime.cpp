#include "sessiontime.h"

#include "core/loginuserconfig.h"

#include <QDateTime>
#include <QDebug>

QString ShortSessionTime(QString time)
{
    if (time.size() < 19) {
        qWarning() << "Time is Error";
        return QString();
    }
    const qint64 seconds = g_LoginUserConfig ? qint64(g_LoginUserConfig->GetCurrentServerTime())
                                             : QDateTime::currentSecsSinceEpoch();
    QString now = QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (time.left(5) != now.left(5))
        return time.left(10);
    time.remove(0, 5);
    now.remove(0, 5);
    if (time.left(6) == now.left(6))
        time.remove(0, 6);
    return time.left(5);
}
