// The friend tree's right-click menus and the commands behind them.
//
// Menus and dialogs run nested event loops in which a friend list pack may
// rebuild the rows. Commands therefore keep ids (account, group) across
// exec() and look the row and the record up again afterwards; what went
// ends the command with a log line, nothing sent or written.

#include "qtreewidgetown.h"

#include "mainwindow.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/widgethelpers.h"
#include "chat/createnewgroup.h"
#include "chat/delfrienddialog.h"
#include "chat/widgetplacement.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QPointer>

namespace {

// The friend actions, in the order they are made.
enum FriendActionIndex
{
    // These values are positions in m_friendActions, which CreateFriendActions fills from its
    // entries table. A new action must be put at the same place in both, or the menus show the
    // wrong command.
    ActAddGroup = 0,
    ActModGroup,
    ActDelGroup,
    ActDelFriend,
    ActModAlias,
    ActAddFriend,
    ActFriendInfo,
    ActAddStranger,
    ActSendMsg
};

// Groups up to this id are the default groups, which cannot be deleted.
constexpr int kLastDefaultGroupId = 7;
// These two numbers tell AddListVersion which list changed: the friends or their groups.
constexpr int kListVersionFriends = 0;
constexpr int kListVersionGroups = 1;
constexpr int kGroupRowWidth = 45;
constexpr int kGroupRowHeight = 25;
constexpr int kFriendHeadSize = 20;

// Works for group rows and friend rows alike, since both carry the id of their group under
// RoleGroupId. A row without that data yields 0, as an invalid QVariant converts to 0.
qint16 GroupIdOf(const QTreeWidgetItem *row)
{
    return qint16(row->data(0, QTreeWidgetOwn::RoleGroupId).toInt());
}

} // namespace

// Makes the actions that the friend menus share. The tree is their parent and a QMenu does not own
// actions added to it, so they outlive the short-lived menus. A second call would append a second
// set to m_friendActions.
void QTreeWidgetOwn::CreateFriendActions()
{
    struct Entry
    {
        const char *text;
        void (QTreeWidgetOwn::*slot)();
    };
    const Entry entries[] = {{"新建组", &QTreeWidgetOwn::rightMenuAddGroup},
                             {"修改组名称", &QTreeWidgetOwn::rightMenuModGroup},
                             {"删除组", &QTreeWidgetOwn::rightMenuDelGroup},
                             {"删除好友", &QTreeWidgetOwn::RightMenuDelFriend},
                             {"修改备注姓名", &QTreeWidgetOwn::RightMenuModFriendAlias},
                             {"添加好友", &QTreeWidgetOwn::AddFriendShowSearch},
                             {"显示好友资料", &QTreeWidgetOwn::showFriendInfo},
                             {"添加为好友", &QTreeWidgetOwn::AddStrangerFriend},
                             {"发送即时消息", &QTreeWidgetOwn::SendFriendMsg}};
    for (const Entry &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.text), this);
        connect(action, &QAction::triggered, this, entry.slot);
        m_friendActions << action;
    }
}

// Refills m_moveActions with one action for each group a friend can be moved to. Left out are the
// strangers, the given group and entries without a record. With groups 2, 5 and 9, none of them
// the strangers' group, and groupId 5, the list holds 2 and 9. Callers with no particular group in
// mind pass -1.
void QTreeWidgetOwn::BuildMoveGroupActions(int groupId)
{
    // The old actions go: kept, they would pile up with every right click.
    const QList<QAction *> old = m_moveActions;
    // The member is emptied before the actions are deleted, so it never holds a pointer to a
    // deleted action.
    m_moveActions.clear();
    qDeleteAll(old);
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        if (it.key() == kStrangerGroupId || int(it.key()) == groupId || !it.value())
            continue;
        auto *action = new QAction(it.value()->groupName, this);
        // The id travels in the action's data, and rightMenuMoveFriendGroup reads it back from
        // there. Names would not do, as two groups may share one.
        action->setData(int(it.key()));
        m_moveActions << action;
    }
}

