/*
 * Applies the right-menu style sheet once, when the menu is constructed.
 */
#include "mymenu.h"

#include "sievowidgets.h"

namespace Sievo {

MyMenu::MyMenu(QWidget *parent) : QMenu(parent)
{
    setStyleSheet(ReadStyleSheet(QStringLiteral(":/qss/rightMenu.qss")));
}

} // namespace Sievo
