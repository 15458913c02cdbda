#pragma once

#include <QString>

/**
 * @brief A session's time stamp ("yyyy-MM-dd hh:mm:ss") shortened against the
 * server's current date: "hh:mm" today, "MM-dd" this year, else the date.
 * A text under 19 characters logs "Time is Error" and gives "".
 */
QString ShortSessionTime(QString time);
/** @brief ShortSessionTime against @p now (ServerNowText()), for many stamps in a row. */
QString ShortSessionTime(QString time, const QString &now);
/** @brief The server's current time in local time as "yyyy-MM-dd hh:mm:ss". */
QString ServerNowText();
