#include "qtreewidgetown.h"

#include "headpicpixmap.h"
#include "mainwindow.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/widgethelpers.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>

namespace {

constexpr int kGroupRowWidth = 45;
constexpr int kGroupRowHeight = 25;
constexpr int kChildRowHeight = 30;
constexpr int kFriendHeadSize = 22;
constexpr int kStatusBusy = 3;
constexpr int kStatusOffline = 2;
const char *const kBrimleProgram = "ZqBrimle.exe";
const char *const kBusyPicture = ":/images/trayIcon/busy.png";
const char *const kUnnamedGroup = "未命名分组";
// Data a friend row keeps for the widget it is given while on screen.
constexpr int kRoleRemark = Qt::UserRole + 16;
constexpr int kRoleStatus = Qt::UserRole + 17;
// At most this many rows are looked at for one screen (a tall screen of 30 px rows).
constexpr int kMaxShownRows = 400;

bool CountsAsOnline(int status)
{
    return status == 0 || status == kStatusBusy;
}

QPixmap FriendPicture(int picture, int status)
{
    QPixmap pixmap = GetPicPixmap(picture, status, kFriendHeadSize, kFriendHeadSize, PicKindUser);
    if (status == kStatusBusy)
        pixmap = AddStateIconToHeadPic(pixmap, QPixmap(QLatin1String(kBusyPicture)));
    return pixmap;
}

QString RoomNameOf(const _STROOMINFOOFUSER_RESP_ &room)
{
    return fixedfield::Utf8(room.szRoomName);
}

} // namespace

QTreeWidgetOwn::QTreeWidgetOwn(MainWindow *owner, int kind, QWidget *parent) : QTreeWidget(parent)
{
    LoadStyleSheet(QStringLiteral(":/qss/styletreewidget.qss"));
    m_owner = owner;
    m_kind = kind;
    InitMembers();
    InitTree();
    // Row widgets follow the screen once the view has settled, never inside its own layout.
    m_rowWidgetTimer.setSingleShot(true);
    m_rowWidgetTimer.setInterval(0);
    connect(&m_rowWidgetTimer, &QTimer::timeout, this, &QTreeWidgetOwn::UpdateRowWidgets);
}

QTreeWidgetOwn::~QTreeWidgetOwn()
{
    qDeleteAll(m_roomActions);
    m_roomActions.clear();
    // Ends only the program this tree started, and only while the id still names it.
    if (m_brimleProcessId != 0)
        KillProcessByIdAndName(m_brimleProcessId, QLatin1String(kBrimleProgram));
    m_brimleProcessId = 0;
    // The rows go with the view; the maps only point at them.
    m_friendRows.clear();
    m_groupRows.clear();
    m_roomRows.clear();
    m_roomGroupRows.clear();
    m_lazyRows.clear();
}

void QTreeWidgetOwn::LoadStyleSheet(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(file.readAll()));
}

void QTreeWidgetOwn::InitMembers()
{
    m_rightPress = false;
    m_currentItem = nullptr;
    m_currentRoomId = 0;
    m_brimleProcessId = 0;
    m_greyPicture = false;
    m_moveActions.clear();
}

