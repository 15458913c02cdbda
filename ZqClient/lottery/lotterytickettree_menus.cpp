// The lottery tree's menus and the operations behind them: groups, the kind
// manager, removing and moving kinds, the reminder switch and the pages of a
// kind. Changes show at once; each waits by id for its answer, and a refused
// one is put back as it was.
#include "lotterytickettree.h"

#include "core/cbuildmessage.h"
#include "core/dbsqlitelottery.h"
#include "core/followedlotteryrecord.h"
#include "core/loginuserconfig.h"

#include "LotteryWindows/lotterymanagedlg.h"
#include "LotteryWindows/lotterywebaddress.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/widgethelpers.h"
#include "chat/createnewgroup.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QPointer>

namespace {

// Keys for Action(), counted from 0, so ActRemind is 9. A name inserted in the middle shifts those
// after it, and m_actions has to be filled by the same numbering.
enum ActionIndex
{
    ActCreateGroup,
    ActRenameGroup,
    ActDeleteGroup,
    ActManage,
    ActPlayExplain,
    ActHistory,
    ActTrend,
    ActVideo,
    ActRemove,
    ActRemind
};

constexpr const char *kGroupIcon = ":/images/mainimage/jt1.png";
constexpr const char *kRemindIcon = ":/images/mainimage/xz.png";

// A count of 3 is shown as "( 3 )". Group rows get this text when they are created, renamed or put
// back.
QString CountText(int count)
{
    return QStringLiteral("( %1 )").arg(count);
}

// Gives null, with a warning in the log, when no lottery database is there. Callers test the
// result and carry on without storing, so menus and rows still work.
DBSqliteLottery *MenuDb()
{
    DBSqliteLottery *db = GetDBSqliteLottery();
    if (!db)
        qWarning() << "LotteryTicketTree: no lottery database for the menus";
    return db;
}

/** @brief The confirmation box of the tree: 1 on yes. */
int Confirm(const QString &content, const QString &title)
{
    // exec() runs a nested event loop: server answers can arrive and the tree itself can be
    // destroyed before it returns. That is why callers hold a QPointer to the tree and look their
    // row up again by id afterwards.
    NoticeDialog notice(11, 0);
    notice.SetTitle(title);
    notice.SetContent(content);
    return notice.exec();
}

} // namespace

// An index without an entry gives null, which UpdateRemindIcon tests before it sets the icon.
QAction *LotteryTicketTree::Action(int index) const
{
    return m_actions.value(index);
}

int LotteryTicketTree::CurrentLotteryId() const
{
    // 0 stands for no kind. It comes back without a current row, and also for a row that holds no
    // number under RoleId, because an empty QVariant converts to 0.
    return m_curItem ? m_curItem->data(0, RoleId).toInt() : 0;
}

// ---- Menus ---------------------------------------------------------------------------

void LotteryTicketTree::rightMenu(QPoint point)
{
    if (!LastPressWasRight())
        return;
    QTreeWidgetItem *item = itemAt(point);
    if (!item)
        return;
    // The slots behind the menu actions take no row as argument; they read m_curItem. A chosen
    // action runs before exec() returns, so the row must be set here and stay set until the menu
    // has finished.
    m_curItem = item;
    QPointer<LotteryTicketTree> self(this);
    // A row without a parent is a group, a row with one is a kind. The groups get the rename
    // entry, the kinds their pages, the reminder switch and the removal.
    if (!item->parent()) {
        MyMenu menu(this);
        menu.addAction(Action(ActRenameGroup));
        menu.exec(QCursor::pos());
    } else {
        // Must come before the menu is shown: it sets the icon and also stores m_remindFlag, which
        // SetLotteryRemind relies on to know which way to switch.
        UpdateRemindIcon(item->data(0, RoleId).toInt());
        MyMenu menu(this);
        menu.addAction(Action(ActPlayExplain));
        menu.addAction(Action(ActHistory));
        menu.addAction(Action(ActTrend));
        // Declared after its parent menu, so it is destroyed first and leaves the parent's child
        // list. In the other order the parent would delete an object that lives on the stack.
        MyMenu remind(QStringLiteral("开奖提醒"), &menu);
        remind.addAction(Action(ActRemind));
        menu.addMenu(&remind);
        menu.addAction(Action(ActRemove));
        menu.exec(QCursor::pos());
    }
    // Members may be touched only if the tree outlived the menu. The row pointer is then dropped,
    // because later answers can remove the row it points to.
    if (self)
        m_curItem = nullptr;
}

