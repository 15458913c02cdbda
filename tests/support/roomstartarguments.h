#pragma once

#include <QString>
#include <QStringList>

/**
 * @brief The 21 start arguments ZqClient hands ZqBrimle, as the room tests
 * start it against their loopback servers: the user @p own in room @p room
 * (@p name, picture @p picture) with role @p role, the room server on
 * @p brimlePort and the room-list server on @p listPort, both on 127.0.0.1;
 * the rest as a plain member's ZqClient passes them.
 */
inline QStringList RoomStartArguments(const QString &own, quint32 room, const QString &name,
                                      const QString &picture, const QString &role, quint16 brimlePort,
                                      quint16 listPort)
{
    return {own,         QString::number(room),
            "127.0.0.1", QString::number(brimlePort),
            name,        picture,
            "",          role,
            "0",         "0",
            "0",         "3",
            "me",        "0",
            "2",         "0",
            "127.0.0.1", QString::number(listPort),
            "127.0.0.1", "0",
            "0"};
}
