#include "contactlistmodel.h"

#include <QDebug>

ContactListModel::~ContactListModel()
{
    Clear();
}

void ContactListModel::Clear()
{
    FreeRetired();
    qDeleteAll(m_friends);
    m_friends.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
}

void ContactListModel::FreeRetired()
{
    qDeleteAll(m_retired);
    m_retired.clear();
}

bool ContactListModel::TakeGroupList(GroupMap &groups)
{
    if (groups.isEmpty()) {
        qWarning() << "FriendGroup is Empty";
        return false;
    }
    GroupMap next;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        UserGroupItem *incoming = it.value();
        if (!incoming)
            continue;
        UserGroupItem *known = m_groups.take(it.key());
        if (known) {
            known->groupName = incoming->groupName;
            delete incoming;
            next.insert(it.key(), known);
        } else {
            next.insert(it.key(), incoming);
        }
    }
    groups.clear();
    // The strangers' group is the client's own: no server list names it.
    if (UserGroupItem *strangers = m_groups.take(kStrangerGroupId);
        strangers && !next.contains(kStrangerGroupId))
        next.insert(kStrangerGroupId, strangers);
    else
        delete strangers;
    qDeleteAll(m_groups);
    m_groups = next;
    return true;
}

bool ContactListModel::TakeFriendPack(FriendMap &friends, int pack)
{
    if (friends.isEmpty() || pack < 1 || pack > 4) {
        qWarning() << "FriendList is Empty or FriendList Pack is Error";
        qDeleteAll(friends);
        friends.clear();
        return false;
    }
    if (pack == 1 || pack == 4) {
        // Records left over from a list that never ended go now.
        FreeRetired();
        for (auto it = m_friends.begin(); it != m_friends.end();) {
            if (it.value() && it.value()->isStranger()) {
                ++it;
                continue;
            }
            if (it.value())
                m_retired.insert(it.key(), it.value());
            it = m_friends.erase(it);
        }
    }
    for (auto it = friends.begin(); it != friends.end(); ++it) {
        Friend *incoming = it.value();
        if (!incoming)
            continue;
        Friend *known = m_friends.value(it.key(), nullptr);
        if (!known)
            known = m_retired.take(it.key());
        if (known) {
            known->setBascData(incoming);
            delete incoming;
            m_friends.insert(it.key(), known);
        } else {
            m_friends.insert(it.key(), incoming);
        }
    }
    friends.clear();
    if (pack == 3 || pack == 4)
        FreeRetired();
    return true;
}

bool ContactListModel::LoadGroupRows(const QList<QStringList> &rows)
{
    if (!m_groups.isEmpty())
        return false;
    for (const QStringList &row : rows) {
        bool ok = false;
        const qint64 wire = row.value(1).toLongLong(&ok);
        qint16 groupId = 0;
        if (row.size() < 3 || !ok || !GroupIdFromWire(wire, groupId)) {
            qWarning() << "LoadContactCache: friend-group row dropped";
            continue;
        }
        if (m_groups.contains(groupId))
            continue;
        auto *group = new UserGroupItem;
        group->SetGroupInfo(groupId, row.at(2));
        m_groups.insert(groupId, group);
    }
    return true;
}

bool ContactListModel::LoadFriendRows(const QList<QStringList> &rows)
{
    if (!m_friends.isEmpty())
        return false;
    for (const QStringList &row : rows) {
        bool ok = false;
        const qint64 wire = row.value(4).toLongLong(&ok);
        qint16 groupId = 0;
        const QString zqId = row.value(1);
        if (row.size() < 7 || zqId.isEmpty() || !ok || !GroupIdFromWire(wire, groupId)) {
            qWarning() << "LoadContactCache: friend row dropped";
            continue;
        }
        UserBascInfo info;
        info.SetZqId(zqId);
        info.SetRemark(row.at(2));
        info.SetSignature(row.at(3));
        info.SetHeadPic(row.at(5).toInt());
        info.SetNickName(row.at(6));
        info.SetStatus(UserBascInfo::kStatusOffline);
        Friend cached;
        cached.setBascInfo(info);
        cached.setGroupId(groupId);
        // A repeated id: the later row wins.
        PutFriend(cached);
    }
    return true;
}