void LotteryTicketTree::UpdateRemindIcon(int lotteryId)
{
    DBSqliteLottery *db = MenuDb();
    const int sound = db ? db->GetLotterySound(lotteryId) : 0;
    const int pop = db ? db->GetLotteryPop(lotteryId) : 0;
    // One active switch is enough to count as on. With sound 0 and pop 1 the flag is true, and the
    // next use of the switch writes 0 to both; only from 0 and 0 does it write 1 to both.
    m_remindFlag = sound != 0 || pop != 0;
    if (QAction *remind = Action(ActRemind))
        remind->setIcon(m_remindFlag ? QIcon(QLatin1String(kRemindIcon)) : QIcon());
}

// Turns the state read by UpdateRemindIcon around instead of reading the database again. Nothing
// is sent to the server: the two switches are stored in the local database alone.
void LotteryTicketTree::SetLotteryRemind()
{
    const int lotteryId = CurrentLotteryId();
    if (lotteryId == 0)
        return;
    DBSqliteLottery *db = MenuDb();
    if (!db)
        return;
    // On sets both switches, off clears both.
    const int value = m_remindFlag ? 0 : 1;
    db->UpdateLotterySound(value, lotteryId);
    db->UpdateLotteryPop(value, lotteryId);
}

// ---- Groups --------------------------------------------------------------------------

void LotteryTicketTree::createCroup()
{
    QPointer<LotteryTicketTree> self(this);
    CreateNewGroup dialog(0, QString(), QString(), 3);
    // Centres the dialog over the main window by taking half its size off the window's centre.
    // With the centre at (800, 500) and a dialog of 300 by 200, whose rect centre is (149, 99), it
    // lands at (651, 401).
    dialog.move(window()->geometry().center() - dialog.rect().center());
    if (dialog.exec() != 1 || !self)
        return;
    QString name = dialog.GetName();
    if (name.isEmpty())
        name = QStringLiteral("未命名");
    // The row comes with the answer, which names the group's id.
    CBuildMessage::BuildLotteryGroupOper(m_accountId, 0, 0, name);
}

// Renames at once in the group map, the row and the database, and asks the server at the same
// time. The old name waits in m_pendingRenames until HandleGroupOperResp drops it or
// RestoreGroupOperation puts it back.
void LotteryTicketTree::updateGroupName()
{
    if (!m_curItem || m_curItem->parent())
        return;
    // The id is read before the dialog opens. After it closes, m_curItem may point to a row that
    // is gone, so the rest of the method works with the id only.
    const int groupId = m_curItem->data(0, RoleGroupId).toInt();
    auto *label = qobject_cast<LotteryTicketLabel *>(itemWidget(m_curItem, 0));
    if (!label)
        return;
    const QString oldName = label->GetNameText();
    QPointer<LotteryTicketTree> self(this);
    CreateNewGroup dialog(quint16(groupId), QString(), oldName, 5);
    if (dialog.exec() != 1 || !self)
        return;
    // The row may have gone while the dialog was open.
    auto group = m_groups.find(groupId);
    if (group == m_groups.end() || !group->Row) {
        qDebug() << "LotteryTicketTree: group" << groupId << "went while it was renamed";
        return;
    }
    const QString newName = dialog.GetName();
    // Keeps the oldest name while an answer is outstanding. After A to B and then B to C, the
    // stored name is still A, the last one from before the unanswered renames.
    if (!m_pendingRenames.contains(groupId))
        m_pendingRenames.insert(groupId, group->GroupName);
    group->GroupName = newName;
    SetGroupRowText(group->Row, newName, CountText(group->Count));
    CBuildMessage::BuildLotteryGroupOper(m_accountId, 2, quint32(groupId), newName);
    if (DBSqliteLottery *db = MenuDb())
        db->UpdateLotteryGroupName(newName, groupId);
}

