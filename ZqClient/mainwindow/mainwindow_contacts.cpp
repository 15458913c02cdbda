// The main window's side of the notification receiver and the window-message
// endpoint: what the frame keeps itself (contact and room maps, recommended
// rooms), and a log line for what the contact tree, the rooms and the chat
// windows will do once they are part of the window.

#include "mainwindow.h"

#include "rooms/myfirstroomtab.h"

#include "lottery/lotterytickettree.h"

#include "qtreewidgetown.h"

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"

#include "WidgetKit/widgethelpers.h"

#include <QDebug>

void MainWindow::LoadContactCache()
{
    // Maps that already hold entries came from the server and stay.
    const bool groups = LoadGroupsFromDb();
    const bool friends = LoadFriendsFromDb();
    // Groups loaded alone rebuilt the group rows: the friends go back under them.
    if (groups && !friends)
        RefreshFriendTree();
}

bool MainWindow::LoadGroupsFromDb()
{
    if (!m_contacts.Groups().isEmpty())
        return false;
    DBSqliteLogin *db = GetDBSqliteLogin();
    QList<QStringList> rows;
    if (db)
        db->SelectFriendGroups(rows);
    else
        qWarning() << "LoadContactCache: no chat database";
    m_contacts.LoadGroupRows(rows);
    if (m_friendTree && !m_contacts.Groups().isEmpty())
        m_friendTree->InitGroupRows(m_contacts.Groups());
    return true;
}

bool MainWindow::LoadFriendsFromDb()
{
    if (!m_contacts.Friends().isEmpty())
        return false;
    DBSqliteLogin *db = GetDBSqliteLogin();
    QList<QStringList> rows;
    if (db)
        db->SelectFriends(rows);
    m_contacts.LoadFriendRows(rows);
    // Rows only: the keep-alive echo waits for the command server's login
    // answer, so it never runs while the user is not online.
    RefreshFriendTree();
    return true;
}

void MainWindow::initFriends()
{
    RefreshFriendTree();
    // The followed lottery kinds come from the cache until the lottery server answers.
    if (m_lotteryTree && g_LoginUserConfig)
        m_lotteryTree->InitLotteryTree(g_LoginUserConfig->GetUserBascInfo()->GetZqId());
    StartKeepAliveTimer();
}

void MainWindow::RefreshFriendTree()
{
    if (!m_friendTree)
        return;
    // The group rows are built again from the records; the friend rows follow.
    m_friendTree->InitGroupRows(m_contacts.Groups());
    if (m_friendTree->InitFriendRows(m_contacts.Friends(), m_contacts.Groups()))
        SortGroupMembers();
}

bool MainWindow::GetRoomInfoById(int roomId, _STROOMINFOOFUSER_RESP_ &room) const
{
    const auto it = m_rooms.constFind(roomId);
    if (it == m_rooms.cend())
        return false;
    room = it.value();
    return true;
}

bool MainWindow::SetRoomInfoById(int roomId, const _STROOMINFOOFUSER_RESP_ &room)
{
    if (!m_rooms.contains(roomId))
        return false;
    m_rooms.insert(roomId, room);
    return true;
}

void MainWindow::HandleSaveGroupListMap(QMap<qint16, UserGroupItem *> &groups)
{
    if (groups.isEmpty()) {
        qWarning() << "FriendGroup is Empty";
        return;
    }
    // The group rows go before the records they count.
    if (m_friendTree)
        m_friendTree->InitGroupRows({});
    m_contacts.TakeGroupList(groups);
    RefreshFriendTree();
}

void MainWindow::HandleSaveFriendListMap(QMap<QString, Friend *> &friends, int pack)
{
    // The first (or only) pack replaces the list; a known id keeps its record.
    const bool replaces = pack == 1 || pack == 4;
    QStringList incoming;
    if (m_friendTree && !friends.isEmpty() && pack >= 1 && pack <= 4)
        incoming = friends.keys();
    if (!m_contacts.TakeFriendPack(friends, pack))
        return;
    if (m_friendTree) {
        if (replaces)
            m_friendTree->RemoveAllFriendRows();
        else
            for (const QString &id : qAsConst(incoming))
                m_friendTree->RemoveFriendRow(id);
    }
    // Packs 3 and 4 end a list; the first and middle packs only restart the wait.
    if (pack == 3 || pack == 4) {
        m_friendTreeRefresh.stop();
        RefreshFriendTree();
    } else {
        m_friendTreeRefresh.start();
    }
}

