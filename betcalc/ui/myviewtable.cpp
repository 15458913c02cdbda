/*
 * Prepares the plan table and fills it from a plan, and loads the help page into a web view.
 * SetTableData detaches the view, writes the cells through SetItem and calls SetHeader to attach
 * and style the view again.
 */
#include "myviewtable.h"

#include "doblixwidgets.h"

#include "widgethelpers.h"

#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <QUrl>
#include <QWebView>

QStringList MyViewTable::HeaderLabels()
{
    return {QStringLiteral("期数"),     QStringLiteral("投注倍数"), QStringLiteral("本期投入"),
            QStringLiteral("累计投入"), QStringLiteral("本期收益"), QStringLiteral("累计收益"),
            QStringLiteral("收益率%")};
}

// The widths pair with HeaderLabels by position and must add up to kViewWidth: 103 + 3 * 93 + 94 +
// 95 + 96 = 667.
QList<int> MyViewTable::ColumnWidths()
{
    return {103, 93, 93, 93, 94, 95, 96};
}

void MyViewTable::SetHeader(QStandardItemModel *model, QTableView *view)
{
    if (!model || !view)
        return;
    // The labels give an empty model its seven columns, and the view needs the model before column
    // widths can be set.
    model->setHorizontalHeaderLabels(HeaderLabels());
    view->setModel(model);

    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    // New rows come in at the table's height, so filling a long plan does
    // not resize the rows one by one.
    view->verticalHeader()->setMinimumSectionSize(kRowHeight);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    HideScrollBarContextMenu(view);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QHeaderView *header = view->horizontalHeader();
    header->setDefaultSectionSize(7);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionResizeMode(QHeaderView::Fixed);
    const QList<int> widths = ColumnWidths();
    for (int column = 0; column < widths.size(); ++column)
        view->setColumnWidth(column, widths.at(column));
    view->setFixedWidth(kViewWidth);
    view->setFrameShape(QFrame::NoFrame);
    view->setShowGrid(false);
}

void MyViewTable::SetTableData(const BetPlan &plan, QStandardItemModel *model, QTableView *view)
{
    // An empty plan returns before the old rows are removed, so they stay; clearing the table is
    // up to the caller.
    if (plan.isEmpty() || !model)
        return;
    // A view that watches the model reacts to every new cell, which makes a
    // long plan slow to show; it is detached while the rows go in and then
    // set up again with the table's look.
    const bool attached = view && view->model() == model;
    if (attached) {
        // setModel gives the view a new selection model without deleting the old one, so it is
        // fetched first and deleted once the view has let go of it.
        QItemSelectionModel *selection = view->selectionModel();
        view->setModel(nullptr);
        delete selection;
    }
    // Removing rows keeps the header labels, which clearing the model would drop.
    model->removeRows(0, model->rowCount());
    // The plan's key is the model row, so key 0 fills the first row.
    for (auto row = plan.constBegin(); row != plan.constEnd(); ++row) {
        const QStringList &cells = row.value();
        for (int column = 0; column < cells.size(); ++column)
            SetItem(row.key(), column, cells.at(column), model, view);
    }
    if (attached)
        SetHeader(model, view);
}

void MyViewTable::SetItem(int row, int column, const QString &text, QStandardItemModel *model,
                          QTableView *view)
{
    if (!model || row < 0 || column < 0)
        return;
    // The model owns the item and deletes the one it replaces.
    model->setItem(row, column, new QStandardItem(text));
    // Skipped while the view is detached.
    if (view && view->model() == model && view->rowHeight(row) != kRowHeight)
        view->setRowHeight(row, kRowHeight);
}

void MyViewTable::LoadExplain(QWebView *view, const QString &page)
{
    if (!view)
        return;
    Doblix::InitResources();
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowPrompt(0, {QStringLiteral("使用说明加载失败！")});
        return;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // A UTF-16 or UTF-32 byte order mark overrides the codec.
    stream.setAutoDetectUnicode(true);
    view->setHtml(stream.readAll(), QUrl());
}
