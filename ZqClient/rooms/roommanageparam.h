#pragma once

#include "BaseClass/bytereader.h"
#include "core/_stroominfoofuser_resp_.h"

#include <QString>

/** @brief What the member-management window's home page is filled from. */
struct RoomManageParam
{
    int roomId = 0;
    /** @brief The room's display number (the room record's last field); 0 shows the id. */
    int roomNumber = 0;
    /** @brief The room's head-picture number. */
    int headPic = 0;
    /** @brief The user's role in the room: 0 owner, 1 manager, 2 member. */
    int role = 2;
    /** @brief Room type 0 to 3; 4, the default, names none. */
    int roomType = 4;
    QString roomName;
    /** @brief The page the window opens on: 0 home, 1 members, 2 settings. */
    int page = 0;
    int level = 0;

    /** @brief The fields of @p room, opening on @p page. */
    static RoomManageParam FromRoom(const _STROOMINFOOFUSER_RESP_ &room, int page)
    {
        RoomManageParam param;
        param.roomId = room.nRoomId;
        param.roomNumber = room.nRoomNum;
        param.headPic = room.nHeadPic;
        param.role = room.nRole;
        param.roomType = room.nRoomType;
        param.roomName = fixedfield::Utf8(room.szRoomName);
        param.page = page;
        param.level = room.nRoomLevel;
        return param;
    }
};