// ---- Single changes of the friend groups and friends ---------------------------------

namespace {

constexpr int kStatusOnline = 0;
const char *const kGroupArrow = ":/images/mainimage/jt1.png";
constexpr int kGroupRowWidth = 45;
constexpr int kGroupRowHeight = 25;
constexpr int kHeadSize = 20;

} // namespace

void MainWindow::AddFriend(const Friend &buddy)
{
    if (!m_friendTree)
        return;
    const qint16 groupId = buddy.getGroupId();
    if (groupId == 0) {
        qWarning() << "AddFriend---The GroupId is 0";
        return;
    }
    if (!m_contacts.Groups().contains(groupId)) {
        qWarning() << "GroupId is NoExist";
        return;
    }
    UserGroupItem *group = m_contacts.GroupById(groupId);
    if (!group) {
        qWarning() << "GroupPointer is NULL";
        return;
    }
    QTreeWidgetItem *groupRow = m_friendTree->GetGroupRow(groupId);
    if (!groupRow) {
        qWarning() << "Group is Exist, TreeItem Is NULL";
        return;
    }
    UserBascInfo info = *buddy.getBascInfo();
    const QString id = info.GetZqId();
    const int status = info.GetStatus();
    QTreeWidgetItem *row =
        m_friendTree->AddFriendItem(groupRow, info.GetNameShown(), info.GetSignature(), info.GetHeadPic(),
                                    status, groupId, id, kHeadSize, kHeadSize, 0);
    if (!row) {
        qWarning() << "Add Child Error";
        return;
    }
    // A friend added twice moves: the group it was counted in counts it no more.
    if (Friend *known = m_contacts.FriendById(id)) {
        const qint16 oldId = known->getGroupId();
        UserGroupItem *old = m_contacts.GroupById(oldId);
        ContactListModel::RemoveFromGroupCount(old, known->getBascInfo()->GetStatus());
        if (old && oldId != groupId)
            m_friendTree->SetGroupCountText(m_friendTree->GetGroupRow(oldId), QLatin1String(kGroupArrow),
                                            old->groupName, old->memberCount, old->onlineCount);
    }
    ContactListModel::AddToGroupCount(group, status);
    m_friendTree->SetGroupCountText(groupRow, QLatin1String(kGroupArrow), group->groupName,
                                    group->memberCount, group->onlineCount);
    m_contacts.PutFriend(buddy);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->InsertFriend(groupId, info);
    m_friendTree->AddListVersion(0, 1);
}

bool MainWindow::RemoveFromStrangers(const QString &accountId)
{
    if (accountId.isEmpty())
        return false;
    Friend *record = m_contacts.FriendById(accountId);
    UserGroupItem *strangers = m_contacts.GroupById(kStrangerGroupId);
    QTreeWidgetItem *strangerRow = m_friendTree ? m_friendTree->GetGroupRow(kStrangerGroupId) : nullptr;
    if (!record || !record->isStranger() || !strangers || !strangerRow)
        return true;
    m_friendTree->RemoveFriendRow(accountId);
    // Strangers are counted online when added, so both counts go down.
    ContactListModel::RemoveFromGroupCount(strangers, kStatusOnline);
    m_friendTree->SetGroupCountText(strangerRow, QLatin1String(kGroupArrow), strangers->groupName,
                                    strangers->memberCount, strangers->onlineCount);
    m_contacts.RemoveStranger(accountId);
    if (strangerRow->childCount() == 0) {
        m_friendTree->RemoveGroupRow(kStrangerGroupId);
        m_contacts.RemoveGroupItem(kStrangerGroupId);
    }
    m_friendTree->RefreshGroupRows(m_contacts.Groups());
    return false;
}

