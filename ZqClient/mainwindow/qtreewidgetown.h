#pragma once

#include "core/_stroominfoofuser_resp_.h"
#include "core/usergroupitem.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

class CExitRoom;
class CreatRoomDlg;
class Friend;
class LotteryTicketLabel;
class MainWindow;
class QAction;
class QDrag;
class QLabel;
class QMenu;
class RoomMemManage;

/**
 * @brief The contact tree of the main window: friend groups with their
 * friends (kind 1) or room groups with the user's rooms (kind 2); also the
 * base of the member-picking tree (UserListTree). Rows show a
 * LotteryTicketLabel row widget; the data of a row is kept in roles 256 to
 * 259 of column 0 and its sort key in column 1.
 *
 * Group and room rows keep their widget for life. A friend row keeps only its
 * data: its widget is built from that data while the row is on screen (or
 * when asked for through RowWidget()) and released when it scrolls away or
 * its group folds, so a list of hundreds of thousands of friends costs a
 * screenful of widgets. A friend list is inserted per group in one batch,
 * already in sort order.
 *
 * The tree owns its rows. Every path that deletes a row (and its children)
 * first forgets it in the tree's maps and announces it with RowRemoving(),
 * so nothing keeps pointing at a deleted row. The friend and group records
 * belong to the main window; the tree never deletes them.
 */
