#include "usergroupitem.h"

void UserGroupItem::SetGroupInfo(qint16 id, const QString &name)
{
    groupId = id;
    groupName = name;
}