bool MainWindow::AddStranger(const QString &accountId, Friend *&record)
{
    if (record)
        return true;
    if (!m_friendTree || accountId.isEmpty())
        return false;
    bool created = false;
    UserGroupItem *strangers = m_contacts.StrangerGroup(created);
    QTreeWidgetItem *groupRow = m_friendTree->GetGroupRow(kStrangerGroupId);
    if (!groupRow) {
        groupRow = m_friendTree->AddGroupItem(ContactListModel::StrangerGroupName, QLatin1String(kGroupArrow),
                                              kStrangerGroupId, kGroupRowWidth, kGroupRowHeight);
        m_friendTree->RegisterGroup(kStrangerGroupId, strangers);
    }
    if (!m_friendTree->AddFriendItem(groupRow, accountId, QString(), QStringLiteral("0"), kStatusOnline,
                                     kStrangerGroupId, accountId, kHeadSize, kHeadSize, 0)) {
        qWarning() << "Add Child Error";
        if (created && groupRow->childCount() == 0) {
            m_friendTree->RemoveGroupRow(kStrangerGroupId);
            m_contacts.RemoveGroupItem(kStrangerGroupId);
        }
        return false;
    }
    ContactListModel::AddToGroupCount(strangers, kStatusOnline);
    m_friendTree->SetGroupCountText(groupRow, QLatin1String(kGroupArrow), strangers->groupName,
                                    strangers->memberCount, strangers->onlineCount);
    Friend stranger;
    UserBascInfo *info = stranger.getBascInfo();
    info->SetZqId(accountId);
    info->SetHeadPic(0);
    info->SetStatus(kStatusOnline);
    stranger.setGroupId(kStrangerGroupId);
    record = m_contacts.PutFriend(stranger);
    // The search dialog looks the person up and answers with UpdateStrangerInfo.
    ShowSearchDlg(false, accountId, 3, 0, QString());
    return true;
}

void MainWindow::UpdateStrangerInfo(const Friend &found)
{
    const QString id = found.getBascInfo()->GetZqId();
    Friend *record = m_contacts.FriendById(id);
    QTreeWidgetItem *row = m_friendTree ? m_friendTree->GetFriendRow(id) : nullptr;
    if (!record || !row)
        return;
    UserBascInfo *info = record->getBascInfo();
    UserBascInfo from = *found.getBascInfo();
    info->SetRemark(from.GetShowName());
    info->SetNickName(from.GetNickName());
    info->SetSignature(from.GetSignature());
    info->SetHeadPic(from.GetHeadPic().toInt());
    info->SetStatus(kStatusOnline);
    m_friendTree->SetFriendItemState(row, record, kStatusOnline, true);
}

void MainWindow::UpdateFriendList(const QString &accountId, const Friend &buddy, int type)
{
    m_contacts.UpdateFriendList(accountId, buddy, type);
}

void MainWindow::InsertGroupItem(int groupId, UserGroupItem *group)
{
    qint16 id = 0;
    if (!GroupIdFromWire(groupId, id) || !m_contacts.InsertGroupItem(id, group))
        qWarning() << "InsertGroupItem: group" << groupId << "not inserted";
}

void MainWindow::ReplaceGroupItem(int groupId, UserGroupItem *group)
{
    qint16 id = 0;
    if (GroupIdFromWire(groupId, id))
        m_contacts.ReplaceGroupItem(id, group);
}

void MainWindow::RemoveGroupItem(int groupId)
{
    qint16 id = 0;
    if (!GroupIdFromWire(groupId, id) || !m_contacts.Groups().contains(id))
        return;
    // The tree forgets the record before it is freed.
    if (m_friendTree) {
        m_friendTree->RemoveGroupRow(id);
        ContactListModel::GroupMap rest = m_contacts.Groups();
        rest.remove(id);
        m_friendTree->RefreshGroupRows(rest);
    }
    m_contacts.RemoveGroupItem(id);
}

void MainWindow::ResetGroupOnlineCounts()
{
    m_contacts.ResetGroupOnlineCounts();
}

void MainWindow::IncGroupOnlineCount(int groupId)
{
    qint16 id = 0;
    if (GroupIdFromWire(groupId, id))
        m_contacts.IncGroupOnlineCount(id);
}

void MainWindow::SortGroupMembers()
{
    if (!m_friendTree)
        return;
    for (auto it = m_contacts.Groups().cbegin(); it != m_contacts.Groups().cend(); ++it)
        if (QTreeWidgetItem *row = m_friendTree->GetGroupRow(it.key()))
            row->sortChildren(1, Qt::AscendingOrder);
}

bool MainWindow::IsFriendListFull()
{
    if (!m_contacts.IsFriendListFull())
        return false;
    ShowSystemNotice(QStringLiteral("你的好友已达最大上限人数"), QString(), true);
    return true;
}

void MainWindow::ClearContactData()
{
    // The rows go before the records they show.
    if (m_friendTree)
        m_friendTree->InitGroupRows({});
    m_contacts.Clear();
}

void MainWindow::SetRecommendRooms(QMap<int, _st_RoomInfo> rooms)
{
    if (rooms.isEmpty())
        return;
    m_recommendRooms = rooms;
    if (MyFirstRoomTab *tab = FirstRoomTabWidget())
        tab->SetRecommendRooms(rooms);
}