void QTreeWidgetOwn::InitTree()
{
    // Column 1 holds the sort key and is never shown.
    setColumnCount(2);
    setColumnHidden(1, true);
    header()->hide();
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(false);
    setDragDropOverwriteMode(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setRootIsDecorated(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIconSize(QSize(20, 80));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemActivated, this, &QTreeWidgetOwn::disItemClicked);
    connect(this, &QTreeWidget::itemPressed, this, &QTreeWidgetOwn::disItemClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &QTreeWidgetOwn::disItemDoubClicked);
    connect(this, &QTreeWidget::itemExpanded, this, &QTreeWidgetOwn::ScheduleRowWidgets);
    connect(this, &QTreeWidget::itemCollapsed, this, &QTreeWidgetOwn::ScheduleRowWidgets);
    if (m_kind == KindRooms) {
        connect(this, &QWidget::customContextMenuRequested, this, &QTreeWidgetOwn::RightRoomMenu);
        CreateRoomActions();
    } else if (m_kind == KindFriends) {
        connect(this, &QWidget::customContextMenuRequested, this, &QTreeWidgetOwn::RightMouseMenu);
        CreateFriendActions();
    }
}

void QTreeWidgetOwn::AssertGuiThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

QString QTreeWidgetOwn::SetSortKey(int value)
{
    switch (value) {
    case 0:
        return QStringLiteral("A");
    case 3:
        return QStringLiteral("B");
    case 1:
        return QStringLiteral("C");
    default:
        return QStringLiteral("D");
    }
}

LotteryTicketLabel *QTreeWidgetOwn::RowWidget(QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    // A friend row holds a widget only while it is in m_lazyRows; asking the view
    // first would look the row up among all its siblings.
    if (!IsLazyRow(row) || m_lazyRows.contains(row))
        return qobject_cast<LotteryTicketLabel *>(itemWidget(row, 0));
    if (row->treeWidget() != this)
        return nullptr;
    LotteryTicketLabel *widget = BuildFriendRowWidget(row);
    // Given back at the next look at the screen if the row is not on it.
    ScheduleRowWidgets();
    return widget;
}

// ---- Row widgets of friend rows ---------------------------------------------------

bool QTreeWidgetOwn::IsLazyRow(const QTreeWidgetItem *row) const
{
    // Lottery rows carry widgets of their own kind that the tree cannot rebuild from data.
    return row && row->parent() && m_kind != KindRooms && m_kind != KindLottery;
}

QTreeWidgetItem *QTreeWidgetOwn::NewFriendRow(const QString &name, const QString &secondText,
                                              const QString &picture, int status, int role256,
                                              const QString &id) const
{
    auto *item = new QTreeWidgetItem(0);
    item->setData(0, RoleGroupId, role256);
    item->setData(0, RoleId, id);
    item->setData(0, RolePicture, picture);
    item->setData(0, RoleName, name);
    item->setData(0, kRoleRemark, secondText);
    item->setData(0, kRoleStatus, status);
    item->setToolTip(0, WidgetKit::LiteralText(secondText));
    // The height of the row widget, whether the row holds one or not.
    item->setSizeHint(0, QSize(0, kChildRowHeight));
    item->setText(1, SetSortKey(status));
    return item;
}

void QTreeWidgetOwn::RegisterFriendRow(const QString &id, QTreeWidgetItem *row)
{
    if (m_kind != KindFriends)
        return;
    // A second row for one account would leave the first unreachable.
    if (QTreeWidgetItem *old = m_friendRows.value(id); old && old != row)
        DeleteRow(old);
    m_friendRows.insert(id, row);
}

LotteryTicketLabel *QTreeWidgetOwn::BuildFriendRowWidget(QTreeWidgetItem *row)
{
    auto *head = new HeadPicLabel(kFriendHeadSize, kFriendHeadSize);
    head->setBorderColor(QColor(255, 255, 255, 255), 2);
    head->setHeadPic(
        FriendPicture(row->data(0, RolePicture).toString().toInt(), row->data(0, kRoleStatus).toInt()));
    auto *widget = new LotteryTicketLabel(head, m_kind, kChildRowHeight, 0, this);
    widget->SetNameText(row->data(0, RoleName).toString());
    widget->SetRemarkText(row->data(0, kRoleRemark).toString());
    widget->SetAddButtonVisible(false, nullptr);
    setItemWidget(row, 0, widget);
    m_lazyRows.insert(row);
    emit FriendRowWidgetBuilt(row, widget);
    return widget;
}

void QTreeWidgetOwn::DropRowWidget(QTreeWidgetItem *row)
{
    if (!m_lazyRows.remove(row) && IsLazyRow(row))
        return; // a friend row without a widget
    if (QWidget *widget = itemWidget(row, 0)) {
        removeItemWidget(row, 0);
        delete widget;
    }
}

void QTreeWidgetOwn::ScheduleRowWidgets()
{
    if (!m_rowWidgetTimer.isActive())
        m_rowWidgetTimer.start();
}

void QTreeWidgetOwn::UpdateRowWidgets()
{
    QSet<QTreeWidgetItem *> shown;
    if (isVisible()) {
        const int bottom = viewport()->height();
        int looked = 0;
        for (QTreeWidgetItem *item = itemAt(QPoint(1, 1)); item && looked < kMaxShownRows;
             item = itemBelow(item), ++looked) {
            const QRect rect = visualItemRect(item);
            if (!rect.isValid() || rect.top() >= bottom)
                break;
            if (IsLazyRow(item))
                shown.insert(item);
        }
    }
    const QList<QTreeWidgetItem *> held = m_lazyRows.values();
    for (QTreeWidgetItem *row : held) {
        if (!shown.contains(row))
            DropRowWidget(row);
    }
    for (QTreeWidgetItem *row : qAsConst(shown)) {
        if (!m_lazyRows.contains(row))
            BuildFriendRowWidget(row);
    }
}

void QTreeWidgetOwn::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    ScheduleRowWidgets();
}

