#pragma once

#include <QString>
#include <QtGlobal>

/** @brief A friend-group number and name; the number is kept in 16 bits but set and read as one byte. */
class GroupNameItem
{
public:
    void SetGroupId(quint8 id) { m_groupId = id; }
    quint8 GetGroupId() const { return static_cast<quint8>(m_groupId); }
    void SetGroupName(const QString &name) { m_groupName = name; }
    QString GetGroupName() const { return m_groupName; }

private:
    qint16 m_groupId = 0;
    QString m_groupName;
};
