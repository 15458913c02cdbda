#pragma once

#include <QStyledItemDelegate>

namespace Sievo {

/**
 * @brief Item delegate of Sievo's combo boxes: the item under the keyboard
 * focus paints on light blue with a blank before its text.
 */
class FouceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr QRgb kFocusBackground = 0xFFD3E9F7;

    explicit FouceDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace Sievo
