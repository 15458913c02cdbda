#include "usergroupitem.h"

#include <QTreeWidgetItem>

UserGroupItem::~UserGroupItem()
{
    delete groupItem;
}

void UserGroupItem::SetGroupInfo(int id, const QString &name, QTreeWidgetItem *item)
{
    groupId = id;
    groupName = name;
    if (!groupItem)
        groupItem = item;
}
