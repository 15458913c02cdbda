#pragma once

#include "betplancalculator.h"

#include <QObject>
#include <QString>

class QStandardItemModel;
class QTableView;
class QWebView;

/**
 * @brief Fills the plan table: its header and view settings, one row of
 * items per period, and the help page. Holds nothing itself.
 */
class MyViewTable : public QObject
{
    Q_OBJECT

public:
    /** @brief Height of every row that receives an item. */
    static constexpr int kRowHeight = 23;
    /** @brief Width of the table view, the sum of the column widths. */
    static constexpr int kViewWidth = 667;
    /** @brief The help page resource. */
    static constexpr const char *kExplainPage = ":/DoblixExplain.html";

    /** @brief The seven column captions, in column order. */
    static QStringList HeaderLabels();
    /** @brief The fixed column widths, in column order. */
    static QList<int> ColumnWidths();

    /** @brief Sets the header labels on @p model, @p model on @p view, and the view's fixed look. */
    void SetHeader(QStandardItemModel *model, QTableView *view);
    /** @brief Replaces the model's rows with the plan's rows; nothing without a model or with an empty plan.
     */
    void SetTableData(const BetPlan &plan, QStandardItemModel *model, QTableView *view);
    /** @brief Puts one text at (row, column); the row gets the table's row height. */
    void SetItem(int row, int column, const QString &text, QStandardItemModel *model, QTableView *view);
    /** @brief Shows the help page (UTF-8 HTML) in @p view; a missing page is reported and leaves it empty. */
    void LoadExplain(QWebView *view, const QString &page = QString::fromLatin1(kExplainPage));
};
