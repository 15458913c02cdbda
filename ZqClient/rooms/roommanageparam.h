#pragma once

#include <QString>

/** @brief What the member-management window's home page is filled from. */
struct RoomManageParam
{
    int roomId = 0;
    /** @brief The room's display number (the room record's last field). */
    int roomNumber = 0;
    /** @brief Picture of a Brimle room, or the room's head picture. */
    int brimlePicture = 0;
    /** @brief The user's role in the room: 0 owner, 1 manager, 2 member. */
    int role = 2;
    /** @brief The ordinary head picture (the room-type icon number). */
    int picture = 0;
    QString roomName;
    int value = 0;
    int level = 0;
};
