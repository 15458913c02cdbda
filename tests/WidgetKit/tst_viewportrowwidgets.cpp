// Row widgets made only for the rows in or near a view's viewport: a list of
// thousands of rows holds about a viewport's worth, scrolling, sorting,
// hiding and removing rows keep each shown row's widget on its own row, a
// tree's branches get widgets when opened and give them back when closed, a
// hidden view makes widgets only on request, and a row holding the focus
// keeps its widget when it leaves the view.
#include "viewportrowwidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

constexpr int kRowHeight = 20;

/** A label showing its row's text, so a test sees which row a widget was made for. */
QWidget *LabelOf(const QModelIndex &index)
{
    auto *label = new QLabel(index.data(Qt::UserRole).toString());
    label->setObjectName(QStringLiteral("row"));
    return label;
}

QString Shown(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    return label ? label->text() : QStringLiteral("(none)");
}

/** Each row whose top edge lies in the viewport, with the widget it holds. */
QList<QPair<QModelIndex, QWidget *>> RowsInView(QAbstractItemView &view)
{
    QList<QPair<QModelIndex, QWidget *>> rows;
    QModelIndex last;
    for (int y = 0; y < view.viewport()->height(); ++y) {
        const QModelIndex index = view.indexAt(QPoint(1, y));
        if (index.isValid() && index != last)
            rows << qMakePair(index, view.indexWidget(index));
        last = index;
    }
    return rows;
}

/** Every row in view holds a widget made for that very row. */
bool ViewShowsOwnRows(QAbstractItemView &view)
{
    const auto rows = RowsInView(view);
    if (rows.isEmpty())
        return false;
    for (const auto &row : rows)
        if (Shown(row.second) != row.first.data(Qt::UserRole).toString())
            return false;
    return true;
}

/** A shown list of @p count rows "r0".."r{count-1}", 200 by 200 pixels. */
struct ListFixture
{
    QListWidget list;
    ViewportRowWidgets *rows;
    explicit ListFixture(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            item->setData(Qt::UserRole, QStringLiteral("r%1").arg(i));
            item->setSizeHint(QSize(180, kRowHeight));
            list.addItem(item);
        }
        rows = new ViewportRowWidgets(&list, LabelOf);
        list.resize(200, 200);
    }
    bool Show()
    {
        list.show();
        return QTest::qWaitForWindowExposed(&list);
    }
    int Bound() const
    {
        return list.viewport()->height() / kRowHeight + 2 + 2 * ViewportRowWidgets::kSpareRows + 1;
    }
    int WidgetsAlive() const { return list.viewport()->findChildren<QLabel *>(QStringLiteral("row")).size(); }
};

} // namespace

class TestViewportRowWidgets : public QObject
{
    Q_OBJECT

private slots:
    void aLongListHoldsAViewportOfWidgets()
    {
        ListFixture f(10000);
        QVERIFY(f.Show());
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QVERIFY(f.rows->Count() > 0);
        QVERIFY2(f.rows->Count() <= f.Bound(), qPrintable(QString::number(f.rows->Count())));
        QTRY_VERIFY(f.WidgetsAlive() <= f.Bound());
    }

    void scrollingShowsEachRowItsOwnWidget()
    {
        ListFixture f(10000);
        QVERIFY(f.Show());
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QPointer<QWidget> top = f.list.indexWidget(f.list.model()->index(0, 0));
        QVERIFY(top);
        f.list.scrollToBottom();
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QCOMPARE(Shown(f.list.indexWidget(f.list.model()->index(9999, 0))), QStringLiteral("r9999"));
        QTRY_VERIFY(!top); // far out of view: given back and deleted
        QVERIFY(f.rows->Count() <= f.Bound());
        f.list.verticalScrollBar()->setValue(f.list.verticalScrollBar()->maximum() / 2);
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QVERIFY(f.rows->Count() <= f.Bound());
        QTRY_VERIFY(f.WidgetsAlive() <= f.Bound());
    }

    void sortingAndHidingKeepWidgetsOnTheirRows()
    {
        ListFixture f(500);
        QVERIFY(f.Show());
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        f.list.sortItems(Qt::DescendingOrder); // the last rows come to the top
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QCOMPARE(Shown(f.list.indexWidget(f.list.model()->index(0, 0))), QStringLiteral("r499"));
        for (int row = 0; row < 5; ++row)
            f.list.setRowHidden(row, true);
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QCOMPARE(RowsInView(f.list).first().first.row(), 5);
        QVERIFY(f.rows->Count() <= f.Bound() + 5); // the hidden rows' widgets go with the next look
    }

