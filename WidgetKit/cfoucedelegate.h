#pragma once

#include <QStyledItemDelegate>

namespace ZqClient {

/**
 * @brief Item delegate of the chat windows' and the date picker's drop-down
 * lists: the selected item is painted white on "#55cdfe", 9-point
 * "微软雅黑", with a blank before its text. (Sievo's delegate of the same
 * name marks the focused item on a paler blue; the two looks stay apart.)
 * ZqBrimle's room chat uses it as CFouceDelegate.
 */
class FouceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr QRgb kSelectedBackground = 0xFF55CDFE;

    explicit FouceDelegate(QObject *parent = nullptr);
    ~FouceDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace ZqClient

/** @brief The name ZqBrimle's room chat uses. */
using CFouceDelegate = ZqClient::FouceDelegate;
