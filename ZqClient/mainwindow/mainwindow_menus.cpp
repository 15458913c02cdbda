// Context menus of the contact tree and the session list.
#include "mainwindow.h"

#include "qtreewidgetown.h"

#include <QDebug>

// Forwards menu and room requests to the trees: kind 1 goes to the friend tree, kind 0 to the room
// tree; other kinds or a missing tree are logged, while the remaining calls then do nothing.
void MainWindow::ShowSessionMenu(int kind, QString id)
{
    if (kind == 1 && m_friendTree)
        m_friendTree->FriendSessionMenu(kind, id);
    else if (kind == 0 && m_roomTree)
        m_roomTree->RoomSessionMenu(kind, id);
    else
        qWarning().noquote() << QStringLiteral("ShowSessionMenu: no menu for kind %1").arg(kind);
}

void MainWindow::ExitRoomByUser(int roomId)
{
    if (m_roomTree)
        m_roomTree->ExitRoomByUser(roomId);
}

void MainWindow::RightMenuAddGroup()
{
    if (m_friendTree)
        m_friendTree->rightMenuAddGroup();
}