// The area over which the dialogs are centred; it is an empty rectangle when there is no main
// window.
QRect QTreeWidgetOwn::OwnerRect() const
{
    return m_owner ? m_owner->frameGeometry() : QRect();
}

// ---- Menus --------------------------------------------------------------------

void QTreeWidgetOwn::RightMouseMenu(QPoint point)
{
    // A menu key alone opens nothing.
    if (!m_rightPress)
        return;
    // The menus below run their own event loops, during which this widget may be destroyed. The
    // guarded pointer then turns null and the signal at the end is skipped.
    QPointer<QTreeWidgetOwn> self(this);
    QTreeWidgetItem *item = itemAt(point);
    // Set before a menu opens, because the slots behind the actions take their target from
    // m_currentItem. A click on empty space clears it, which makes the row commands return early.
    m_currentItem = item;
    if (!item) {
        MyMenu menu;
        menu.addAction(FriendAction(ActAddGroup));
        menu.exec(QCursor::pos());
    } else if (!item->parent()) {
        // A row without a parent is a group. The strangers' group has no menu, and the return also
        // skips creatRMenu.
        const qint16 groupId = GroupIdOf(item);
        if (groupId == kStrangerGroupId)
            return;
        MyMenu menu;
        menu.addAction(FriendAction(ActAddGroup));
        menu.addAction(FriendAction(ActModGroup));
        // Group 7 gets no delete entry, group 8 does.
        if (groupId > kLastDefaultGroupId)
            menu.addAction(FriendAction(ActDelGroup));
        menu.exec(QCursor::pos());
    } else {
        ExecFriendMenu(GroupIdOf(item));
    }
    if (self)
        emit creatRMenu(point);
}

// Shared by the tree's right click and FriendSessionMenu. The caller must have set m_currentItem
// to the friend's row first, since the chosen command works on that row and not on groupId.
void QTreeWidgetOwn::ExecFriendMenu(qint16 groupId)
{
    BuildMoveGroupActions(groupId);
    MyMenu menu;
    // Strangers can just be added as a friend; messages, remark, deletion and moving are not
    // offered for them.
    if (groupId == kStrangerGroupId) {
        menu.addAction(FriendAction(ActAddStranger));
        menu.exec(QCursor::pos());
        return;
    }
    menu.addAction(FriendAction(ActSendMsg));
    menu.addAction(FriendAction(ActFriendInfo));
    menu.addAction(FriendAction(ActDelFriend));
    menu.addAction(FriendAction(ActModAlias));
    // Declared after the main menu, so it is destroyed before it. addMenu takes no ownership of a
    // submenu passed in this way.
    MyMenu moveMenu(QString::fromUtf8("移动好友至"));
    moveMenu.addActions(m_moveActions);
    menu.addMenu(&moveMenu);
    // One connection on the submenu serves the whole set of move actions, because triggered passes
    // the chosen one along. Connecting to the main menu instead would also report the other
    // commands.
    const QMetaObject::Connection moving =
        connect(&moveMenu, &QMenu::triggered, this, &QTreeWidgetOwn::rightMenuMoveFriendGroup);
    menu.exec(QCursor::pos());
    disconnect(moving);
}

// Opens the friend menu for an entry of the session list, where type 1 stands for a friend. The
// friend must have both a record and a row under a group; m_currentItem is not touched until both
// are found.
void QTreeWidgetOwn::FriendSessionMenu(int type, QString accountId)
{
    if (type != 1 || !m_owner) {
        qWarning() << "Session iType is Error or MainWindowPointer is NULL";
        return;
    }
    Friend *buddy = m_owner->GetFriendById(accountId);
    if (!buddy) {
        qWarning() << "FriendInfo is NoExist";
        return;
    }
    QTreeWidgetItem *row = m_friendRows.value(accountId);
    if (!row || !row->parent()) {
        qWarning() << "Friend Is Not In Tree";
        return;
    }
    m_currentItem = row;
    ExecFriendMenu(GroupIdOf(row));
}

