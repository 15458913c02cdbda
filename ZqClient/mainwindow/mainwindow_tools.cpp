// The tool programs, lottery windows and web links the main window opens.
#include "mainwindow.h"

#include <QDebug>

void MainWindow::showSelLotteryDlg(int type, int lottery)
{
    qInfo().noquote() << QStringLiteral("showSelLotteryDlg: type %1 lottery %2 waits for the lottery windows")
                             .arg(type)
                             .arg(lottery);
}

void MainWindow::deleteTottleDlg(int type)
{
    qInfo().noquote() << QStringLiteral("deleteTottleDlg: type %1 waits for the lottery windows").arg(type);
}