void QTreeWidgetOwn::updateGeometries()
{
    QTreeWidget::updateGeometries();
    ScheduleRowWidgets();
}

void QTreeWidgetOwn::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    ScheduleRowWidgets();
}

void QTreeWidgetOwn::hideEvent(QHideEvent *event)
{
    QTreeWidget::hideEvent(event);
    ScheduleRowWidgets();
}

void QTreeWidgetOwn::SetGroupItemExpanded(QTreeWidgetItem *groupRow, bool unfold)
{
    if (!groupRow)
        return;
    groupRow->setExpanded(unfold);
    if (LotteryTicketLabel *widget = RowWidget(groupRow))
        widget->SetRootIcon(QLatin1String(unfold ? kArrowUnfolded : kArrowFolded));
}

// ---- Rows -------------------------------------------------------------------

void QTreeWidgetOwn::ForgetRow(QTreeWidgetItem *row)
{
    if (m_currentItem == row)
        m_currentItem = nullptr;
    ForgetDragRow(row);
    const QString id = row->data(0, RoleId).toString();
    if (m_friendRows.value(id) == row)
        m_friendRows.remove(id);
    bool ok = false;
    const int roomId = id.toInt(&ok);
    if (ok && m_roomRows.value(roomId) == row)
        m_roomRows.remove(roomId);
    if (!row->parent()) {
        const int groupId = row->data(0, RoleGroupId).toInt();
        if (m_groupRows.value(qint16(groupId)) == row)
            m_groupRows.remove(qint16(groupId));
        if (m_roomGroupRows.value(groupId) == row)
            m_roomGroupRows.remove(groupId);
    }
}

void QTreeWidgetOwn::ReleaseRow(QTreeWidgetItem *row)
{
    for (int i = row->childCount() - 1; i >= 0; --i)
        ReleaseRow(row->child(i));
    ForgetRow(row);
    emit RowRemoving(row);
    DropRowWidget(row);
}

void QTreeWidgetOwn::DeleteRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    AssertGuiThread();
    ReleaseRow(row);
    // Children leave in one step: one by one, each would search its parent's whole list.
    qDeleteAll(row->takeChildren());
    delete row;
}

void QTreeWidgetOwn::ClearGroupChildren(QTreeWidgetItem *groupRow)
{
    if (!groupRow)
        return;
    AssertGuiThread();
    for (int i = groupRow->childCount() - 1; i >= 0; --i)
        ReleaseRow(groupRow->child(i));
    qDeleteAll(groupRow->takeChildren());
}

void QTreeWidgetOwn::RemoveAllFriendRows()
{
    for (QTreeWidgetItem *groupRow : m_groupRows.values())
        ClearGroupChildren(groupRow);
}

void QTreeWidgetOwn::ClearGroupRows()
{
    // The records stay: they belong to the main window's group map.
    while (topLevelItemCount() > 0)
        DeleteRow(topLevelItem(topLevelItemCount() - 1));
    m_groups.clear();
}

