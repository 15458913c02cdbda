#pragma once

#include "roommanageparam.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class MainWindow;

/**
 * @brief The member-management window of one room: home page, members and
 * managers, the hand-over list. Emits CloseRoomMemManage() when it closes;
 * its opener deletes it then.
 *
 * Stands in for the rooms area's window until that is built: it keeps what
 * it was given and lists its operations in Calls().
 */
class RoomMemManage : public QWidget
{
    Q_OBJECT

public:
    explicit RoomMemManage(QWidget *parent = nullptr);

    void InitRoomHomePage(RoomManageParam *param, MainWindow *mainWindow);
    /** @brief Kind 2 hides the management controls, 1 one of them, 0 shows all. */
    void SetUserRole(int kind, int receiveSetting);
    /** @brief Stores the trimmed introduction and shows it. */
    void SetRoomIntroduce(const QString &introduction);
    QString GetRoomName() const { return m_param.roomName; }
    /** @brief "(" + room number + ")". */
    QString GetRoomNumberText() const;

    const RoomManageParam &Param() const { return m_param; }
    MainWindow *MainWindowOf() const { return m_mainWindow; }
    int UserRoleKind() const { return m_roleKind; }
    QString Introduction() const { return m_introduction; }
    /** @brief The operations in order, e.g. "InitRoomHomePage 7", "SetUserRole 0,0". */
    QStringList Calls() const { return m_calls; }

signals:
    void CloseRoomMemManage();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    RoomManageParam m_param;
    MainWindow *m_mainWindow = nullptr;
    int m_roleKind = 0;
    QString m_introduction;
    QStringList m_calls;
};
