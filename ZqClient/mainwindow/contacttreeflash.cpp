/*
 * Links the rows of the friend and room trees to the flash animation. FlashFriend and FlashRoom
 * look up a contact's rows and pass them to Flash, which registers the contact and starts either
 * the head's shake or the group row's blink. From then on the tree signals connected in Watch
 * drive the changes: folding, rebuilt row widgets and removed rows are passed on to the animation.
 * The animation and the trees are held as QPointers, so each entry point checks for null before
 * using them.
 */
#include "contacttreeflash.h"

#include "qtreewidgetown.h"

#include "WidgetKit/falshanimation.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"

ContactTreeFlash::ContactTreeFlash(FalshAnimation *animation, QTreeWidgetOwn *friendTree,
                                   QTreeWidgetOwn *roomTree, QObject *parent)
    : QObject(parent), m_animation(animation), m_friendTree(friendTree), m_roomTree(roomTree)
{
    Watch(friendTree);
    Watch(roomTree);
}

void ContactTreeFlash::Watch(QTreeWidgetOwn *tree)
{
    // A null tree is skipped, which lets the constructor pass on either tree unchecked.
    if (!tree)
        return;
    // The lambda can hold the plain tree pointer because it runs only when that tree emits, and
    // the connection ends with the tree or with this object.
    connect(tree, &QTreeWidgetOwn::RowRemoving, this,
            [this, tree](QTreeWidgetItem *row) { OnRowRemoving(tree, row); });
    connect(tree, &QTreeWidget::itemExpanded, this,
            [this, tree](QTreeWidgetItem *row) { OnGroupToggled(tree, row, true); });
    connect(tree, &QTreeWidget::itemCollapsed, this,
            [this, tree](QTreeWidgetItem *row) { OnGroupToggled(tree, row, false); });
    // A waiting friend's head is a new widget whenever its row comes back on
    // screen: the jiggle follows it.
    connect(tree, &QTreeWidgetOwn::FriendRowWidgetBuilt, this,
            [this](QTreeWidgetItem *row, LotteryTicketLabel *widget) {
                const QString id = row->data(0, QTreeWidgetOwn::RoleId).toString();
                if (!m_animation || !widget || !m_animation->IsFriendPending(id))
                    return;
                // The new head is recorded even while the group is folded, so a later unfold does
                // not work with the old widget. The shake itself starts only if the group is open.
                m_animation->SetFriendHead(id, widget->GetHeadPicLabel());
                if (row->parent() && row->parent()->isExpanded())
                    m_animation->StartFriendHeadShake(id, widget->GetHeadPicLabel());
            });
}

bool ContactTreeFlash::Flash(QTreeWidgetOwn *tree, QTreeWidgetItem *groupRow, QTreeWidgetItem *row,
                             const QString &id, int groupId, bool room)
{
    // A row that sits under another group than the one named is refused. All checks come before
    // the first Add call, so a false result leaves nothing registered.
    if (!m_animation || !tree || !groupRow || !row || row->parent() != groupRow)
        return false;
    LotteryTicketLabel *groupWidget = tree->RowWidget(groupRow);
    LotteryTicketLabel *rowWidget = tree->RowWidget(row);
    QWidget *head = rowWidget ? rowWidget->GetHeadPicLabel() : nullptr;
    if (!groupWidget || !head)
        return false;
    FlashInfo info;
    info.groupId = groupId;
    info.id = id;
    info.groupRow = groupWidget;
    info.head = head;
    if (room) {
        m_animation->AddRoomFlashInfo(id, info);
        // In an open group the contact's own head is visible and shakes; in a folded one it is
        // hidden, so the group row flashes in its place. The friend branch chooses the same way.
        if (groupRow->isExpanded())
            m_animation->StartRoomHeadShake(id, head);
        else
            m_animation->StartRoomGroupRowFlash(groupId, groupWidget);
    } else {
        m_animation->AddFriendFlashInfo(id, info);
        if (groupRow->isExpanded())
            m_animation->StartFriendHeadShake(id, head);
        else
            m_animation->StartGroupRowFlash(qint16(groupId), groupWidget);
    }
    return true;
}

bool ContactTreeFlash::FlashFriend(const QString &accountId, qint16 groupId)
{
    QTreeWidgetOwn *tree = m_friendTree.data();
    if (!tree)
        return false;
    return Flash(tree, tree->GetGroupRow(groupId), tree->GetFriendRow(accountId), accountId, groupId, false);
}

bool ContactTreeFlash::FlashRoom(int roomId, int roomGroupId)
{
    QTreeWidgetOwn *tree = m_roomTree.data();
    if (!tree || roomGroupId < 0)
        return false;
    // Rooms are registered under their number as decimal text, so room 1024 becomes "1024".
    // OnRowRemoving also uses text ids, read from the row's RoleId.
    return Flash(tree, tree->GetRoomGroupItem(roomGroupId), tree->GetRoomItem(roomId),
                 QString::number(roomId), roomGroupId, true);
}

void ContactTreeFlash::OnRowRemoving(QTreeWidgetOwn *tree, QTreeWidgetItem *row)
{
    if (!m_animation || !row)
        return;
    const bool rooms = tree->Kind() == QTreeWidgetOwn::KindRooms;
    // Needs the row still attached to its tree, as the parent tells a group row (none) from a
    // contact row.
    QTreeWidgetItem *groupRow = row->parent();
    if (!groupRow) {
        const int groupId = row->data(0, QTreeWidgetOwn::RoleGroupId).toInt();
        if (rooms)
            m_animation->ForgetRoomGroupRow(groupId);
        else
            m_animation->ForgetFriendGroupRow(qint16(groupId));
        return;
    }
    // The group is the row it is shown under (room rows carry the stranger constant).
    const QString id = row->data(0, QTreeWidgetOwn::RoleId).toString();
    const int groupId = groupRow->data(0, QTreeWidgetOwn::RoleGroupId).toInt();
    if (rooms)
        m_animation->UpdateRoomFlash(groupId, id);
    else
        m_animation->UpdateFriendFlash(qint16(groupId), id);
}

void ContactTreeFlash::OnGroupToggled(QTreeWidgetOwn *tree, QTreeWidgetItem *row, bool expanded)
{
    // Only top-level rows are groups; a toggle of a row with a parent is ignored.
    if (!m_animation || !row || row->parent())
        return;
    const int groupId = row->data(0, QTreeWidgetOwn::RoleGroupId).toInt();
    if (tree->Kind() == QTreeWidgetOwn::KindRooms)
        m_animation->OnRoomGroupToggled(groupId, expanded);
    else
        m_animation->OnFriendGroupToggled(qint16(groupId), expanded);
}