bool QTreeWidgetOwn::RemoveFriendRow(const QString &accountId)
{
    QTreeWidgetItem *row = m_friendRows.value(accountId);
    if (!row)
        return false;
    DeleteRow(row);
    return true;
}

bool QTreeWidgetOwn::RemoveGroupRow(qint16 groupId)
{
    QTreeWidgetItem *row = m_groupRows.value(groupId);
    if (!row)
        return false;
    m_groups.remove(groupId);
    DeleteRow(row);
    return true;
}

void QTreeWidgetOwn::SortGroup(QTreeWidgetItem *groupRow)
{
    if (!groupRow)
        return;
    groupRow->sortChildren(1, m_kind == KindRooms ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QTreeWidgetItem *QTreeWidgetOwn::AddGroupItem(const QString &name, const QString &arrow, int groupId,
                                              int width, int height)
{
    auto *item = new QTreeWidgetItem(this, 0);
    item->setSizeHint(0, QSize(width, height));
    item->setData(0, RoleGroupId, groupId);
    QString countText;
    if (m_kind == KindFriends)
        countText = QStringLiteral("(%1").arg(0) + QStringLiteral("/") + QStringLiteral("%2)").arg(0);
    else if (m_kind == KindRooms)
        countText = QStringLiteral("( %1 )").arg(0);

    auto *widget = new LotteryTicketLabel(0, this);
    widget->SetNameText(name);
    widget->SetRemarkText(countText);
    if (m_kind == KindFriends) {
        widget->SetAddButtonVisible(false, nullptr);
    } else if (m_kind == KindRooms) {
        widget->SetAddButtonVisible(true, nullptr);
        connect(widget, &LotteryTicketLabel::AddContentItem, this, &QTreeWidgetOwn::CreateRoomMenage);
    }
    item->setExpanded(false);
    widget->SetRootIcon(arrow);
    setItemWidget(item, 0, widget);
    if (m_kind == KindRooms)
        m_roomGroupRows.insert(groupId, item);
    else if (m_kind == KindFriends)
        m_groupRows.insert(qint16(groupId), item);
    return item;
}

QTreeWidgetItem *QTreeWidgetOwn::AddFriendItem(QTreeWidgetItem *groupRow, const QString &name,
                                               const QString &secondText, const QString &picture, int status,
                                               int role256, const QString &id, int headWidth, int headHeight,
                                               int level)
{
    if (!groupRow || id.isEmpty() || !m_owner)
        return nullptr;
    if (m_kind != KindRooms) {
        QTreeWidgetItem *item = NewFriendRow(name, secondText, picture, status, role256, id);
        groupRow->addChild(item);
        RegisterFriendRow(id, item);
        SortGroup(groupRow);
        ScheduleRowWidgets();
        return item;
    }
    auto *item = new QTreeWidgetItem(groupRow, 0);
    item->setData(0, RoleGroupId, role256);
    item->setData(0, RoleId, id);
    item->setData(0, RolePicture, picture);
    item->setData(0, RoleName, name);

    auto *head = new HeadPicLabel(headWidth, headHeight);
    {
        int kind = PicKindRoom;
        if (m_greyPicture) {
            kind = PicKindRoomShield;
            m_greyPicture = false;
        }
        _STROOMINFOOFUSER_RESP_ room;
        int roomPicture = picture.toInt();
        if (GetRoomInfo(id.toInt(), room)) {
            roomPicture = room.nHeadPic;
            if (room.nRoomLevel != RoomLevelOrdinary && room.nRoomLevel != RoomLevelNone)
                kind = PicKindRoomIcon;
        }
        head->setHeadPic(GetPicPixmap(roomPicture, status, kFriendHeadSize, kFriendHeadSize, kind));
    }

    auto *widget = new LotteryTicketLabel(head, m_kind, kChildRowHeight, level, this);
    const QString shownName = name.isEmpty() ? id : name;
    if (level != RoomLevelOrdinary)
        widget->SetBrimleDot();
    else
        widget->SetMsgCount(QString());
    item->setToolTip(0, WidgetKit::LiteralText(shownName));
    widget->SetNameText(shownName);
    widget->SetRemarkText(QString());
    widget->SetAddButtonVisible(false, nullptr);
    setItemWidget(item, 0, widget);
    item->setText(1, SetSortKey(level));
    m_roomRows.insert(id.toInt(), item);
    SortGroup(groupRow);
    return item;
}

// ---- Group counters -----------------------------------------------------------

void QTreeWidgetOwn::SetGroupCountText(QTreeWidgetItem *groupRow, const QString &, const QString &, int total,
                                       int online)
{
    LotteryTicketLabel *widget = RowWidget(groupRow);
    if (!widget)
        return;
    widget->SetRemarkText(QStringLiteral("( %1").arg(online) + QStringLiteral("/") +
                          QStringLiteral("%1 )").arg(total));
}

void QTreeWidgetOwn::UpdateGroupCountText(qint16 groupId, const UserGroupItem *group)
{
    if (group)
        SetGroupCountText(m_groupRows.value(groupId), QString(), group->groupName, group->memberCount,
                          group->onlineCount);
}

void QTreeWidgetOwn::IncGroupCount(qint16 groupId, int status, QMap<qint16, UserGroupItem *> &groups)
{
    UserGroupItem *group = groups.value(groupId);
    if (!group)
        return;
    ++group->memberCount;
    if (CountsAsOnline(status))
        group->onlineCount = qMin(group->onlineCount + 1, group->memberCount);
    UpdateGroupCountText(groupId, group);
}

void QTreeWidgetOwn::DecGroupCount(qint16 groupId, int status, QMap<qint16, UserGroupItem *> &groups)
{
    UserGroupItem *group = groups.value(groupId);
    if (!group)
        return;
    group->memberCount = qMax(0, group->memberCount - 1);
    if (CountsAsOnline(status))
        group->onlineCount = qMax(0, group->onlineCount - 1);
    group->onlineCount = qMin(group->onlineCount, group->memberCount);
    UpdateGroupCountText(groupId, group);
}

void QTreeWidgetOwn::RefreshGroupRows(QMap<qint16, UserGroupItem *> groups)
{
    m_groups = groups;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        if (it.key() != kStrangerGroupId && m_groupRows.contains(it.key()))
            UpdateGroupCountText(it.key(), it.value());
    }
}

void QTreeWidgetOwn::RegisterGroup(qint16 groupId, UserGroupItem *group)
{
    if (groupId != 0 && group)
        m_groups.insert(groupId, group);
}

void QTreeWidgetOwn::InitGroupRows(QMap<qint16, UserGroupItem *> groups)
{
    AssertGuiThread();
    ClearGroupRows();
    m_groups = groups;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        UserGroupItem *group = it.value();
        if (!group)
            continue;
        group->memberCount = 0;
        group->onlineCount = 0;
        AddGroupItem(group->groupName, QLatin1String(kArrowFolded), it.key(), kGroupRowWidth,
                     kGroupRowHeight);
    }
}