// Takes the row away once the user agrees and keeps a copy of the group for a refusal. The
// database entry stays until the server accepts, so a refused deletion needs no repair there.
void LotteryTicketTree::deleteGroup()
{
    if (!m_curItem)
        return;
    const int groupId = m_curItem->data(0, RoleGroupId).toInt();
    // Group 1 is the default group. startManagerUI falls back on its row when no row is current,
    // so it must not be deleted.
    if (groupId == 1) {
        ShowSystemNotice(QStringLiteral("默认分组不能删除！"));
        return;
    }
    // Both the rows on screen and the stored count have to be zero. A group with Count 2 whose
    // rows are not shown is kept as well.
    if (m_curItem->childCount() > 0 || m_groups.value(groupId).Count > 0) {
        ShowSystemNotice(QStringLiteral("请移动或移除该组彩种再执行此操作！"));
        return;
    }
    QPointer<LotteryTicketTree> self(this);
    if (Confirm(QStringLiteral("确定删除选中的彩种分组？"), QStringLiteral("删除彩种分组")) != 1 || !self)
        return;
    auto group = m_groups.find(groupId);
    if (group == m_groups.end() || !group->Row) {
        qDebug() << "LotteryTicketTree: group" << groupId << "went before its deletion was confirmed";
        return;
    }
    LotteryGroupItem kept = *group;
    // The copy outlives the row, so it must not carry the row's pointer. RestoreGroupOperation
    // fills in a new one.
    kept.Row = nullptr;
    m_pendingGroupDeletes.insert(groupId, kept);
    RemoveGroupRows({groupId});
    // The current row is the one just removed; a later slot must not follow the old pointer.
    m_curItem = nullptr;
    viewport()->update();
    CBuildMessage::BuildLotteryGroupOper(m_accountId, 1, quint32(groupId), QString());
}

// Finishes the three group operations: 0 creates, 1 deletes and 2 renames. A refusal goes to
// RestoreGroupOperation before the notice is shown, and leaves the group version as it is.
void LotteryTicketTree::HandleGroupOperResp(const QByteArray &body)
{
    ZqLottery::_STRUCT_TICKETGROUPOPER_RESP reply;
    if (!LotteryReplies::ReadGroupOper(body, reply))
        return;
    const int groupId = int(reply.GroupId);
    const QString name = fixedfield::Utf8(reply.GroupName);
    if (reply.Result != 0) {
        qDebug().noquote() << QStringLiteral("彩票组操作%1失败！").arg(reply.Operation);
        RestoreGroupOperation(int(reply.Operation), groupId);
        ShowErrorCodeNotice(int(reply.Result));
        return;
    }
    // Raised by one for an accepted answer, even if its operation turns out to be unknown below.
    AddLotteryVer(LOTTERY_GROUP_VER, 1);
    if (reply.Operation > 2) {
        // An accepted answer the tree cannot place ends what waited on its
        // group: a later refusal must not bring back a name from before it.
        qDebug().noquote() << QStringLiteral("该彩票模块组操作不存在OperId = [%1]").arg(reply.Operation);
        m_pendingRenames.remove(groupId);
        m_pendingGroupDeletes.remove(groupId);
        return;
    }
    DBSqliteLottery *db = MenuDb();
    switch (reply.Operation) {
    case 0:
        // The id comes from the server, so it is checked against 1 to kMaxGroupId before it is
        // stored. AddNewGroup makes the same check for the row, since it is called here in either
        // case.
        if (groupId > 0 && groupId <= kMaxGroupId && db)
            db->InsertLotteryGroup(groupId, name);
        AddNewGroup(groupId, name);
        break;
    case 1:
        m_pendingGroupDeletes.remove(groupId);
        if (db)
            db->DeleteLotteryGroup(groupId);
        break;
    default:
        m_pendingRenames.remove(groupId);
        // Writes the name from the answer over the one stored when the rename was sent, so the
        // database ends with the server's wording.
        if (db)
            db->UpdateLotteryGroupName(name, groupId);
        break;
    }
}

// Undoes what was shown early, if something is still waiting under this id. A rename is also
// written back to the database, where updateGroupName had already put the new name. A refused
// creation has nothing to undo, as its row is made only on acceptance.
void LotteryTicketTree::RestoreGroupOperation(int operation, int groupId)
{
    if (operation == 2 && m_pendingRenames.contains(groupId)) {
        const QString oldName = m_pendingRenames.take(groupId);
        auto group = m_groups.find(groupId);
        if (group != m_groups.end()) {
            group->GroupName = oldName;
            SetGroupRowText(group->Row, oldName, CountText(group->Count));
        }
        if (DBSqliteLottery *db = MenuDb())
            db->UpdateLotteryGroupName(oldName, groupId);
    } else if (operation == 1 && m_pendingGroupDeletes.contains(groupId) && !m_groups.contains(groupId)) {
        LotteryGroupItem group = m_pendingGroupDeletes.take(groupId);
        group.Row =
            CreateGroupRow(group.GroupName, CountText(group.Count), QLatin1String(kGroupIcon), groupId);
        m_groups.insert(groupId, group);
    }
}

