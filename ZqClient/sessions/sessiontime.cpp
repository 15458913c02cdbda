/*
 * Shortens session time stamps by comparing text positions with the current time, so both sides
 * must have the form "yyyy-MM-dd hh:mm:ss".
 */
#include "sessiontime.h"

#include "core/loginuserconfig.h"

#include <QDateTime>
#include <QDebug>

QString ServerNowText()
{
    // Falls back to this computer's clock while there is no login configuration.
    const qint64 seconds = g_LoginUserConfig ? qint64(g_LoginUserConfig->GetCurrentServerTime())
                                             : QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString ShortSessionTime(QString time)
{
    // The stamp is checked before the clock is read: a bad one costs no local-time conversion.
    if (time.size() < 19)
        return ShortSessionTime(std::move(time), QString());
    return ShortSessionTime(std::move(time), ServerNowText());
}

QString ShortSessionTime(QString time, const QString &now)
{
    if (time.size() < 19) {
        qWarning() << "Time is Error";
        return QString();
    }
    // With now at "2024-03-15 ...", "2023-12-01 ..." gives "2023-12-01", "2024-03-02 ..." gives
    // "03-02" and "2024-03-15 10:20:30" gives "10:20".
    if (time.left(5) != now.left(5))
        return time.left(10);
    time.remove(0, 5);
    if (time.left(6) == now.mid(5, 6))
        time.remove(0, 6);
    return time.left(5);
}
