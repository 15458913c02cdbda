#include "clientheadpictures.h"

#include "mainwindow/headpicpixmap.h"

// Q_INIT_RESOURCE must be used outside any namespace: the built-in stand-in
// pictures live in the main window's resources.
static void InitHeadPictureResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

ClientHeadPictures::ClientHeadPictures()
{
    InitHeadPictureResources();
}

QPixmap ClientHeadPictures::GetPicPixmap(int number, int state, QSize size, int kind) const
{
    return ::GetPicPixmap(number, state, size, kind);
}
