#include "creatroomdlg.h"

#include "modalwindowrun.h"

#include <QCloseEvent>
#include <QDebug>

CreatRoomDlg::CreatRoomDlg(MainWindow *mainWindow, QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("CreatRoomDlg"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QString::fromUtf8("创建群"));
    resize(480, 360);
    qInfo() << "CreatRoomDlg: the room-creation wizard opened";
}

void CreatRoomDlg::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit SignalCloseCreatRoomDlg();
}

int CreatRoomDlg::Exec()
{
    return RunWindowModal(this) ? 0 : -1;
}