bool QTreeWidgetOwn::InitFriendRows(QMap<QString, Friend *> &friends, QMap<qint16, UserGroupItem *> &groups)
{
    AssertGuiThread();
    if (friends.isEmpty() || groups.isEmpty())
        return false;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QTreeWidgetItem *groupRow = m_groupRows.value(it.key());
        if (!groupRow || !it.value())
            continue;
        ClearGroupChildren(groupRow);
        it.value()->memberCount = 0;
        it.value()->onlineCount = 0;
        SetGroupCountText(groupRow, QString(), QString(), 0, 0);
    }
    m_kind = KindFriends;
    m_groups = groups;
    // Each group's rows go in as one batch in sort order (online, busy, hidden,
    // offline; map order within a status), and its count text is set once.
    // Per group, the rows by sort key: the keys' order is the sort, map order stays inside a key.
    QMap<qint16, QMap<QString, QList<QTreeWidgetItem *>>> batches;
    for (auto it = friends.cbegin(); it != friends.cend(); ++it) {
        Friend *buddy = it.value();
        if (!buddy)
            continue;
        UserBascInfo *info = buddy->getBascInfo();
        const qint16 groupId = buddy->getGroupId();
        UserGroupItem *group = m_groups.value(groupId);
        if (!group) {
            group = new UserGroupItem;
            group->SetGroupInfo(groupId, QString::fromUtf8(kUnnamedGroup));
            // The caller's map owns the new record, as it owns the others.
            groups.insert(groupId, group);
            m_groups.insert(groupId, group);
            if (!m_groupRows.contains(groupId))
                AddGroupItem(group->groupName, QLatin1String(kArrowFolded), groupId, kGroupRowWidth,
                             kGroupRowHeight);
        }
        const int status = info->GetStatus();
        ++group->memberCount;
        if (CountsAsOnline(status))
            group->onlineCount = qMin(group->onlineCount + 1, group->memberCount);
        if (!m_groupRows.contains(groupId))
            continue;
        if (QTreeWidgetItem *old = m_friendRows.value(it.key()))
            DeleteRow(old);
        QTreeWidgetItem *row = NewFriendRow(info->GetNameShown(), info->GetSignature(), info->GetHeadPic(),
                                            status, groupId, it.key());
        batches[groupId][SetSortKey(status)].append(row);
        m_friendRows.insert(it.key(), row);
    }
    for (auto it = batches.cbegin(); it != batches.cend(); ++it) {
        QList<QTreeWidgetItem *> rows;
        for (const QList<QTreeWidgetItem *> &sameKey : it.value())
            rows += sameKey;
        m_groupRows.value(it.key())->addChildren(rows);
    }
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it)
        UpdateGroupCountText(it.key(), it.value());
    if (QTreeWidgetItem *first = topLevelItem(0))
        SetGroupItemExpanded(first, true);
    ScheduleRowWidgets();
    return true;
}

