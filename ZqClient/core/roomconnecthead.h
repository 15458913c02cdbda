#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstring>

#pragma pack(push, 1)
/**
 * @brief The first 64 bytes of the chat-room connect requests 106 and 107.
 * RoomCount room records of kRoomRecordSize bytes each follow it.
 */
struct RoomConnectHead
{
    quint32 Reserved0;    // 0
    char ZqID[12];        // 4: own account id
    quint32 OnlineStatus; // 16
    quint32 RoomCount;    // 20
    char NickName[32];    // 24
    quint32 HeadPicture;  // 56
    quint32 Reserved60;   // 60

    RoomConnectHead()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        OnlineStatus = 2;
    }

    /** @brief Size of one room record behind the head (the room-list record). */
    static constexpr int kRoomRecordSize = 356;
};
#pragma pack(pop)

static_assert(sizeof(RoomConnectHead) == 64, "room-connect head is 64 bytes");
static_assert(offsetof(RoomConnectHead, RoomCount) == 20, "room-connect head layout");
static_assert(offsetof(RoomConnectHead, HeadPicture) == 56, "room-connect head layout");
