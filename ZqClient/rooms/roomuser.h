#pragma once

#include "BaseClass/bytereader.h"

#include <QString>
#include <QtGlobal>

#include <cstring>

#pragma pack(push, 1)
/**
 * @brief One member of a room (160 bytes), as the member-list reply carries
 * it; the room windows keep these in a map by member id.
 */
struct _st_RoomUser
{
    char szUserId[12];    // 0: member id (the map key)
    char szNickName[32];  // 12: UTF-8
    char szRoomCard[32];  // 44: UTF-8; the member's name within the room
    char szReserved[32];  // 76
    char szLevel[20];     // 108: UTF-8 level text
    qint32 nRole;         // 128: 0 master, 1 administrator, 2 member
    qint32 nHeadPic;      // 132
    qint32 nReserved1;    // 136
    qint32 nReserved2;    // 140
    qint32 nUserNumber;   // 144
    qint32 nState;        // 148
    qint32 nOnlineStatus; // 152: 0 online, 1 hidden, 2 offline, 3 busy
    qint32 nCardRight;    // 156: not 0: managers may change the room card

    _st_RoomUser()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        nRole = 2;
    }

    QString UserId() const { return fixedfield::Utf8(szUserId); }
    QString NickName() const { return fixedfield::Utf8(szNickName); }
    QString RoomCard() const { return fixedfield::Utf8(szRoomCard); }
};
#pragma pack(pop)

static_assert(sizeof(_st_RoomUser) == 160, "room member record is 160 bytes");

#pragma pack(push, 1)
/** @brief One record of the member page's list (4215): a member record and the last speech time. */
struct _st_RoomMember
{
    _st_RoomUser user;    // 0
    char szLastSpeak[20]; // 160: "yyyy-MM-dd hh:mm:ss", UTF-8

    _st_RoomMember() { std::memset(szLastSpeak, 0, sizeof(szLastSpeak)); }
};
#pragma pack(pop)

static_assert(sizeof(_st_RoomMember) == 180, "member page record is 180 bytes");
