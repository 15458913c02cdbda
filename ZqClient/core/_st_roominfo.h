#pragma once

#include "BaseClass/bytereader.h"

#include <QString>
#include <QtGlobal>

#include <cstring>

#pragma pack(push, 1)
/**
 * @brief Room information of room search and recommendations (384 bytes),
 * copied byte for byte out of server replies.
 */
struct _st_RoomInfo
{
    qint32 nRoomId;        // 0: 0 or less = no room
    qint32 nRoomNum;       // 4: shown number; 0 = show the room id
    qint32 nJoinRule;      // 8: 0 open, 1 approval, 2 closed
    char szOwnerId[12];    // 12
    char szRoomName[32];   // 24: UTF-8
    qint32 nPicture;       // 56
    char szSeverIp[16];    // 60
    qint32 nSeverPort;     // 76
    qint32 nMemberCount;   // 80
    qint32 nMaxMember;     // 84
    qint32 nRoomType;      // 88: 0 lottery, 1 colleagues, 2 games, 3 interests
    char szOwnerNick[32];  // 92
    char szIntroduce[256]; // 124
    qint32 nRoomLevel;     // 380: 0 ordinary room

    /** @brief Every byte zero, texts included, so a copied record never carries stale bytes. */
    _st_RoomInfo() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }

    /** @brief Ordinary rooms (level 0) show the default picture of their type. */
    void Normalise()
    {
        if (nRoomLevel == 0)
            nPicture = nRoomType;
    }

    // What every window shows of a room.
    /** @brief The room number, or the room id when the room has none. */
    qint32 ShownNumber() const { return nRoomNum != 0 ? nRoomNum : nRoomId; }
    /** @brief The owner's nick name, or the owner's account id when it is empty. */
    QString ShownOwner() const
    {
        const QString nick = fixedfield::Utf8(szOwnerNick);
        return nick.isEmpty() ? fixedfield::Utf8(szOwnerId) : nick;
    }
    /** @brief The head-picture kind of the room's picture: 3 for levels 0 and 6, else 5. */
    int PictureKind() const { return (nRoomLevel == 0 || nRoomLevel == 6) ? 3 : 5; }
};
#pragma pack(pop)

static_assert(sizeof(_st_RoomInfo) == 384, "room information record is 384 bytes");
