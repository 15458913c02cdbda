#pragma once

#include "WidgetKit/mylistviewitem.h"

/**
 * @brief The widget kit's head pictures in ZqClient: the numbered pictures
 * of the program folder (or their built-in stand-ins), grey for users who
 * are not online or busy. main installs one for the process.
 */
class ClientHeadPictures : public IHeadPictureSource
{
public:
    ClientHeadPictures();
    QPixmap GetPicPixmap(int number, int state, QSize size, int kind) const override;
};