void ContactListModel::AddToGroupCount(UserGroupItem *group, int status)
{
    if (!group)
        return;
    ++group->memberCount;
    if (CountsAsOnline(status))
        ++group->onlineCount;
    group->onlineCount = qBound(0, group->onlineCount, group->memberCount);
}

void ContactListModel::RemoveFromGroupCount(UserGroupItem *group, int status)
{
    if (!group)
        return;
    group->memberCount = qMax(0, group->memberCount - 1);
    if (CountsAsOnline(status))
        --group->onlineCount;
    group->onlineCount = qBound(0, group->onlineCount, group->memberCount);
}

void ContactListModel::ResetGroupOnlineCounts()
{
    for (UserGroupItem *group : qAsConst(m_groups))
        if (group)
            group->onlineCount = 0;
}

bool ContactListModel::IncGroupOnlineCount(qint16 groupId)
{
    UserGroupItem *group = GroupById(groupId);
    if (!group)
        return false;
    if (group->onlineCount < group->memberCount)
        ++group->onlineCount;
    return true;
}

Friend *ContactListModel::PutFriend(const Friend &buddy)
{
    const QString id = buddy.getBascInfo()->GetZqId();
    Friend *record = m_friends.value(id, nullptr);
    if (!record) {
        record = new Friend;
        m_friends.insert(id, record);
    }
    record->setBascData(&buddy);
    return record;
}

bool ContactListModel::UpdateFriendList(const QString &accountId, const Friend &buddy, int type)
{
    const bool present = m_friends.contains(accountId);
    if (type == 0 && !present) {
        auto *record = new Friend;
        record->setBascData(&buddy);
        m_friends.insert(accountId, record);
        return true;
    }
    if (type == 1 && present) {
        Friend *record = m_friends.value(accountId);
        if (!record) {
            record = new Friend;
            m_friends.insert(accountId, record);
        }
        record->setBascData(&buddy);
        return true;
    }
    if (type == 2 && present) {
        delete m_friends.take(accountId);
        return true;
    }
    qWarning() << "UpdateFriendList iType Is Error";
    return false;
}

int ContactListModel::GetFriendRelation(const QString &accountId) const
{
    const auto it = m_friends.constFind(accountId);
    if (it == m_friends.cend())
        return 2;
    if (!it.value())
        return 3;
    return it.value()->isStranger() ? 1 : 0;
}

void ContactListModel::GetFriendGroupList(QMap<int, QString> &out) const
{
    qDebug() << "Enter";
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        const UserGroupItem *group = it.value();
        if (group && group->groupId > 0 && !group->groupName.isEmpty())
            out.insert(group->groupId, group->groupName);
    }
    qDebug() << "Out";
}

bool ContactListModel::InsertGroupItem(qint16 groupId, UserGroupItem *group)
{
    if (!group || m_groups.contains(groupId))
        return false;
    m_groups.insert(groupId, group);
    return true;
}

bool ContactListModel::ReplaceGroupItem(qint16 groupId, const UserGroupItem *group)
{
    UserGroupItem *record = GroupById(groupId);
    if (!group || !record)
        return false;
    if (record != group)
        record->groupName = group->groupName;
    return true;
}

bool ContactListModel::RemoveGroupItem(qint16 groupId)
{
    if (!m_groups.contains(groupId))
        return false;
    delete m_groups.take(groupId);
    return true;
}

UserGroupItem *ContactListModel::StrangerGroup(bool &created)
{
    created = false;
    if (UserGroupItem *group = GroupById(kStrangerGroupId))
        return group;
    auto *group = new UserGroupItem;
    group->SetGroupInfo(kStrangerGroupId, StrangerGroupName);
    m_groups.insert(kStrangerGroupId, group);
    created = true;
    return group;
}

bool ContactListModel::RemoveStranger(const QString &accountId)
{
    Friend *record = FriendById(accountId);
    if (!record || !record->isStranger())
        return false;
    delete m_friends.take(accountId);
    return true;
}

int ContactListModel::FriendCount() const
{
    int count = 0;
    for (const Friend *buddy : m_friends)
        if (buddy && !buddy->isStranger())
            ++count;
    return count;
}
