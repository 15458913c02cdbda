// Dragging a friend of the friend tree onto another group: the drag source
// recorded at the press, the folded groups and the highlighted target while
// the drag runs, and the move itself (request 20, rows, counts, database row,
// FriendListVer) at the drop.
#include "qtreewidgetown.h"

#include "headpicpixmap.h"
#include "mainwindow.h"

#include "WidgetKit/headpiclabel.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/picturepath.h"

#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace {

// Runs a drag of one friend row inside the friend tree. The press stores the row in m_dragSource,
// and startDrag, the drag events and the drop do nothing useful without it, because the mime data
// carries no payload. startDrag folds the groups, blocks in ExecDrag while the events arrive, then
// unfolds what was open. The drop hands source and target to MoveFriendByDrop, which sends the
// request and then updates rows, counts, friend record and database, or starts the add or delete
// path when the stranger group is involved.
constexpr int kDragLabelWidth = 200;
constexpr int kDragLabelHeight = 25;
// A row without a stored group id yields 0, since an invalid QVariant converts to 0.
qint16 GroupOf(const QTreeWidgetItem *row)
{
    return qint16(row->data(0, QTreeWidgetOwn::RoleGroupId).toInt());
}

} // namespace

// A left press on a group row or on empty space clears the source, so no drag can start from
// there. Other buttons leave the recorded source as it was.
void QTreeWidgetOwn::RecordDragPress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_kind != KindFriends)
        return;
    m_pressPos = event->pos();
    QTreeWidgetItem *row = itemAt(event->pos());
    m_dragSource = row && row->parent() ? row : nullptr;
}

// Both pointers are raw, so they have to be dropped before the row is deleted; otherwise the next
// drag event would touch freed memory.
void QTreeWidgetOwn::ForgetDragRow(QTreeWidgetItem *row)
{
    if (m_dragSource == row)
        m_dragSource = nullptr;
    if (m_dropTarget == row)
        m_dropTarget = nullptr;
}

QString QTreeWidgetOwn::GetFriendShowName(const QString &accountId) const
{
    Friend *buddy = m_owner ? m_owner->GetFriendById(accountId) : nullptr;
    return buddy ? buddy->getBascInfo()->GetNameShown() : QString();
}

// For an unknown friend the label stays empty, and startDrag still renders it. The layout and
// children belong to the label and go with it. A pictureSize of 24 gives a head label of 26 by 26.
void QTreeWidgetOwn::BuildDragWidget(QLabel *label, const QString &accountId, const QString &name,
                                     int pictureSize)
{
    Friend *buddy = m_owner ? m_owner->GetFriendById(accountId) : nullptr;
    if (!label || !buddy)
        return;
    label->setObjectName(QStringLiteral("suspensionLabel"));
    label->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(label);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(10);
    auto *head = new HeadPicLabel(pictureSize + 2, pictureSize + 2, label);
    head->setBorderColor(QColor(QStringLiteral("#ffffff")), 2);
    UserBascInfo *info = buddy->getBascInfo();
    // HeadPicLabel paints only its own picture, never QLabel's.
    head->setHeadPic(
        GetPicPixmap(info->GetHeadPic().toInt(), info->GetStatus(), pictureSize, pictureSize, PicKindUser));
    auto *title = new QLabel(label);
    title->setObjectName(QStringLiteral("moveWidgetTitle"));
    // The name is the friend's own text; Qt's automatic format detection could otherwise read it
    // as markup.
    title->setTextFormat(Qt::PlainText);
    title->setText(name);
    layout->addWidget(head);
    layout->addWidget(title);
    layout->addStretch();
}

// Notes the open groups by id before folding anything, because the second loop wipes out that
// state. With groups 1 and 3 open out of three, the list holds 1 and 3 and only those are opened
// again.
void QTreeWidgetOwn::CollapseGroupsForDrag()
{
    m_unfoldedGroups.clear();
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        QTreeWidgetItem *row = m_groupRows.value(it.key());
        if (row && row->isExpanded())
            m_unfoldedGroups << it.key();
    }
    for (QTreeWidgetItem *row : m_groupRows)
        SetGroupItemExpanded(row, false);
}

void QTreeWidgetOwn::RestoreGroupsAfterDrag()
{
    // Looked up by id: a group may have gone while the drag ran.
    for (qint16 groupId : qAsConst(m_unfoldedGroups)) {
        if (m_groups.contains(groupId))
            SetGroupItemExpanded(m_groupRows.value(groupId), true);
    }
    m_unfoldedGroups.clear();
}