void QTreeWidgetOwn::SetFriendItemState(QTreeWidgetItem *row, Friend *buddy, int status, bool redraw)
{
    if (!row || !row->parent())
        return;
    row->setText(1, SetSortKey(status));
    if (!redraw || !buddy)
        return;
    UserBascInfo *info = buddy->getBascInfo();
    const QString picture = info->GetHeadPic();
    row->setData(0, RolePicture, picture);
    if (!IsLazyRow(row))
        return;
    // The data first: a widget built later shows it.
    row->setData(0, RoleName, info->GetNameShown());
    row->setData(0, kRoleRemark, info->GetSignature());
    row->setData(0, kRoleStatus, status);
    row->setToolTip(0, WidgetKit::LiteralText(info->GetSignature()));
    if (!m_lazyRows.contains(row))
        return;
    if (auto *widget = qobject_cast<LotteryTicketLabel *>(itemWidget(row, 0))) {
        widget->SetNameText(info->GetNameShown());
        widget->SetRemarkText(info->GetSignature());
        if (HeadPicLabel *head = widget->GetHeadPicLabel()) {
            head->setBorderColor(QColor(QStringLiteral("#ffffff")), 2);
            head->setHeadPic(FriendPicture(picture.toInt(), status));
        }
    }
}

void QTreeWidgetOwn::SetAllFriendsOffline(QMap<QString, Friend *> &friends,
                                          QMap<qint16, UserGroupItem *> &groups)
{
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it.value()) {
            it.value()->onlineCount = 0;
            UpdateGroupCountText(it.key(), it.value());
        }
    }
    // One repaint for the whole list: a change notice per row would look each
    // row up among its siblings.
    const bool wasBlocked = model()->blockSignals(true);
    for (auto it = friends.cbegin(); it != friends.cend(); ++it) {
        if (!it.value())
            continue;
        it.value()->getBascInfo()->SetStatus(kStatusOffline);
        if (QTreeWidgetItem *row = m_friendRows.value(it.key()))
            SetFriendItemState(row, it.value(), kStatusOffline, true);
    }
    model()->blockSignals(wasBlocked);
    viewport()->update();
}

