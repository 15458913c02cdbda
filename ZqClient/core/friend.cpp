/*
 * Copies a contact's data into another Friend, whose own copy operations are deleted.
 */
#include "friend.h"

#include <QDebug>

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
