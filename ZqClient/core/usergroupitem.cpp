#include "usergroupitem.h"

void UserGroupItem::SetGroupInfo(int id, const QString &name)
{
    groupId = id;
    groupName = name;
}