// A new group starts with the count "( 0 )". An id outside 1 to kMaxGroupId is ignored, and so is
// one that already has a row; an entry without a row is replaced.
void LotteryTicketTree::AddNewGroup(int groupId, const QString &name)
{
    if (groupId <= 0 || groupId > kMaxGroupId) {
        qDebug().noquote() << QStringLiteral("彩票分组Id[%1]获取错误").arg(groupId);
        return;
    }
    if (m_groups.contains(groupId) && m_groups.value(groupId).Row) {
        qDebug() << "LotteryTicketTree: group" << groupId << "already has a row";
        return;
    }
    LotteryGroupItem group;
    group.GroupId = groupId;
    group.GroupName = name;
    group.Row = CreateGroupRow(name, CountText(0), QLatin1String(kGroupIcon), groupId);
    if (!group.Row)
        qDebug().noquote() << QStringLiteral("彩票分组添加失败%1").arg(groupId);
    // Entered even if no row could be made, so the group is known by id. Code that uses the row
    // after a dialog therefore tests it for null.
    m_groups.insert(groupId, group);
}

// ---- The kind manager ----------------------------------------------------------------

void LotteryTicketTree::mamageLottery()
{
    CBuildMessage::BuildGetLotteryClassVer(m_accountId);
    QList<QStringList> rows;
    if (DBSqliteLottery *db = MenuDb())
        db->SelectLotteryClass(rows);
    if (rows.isEmpty())
        qDebug().noquote() << QStringLiteral("数据库的所有彩种数据保存为空");
    if (m_kinds.isEmpty())
        LoadClassRows(rows);
    startManagerUI();
}

void LotteryTicketTree::startManagerUI()
{
    if (m_kinds.isEmpty())
        qDebug().noquote() << QStringLiteral("所有彩种的Map为空!");
    QTreeWidgetItem *current = m_curItem;
    // Opened without a current row, the manager starts at group 1; if that has no row either, it
    // does not open.
    if (!current)
        current = m_groups.value(1).Row;
    if (!current)
        return;
    const int groupId = current->data(0, RoleGroupId).toInt();
    QPointer<LotteryTicketTree> self(this);
    // Modal to the main window only: a draw's win prompt, which slides up over
    // the manager's buttons and stays on top, must still take its close click.
    QPointer<LotteryManageDlg> dialog = new LotteryManageDlg(0, window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->SetLotteryClassMap(m_kinds);
    dialog->SetCurrentGroup(groupId, 0);
    dialog->SetLotteryMap(m_followed);
    const int answer = dialog->exec();
    // The main window, and the manager with it, may have gone during the run.
    QMap<int, LotteryItemRecord> chosen;
    if (dialog && answer == 1)
        dialog->GetSelectedMap(chosen);
    // The dialog is a child of the main window and may already have been deleted with it. The
    // QPointer is null in that case, and deleting null does nothing.
    delete dialog.data();
    if (self && answer == 1)
        AddManagedLotteries(chosen);
}

// Asks the server to follow the chosen kinds that are not followed yet. With 3, 5 and 8 chosen and
// 5 already followed, only 3 and 8 are sent; if none is left, no message goes out.
void LotteryTicketTree::AddManagedLotteries(const QMap<int, LotteryItemRecord> &chosen)
{
    QList<FollowedLotteryRecord> added;
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        if (m_followed.contains(int(it->LotteryId)))
            continue;
        FollowedLotteryRecord record;
        record.LotteryId = it->LotteryId;
        record.GroupId = quint32(m_curGroupId);
        record.Reserved = 0;
        added.append(record);
    }
    // The rows come with the answer.
    if (!added.isEmpty())
        CBuildMessage::BuildManagerLottery(m_accountId, added);
}

// ---- Removing and moving kinds ---------------------------------------------------------

