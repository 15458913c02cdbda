#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class FalshAnimation;
class QTreeWidgetItem;
class QTreeWidgetOwn;

/**
 * @brief Keeps the flash animation's rows in step with the contact trees:
 * starts the blink or jiggle of a contact's rows, moves it between group
 * row and heads when a group folds or unfolds, and drops a contact from the
 * flashing as its row leaves the tree (the tree's RowRemoving), so no
 * animation or waiting entry outlives its row.
 */
class ContactTreeFlash : public QObject
{
    Q_OBJECT

public:
    /** @brief Watches both trees (either may be null); none of them is owned. */
    ContactTreeFlash(FalshAnimation *animation, QTreeWidgetOwn *friendTree, QTreeWidgetOwn *roomTree,
                     QObject *parent = nullptr);

    /** @brief Flashes the friend's row; false when its group row, row or head is missing. */
    bool FlashFriend(const QString &accountId, qint16 groupId);
    /** @brief Flashes the room's row; false when its group row, row or head is missing. */
    bool FlashRoom(int roomId, int roomGroupId);

private:
    void Watch(QTreeWidgetOwn *tree);
    void OnRowRemoving(QTreeWidgetOwn *tree, QTreeWidgetItem *row);
    void OnGroupToggled(QTreeWidgetOwn *tree, QTreeWidgetItem *row, bool expanded);
    bool Flash(QTreeWidgetOwn *tree, QTreeWidgetItem *groupRow, QTreeWidgetItem *row, const QString &id,
               int groupId, bool room);

    QPointer<FalshAnimation> m_animation;
    QPointer<QTreeWidgetOwn> m_friendTree;
    QPointer<QTreeWidgetOwn> m_roomTree;
};
