/*
 * Exercises ContactTreeRows, a map from a key to a tree row that owns the rows it holds:
 * replacing, removing or destroying an entry deletes its row, while taking one hands it back to
 * the caller alive. The checks read most of this from the tree itself, through child counts,
 * because a deleted QTreeWidgetItem drops out of its parent. One map type serves string keys such
 * as friend numbers and int keys such as group numbers.
 */
#include "mainwindow/contacttreerows.h"

#include "core/friend.h"

#include <QTreeWidget>
#include <QtTest>

class TestContactTreeRows : public QObject
{
    Q_OBJECT

private slots:
    void newKeyHasNoRow()
    {
        ContactTreeRows<QString> rows;
        QVERIFY(rows.Row("1001") == nullptr);
        QCOMPARE(rows.Size(), 0);
    }

    void copyingFriendDataKeepsEachRow()
    {
        ContactTreeRows<QString> rows;
        Friend source;
        UserBascInfo info;
        info.SetZqId("1001");
        source.setBascInfo(info);
        rows.SetRow("1001", new QTreeWidgetItem);

        Friend target;
        UserBascInfo own;
        own.SetZqId("1002");
        target.setBascInfo(own);
        auto *ownItem = new QTreeWidgetItem;
        rows.SetRow("1002", ownItem);
        // The copy turns target's own number from 1002 into 1001. The row set under 1002 must
        // still be found there, since the map's keys stand apart from the Friend objects.
        target.setBascData(&source);
        QCOMPARE(target.getBascInfo()->GetZqId(), QString("1001"));
        QCOMPARE(rows.Row("1002"), ownItem);
        QVERIFY(rows.Row("1001") != ownItem);
    }

    void rowGoesWithItsMap()
    {
        QTreeWidget tree;
        auto *group = new QTreeWidgetItem(&tree);
        QTreeWidgetItem *kept = nullptr;
        {
            ContactTreeRows<QString> rows;
            rows.SetRow("f", new QTreeWidgetItem(group));
            QCOMPARE(group->childCount(), 1);

            // Replacing the row deletes the one held before.
            rows.SetRow("f", new QTreeWidgetItem(group));
            QCOMPARE(group->childCount(), 1);

            // A released row stays in the tree when the map goes.
            rows.SetRow("g", new QTreeWidgetItem(group));
            kept = rows.TakeRow("g");
            QVERIFY(rows.Row("g") == nullptr);
            QCOMPARE(group->childCount(), 2);

            // A removed row leaves the tree at once.
            rows.SetRow("h", new QTreeWidgetItem(group));
            QCOMPARE(group->childCount(), 3);
            rows.RemoveRow("h");
            QCOMPARE(group->childCount(), 2);
        }
        QCOMPARE(group->childCount(), 1); // f's row was deleted, the released one remains
        QCOMPARE(group->child(0), kept);
    }

    void groupRowsByNumber()
    {
        QTreeWidget tree;
        ContactTreeRows<int> groups;
        groups.SetRow(3, new QTreeWidgetItem(&tree));
        groups.SetRow(65535, new QTreeWidgetItem(&tree));
        QCOMPARE(tree.topLevelItemCount(), 2);
        // Setting null is a removal: the old row is deleted and the key goes too, so Size() falls
        // from 2 to 1 and no empty entry stays behind.
        groups.SetRow(3, nullptr);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(groups.Size(), 1);
    }
};

QTEST_MAIN(TestContactTreeRows)
#include "tst_contacttreerows.moc"