void LotteryTicketTree::deletLottery()
{
    if (!m_curItem || !m_curItem->parent())
        return;
    const int lotteryId = CurrentLotteryId();
    QPointer<LotteryTicketTree> self(this);
    if (Confirm(QStringLiteral("确定移除此彩种？"), QStringLiteral("移除彩种")) != 1 || !self)
        return;
    // The row may have gone while the box was open (a list answer).
    QTreeWidgetItem *row = m_rows.value(lotteryId);
    if (!row || !row->parent() || !m_followed.contains(lotteryId)) {
        qDebug() << "LotteryTicketTree: kind" << lotteryId << "went before its removal was confirmed";
        return;
    }
    CloseLeaveOutPanel(lotteryId);
    int openType = 0;
    int openId = 0;
    if (m_host)
        m_host->GetHistoryLottery(&openType, &openId);
    if (openType == 1 && openId == lotteryId) {
        ShowSystemNotice(QStringLiteral("请先关闭此彩种的历史奖号后，再移除该彩种"));
        return;
    }
    openType = openId = 0;
    if (m_host)
        m_host->GetTrendLottery(&openType, &openId);
    if (openType == 1 && openId == lotteryId) {
        ShowSystemNotice(QStringLiteral("请先关闭此彩种的走势图后，再移除该彩种"));
        return;
    }
    // The group is read from the row's parent now, after the box, because the kind may have been
    // moved to another group meanwhile.
    RemoveFollowedNow(row->parent()->data(0, RoleGroupId).toInt(), lotteryId);
    m_curItem = nullptr;
}

// Removes a followed kind without asking. The row's parent names the group; the group in the
// record serves when the kind has no row.
void LotteryTicketTree::DeleteLotteryNow(int lotteryId)
{
    if (!m_followed.contains(lotteryId))
        return;
    const int groupId = int(m_followed.value(lotteryId).Record.GroupId);
    QTreeWidgetItem *row = m_rows.value(lotteryId);
    RemoveFollowedNow(row && row->parent() ? row->parent()->data(0, RoleGroupId).toInt() : groupId,
                      lotteryId);
}

// The entry has to be copied into m_pendingRemovals before it leaves m_followed, as
// HandleDelTicketResp rebuilds the row from that copy if the server refuses.
void LotteryTicketTree::RemoveFollowedNow(int groupId, int lotteryId)
{
    CBuildMessage::BuildDelLottery(m_accountId, quint32(lotteryId));
    PendingRemoval pending;
    pending.groupId = groupId;
    pending.entry = m_followed.value(lotteryId);
    m_pendingRemovals.insert(lotteryId, pending);
    RemoveLotteryRow(groupId, lotteryId);
    m_followed.remove(lotteryId);
}

// The database entry goes only on acceptance. A refusal puts the row back and leaves the list
// version alone.
void LotteryTicketTree::HandleDelTicketResp(const QByteArray &body)
{
    LotteryReplies::ResultIdReply reply;
    if (!LotteryReplies::ReadDelete(body, reply))
        return;
    const int lotteryId = int(reply.value);
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("删除彩种失败") << QStringLiteral("Fail Result=")
                           << reply.result;
        if (m_pendingRemovals.contains(lotteryId)) {
            const PendingRemoval pending = m_pendingRemovals.take(lotteryId);
            PutBackRow(pending.groupId, pending.entry);
        }
        return;
    }
    m_pendingRemovals.remove(lotteryId);
    if (DBSqliteLottery *db = MenuDb())
        db->DeleteLotteryList(lotteryId);
    // With the last kind gone there is nothing to show: the hover panel is closed, its waiting id
    // is cleared and the tree is hidden.
    if (m_followed.isEmpty()) {
        if (m_hoverPanel)
            CloseMoveLeaveOut(m_pendingHoverId);
        m_pendingHoverId = 0;
        ShowTree(false);
    }
    AddLotteryVer(LOTTERY_LIST_VER, 1);
}

// Shared by refused removals, moves and refused moves. The kind must be out of m_followed when
// this is called, otherwise it returns without making a row.
void LotteryTicketTree::PutBackRow(int wantedGroupId, const LotteryMapEntry &entry)
{
    const int lotteryId = int(entry.Record.LotteryId);
    if (m_followed.contains(lotteryId))
        return;
    // The kind's group may have gone while the server was asked: the kind
    // stays followed and comes back under a group that is there.
    int groupId = wantedGroupId;
    if (!m_groups.contains(groupId)) {
        // Falls back first on the current group, then on the lowest id in the map. If group 5 is
        // gone and the current group 3 exists, the kind goes under 3; -1 means there is no group
        // at all.
        groupId = m_groups.contains(m_curGroupId) ? m_curGroupId
                  : m_groups.isEmpty()            ? -1
                                                  : m_groups.firstKey();
        qDebug() << "LotteryTicketTree: group" << wantedGroupId << "of kind" << lotteryId
                 << "went meanwhile; the kind goes back under group" << groupId;
    }
    LotteryMapEntry back = entry;
    if (groupId < 0) {
        // Without any group the kind waits in the followed map for the next group list.
        m_followed.insert(lotteryId, back);
        return;
    }
    back.Record.GroupId = quint32(groupId);
    m_followed.insert(lotteryId, back);
    const int current = m_curGroupId;
    // InsertLotteryItem gets only the record, so the target group is set as the current one for
    // the length of the call and the user's own group is restored after it.
    m_curGroupId = groupId;
    InsertLotteryItem(back.Record);
    m_curGroupId = current;
    ShowTree(true);
}

