// The About box: made on first request, raised on the next, deleted by its close signal.

#include "mainwindow.h"

#include "about/about.h"

void MainWindow::showAbout()
{
    if (!m_aboutDlg) {
        m_aboutDlg = new About(nullptr);
        connect(m_aboutDlg, &About::CloseAbout, this, &MainWindow::CloseAboutDlg);
    }
    m_aboutDlg->show();
    m_aboutDlg->raise();
    m_aboutDlg->activateWindow();
}

void MainWindow::CloseAboutDlg()
{
    if (!m_aboutDlg)
        return;
    About *box = m_aboutDlg;
    m_aboutDlg = nullptr;
    box->close();
    // The signal that brought us here is still being delivered by the box.
    box->deleteLater();
}
