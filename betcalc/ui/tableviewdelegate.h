#pragma once

#include <QItemDelegate>

/**
 * @brief Paints every cell of the plan table: alternating white and light
 * grey bands, the period and multiple columns as centred text, and the
 * amount and yield columns as a bold number with its unit beside it.
 */
class TableViewDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit TableViewDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    /** @brief The number and the unit a cell of @p column is drawn as; the unit is empty for columns 0 to 3.
     */
    static QPair<QString, QString> SplitUnit(int column, const QString &text);
};
