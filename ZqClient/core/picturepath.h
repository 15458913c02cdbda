#pragma once

#include <QString>

/** @brief Kinds of the numbered picture files below the program folder. */
enum PictureKind
{
    PicKindRoom = 0,       ///< "images/roomHeadPic/<n>.png"
    PicKindUser = 1,       ///< "images/headpic/<n>.png"
    PicKindLottery = 2,    ///< "images/lotteryPic/<n>.png"
    PicKindRoomBig = 3,    ///< "images/roomHeadPic/b<n>.png"
    PicKindRoomShield = 4, ///< "images/roomHeadPic/s<n>.png"
    PicKindRoomIcon = 5    ///< "images/roomIcon/<n>.png" (Brimle rooms)
};

/**
 * @brief The file of picture @p number of @p kind below the program folder,
 * or the kind's built-in resource picture when that file does not exist.
 * Unknown kinds are user head pictures.
 */
QString GetPicPath(int number, int kind);