class QTreeWidgetOwn : public QTreeWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        KindLottery = 0,
        KindFriends = 1,
        KindRooms = 2
    };
    enum Role
    {
        RoleGroupId = 256,
        RoleId = 257,
        RolePicture = 258,
        RoleName = 259
    };
    /** @brief Value of role 256 on room rows: the one stranger constant. */
    static constexpr int kRoomRowGroupId = kStrangerGroupId;
    static constexpr const char *kArrowUnfolded = ":/images/mainimage/jt.png";
    static constexpr const char *kArrowFolded = ":/images/mainimage/jt1.png";

    QTreeWidgetOwn(MainWindow *owner, int kind, QWidget *parent = nullptr);
    ~QTreeWidgetOwn() override;

    int Kind() const { return m_kind; }
    /** @brief "A" for 0, "B" for 3, "C" for 1, "D" for 2 and every other value. */
    static QString SetSortKey(int value);

    void SetGroupItemExpanded(QTreeWidgetItem *groupRow, bool unfold);

    // ---- Friend tree ----------------------------------------------------------
    QTreeWidgetItem *AddGroupItem(const QString &name, const QString &arrow, int groupId, int width,
                                  int height);
    QTreeWidgetItem *AddFriendItem(QTreeWidgetItem *groupRow, const QString &name, const QString &secondText,
                                   const QString &picture, int status, int role256, const QString &id,
                                   int headWidth, int headHeight, int level);
    void SetGroupCountText(QTreeWidgetItem *groupRow, const QString &picture, const QString &name, int total,
                           int online);
    void IncGroupCount(qint16 groupId, int status, QMap<qint16, UserGroupItem *> &groups);
    void DecGroupCount(qint16 groupId, int status, QMap<qint16, UserGroupItem *> &groups);
    void RefreshGroupRows(QMap<qint16, UserGroupItem *> groups);
    void InitGroupRows(QMap<qint16, UserGroupItem *> groups);
    bool InitFriendRows(QMap<QString, Friend *> &friends, QMap<qint16, UserGroupItem *> &groups);
    void SetFriendItemState(QTreeWidgetItem *row, Friend *buddy, int status, bool redraw);
    void SetAllFriendsOffline(QMap<QString, Friend *> &friends, QMap<qint16, UserGroupItem *> &groups);
    void RegisterGroup(qint16 groupId, UserGroupItem *group);
    void AddListVersion(int which, int delta);
    /** @brief The row of friend @p accountId, or null. */
    QTreeWidgetItem *GetFriendRow(const QString &accountId) const { return m_friendRows.value(accountId); }
    /** @brief The row of friend group @p groupId, or null. */
    QTreeWidgetItem *GetGroupRow(qint16 groupId) const { return m_groupRows.value(groupId); }
    /** @brief Deletes the friend's row (once); false when it has none. */
    bool RemoveFriendRow(const QString &accountId);
    /** @brief Deletes the row of friend group @p groupId with its friend rows; false when it has none. */
    bool RemoveGroupRow(qint16 groupId);
    /** @brief Deletes every friend row at once (each announced); the group rows stay. */
    void RemoveAllFriendRows();
    int FriendRowCount() const { return m_friendRows.size(); }
    /** @brief Friend rows that hold a row widget at the moment. */
    int FriendRowWidgetCount() const { return m_lazyRows.size(); }

    // ---- Room tree ------------------------------------------------------------
    void InitRoomTree(const QMap<int, _STROOMINFOOFUSER_RESP_> &rooms, const QMap<int, QString> &roomGroups);
    int AddRoomItem(_STROOMINFOOFUSER_RESP_ room);
    int RemoveRoomItem(_STROOMINFOOFUSER_RESP_ room);
    QTreeWidgetItem *GetRoomItem(int roomId) const { return m_roomRows.value(roomId); }
    QTreeWidgetItem *GetRoomGroupItem(int roomGroupId) const { return m_roomGroupRows.value(roomGroupId); }
    void SetRoomMsgCount(int roomId, bool clear);
    void SetRoomName(int roomId, const QString &name);
    void SetRoomHeadPic(_STROOMINFOOFUSER_RESP_ room);
    int GetRoomRole(int roomId);
    void KillBrimleProcess();
    void SetBrimleProcessId(quint32 processId) { m_brimleProcessId = processId; }
    quint32 BrimleProcessId() const { return m_brimleProcessId; }
    int CurrentRoomId() const { return m_currentRoomId; }

    /**
     * @brief The row widget of @p row, or null. A friend row without one gets
     * it built from its data; it is released again once the row is off screen.
     */
    LotteryTicketLabel *RowWidget(QTreeWidgetItem *row);

    bool CheckOnlineOrNotice(const QString &text);

    // ---- Menus ------------------------------------------------------------------
    /** @brief Rebuilds the move actions: every group but the strangers and @p groupId (-1 keeps all). */
    void BuildMoveGroupActions(int groupId);
    QList<QAction *> MoveGroupActions() const { return m_moveActions; }
    QList<QAction *> FriendActions() const { return m_friendActions; }
    QList<QAction *> RoomActions() const { return m_roomActions; }
    QTreeWidgetItem *CurrentItem() const { return m_currentItem; }
    /** @brief Makes @p row the row the next command works on (as a right click does). */
    void SetCurrentMenuItem(QTreeWidgetItem *row) { m_currentItem = row; }
    /** @brief Leaves room @p roomId: the owner gets the exit dialog, others a confirmation. */
    void ExitRoomByUser(int roomId);
    /** @brief The owner's exit: request 105 and the exit dialog (one at a time). */
    void MasterExitRoom(int roomId);
    /** @brief Marks the receive-mode action of the room's stored mode. */
    void MarkRecvMode(int roomId);
    /** @brief The open member-management window, or null. */
    RoomMemManage *MemberManager() const;
    /** @brief The open room-creation wizard, or null. */
    CreatRoomDlg *RoomWizard() const;

signals:
    void QTreeDbCliek(QTreeWidgetItem *item, int column);
    void creatRMenu(QPoint point);
    /** @brief A row (with its children, announced one by one) is about to be deleted. */
    void RowRemoving(QTreeWidgetItem *row);
    /** @brief A friend row got its row widget (it comes when the row is shown, goes when it is not). */
    void FriendRowWidgetBuilt(QTreeWidgetItem *row, LotteryTicketLabel *widget);

public slots:
    void disItemClicked(QTreeWidgetItem *item, int column);
    void disItemDoubClicked(QTreeWidgetItem *item, int column);
    void RightMouseMenu(QPoint point);
    void RightRoomMenu(QPoint point);
    void ManagerRoom(int roomId);
    void CreateRoomMenage();

    // ---- Brimle launch ----------------------------------------------------------
    /**
     * @brief Starts ZqBrimle for the current room: refused with a notice while
     * offline, while this user's ZqBrimle runs or when the program is missing.
     * Keeps the id the start returns; a failed start keeps the old one.
     */
    void OpenBrimle();
    /** @brief Opens the room-upgrade web page ("RAISE_ROOM/raisRoomUrl"). */
    void RaiseBrimle();