void QTreeWidgetOwn::AddListVersion(int which, int delta)
{
    if (!g_LoginUserConfig)
        return;
    if (which == 0)
        g_LoginUserConfig->SetFriendListVer(g_LoginUserConfig->GetFriendListVer() + delta);
    else if (which == 1)
        g_LoginUserConfig->SetFriendGroupVer(g_LoginUserConfig->GetFriendGroupVer() + delta);
    else
        return;
    g_LoginUserConfig->WriteConfig();
}

// ---- Room tree ----------------------------------------------------------------

bool QTreeWidgetOwn::GetRoomInfo(int roomId, _STROOMINFOOFUSER_RESP_ &room) const
{
    return m_owner && m_owner->GetRoomInfoById(roomId, room);
}

void QTreeWidgetOwn::InitRoomTree(const QMap<int, _STROOMINFOOFUSER_RESP_> &rooms,
                                  const QMap<int, QString> &roomGroups)
{
    AssertGuiThread();
    if (roomGroups.isEmpty())
        return;
    m_kind = KindRooms;
    m_rooms = rooms;
    for (auto it = roomGroups.cbegin(); it != roomGroups.cend(); ++it) {
        if (!it.value().isEmpty() && !m_roomGroupRows.contains(it.key()))
            AddGroupItem(it.value(), QLatin1String(kArrowFolded), it.key(), kGroupRowWidth, kGroupRowHeight);
    }
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        const _STROOMINFOOFUSER_RESP_ &room = it.value();
        if (m_roomRows.contains(room.nRoomId))
            continue;
        if (room.nRecvMode == 1 || room.nRecvMode == 3)
            m_greyPicture = true;
        if (QTreeWidgetItem *groupRow = m_roomGroupRows.value(room.nState))
            AddFriendItem(groupRow, RoomNameOf(room), QString(), QString::number(room.nRoomType), 0,
                          kRoomRowGroupId, QString::number(room.nRoomId), 20, 20, room.nRoomLevel);
        m_greyPicture = false;
    }
    if (QTreeWidgetItem *first = topLevelItem(0))
        SetGroupItemExpanded(first, true);
}

int QTreeWidgetOwn::AddRoomItem(_STROOMINFOOFUSER_RESP_ room)
{
    if (room.nRoomId <= 0 || room.nState <= 0)
        return 0;
    if (room.nRecvMode == 1 || room.nRecvMode == 3)
        m_greyPicture = true;
    QTreeWidgetItem *groupRow = GetRoomGroupItem(room.nState);
    QTreeWidgetItem *row = nullptr;
    if (groupRow && !m_roomRows.contains(room.nRoomId))
        row = AddFriendItem(groupRow, RoomNameOf(room), QString(), QString::number(room.nHeadPic), 0,
                            kRoomRowGroupId, QString::number(room.nRoomId), 20, 20, room.nRoomLevel);
    m_greyPicture = false;
    if (row)
        m_rooms.insert(room.nRoomId, room);
    return row ? 1 : 0;
}

int QTreeWidgetOwn::RemoveRoomItem(_STROOMINFOOFUSER_RESP_ room)
{
    if (room.nRoomId == 0 || room.nState == 0)
        return 0;
    QTreeWidgetItem *row = m_roomRows.value(room.nRoomId);
    if (!row || !GetRoomGroupItem(room.nState))
        return 0;
    DeleteRow(row);
    m_rooms.remove(room.nRoomId);
    return 1;
}

void QTreeWidgetOwn::SetRoomMsgCount(int roomId, bool clear)
{
    LotteryTicketLabel *widget = RowWidget(m_roomRows.value(roomId));
    if (!widget)
        return;
    if (clear) {
        widget->SetMsgCount(QString());
        return;
    }
    const QString current = widget->GetMsgCountText();
    if (current.contains(QLatin1String("99+")))
        return;
    const int count = current.toInt();
    widget->SetMsgCount(count > 98 ? QStringLiteral("99+") : QString::number(count + 1));
}