// ---- Groups -------------------------------------------------------------------

void QTreeWidgetOwn::rightMenuAddGroup()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再添加分组！")))
        return;
    if (!m_owner) {
        qWarning() << "rightMenuAddGroup: no main window";
        return;
    }
    QPointer<QTreeWidgetOwn> self(this);
    // The last argument tells the dialog its purpose: 0 for a new friend group here, 1 for
    // renaming one and 2 for a friend's remark.
    CreateNewGroup dialog(0, QString(), 0, QString(), 0);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const QString name = dialog.GetName().trimmed();
    qint16 groupId = 0;
    // The dialog hands out a plain int while groups are keyed by qint16, so the id has to pass
    // GroupIdFromWire before it is used as a key.
    const bool validId = GroupIdFromWire(dialog.GetGroupId(), groupId);
    if (name.isEmpty()) {
        ShowSystemNotice(QString::fromUtf8("添加失败！"));
        return;
    }
    // The id must be free in the tree's records, the tree's rows and the main window's list.
    // Inserting over a used id would replace an existing entry in one map while the others still
    // held the old one.
    if (!validId || groupId == kStrangerGroupId || m_groups.contains(groupId) ||
        m_groupRows.contains(groupId) || m_owner->GetGroupListMap().contains(groupId)) {
        qWarning().noquote()
            << QString::fromUtf8("添加分组异常因为新组ID=%1已经存在").arg(dialog.GetGroupId());
        return;
    }
    auto *group = new UserGroupItem;
    group->SetGroupInfo(groupId, name);
    // The main window's map owns the record; the tree's map points at it.
    m_owner->InsertGroupItem(groupId, group);
    m_groups.insert(groupId, group);
    AddGroupItem(name, QLatin1String(kArrowFolded), groupId, kGroupRowWidth, kGroupRowHeight);
    UpdateGroupCountText(groupId, group);
    // The database is optional: without one the group still appears in the tree.
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->InsertFriendGroup(groupId, name);
    // The set of groups has changed, so the move targets are made anew; -1 names no group to leave
    // out.
    BuildMoveGroupActions(-1);
    AddListVersion(kListVersionGroups, 1);
}

void QTreeWidgetOwn::rightMenuModGroup()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再修改组名称！")))
        return;
    if (!m_currentItem || m_currentItem->parent())
        return;
    // Id and name are read before the dialog runs. Afterwards the id alone is used to find the row
    // and the record, as m_currentItem may have been rebuilt by then.
    const qint16 groupId = GroupIdOf(m_currentItem);
    LotteryTicketLabel *widget = RowWidget(m_currentItem);
    const QString current = widget ? widget->GetNameText() : QString();
    QPointer<QTreeWidgetOwn> self(this);
    CreateNewGroup dialog(quint16(groupId), QString(), 0, current, 1);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const QString name = dialog.GetName().trimmed();
    QTreeWidgetItem *row = m_groupRows.value(groupId);
    UserGroupItem *group = m_groups.value(groupId);
    if (!row || !group) {
        qWarning().noquote() << QStringLiteral("not find group GroupId = %1").arg(groupId);
        return;
    }
    // The name was trimmed above, so a name of blanks counts as empty and leaves record, row and
    // database as they were.
    if (name.isEmpty()) {
        qWarning() << "rightMenuModGroup: empty name, nothing changed";
        return;
    }
    group->groupName = name;
    if (m_owner)
        m_owner->ReplaceGroupItem(groupId, group);
    if (LotteryTicketLabel *shown = RowWidget(row))
        shown->SetNameText(name);
    // The first argument selects the change: 3 writes a new name, and 0, used by
    // rightMenuDelGroup, removes the group.
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateFriendGroup(3, groupId, name);
    BuildMoveGroupActions(-1);
    AddListVersion(kListVersionGroups, 1);
}

