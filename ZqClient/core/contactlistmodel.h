#pragma once

#include "friend.h"
#include "usergroupitem.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

/**
 * @brief The logged-in user's friend groups and friends (with the strangers
 * who wrote), by group id and by account id. The model owns every record in
 * its maps; the windows read it and draw the rows.
 *
 * A record keeps its address for as long as its id stays in the map: a later
 * list that names the same id updates the record in place, so a window that
 * took a pointer never reads a freed one. Windows should still look their
 * friend up by id when they need it, since a friend can leave the list.
 *
 * GUI thread only, like the windows that read it.
 */
class ContactListModel
{
public:
    using GroupMap = QMap<qint16, UserGroupItem *>;
    using FriendMap = QMap<QString, Friend *>;

    /** @brief More friends than this and no further friend may be added. */
    static constexpr int kFriendLimit = 300;
    /** @brief Name of the client-side group of strangers (kStrangerGroupId). */
    static inline const QString StrangerGroupName = QStringLiteral("陌生人");

    ContactListModel() = default;
    ~ContactListModel();
    ContactListModel(const ContactListModel &) = delete;
    ContactListModel &operator=(const ContactListModel &) = delete;

    /** @brief The group map itself; records inserted through it become the model's. */
    GroupMap &Groups() { return m_groups; }
    const GroupMap &Groups() const { return m_groups; }
    /** @brief The friend map itself; records inserted through it become the model's. */
    FriendMap &Friends() { return m_friends; }
    const FriendMap &Friends() const { return m_friends; }
    Friend *FriendById(const QString &accountId) const { return m_friends.value(accountId, nullptr); }
    UserGroupItem *GroupById(qint16 groupId) const { return m_groups.value(groupId, nullptr); }

    // ---- Lists from the server and the cache ----------------------------------

    /**
     * @brief Takes over the server's group list (the records become the
     * model's, @p groups is left empty). A group already known keeps its
     * record with the new name; groups the list no longer names go, except the
     * strangers'. False (and nothing changed) for an empty list.
     */
    bool TakeGroupList(GroupMap &groups);
    /**
     * @brief Takes one pack of the server's friend list: packs 1 (first) and
     * 4 (only) replace the friends, 2 (middle) and 3 (last) add to them.
     * Strangers stay. @p friends is left empty; its records become the
     * model's or are dropped when the id is known (the known record takes the
     * new data). False (and nothing changed) for an empty map or a pack
     * outside 1..4.
     */
    bool TakeFriendPack(FriendMap &friends, int pack);
    /**
     * @brief Groups from the cached rows (id, GroupId, GroupName); only into
     * an empty map. False when the map already held groups.
     */
    bool LoadGroupRows(const QList<QStringList> &rows);
    /**
     * @brief Friends from the cached rows (id, zqid, alias, signature,
     * groupid, headpic, nickname), all offline; only into an empty map. False
     * when the map already held friends.
     */
    bool LoadFriendRows(const QList<QStringList> &rows);

    // ---- Counters -----------------------------------------------------------

    /** @brief Status 0 (online) and 3 (busy) count as online in a group. */
    static bool CountsAsOnline(int status) { return status == 0 || status == 3; }
    /** @brief One more member of @p status: the count rises, the online count too when it counts as online.
     */
    static void AddToGroupCount(UserGroupItem *group, int status);
    /** @brief One member of @p status fewer; neither count goes below 0 and online stays within count. */
    static void RemoveFromGroupCount(UserGroupItem *group, int status);
    void ResetGroupOnlineCounts();
    /** @brief One more online member, never more than the group's count. False for an unknown group. */
    bool IncGroupOnlineCount(qint16 groupId);

    // ---- Single changes -------------------------------------------------------

    /**
     * @brief A new record, a copy of @p buddy, under its account id. An id
     * already there keeps its record, which takes the copy's data. Returns
     * the record in the map.
     */
    Friend *PutFriend(const Friend &buddy);
    /**
     * @brief The tree's single changes: 0 adds an absent id, 1 changes a
     * present one (group, basic record, state byte), 2 removes and frees a
     * present one. False for any other type or an id in the wrong state.
     */
    bool UpdateFriendList(const QString &accountId, const Friend &buddy, int type);
    /** @brief 2 not in the map, 3 in it without a record, 1 a stranger, 0 a friend. */
    int GetFriendRelation(const QString &accountId) const;
    /** @brief Id and name of every group with an id above 0 and a name (the strangers' -1 is not above 0). */
    void GetFriendGroupList(QMap<int, QString> &out) const;
    /** @brief Takes @p group under @p groupId; false for a null record or an id already there. */
    bool InsertGroupItem(qint16 groupId, UserGroupItem *group);
    /** @brief The record of @p groupId takes the name of @p group (copied, not taken); false when absent. */
    bool ReplaceGroupItem(qint16 groupId, const UserGroupItem *group);
    /** @brief Removes and frees the record of @p groupId; false when absent. */
    bool RemoveGroupItem(qint16 groupId);

    /**
     * @brief The strangers' group, made (named StrangerGroupName, counts 0)
     * when absent; @p created tells which.
     */
    UserGroupItem *StrangerGroup(bool &created);
    /** @brief Removes and frees the stranger record of @p accountId; false when it is no stranger. */
    bool RemoveStranger(const QString &accountId);

    /** @brief Friends in the map, strangers not counted: the number the friend tree shows. */
    int FriendCount() const;
    /** @brief More than kFriendLimit friends. */
    bool IsFriendListFull() const { return FriendCount() > kFriendLimit; }

    /** @brief Frees every record. */
    void Clear();

private:
    void FreeRetired();

    GroupMap m_groups;
    FriendMap m_friends;
    // Records a replacing pack took out of the map. A later pack of the same
    // list that names the id again brings the same record back; the rest
    // are freed when the list ends.
    FriendMap m_retired;
};
