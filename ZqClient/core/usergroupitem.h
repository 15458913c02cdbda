#pragma once

#include <QString>

class QTreeWidgetItem;

/**
 * @brief One friend group of the contact tree (memory only): id, name, its
 * row in the tree and two counters. 65535 is the strangers' group.
 *
 * The record owns its row: deleting the record deletes the row (which takes
 * it out of its tree).
 */
class UserGroupItem
{
public:
    /** @brief Id of the group of contacts that are not friends. */
    static constexpr int kStrangerGroupId = 65535;

    UserGroupItem() = default;
    ~UserGroupItem();
    UserGroupItem(const UserGroupItem &) = delete;
    UserGroupItem &operator=(const UserGroupItem &) = delete;

    /** @brief Sets id and name; takes @p item only when the record has no row yet. */
    void SetGroupInfo(int groupId, const QString &name, QTreeWidgetItem *item);

    int groupId = 0;
    QString groupName;
    QTreeWidgetItem *groupItem = nullptr;
    int memberCount = 0;
    int onlineCount = 0;
};
