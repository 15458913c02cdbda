#pragma once

#include <QWidget>

class MainWindow;

/**
 * @brief The room-creation wizard. Emits SignalCloseCreatRoomDlg() when it
 * closes; its opener deletes it then.
 *
 * Stands in for the rooms area's wizard until that is built.
 */
class CreatRoomDlg : public QWidget
{
    Q_OBJECT

public:
    CreatRoomDlg(MainWindow *mainWindow, QWidget *parent = nullptr);
    MainWindow *MainWindowOf() const { return m_mainWindow; }
    /** @brief Runs the wizard application-modal until it closes. */
    int Exec();

signals:
    void SignalCloseCreatRoomDlg();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow *m_mainWindow = nullptr;
};