    void removingARowTakesItsWidget()
    {
        ListFixture f(300);
        QVERIFY(f.Show());
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QPointer<QWidget> second = f.list.indexWidget(f.list.model()->index(1, 0));
        QVERIFY(second);
        delete f.list.takeItem(1);
        QTRY_VERIFY(!second);
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QCOMPARE(Shown(f.list.indexWidget(f.list.model()->index(1, 0))), QStringLiteral("r2"));
        f.list.clear();
        QCOMPARE(f.rows->Count(), 0);
        QTRY_COMPARE(f.WidgetsAlive(), 0);
    }

    void aRowHoldingTheFocusKeepsItsWidgetOutOfView()
    {
        ListFixture f(1000);
        // Rows 2 and 3 are edits here, so one of them can hold the focus.
        auto *rows = new ViewportRowWidgets(&f.list, [](const QModelIndex &index) -> QWidget * {
            if (index.row() == 2 || index.row() == 3)
                return new QLineEdit(index.data(Qt::UserRole).toString());
            return LabelOf(index);
        });
        delete f.rows;
        f.rows = rows;
        QVERIFY(f.Show());
        QTRY_VERIFY(f.list.indexWidget(f.list.model()->index(3, 0)));
        QPointer<QLineEdit> editing =
            qobject_cast<QLineEdit *>(f.list.indexWidget(f.list.model()->index(2, 0)));
        QPointer<QWidget> other = f.list.indexWidget(f.list.model()->index(3, 0));
        QVERIFY(editing && other);
        f.list.activateWindow();
        editing->setFocus();
        QTRY_VERIFY(editing->hasFocus());
        editing->setText(QStringLiteral("typed"));
        f.list.scrollToBottom();
        QTRY_VERIFY(!other);
        QVERIFY(editing);
        QCOMPARE(editing->text(), QStringLiteral("typed"));
    }

    void aHiddenViewMakesWidgetsOnlyOnRequest()
    {
        ListFixture f(1000);
        QCoreApplication::processEvents();
        QCOMPARE(f.rows->Count(), 0);
        const QModelIndex far = f.list.model()->index(900, 0);
        QCOMPARE(Shown(f.rows->Widget(far)), QStringLiteral("r900"));
        QCOMPARE(f.rows->Widget(far), f.rows->Existing(far)); // asked twice, made once
        QCOMPARE(f.rows->Count(), 1);
        QVERIFY(f.Show());
        QTRY_VERIFY(ViewShowsOwnRows(f.list));
        QTRY_VERIFY(!f.rows->Existing(far)); // out of view once shown
    }

    void aTreeGivesWidgetsToOpenBranchesOnly()
    {
        QTreeWidget tree;
        tree.setHeaderHidden(true);
        QList<QTreeWidgetItem *> groups;
        for (int g = 0; g < 3; ++g) {
            auto *group = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("g%1").arg(g)});
            groups << group;
            for (int i = 0; i < 400; ++i) {
                auto *child = new QTreeWidgetItem(group);
                child->setData(0, Qt::UserRole, QStringLiteral("g%1-%2").arg(g).arg(i));
                child->setSizeHint(0, QSize(0, kRowHeight));
            }
        }
        // Groups have no widget: the maker says so with null.
        auto *rows = new ViewportRowWidgets(&tree, [](const QModelIndex &index) {
            return index.parent().isValid() ? LabelOf(index) : nullptr;
        });
        tree.resize(200, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QCoreApplication::processEvents();
        QCOMPARE(rows->Count(), 0);
        QVERIFY(!rows->Widget(tree.model()->index(0, 0)));
        groups.at(1)->setExpanded(true);
        QTRY_VERIFY(rows->Count() > 0);
        QTRY_COMPARE(Shown(tree.itemWidget(groups.at(1)->child(0), 0)), QStringLiteral("g1-0"));
        const int bound = tree.viewport()->height() / kRowHeight + 2 + 2 * ViewportRowWidgets::kSpareRows + 1;
        QVERIFY(rows->Count() <= bound);
        QVERIFY(!tree.itemWidget(groups.at(1)->child(399), 0));
        tree.scrollToItem(groups.at(1)->child(399));
        QTRY_COMPARE(Shown(tree.itemWidget(groups.at(1)->child(399), 0)), QStringLiteral("g1-399"));
        QVERIFY(rows->Count() <= bound);
        QPointer<QWidget> last = tree.itemWidget(groups.at(1)->child(399), 0);
        groups.at(1)->setExpanded(false);
        QTRY_VERIFY(!last);
        QTRY_COMPARE(rows->Count(), 0);
    }
};

QTEST_MAIN(TestViewportRowWidgets)
#include "tst_viewportrowwidgets.moc"
