// Context menus of the contact tree and the session list.
#include "mainwindow.h"

#include <QDebug>

void MainWindow::ShowSessionMenu(int kind, QString id)
{
    qInfo().noquote()
        << QStringLiteral("ShowSessionMenu: kind %1 id %2 waits for the session menu").arg(kind).arg(id);
}

void MainWindow::ExitRoomByUser(int roomId)
{
    qInfo().noquote() << QStringLiteral("ExitRoomByUser: room %1 waits for the leave command").arg(roomId);
}
