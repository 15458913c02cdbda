#include "friend.h"

#include <QDebug>
#include <QTreeWidgetItem>

Friend::~Friend()
{
    delete m_treeItem;
}

void Friend::setTreeItem(QTreeWidgetItem *item)
{
    if (item == m_treeItem)
        return;
    delete m_treeItem;
    m_treeItem = item;
}

QTreeWidgetItem *Friend::takeTreeItem()
{
    QTreeWidgetItem *item = m_treeItem;
    m_treeItem = nullptr;
    return item;
}

void Friend::setBascData(const Friend *other)
{
    if (other == nullptr) {
        qDebug() << "copy friendBascInfo is Err";
        return;
    }
    m_groupId = other->m_groupId;
    m_bascInfo = other->m_bascInfo;
    m_state = other->m_state;
}
