#pragma once

#include <QString>

/**
 * @brief One friend group of the contact tree (memory only): id, name and two
 * counters. 65535 is the strangers' group. The row that shows it belongs to
 * the window (ContactTreeRows).
 */
class UserGroupItem
{
public:
    /** @brief Id of the group of contacts that are not friends. */
    static constexpr int kStrangerGroupId = 65535;

    UserGroupItem() = default;
    UserGroupItem(const UserGroupItem &) = delete;
    UserGroupItem &operator=(const UserGroupItem &) = delete;

    void SetGroupInfo(int groupId, const QString &name);

    int groupId = 0;
    QString groupName;
    int memberCount = 0;
    int onlineCount = 0;
};
