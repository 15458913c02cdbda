/*
 * Chooses a path prefix and a built-in fallback by kind, appends the number and ".png", and looks
 * at the disk on every call, so a picture stored later is found by the next call.
 */
#include "picturepath.h"

#include "BaseClass/utility.h"

#include <QFileInfo>

QString GetPicPath(int number, int kind)
{
    const char *folder = "images/headpic/";
    const char *fallback = ":/images/userInformation/headPic.png";
    switch (kind) {
    case PicKindRoom:
        folder = "images/roomHeadPic/";
        fallback = ":/images/userInformation/roompic.png";
        break;
    case PicKindLottery:
        folder = "images/lotteryPic/";
        fallback = ":/images/lotteryTicker/12.png";
        break;
    case PicKindRoomBig:
        // The last letter starts the file name and is no folder: number 7 gives
        // "images/roomHeadPic/b7.png".
        folder = "images/roomHeadPic/b";
        fallback = ":/images/userInformation/roompic.png";
        break;
    case PicKindRoomShield:
        folder = "images/roomHeadPic/s";
        fallback = ":/images/headpic/room/shield.png";
        break;
    case PicKindRoomIcon:
        folder = "images/roomIcon/";
        fallback = ":/images/headpic/room/brimleRoomhead.png";
        break;
    default:
        break;
    }
    const QString path =
        Utility::GetAppFilePath(QLatin1String(folder) + QString::number(number) + QLatin1String(".png"));
    // A folder of that name does not count as a picture.
    return QFileInfo(path).isFile() ? path : QString::fromLatin1(fallback);
}
