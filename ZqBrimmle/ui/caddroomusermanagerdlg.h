#pragma once

#include "cbasedlg.h"

#include "core/caddroomusermanagerbll.h"
#include "core/croomuserbaseinfo.h"

#include <QHash>
#include <QList>
#include <QStringList>

class CModuleRouter;
class CMyListWidgetItem;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ViewportRowWidgets;
class ZqRoomBaseInfo;

/**
 * @brief The dialog "邀请好友加群": the user's friends from ZqClient's friend
 * list by friend group, less those already in the room, a search over them
 * by id or nick name, and the friends chosen so far. OK sends one invitation
 * for the chosen friends, in the order they were chosen, through ZqClient.
 */
class CAddRoomUserManagerDlg : public CBaseDlg
{
    Q_OBJECT
public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 413;
    static constexpr int kDataId = Qt::UserRole + 1;
    /** @brief A friend row's nick name and head picture number, from which its row widget is made. */
    static constexpr int kDataNick = Qt::UserRole + 2;
    static constexpr int kDataHeadPic = Qt::UserRole + 3;
    static constexpr const char *kTreeIcon = ":/image/AddRoomUserManagerDlgImage/tree.png";
    static constexpr const char *kTreeOpenIcon = ":/image/AddRoomUserManagerDlgImage/treep.png";

    /** @brief For the room window's record, reached through the process's room window. */
    explicit CAddRoomUserManagerDlg(QWidget *parent = nullptr);
    /** @param routers the handles the logic registers with; empty: the process's Brimle handle */
    CAddRoomUserManagerDlg(const ZqRoomBaseInfo &info, QWidget *parent,
                           const QList<CModuleRouter *> &routers = QList<CModuleRouter *>());
    ~CAddRoomUserManagerDlg() override;

    CAddRoomUserManagerBll *GetBll() const { return m_bll; }
    /** @brief The chosen friends' ids in the order chosen. */
    QStringList InviteIds() const { return m_inviteOrder; }
    QTreeWidget *Tree() const { return m_tree; }
    /** @brief The friend rows' widgets: made only for the rows in or near view. */
    ViewportRowWidgets *TreeRows() const { return m_treeRows; }
    QListWidget *SearchList() const { return m_searchList; }
    QListWidget *SelectedList() const { return m_selList; }
    QWidget *SearchPanel() const { return m_searchPanel; }
    QLineEdit *SearchEdit() const { return m_edit; }
    QPushButton *SearchButton() const { return m_btnSearch; }
    QPushButton *AddButton() const { return m_btnAdd; }
    QPushButton *OkButton() const { return m_btnOk; }
    QPushButton *CancelButton() const { return m_btnCancel; }
    QPushButton *ExitButton() const { return m_btnExit; }
    /** @brief Fills the tree anew from the logic's friend tables, less the room's members. */
    void InitTreeListUI();

public slots:
    void SetTreeItem(QTreeWidgetItem *item, int column);
    void AddTreeUserToSelLst();
    void DelSelUsersLstCurItem(QListWidgetItem *item);
    void ShowSearchLineEdit();
    void ShowSearchResult(const QString &text);
    void SendInviteFriendsJionRoomMsg();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitUI();
    /** @brief The room's members, or null (with the log line) when they cannot be known. */
    const QHash<QString, CRoomUserBaseInfo> *RoomMembers(const char *noWindowWords) const;
    void AddSelFriendsInInviteMapFromTree();
    void AddSearchUserToInviteMap();
    void AddToInviteMap(const CFriendUserInfo &user);
    void UpdateSelUsersLst();
    void FreeNewSelUsersItem(const QString &id);
    void FillSearchResultLst(const QString &text);
    CMyListWidgetItem *NewFriendRow(int type, const CFriendUserInfo &user);
    QWidget *MakeTreeRow(const QModelIndex &index);
    /** @brief The height of a friend's row widget. */
    int FriendRowHeight();
    void FreeTree();
    void FreeSearchRows();

    const ZqRoomBaseInfo &m_info;
    CAddRoomUserManagerBll *m_bll = nullptr;
    ViewportRowWidgets *m_treeRows = nullptr;
    int m_friendRowHeight = 0;
    QHash<QString, CFriendUserInfo> m_inviteMap;
    QStringList m_inviteOrder;
    QHash<QString, CMyListWidgetItem *> m_selRows;
    QList<CMyListWidgetItem *> m_searchRows;
    QHash<QString, CFriendUserInfo> m_searchMap;

    QWidget *m_topWid = nullptr;
    QWidget *m_bottomWid = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_selTitle = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnSearch = nullptr;
    QLineEdit *m_edit = nullptr;
    QWidget *m_searchPanel = nullptr;
    QListWidget *m_searchList = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QWidget *m_selPanel = nullptr;
    QListWidget *m_selList = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
