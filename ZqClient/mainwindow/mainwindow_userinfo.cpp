// The profile windows the main window opens for friends, strangers, room
// members and the own account.
#include "mainwindow.h"

#include <QDebug>

void MainWindow::OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow)
{
    Q_UNUSED(roomWindow);
    qInfo().noquote() << QStringLiteral("OpenUserInfoDlg: %1 type %2 room %3 waits for the profile window")
                             .arg(user ? user->GetZqId() : QStringLiteral("(none)"))
                             .arg(type)
                             .arg(roomId);
}
