#pragma once

#include "userbascinfo.h"

#include <QtGlobal>

/**
 * @brief Group id of a contact that is in no friend group (the strangers'
 * group; 0xFFFF on the wire). Group ids are signed 16-bit everywhere; a wire
 * field is converted once where it is read (GroupIdFromWire).
 */
constexpr qint16 kStrangerGroupId = -1;

/**
 * @brief A contact of the friend tree: the basic record, its group and a
 * state byte. The row that shows it belongs to the contact tree, which finds
 * it by the account id.
 */
class Friend
{
public:
    Friend() = default;
    Friend(const Friend &) = delete;
    Friend &operator=(const Friend &) = delete;

    void setBascInfo(const UserBascInfo &info) { m_bascInfo = info; }
    /** @brief The friend's own basic record, not a copy. */
    UserBascInfo *getBascInfo() { return &m_bascInfo; }
    const UserBascInfo *getBascInfo() const { return &m_bascInfo; }

    void setGroupId(qint16 groupId) { m_groupId = groupId; }
    qint16 getGroupId() const { return m_groupId; }
    bool isStranger() const { return m_groupId == kStrangerGroupId; }

    void setState(quint8 state) { m_state = state; }
    quint8 getState() const { return m_state; }

    /**
     * @brief Copies group id, basic record and state byte of @p other. A null pointer is logged and changes
     * nothing.
     */
    void setBascData(const Friend *other);

private:
    UserBascInfo m_bascInfo;
    qint16 m_groupId = 0;
    quint8 m_state = 0;
};