void LotteryTicketTree::moveTicketLottery(QAction *action)
{
    if (!m_curItem || !action)
        return;
    const int target = action->data().toInt();
    const int lotteryId = CurrentLotteryId();
    if (!m_groups.contains(target) || !m_followed.contains(lotteryId))
        return;
    const int from = m_curItem->parent() ? m_curItem->parent()->data(0, RoleGroupId).toInt() : m_curGroupId;
    // The first origin is kept while an answer is outstanding: after moves from 2 to 3 and from 3
    // to 4, the stored group is still 2.
    if (!m_pendingMoves.contains(lotteryId))
        m_pendingMoves.insert(lotteryId, from);
    // Taken out of the map rather than copied, because PutBackRow does nothing for a kind that is
    // still followed.
    const LotteryMapEntry entry = m_followed.take(lotteryId);
    RemoveLotteryRow(from, lotteryId);
    m_curItem = nullptr;
    // Shown under the group it goes to, back under the old one if the server refuses.
    PutBackRow(target, entry);
    CBuildMessage::BuildMoveLottery(m_accountId, quint32(target), quint32(lotteryId));
}

void LotteryTicketTree::HandleMoveTicketResp(const QByteArray &body)
{
    LotteryReplies::ResultIdReply reply;
    if (!LotteryReplies::ReadMove(body, reply))
        return;
    const int lotteryId = int(reply.value);
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("移动彩种失败");
        // Both tests matter: without a stored origin there is no group to return to, and a kind
        // removed meanwhile must not come back.
        if (m_pendingMoves.contains(lotteryId) && m_followed.contains(lotteryId)) {
            const int from = m_pendingMoves.take(lotteryId);
            QTreeWidgetItem *row = m_rows.value(lotteryId);
            const LotteryMapEntry entry = m_followed.take(lotteryId);
            // The row is looked for under its present parent, which need not be the requested
            // group, since PutBackRow may have chosen another one.
            RemoveLotteryRow(
                row && row->parent() ? row->parent()->data(0, RoleGroupId).toInt() : m_curGroupId, lotteryId);
            PutBackRow(from, entry);
        }
        return;
    }
    m_pendingMoves.remove(lotteryId);
    // In an accepted answer value is the kind and value2 the group it now belongs to. The database
    // learns of the move only here.
    if (DBSqliteLottery *db = MenuDb())
        db->MoveLotteryToGroup(int(reply.value2), lotteryId);
    AddLotteryVer(LOTTERY_LIST_VER, 1);
}

// ---- Pages of a kind -------------------------------------------------------------------

void LotteryTicketTree::Dolottery()
{
    const int lotteryId = CurrentLotteryId();
    if (lotteryId == 0)
        return;
    CBuildMessage::BuildGetPlayExplain(m_accountId, quint32(lotteryId));
}

void LotteryTicketTree::HandlePlayExplainResp(const QByteArray &body)
{
    LotteryClassRecord kind;
    if (!LotteryReplies::ReadPlayExplain(body, kind))
        return;
    // The address comes from the server: only a web page is opened.
    const QUrl url = LotteryWebAddress::WebUrl(fixedfield::Utf8(kind.LotteryPlayExplain),
                                               "LotteryTicketTree: play explanation");
    if (url.isEmpty())
        return;
    // An opener that has been set takes the place of the desktop's handler.
    if (m_urlOpener)
        m_urlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

void LotteryTicketTree::historyNum()
{
    if (!m_curItem || !m_host)
        return;
    m_host->showHistoryNum(m_curItem->data(0, RoleGroupId).toInt(), CurrentLotteryId(), 1);
}

void LotteryTicketTree::trendPic()
{
    if (!m_curItem || !m_host)
        return;
    m_host->showWinCheck(m_curItem->data(0, RoleGroupId).toInt(), CurrentLotteryId(), 1);
}

void LotteryTicketTree::voide() {}