void QTreeWidgetOwn::startDrag(Qt::DropActions)
{
    if (!m_dragSource)
        return;
    // Copied out now, as the row itself may be gone once the drag runs.
    const QString accountId = m_dragSource->data(0, RoleId).toString();
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kDragMimeType), QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);

    {
        auto label = std::make_unique<QLabel>(this);
        label->setFixedSize(kDragLabelWidth, kDragLabelHeight);
        BuildDragWidget(label.get(), accountId, GetFriendShowName(accountId), 24);
        // The label is never shown, so its style is applied here before it is rendered.
        label->ensurePolished();
        QPixmap picture(label->size());
        // A new pixmap has undefined content; without the fill, areas the label leaves unpainted
        // would show garbage.
        picture.fill(Qt::transparent);
        label->render(&picture, QPoint(0, 0), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        drag->setPixmap(picture);
        // Centres the picture on the cursor: 200 by 25 gives the point (100, 12).
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }

    CollapseGroupsForDrag();
    // Rows may come and go while the drag runs; the row-removal hook clears
    // the source and target, and the groups are looked up again by id.
    ExecDrag(drag);
    drag->deleteLater();
    RestoreGroupsAfterDrag();
}

// Blocks until the drop or the cancel. This tree's drag events are delivered meanwhile, so member
// pointers must be read afresh afterwards.
Qt::DropAction QTreeWidgetOwn::ExecDrag(QDrag *drag)
{
    return drag->exec(Qt::MoveAction);
}

// Judged by the recorded source, not by the mime type, so a drag that did not begin on a friend
// row here is refused.
void QTreeWidgetOwn::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_dragSource)
        event->accept();
    else
        event->ignore();
}

void QTreeWidgetOwn::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dragSource) {
        event->ignore();
        return;
    }
    // The old highlight goes first, so at most one group is marked as the cursor moves on. A
    // friend row under the cursor stands for its group.
    if (m_dropTarget)
        m_dropTarget->setSelected(false);
    m_dropTarget = nullptr;
    QTreeWidgetItem *row = itemAt(event->pos());
    if (row && row->parent())
        row = row->parent();
    if (row) {
        row->setSelected(true);
        m_dropTarget = row;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void QTreeWidgetOwn::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_dropTarget && m_dragSource)
        m_dragSource->setSelected(false);
    event->accept();
}

void QTreeWidgetOwn::dropEvent(QDropEvent *event)
{
    if (!m_dragSource)
        return;
    QTreeWidgetItem *target = itemAt(event->pos());
    // Only group rows take a drop.
    if (!target || target->parent())
        return;
    // A drop on the friend's own group changes nothing, so no request is sent and no version is
    // counted.
    if (GroupOf(target) == GroupOf(m_dragSource))
        return;
    // The source is cleared before the move, so a further drag needs a new press.
    QTreeWidgetItem *source = std::exchange(m_dragSource, nullptr);
    MoveFriendByDrop(target, source);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void QTreeWidgetOwn::MoveFriendByDrop(QTreeWidgetItem *target, QTreeWidgetItem *source)
{
    if (!target || !source || !m_owner)
        return;
    const QString accountId = source->data(0, RoleId).toString();
    Friend *buddy = m_owner->GetFriendById(accountId);
    if (!buddy) {
        qWarning().noquote() << "MoveFriendByDrop: the friend is no longer known";
        return;
    }
    // Has to run while the friend record still names the old group.
    m_owner->UpdateFriendFlash(buddy->getGroupId(), accountId);
    const qint16 oldGroup = GroupOf(source);
    const qint16 newGroup = GroupOf(target);
    UserBascInfo *info = buddy->getBascInfo();
    const int status = info->GetStatus();
    // Leaving the stranger group means adding a friend. The row stays where it is and becomes the
    // current one first, because the menu's path takes no argument naming it.
    if (oldGroup == kStrangerGroupId) {
        setCurrentItem(source);
        m_currentItem = source;
        DropStartsAddFriend();
        return;
    }
    if (newGroup == kStrangerGroupId) {
        setCurrentItem(source);
        m_currentItem = source;
        DropStartsDeleteFriend();
        return;
    }
    const QString name = info->GetNameShown();
    // Sent before the local change; nothing below waits for an answer.
    CBuildMessage::BuildFriendInfoMod(1, accountId, name, quint8(status), quint16(oldGroup),
                                      quint16(newGroup));
    QTreeWidgetItem *newGroupRow = m_groups.contains(newGroup) ? m_groupRows.value(newGroup) : nullptr;
    if (newGroupRow) {
        // The source row must not be read from here on; account id, groups, name and status were
        // taken from it or from the friend record beforehand. The same status goes to both count
        // calls, so what leaves one group arrives in the other.
        DeleteRow(source);
        DecGroupCount(oldGroup, status, m_groups);
        AddFriendItem(newGroupRow, name, info->GetSignature(), info->GetHeadPic(), status, newGroup,
                      accountId, 20, 20, 0);
        IncGroupCount(newGroup, status, m_groups);
        // Set before UpdateFriendList, which is passed this record.
        buddy->setGroupId(newGroup);
    }
    m_owner->UpdateFriendList(accountId, *buddy, 1);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->MoveFriendToGroup(accountId, newGroup);
    AddListVersion(0, 1);
}

void QTreeWidgetOwn::DropStartsAddFriend()
{
    AddStrangerFriend(); // the menu's path, with its online check and the friend limit
}

void QTreeWidgetOwn::DropStartsDeleteFriend()
{
    RightMenuDelFriend();
}