public:
    /** @brief ZqBrimle's 21 start arguments for the current room; empty without a main window. */
    QStringList GetSendBrimleData() const;
    /** @brief A text of the command line: simplified, each double quote written "b0". */
    static QString CleanBrimleText(const QString &text);

public slots:
    // ---- Friend and group menus (qtreewidgetown_friendmenus.cpp) ---------------
    void rightMenuAddGroup();
    void rightMenuModGroup();
    void rightMenuDelGroup();
    void RightMenuDelFriend();
    void RightMenuModFriendAlias();
    void AddFriendShowSearch();
    void showFriendInfo();
    void AddStrangerFriend();
    void rightMenuMoveFriendGroup(QAction *action);
    void SendFriendMsg();
    void FriendSessionMenu(int type, QString accountId);

    // ---- Room and session menus (qtreewidgetown_roommenus.cpp) -----------------
    void RightRoomShowMenu(e_RoomLevel level, int role);
    void RoomSessionMenu(int type, QString roomIdText);
    void SendRoomMsgByMenu();
    void ManagerRoom();
    void OnCloseRoomUserManage();
    void UserExitRoom();
    void DismissRoom();
    void DissMyRoom(int roomId);
    void AssignmentMyRoom(int roomId);
    void alterRoomName();
    void normalRecive();
    void reciveAndPrompt();
    void unTextAndShowNum();
    void shieldGroupMsg();
    void SlotCloseCreateRoom();
    void addRoomGroup();
    void delRoomGroup();
    void moveGroup();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    /** @brief Whether the last mouse press was with the right button (a menu key alone opens no menu). */
    bool LastPressWasRight() const { return m_rightPress; }

private:
    void LoadStyleSheet(const QString &path);
    void InitMembers();
    void InitTree();
    void CreateFriendActions();
    void CreateRoomActions();
    void ClearGroupRows();
    void ClearGroupChildren(QTreeWidgetItem *groupRow);
    /** @brief The one way a row leaves the tree: forgotten in every map, announced, deleted. */
    void DeleteRow(QTreeWidgetItem *row);
    /** @brief DeleteRow's first half for a row and its children: forgotten, announced, widget gone. */
    void ReleaseRow(QTreeWidgetItem *row);
    void ForgetRow(QTreeWidgetItem *row);
    /** @brief A friend row with its data only, not yet in the tree. */
    QTreeWidgetItem *NewFriendRow(const QString &name, const QString &secondText, const QString &picture,
                                  int status, int role256, const QString &id) const;
    void RegisterFriendRow(const QString &id, QTreeWidgetItem *row);
    bool IsLazyRow(const QTreeWidgetItem *row) const;
    LotteryTicketLabel *BuildFriendRowWidget(QTreeWidgetItem *row);
    void DropRowWidget(QTreeWidgetItem *row);
    void ScheduleRowWidgets();
    /** @brief Friend rows on screen get their widget; the others give it back. */
    void UpdateRowWidgets();
    void SortGroup(QTreeWidgetItem *groupRow);
    void UpdateGroupCountText(qint16 groupId, const UserGroupItem *group);
    bool GetRoomInfo(int roomId, _STROOMINFOOFUSER_RESP_ &room) const;
    void AssertGuiThread() const;

    // Menus: helpers of qtreewidgetown_friendmenus.cpp and qtreewidgetown_roommenus.cpp.
    QAction *FriendAction(int index) const { return m_friendActions.value(index); }
    QAction *RoomAction(int index) const { return m_roomActions.value(index); }
    void ExecFriendMenu(qint16 groupId);
    void MarkRecvAction(int mode);
    void SetRecvMode(int mode);
    void OpenRoomMemManage(bool handOver);
    void TakeRoomRow(int roomId);
    QRect OwnerRect() const;

    bool m_rightPress = false;
    MainWindow *m_owner = nullptr;
    QTreeWidgetItem *m_currentItem = nullptr;
    int m_kind = KindLottery;
    QList<QAction *> m_friendActions;
    QList<QAction *> m_roomActions;
    QList<QAction *> m_moveActions;
    int m_currentRoomId = 0;
    QMap<qint16, UserGroupItem *> m_groups;
    QMap<int, _STROOMINFOOFUSER_RESP_> m_rooms;
    QMap<int, QTreeWidgetItem *> m_roomRows;
    QMap<int, QTreeWidgetItem *> m_roomGroupRows;
    QMap<qint16, QTreeWidgetItem *> m_groupRows;
    QMap<QString, QTreeWidgetItem *> m_friendRows;
    bool m_greyPicture = false;
    quint32 m_brimleProcessId = 0;
    // Friend rows that hold a widget now; every other friend row has its data only.
    QSet<QTreeWidgetItem *> m_lazyRows;
    QTimer m_rowWidgetTimer;

    // ---- Dragging friends between groups (mainwindow_drag.cpp) ------------------