void QTreeWidgetOwn::SetRoomName(int roomId, const QString &name)
{
    _STROOMINFOOFUSER_RESP_ room;
    if (m_owner && m_owner->GetRoomInfoById(roomId, room)) {
        std::memset(room.szRoomName, 0, sizeof(room.szRoomName));
        _STROOMINFOOFUSER_RESP_::CopyText(room.szRoomName, sizeof(room.szRoomName), name.toUtf8());
        m_owner->SetRoomInfoById(roomId, room);
    }
    if (LotteryTicketLabel *widget = RowWidget(m_roomRows.value(roomId)))
        widget->SetNameText(name);
}

void QTreeWidgetOwn::SetRoomHeadPic(_STROOMINFOOFUSER_RESP_ room)
{
    LotteryTicketLabel *widget = RowWidget(m_roomRows.value(room.nRoomId));
    HeadPicLabel *head = widget ? widget->GetHeadPicLabel() : nullptr;
    if (!head)
        return;
    int kind = PicKindRoom;
    if (room.nRoomLevel != RoomLevelOrdinary)
        kind = PicKindRoomIcon;
    else if (room.nRecvMode == 1 || room.nRecvMode == 3)
        kind = PicKindRoomShield;
    head->setHeadPic(GetPicPixmap(room.nRoomType, 0, kFriendHeadSize, kFriendHeadSize, kind));
}

int QTreeWidgetOwn::GetRoomRole(int roomId)
{
    if (!m_owner)
        return -1;
    m_rooms = m_owner->GetRoomInfoMap();
    return m_rooms.contains(roomId) ? m_rooms.value(roomId).nRole : -1;
}

void QTreeWidgetOwn::ManagerRoom(int roomId)
{
    m_currentRoomId = roomId;
}

void QTreeWidgetOwn::KillBrimleProcess()
{
    _STROOMINFOOFUSER_RESP_ room;
    if (!GetRoomInfo(m_currentRoomId, room) || room.nRoomLevel == RoomLevelOrdinary ||
        room.nRoomLevel == RoomLevelNone)
        return;
    KillProcessByIdAndName(m_brimleProcessId, QLatin1String(kBrimleProgram));
    m_brimleProcessId = 0;
}

bool QTreeWidgetOwn::CheckOnlineOrNotice(const QString &text)
{
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    if (user && user->GetStatus() != kStatusOffline)
        return true;
    ShowSystemNotice(text, QString());
    return false;
}

// ---- Clicks and menus -----------------------------------------------------------

void QTreeWidgetOwn::disItemClicked(QTreeWidgetItem *item, int)
{
    if (!item || m_rightPress || item->parent())
        return;
    SetGroupItemExpanded(item, !item->isExpanded());
}

void QTreeWidgetOwn::disItemDoubClicked(QTreeWidgetItem *item, int column)
{
    if (!item) {
        qWarning() << "The Tree Double Click is Error";
        return;
    }
    if (item->parent())
        emit QTreeDbCliek(item, column);
    else
        emit itemPressed(item, column);
}

void QTreeWidgetOwn::mousePressEvent(QMouseEvent *event)
{
    m_rightPress = event->button() == Qt::RightButton;
    RecordDragPress(event);
    QTreeWidget::mousePressEvent(event);
}

void QTreeWidgetOwn::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
}

void QTreeWidgetOwn::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
}

void QTreeWidgetOwn::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
}

// ---- UserListTree ---------------------------------------------------------------

UserListTree::UserListTree(MainWindow *owner, int kind, QWidget *parent) : QTreeWidgetOwn(owner, kind, parent)
{
}

void UserListTree::SetGroupMemberCount(QTreeWidgetItem *groupRow, const QString &, const QString &, int count,
                                       int)
{
    if (LotteryTicketLabel *widget = RowWidget(groupRow))
        widget->SetRemarkText(QStringLiteral("( %1 )").arg(count));
}
