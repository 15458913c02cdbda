#include "managehotkey.h"

ManageHotKey::ManageHotKey(QWidget *mainWindow, QWidget *parent)
    : ChildDialogSeam(QStringLiteral("ManageHotKey"), QStringLiteral("热键设置"), parent),
      m_mainWindow(mainWindow)
{
}
