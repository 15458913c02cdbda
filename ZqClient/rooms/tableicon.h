#pragma once

#include <QMetaType>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;

/**
 * @brief Where a member's head picture sits in its cell; travels in the
 * member table's item data as a QVariant. The four values are kept as
 * (p3, p4, p1, p2); painting does not read them.
 */
class TableIcon
{
public:
    TableIcon() : TableIcon(16, 16, 3, 3) {}
    TableIcon(int p1, int p2, int p3, int p4) : m_values{p3, p4, p1, p2} {}

    int Value(int at) const { return at >= 0 && at < 4 ? m_values[at] : 0; }

    /**
     * @brief Draws the 16 x 16 head picture of @p path with rounded corners at
     * the cell's top-left + (5, 5): in colour for online (0) and busy (3)
     * members and for the user himself when hidden, grey otherwise.
     */
    void paint(QPainter *painter, const QRect &rect, const QPalette &palette, const QString &path, int status,
               const QString &memberId) const;

    /** @brief Pictures loaded so far (each path and look is read once). */
    static int CachedPictures();

private:
    int m_values[4];
};

Q_DECLARE_METATYPE(TableIcon)

/** @brief Paints the head-picture column of the room member table. */
class TableIconDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