void QTreeWidgetOwn::rightMenuDelGroup()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再删除分组！")))
        return;
    if (!m_owner || !m_currentItem || m_currentItem->parent())
        return;
    const qint16 groupId = GroupIdOf(m_currentItem);
    // The menu already leaves the delete entry out for these ids; the slot checks again so that it
    // does not depend on how it was reached.
    if (groupId <= kLastDefaultGroupId) {
        ShowSystemNotice(QString::fromUtf8("默认分组不可删除！"));
        return;
    }
    // Deleting is refused while friends are in the group, so no friend is left without a row. The
    // same test runs again after the confirmation.
    if (m_currentItem->childCount() > 0) {
        ShowSystemNotice(QString::fromUtf8("请移动或删除该组好友再执行此操作！"));
        return;
    }
    // The inner block ends the dialog's life before the group is removed, and self tells whether
    // this widget outlived the dialog's event loop.
    QPointer<QTreeWidgetOwn> self(this);
    {
        NoticeDialog confirm(9, 0);
        confirm.SetTitle(QString::fromUtf8("删除好友分组"));
        confirm.SetContent(QString::fromUtf8("确定删除选中的好友分组？"));
        if (confirm.exec() != QDialog::Accepted || !self)
            return;
    }
    QTreeWidgetItem *row = m_groupRows.value(groupId);
    if (!m_groups.value(groupId) || !row) {
        qWarning().noquote() << QStringLiteral("not find group GroupId = %1").arg(groupId);
        return;
    }
    // Friends that arrived while the confirmation was open keep their group.
    if (row->childCount() > 0) {
        ShowSystemNotice(QString::fromUtf8("请移动或删除该组好友再执行此操作！"));
        return;
    }
    m_groups.remove(groupId);
    // Row and record go together; the tree forgets both first.
    m_owner->RemoveGroupItem(groupId);
    RemoveGroupRow(groupId);
    CBuildMessage::BuildDeleteGroup(quint16(groupId));
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateFriendGroup(0, groupId, QString());
    BuildMoveGroupActions(-1);
    AddListVersion(kListVersionGroups, 1);
}

// ---- Friends ------------------------------------------------------------------

void QTreeWidgetOwn::RightMenuDelFriend()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再删除好友！")))
        return;
    if (!m_owner || !m_currentItem || !m_currentItem->parent())
        return;
    // The account id is what survives the dialog. The record found here serves for the question's
    // text and is fetched again once the user has answered.
    const QString id = m_currentItem->data(0, RoleId).toString();
    Friend *buddy = m_owner->GetFriendById(id);
    if (!buddy)
        return;
    // Both values go in with a single arg() call, which does not look for place markers in text it
    // has just inserted. A friend named A%2 with id 100 is shown as A%2(100).
    const QString content =
        QString::fromUtf8("确定要删除好友:%1(%2)吗？").arg(buddy->getBascInfo()->GetNameShown(), id);
    QPointer<QTreeWidgetOwn> self(this);
    int checked = 0;
    {
        DelFriendDialog dialog;
        const QRect rect = OwnerRect();
        MoveWidgetToRectCenter(&dialog, rect);
        dialog.SetNoticeContent(content);
        if (dialog.exec() != QDialog::Accepted || !self)
            return;
        // The dialog's tick box travels with the delete request as 1 or 0.
        checked = dialog.IsDeleteSelf() ? 1 : 0;
    }
    buddy = m_owner->GetFriendById(id);
    if (!buddy) {
        qWarning().noquote() << QStringLiteral("RightMenuDelFriend: friend %1 went meanwhile").arg(id);
        return;
    }
    // Group and status are read before the removal starts, since the flash entry and the group
    // count below depend on them.
    const qint16 groupId = buddy->getGroupId();
    const int status = buddy->getBascInfo()->GetStatus();
    CBuildMessage::BuildDeleteFriend(id, quint8(checked));
    m_owner->UpdateFriendFlash(groupId, id);
    m_owner->EraserChatDlgByZqID(id);
    // A friend may have a record but no row under a group; then there is no row to delete and no
    // count to lower.
    if (QTreeWidgetItem *row = m_friendRows.value(id); row && row->parent()) {
        // The count to lower is that of the group in which the row stands, and it has to be read
        // before DeleteRow destroys the row.
        const qint16 rowGroup = GroupIdOf(row);
        DeleteRow(row);
        DecGroupCount(rowGroup, status, m_groups);
    }
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->DeleteFriend(id);
    AddListVersion(kListVersionFriends, 1);
    // The record is still read here, so no step above may free it. The last argument is 2 for a
    // removed friend and 1 for a changed one.
    m_owner->UpdateFriendList(id, *buddy, 2);
    // Recent sessions are keyed by type and id: 1 is a friend, 0 a room.
    m_owner->RemoveNearestSession(1, id);
}

