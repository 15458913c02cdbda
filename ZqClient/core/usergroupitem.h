#pragma once

#include "friend.h"

#include <QString>
#include <QtGlobal>

/**
 * @brief One friend group of the contact tree (memory only): id, name and two
 * counters. The strangers' group has the id kStrangerGroupId (friend.h). The
 * row that shows it belongs to the contact tree.
 */
class UserGroupItem
{
public:
    UserGroupItem() = default;
    UserGroupItem(const UserGroupItem &) = delete;
    UserGroupItem &operator=(const UserGroupItem &) = delete;

    void SetGroupInfo(qint16 groupId, const QString &name);

    qint16 groupId = 0;
    QString groupName;
    int memberCount = 0;
    int onlineCount = 0;
};

/**
 * @brief A group id read from a 32-bit wire field: the low 16 bits as signed
 * (0xFFFF is the strangers' -1). False when the value does not fit 16 bits.
 */
inline bool GroupIdFromWire(qint64 wire, qint16 &groupId)
{
    if (wire < -32768 || wire > 0xFFFF)
        return false;
    groupId = static_cast<qint16>(static_cast<quint16>(wire & 0xFFFF));
    return true;
}
