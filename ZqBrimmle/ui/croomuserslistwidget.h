#pragma once

#include "cbasewidget.h"

#include "core/croomuserbaseinfo.h"
#include "core/croomuserslistbll.h"
#include "core/iroomuserslistview.h"

#include <QHash>
#include <QPointer>

#include <memory>

class CDrawMyLstWidItem;
class CModuleRouter;
class IPromptRunner;
class MyMenu;
class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QMovie;
class QPushButton;
class ViewportRowWidgets;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The room's member list (right column, takes the rest of its
 * height): the heading "Brimle会员" with the counter "(online/total)" and the
 * ban button, above one row per member, online
 * members and higher roles first. It keeps every row's role, online state,
 * ban mark and shield mark in step with the room window and its logic
 * (CRoomUsersListBll), and offers the member menus and the ban menu. Each
 * row keeps what it shows on its item; only the rows in or near view hold a
 * painted row widget (CDrawMyLstWidItem), made from the item.
 *
 * A change that moves a row (a new row, a changed key) marks the list; one
 * stable sort by the rows' two-letter keys runs when control returns to the
 * event loop, so a burst of changes costs one sort, and changes that move no
 * row (details, names, removals) none. Rows are found through the row map only. Menus and dialogs run
 * through the prompt runner.
 */
class CRoomUsersListWidget : public CBaseWidget, public IRoomUsersListView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 249;
    // Item data of a row.
    static constexpr int kIdRole = Qt::UserRole + 1;       ///< 257 user id
    static constexpr int kRoleRole = Qt::UserRole + 2;     ///< 258 role
    static constexpr int kStateRole = Qt::UserRole + 3;    ///< 259 online state
    static constexpr int kBannedRole = Qt::UserRole + 4;   ///< 260 banned
    static constexpr int kShieldedRole = Qt::UserRole + 5; ///< 261 shielded
    /** @brief The menu entries, in creation order. */
    enum MenuAction
    {
        kSendMsg,
        kLookUserInfo,
        kAddFriend,
        kShield,
        kBanMember,
        kMemberManager,
        kRemove,
        kBanAll,
        kBanMembers,
        kBanPlanners,
        kBanManagers,
        kBanPromoters,
        kActionCount
    };
    static const char *const kBanMenuStyle;
    static const char *const kBanButtonStyle;

    /**
     * @param mainWindow the room window (member data, counts, dialogs; may be null)
     * @param routers the handles the logic registers with; empty: the process's Brimle handle
     */
    CRoomUsersListWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                         ZqBrimle::MainWindow *mainWindow = nullptr,
                         const RoomUsersListBllTimings &timings = RoomUsersListBllTimings(),
                         const QList<CModuleRouter *> &routers = QList<CModuleRouter *>());
    ~CRoomUsersListWidget() override;

    /** @brief State letter (0 A, 3 B, 1 and 2 C, other D) and role letter (0 A, 1 B, 3 C, 4 D, other E). */
    static QString GetUserSortKey(int role, int state);

    // ---- rows ----
    void UpdateManageBtnByRole();
    /**
     * @brief Rows for the members the id list brought since the last refresh, or for the whole member data
     * while some member has no row; the waiting animation while the data is empty. While @p partsFollow the
     * new rows wait to be sorted: a list of n members in parts costs one sort, not one per part.
     */
    void RefreshUserList(bool partsFollow) override;
    /** @brief A row for every member of the member data. */
    void FillUserList();
    /** @brief Rows for the members of the member data that have none; true when one was added. */
    bool AddMissingRows();
    /** @brief A row for @p user unless it has one; true when one was added. */
    bool AddUserRow(const CRoomUserBaseInfo &user);
    void AddUserRowAndSort(const CRoomUserBaseInfo &user);
    void UpdateUserRows(const QMap<QString, CRoomUserBaseInfo> &users) override;
    void RefreshUserStates() override;
    void UpdateUserState(const QString &id, int state);
    void SetUserShowName(const QString &id, const QString &name);
    void SetAllShowUserId(bool shown);
    void SetShowUserId(const QString &id, int role);
    void UpdateUserRole(const QString &id, int role);
    void RemoveUserRow(const QString &id);
    /** @brief RemoveUserRow for each of @p ids, the list laid out once. */
    void RemoveUserRows(const QStringList &ids);
    void SetUserSpeakState(const QString &id, int value);
    bool GetUserBanned(const QString &id) const;
    /** @brief A ban change (value 0 banned) for a member, or with an empty id for a role (0 everyone). */
    void UpdateSpeakState(const QString &id, int value, int role);
    bool GetRoleSpeakState(int role, bool &banned) const;
    void SetRoleSpeakState(int role, bool banned);
    /** @brief "(online/total)" from the room window's counts; 0 of 1 without it. */
    void UpdateUserCount();
    void ShowLoadingMovie();
    void HideLoadingMovie() override;

    // ---- forwarders to the room window ----
    void SaveRoomUserInfoToMainHash(const CRoomUserBaseInfo &record, bool replace) override;
    void SaveRoomUserIdToMainHash(const CRoomUserBaseInfo &record, bool replace) override;
    void GetNeedUpdateUserIds(QStringList &ids) override;
    void RemoveNothingnessDataFromUserList() override;
    void SynchronizateUserListAndManagerTeamData() override;
    void SendShiledUserMsg(const QString &id, bool shield);

    // ---- menus ----
    void ShowUserRightMenu(int targetRole);
    void ShowHostRightMenu(bool banned);
    void ShowMemberRightMenu(int targetRole);
    void ShowAdminRightMenu(int targetRole, bool banned);
    void UpdateBanMenuText(int role, int value);
    /** @brief "禁言%1" when the role may speak, else "解禁%1"; the inverse of @p maySpeak. */
    static bool SetBanActionText(QAction *action, bool maySpeak, const QString &roleWord);

    // ---- for the room window and tests ----
    CRoomUsersListBll *Bll() const { return m_bll.get(); }
    QListWidget *List() const { return m_list; }
    QAction *Action(MenuAction which) const { return m_actions[which]; }
    MyMenu *BanMenu() const { return m_banMenu; }
    QPushButton *BanButton() const { return m_btnBanSpeek; }
    QLabel *WaitLabel() const { return m_labWait; }
    QMovie *LoadingMovie() const { return m_movie; }
    /** @brief The row widget of @p id, made now if its row has none in view; null for an unknown id. */
    CDrawMyLstWidItem *RowWidget(const QString &id);
    /** @brief Number of row widgets the list holds. */
    int RowWidgetCount() const;
    QListWidgetItem *RowItem(const QString &id) const;
    QString CounterText() const;
    /** @brief The rows' ids from top to bottom. */
    QStringList RowIds() const;
    /** @brief Runs the sort a change asked for now, instead of when control returns to the event loop. */
    void SortNow();