void QTreeWidgetOwn::RightMenuModFriendAlias()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再修改好友备注！")))
        return;
    if (!m_owner || !m_currentItem || !m_currentItem->parent())
        return;
    const qint16 groupId = GroupIdOf(m_currentItem);
    const QString id = m_currentItem->data(0, RoleId).toString();
    Friend *buddy = m_owner->GetFriendById(id);
    if (!buddy)
        return;
    UserBascInfo *info = buddy->getBascInfo();
    // True for a friend without a remark, for whom the name on display comes from elsewhere.
    // Confirming that name unchanged still counts as a change, as it then becomes the remark.
    const bool brandName = info->GetShowName() == UserBascInfo::NoRemarkMarker;
    const QString current = info->GetNameShown();
    QPointer<QTreeWidgetOwn> self(this);
    QString name;
    {
        CreateNewGroup dialog(quint16(groupId), id, info->GetStatus(), current, 2);
        const QRect rect = OwnerRect();
        MoveWidgetToRectCenter(&dialog, rect);
        if (dialog.exec() != QDialog::Accepted || !self)
            return;
        name = dialog.GetName();
    }
    // With the remark abc, confirming abc ends here. Without a remark, confirming the displayed
    // abc goes on and stores abc as the remark.
    if (name == current && !brandName)
        return;
    buddy = m_owner->GetFriendById(id);
    QTreeWidgetItem *row = m_friendRows.value(id);
    if (!buddy || !row) {
        qWarning().noquote() << QStringLiteral("RightMenuModFriendAlias: friend %1 went meanwhile").arg(id);
        return;
    }
    info = buddy->getBascInfo();
    // An emptied field puts the nickname in place of the remark, so the friend is never stored
    // with an empty one by this command.
    if (name.isEmpty())
        name = info->GetNickName();
    // The leading 0 marks a change of name, for which the old group is sent as 0;
    // rightMenuMoveFriendGroup uses 1 and sends both groups.
    CBuildMessage::BuildFriendInfoMod(0, id, name, quint8(info->GetStatus()), 0,
                                      quint16(buddy->getGroupId()));
    // The remark goes into the record before the row is refreshed, since SetFriendItemState is
    // handed that record.
    info->SetRemark(name);
    SetFriendItemState(row, buddy, info->GetStatus(), true);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateFriend(3, id, name, QString(), 0);
    AddListVersion(kListVersionFriends, 1);
    m_owner->UpdateFriendList(id, *buddy, 1);
    m_owner->RenameNearestSession(1, id, name);
}

// Opens the search window without an account, leaving the user to look for one; AddStrangerFriend
// opens the same window with the stranger's id filled in.
void QTreeWidgetOwn::AddFriendShowSearch()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再添加好友！")))
        return;
    if (m_owner)
        m_owner->ShowSearchDlg(false, QString(), 0, 0, QString());
}

