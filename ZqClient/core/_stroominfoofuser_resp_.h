#pragma once

#include <QString>
#include <QtGlobal>

#include <cstring>

/**
 * @brief Level of a room of the user (the record's nRoomLevel): 0 an ordinary
 * room of ZqClient, 1 to 5 the Brimle levels (entered through ZqBrimle), 6 no
 * level (no menu in the contact tree).
 */
enum e_RoomLevel
{
    RoomLevelOrdinary = 0,
    RoomLevelBrimle1 = 1,
    RoomLevelBrimle2 = 2,
    RoomLevelBrimle3 = 3,
    RoomLevelBrimle4 = 4,
    RoomLevelBrimle5 = 5,
    RoomLevelNone = 6
};

/** @brief Whether @p level is one of the Brimle levels 1 to 5. */
constexpr bool IsBrimleRoomLevel(int level)
{
    return level >= RoomLevelBrimle1 && level <= RoomLevelBrimle5;
}

#pragma pack(push, 1)
/**
 * @brief One room of the logged-in user (356 bytes). Built from the room
 * list, kept in the main window's room map and sent whole inside the room
 * connect requests, so the layout is a wire layout.
 */
struct _STROOMINFOOFUSER_RESP_
{
    qint32 nRoomId;         // 0
    char szSeverIp[16];     // 4: dotted IPv4 text of the room's chat server
    qint32 nState;          // 20: -1 fresh, 1 taken over from the room list
    qint32 nSeverPort;      // 24
    char szRoomName[32];    // 28: UTF-8
    qint32 nRecvMode;       // 60: 0 prompt, 1 count only, 2 pop up, 3 shield
    qint32 nHeadPic;        // 64
    char szIntroduce[256];  // 68: UTF-8; shown as the room announcement
    qint32 nRole;           // 324: 0 master, 1 administrator, 2 member
    qint64 nSeverTime;      // 328: seconds since 1970 from the connect reply
    quint32 nSeverTimeTick; // 336: MonoTick when nSeverTime was stored
    qint32 nRoomType;       // 340
    qint32 nFlag;           // 344: passed on to ZqBrimle only
    qint32 nRoomLevel;      // 348: 0 ordinary, 1..5 Brimle rooms
    qint32 nRoomNum;        // 352: shown number; 0 = show the room id

    _STROOMINFOOFUSER_RESP_() { Reset(); }

    /** @brief Back to the fresh state: all zero, state word -1, role 2. */
    void Reset()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        nState = -1;
        nRole = 2;
    }

    /**
     * @brief Resets the record and fills the fields of a room the user
     * created or joined. The address keeps at most 15 bytes so that the field
     * stays terminated; name and introduction are cut at their field widths.
     * With level 0 the head picture takes the room type.
     */
    void SetValue(int roomId, const QString &address, int port, const QString &name, int recvMode,
                  int headPic, int state, int roomType, const QString &introduce, int level)
    {
        Reset();
        nRoomId = roomId;
        CopyText(szSeverIp, sizeof(szSeverIp) - 1, address.toUtf8());
        nSeverPort = port;
        CopyText(szRoomName, sizeof(szRoomName), name.toUtf8());
        nRecvMode = recvMode;
        nHeadPic = level == 0 ? roomType : headPic;
        nState = state;
        nRoomType = roomType;
        CopyText(szIntroduce, sizeof(szIntroduce), introduce.toUtf8());
        nRoomLevel = level;
    }

    /** @brief Copies at most @p max bytes of @p text, stopping at its first zero byte. */
    static void CopyText(char *field, size_t max, const QByteArray &text)
    {
        const int zero = text.indexOf('\0');
        const size_t len = static_cast<size_t>(zero < 0 ? text.size() : zero);
        std::memcpy(field, text.constData(), qMin(len, max));
    }
};
#pragma pack(pop)

static_assert(sizeof(_STROOMINFOOFUSER_RESP_) == 356, "room-of-user record is 356 bytes");