public:
    /** @brief Format of the drag's mime data (its payload is empty; the tree keeps the source). */
    static constexpr const char *kDragMimeType = "image/ItemMimeData";
    /** @brief The friend's display name (the nick name in place of the brand word); empty when unknown. */
    QString GetFriendShowName(const QString &accountId) const;
    /** @brief Fills @p label (200 x 25) with the friend's picture and @p name; nothing for an unknown friend.
     */
    void BuildDragWidget(QLabel *label, const QString &accountId, const QString &name, int pictureSize);
    /** @brief Folds every group row, keeping the ids of the unfolded ones. */
    void CollapseGroupsForDrag();
    /** @brief Unfolds again the groups that were unfolded before the drag and still have a row. */
    void RestoreGroupsAfterDrag();
    /** @brief Moves the friend of @p source to the group of @p target, as the menu's move does. */
    void MoveFriendByDrop(QTreeWidgetItem *target, QTreeWidgetItem *source);
    QTreeWidgetItem *DragSource() const { return m_dragSource; }
    QTreeWidgetItem *DropTarget() const { return m_dropTarget; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    /** @brief Runs the drag (QDrag::exec with the move action); returns when it ended. */
    virtual Qt::DropAction ExecDrag(QDrag *drag);
    /** @brief A stranger dropped on a group: the add-friend path for the current item. */
    virtual void DropStartsAddFriend();
    /** @brief A friend dropped on the strangers: the delete-friend path for the current item. */
    virtual void DropStartsDeleteFriend();

private:
    /** @brief A left press on a friend row of the friend tree records it as the drag source. */
    void RecordDragPress(QMouseEvent *event);
    /** @brief The row-removal hook's part for the drag: no record outlives its row. */
    void ForgetDragRow(QTreeWidgetItem *row);

    QTreeWidgetItem *m_dragSource = nullptr;
    QTreeWidgetItem *m_dropTarget = nullptr;
    QPoint m_pressPos;
    QList<qint16> m_unfoldedGroups;

    // Windows the room menus open, one of each at a time; the tree deletes what is left.
    struct RoomWindows
    {
        QPointer<RoomMemManage> memManage;
        QPointer<CExitRoom> exitRoom;
        QPointer<CreatRoomDlg> createRoom;
        RoomWindows() = default;
        RoomWindows(const RoomWindows &) = delete;
        RoomWindows &operator=(const RoomWindows &) = delete;
        ~RoomWindows();
    };
    RoomWindows m_roomWindows;
    QPointer<RoomMemManage> &m_memManage = m_roomWindows.memManage;
    QPointer<CExitRoom> &m_exitRoom = m_roomWindows.exitRoom;
    QPointer<CreatRoomDlg> &m_createRoomDlg = m_roomWindows.createRoom;
};

/** @brief The member-picking tree of the room-creation wizard: rows cannot be dragged. */
class UserListTree : public QTreeWidgetOwn
{
    Q_OBJECT

public:
    UserListTree(MainWindow *owner, int kind, QWidget *parent = nullptr);
    void SetGroupMemberCount(QTreeWidgetItem *groupRow, const QString &picture, const QString &name,
                             int count, int count2);

protected:
    void startDrag(Qt::DropActions) override {}
};