void QTreeWidgetOwn::AddStrangerFriend()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再添加此陌生人为好友！")))
        return;
    if (!m_owner || !m_currentItem || !m_currentItem->parent())
        return;
    const QString id = m_currentItem->data(0, RoleId).toString();
    // Tested before the window opens, so a full list ends the command without a request being
    // started. The stranger's row stays where it is at this point.
    if (m_owner->IsFriendListFull())
        return;
    m_owner->ShowSearchDlg(false, id, 0, 0, QString());
}

// Asks for the details and opens the information window straight away with what is already known.
// The record is copied, so the window is not given the main window's own; an account without a
// record gives a blank one.
void QTreeWidgetOwn::showFriendInfo()
{
    if (!m_currentItem || !m_currentItem->parent())
        return;
    const QString id = m_currentItem->data(0, RoleId).toString();
    CBuildMessage::BuildGetPersonalInfo(LoginUserConfig::CurrentAccountId(), id);
    UserBascInfo user;
    if (m_owner) {
        if (Friend *buddy = m_owner->GetFriendById(id))
            user = *buddy->getBascInfo();
        m_owner->OpenUserInfoDlg(&user, 1, 0, nullptr);
    }
}

// There is no online check here, unlike in the commands that change the friend list.
void QTreeWidgetOwn::SendFriendMsg()
{
    if (!m_owner || !m_currentItem)
        return;
    Friend *buddy = m_owner->GetFriendById(m_currentItem->data(0, RoleId).toString());
    if (!buddy) {
        qWarning() << "SendFriendMsg FriendInfo is NULL";
        return;
    }
    m_owner->CreateChatDlg(buddy, 0);
}

// Called through the submenu's triggered signal with the chosen action. The request is sent first,
// and then row, counts, record and database follow without waiting for an answer.
void QTreeWidgetOwn::rightMenuMoveFriendGroup(QAction *action)
{
    if (!action)
        return;
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再移动此好友！")))
        return;
    if (!m_owner || !m_currentItem || !m_currentItem->parent())
        return;
    qint16 newGroup = 0;
    if (!GroupIdFromWire(action->data().toInt(), newGroup) || newGroup == kStrangerGroupId)
        return;
    const QString id = m_currentItem->data(0, RoleId).toString();
    Friend *buddy = m_owner->GetFriendById(id);
    if (!buddy)
        return;
    // The old group is taken from the row. Choosing the group the friend is already in ends the
    // command before anything is sent.
    const qint16 oldGroup = GroupIdOf(m_currentItem);
    if (oldGroup == newGroup)
        return;
    UserBascInfo *info = buddy->getBascInfo();
    const int status = info->GetStatus();
    // This has to come before setGroupId, as it names the friend by the group the record still
    // holds.
    m_owner->UpdateFriendFlash(buddy->getGroupId(), id);
    CBuildMessage::BuildFriendInfoMod(1, id, info->GetShowName(), quint8(status), quint16(oldGroup),
                                      quint16(newGroup));
    QTreeWidgetItem *newGroupRow = m_groupRows.value(newGroup);
    if (m_groups.value(newGroup) && newGroupRow) {
        if (QTreeWidgetItem *row = m_friendRows.value(id)) {
            // The old row goes before the new one is added, so the account never has two rows. The
            // new row is filled from the friend's record, which does not depend on the deleted
            // row.
            DeleteRow(row);
            DecGroupCount(oldGroup, status, m_groups);
        }
        AddFriendItem(newGroupRow, info->GetNameShown(), info->GetSignature(), info->GetHeadPic(), status,
                      newGroup, id, kFriendHeadSize, kFriendHeadSize, 0);
        IncGroupCount(newGroup, status, m_groups);
        // The record gets its new group before UpdateFriendList passes it on.
        buddy->setGroupId(newGroup);
    }
    m_owner->UpdateFriendList(id, *buddy, 1);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->MoveFriendToGroup(id, newGroup);
    AddListVersion(kListVersionFriends, 1);
}