public slots:
    void ShowCurItemRightMenu(const QPoint &pos);
    void BanMemberSpeek();
    void RightMenuSendMsg();
    void RightMenuLookUserInfo();
    void RightMenuAddFriend();
    void RightMenuShiledUser();
    void RightMenuBanCurUserSpeak();
    void RightMenuMemberManager();
    void RightMenuDeleteUser();
    void RightMenuBanAllUser();
    void RightMenuBanMember();
    void RightMenuBanPlaner();
    void RightMenuBanAdminer();
    void RightMenuBanExtender();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void BuildForm();
    void InitAllVariable(const RoomUsersListBllTimings &timings, const QList<CModuleRouter *> &routers);
    void InitRightMenu();
    void InitUI();
    void ConnectSignals();
    void ScheduleSort();
    /** Shows @p user on @p item; true when the row's sort key changed. */
    bool FillRow(QListWidgetItem *item, const CRoomUserBaseInfo &user, int role, int state);
    QWidget *MakeRowWidget(const QModelIndex &index);
    void ShowRow(CDrawMyLstWidItem *row, QListWidgetItem *item);
    /** @brief Shows @p item's content on its row widget, if the row holds one. */
    void ShowRowIfMade(QListWidgetItem *item);
    bool ShowsIdOf(int role) const;
    void RunMenu(MyMenu &menu);
    QString CurrentId() const;
    int OwnRole() const;
    quint32 RoleWord(int role) const;

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;

    QWidget *m_topWid = nullptr;
    QLabel *m_labUserLstName = nullptr;
    QLabel *m_labUserNum = nullptr;
    QPushButton *m_btnBanSpeek = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_labWait = nullptr;
    QMovie *m_movie = nullptr;

    std::unique_ptr<CRoomUsersListBll> m_bll;
    QHash<QString, QListWidgetItem *> m_rows;
    // Ids the id list handed to the member data since the last refresh, in the list's order.
    QStringList m_arrivedIds;
    ViewportRowWidgets *m_rowWidgets = nullptr;
    QAction *m_actions[kActionCount] = {};
    MyMenu *m_banMenu = nullptr;
    bool m_sortPending = false;
    bool m_rowsUnsorted = false; // rows added while parts of the id list were still to come
};
