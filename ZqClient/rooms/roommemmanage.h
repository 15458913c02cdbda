#pragma once

#include "roommanageparam.h"

#include "core/_st_roominfo.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class MainWindow;
class QLabel;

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
    /** @brief Shows "count / limit人"; a negative value is shown as 1. */
    void SetMemberCount(int count, int limit);
    /** @brief Keeps the room's record and the map it was listed in. */
    void SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms);
    /** @brief Runs the window application-modal until it closes. */
    int Exec();
    QString GetRoomName() const { return m_param.roomName; }
    /** @brief "(" + room number + ")". */
    QString GetRoomNumberText() const;

    const RoomManageParam &Param() const { return m_param; }
    MainWindow *MainWindowOf() const { return m_mainWindow; }
    int UserRoleKind() const { return m_roleKind; }
    QString Introduction() const { return m_introduction; }
    QString MemberCountText() const;
    _st_RoomInfo RoomInfo() const { return m_room; }
    QMap<int, _st_RoomInfo> RoomMap() const { return m_rooms; }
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
    QLabel *m_memberCount = nullptr;
    _st_RoomInfo m_room;
    QMap<int, _st_RoomInfo> m_rooms;
    QStringList m_calls;
};
