#pragma once

#include <QMap>
#include <QTreeWidgetItem>

/**
 * @brief The rows of the contact tree, by the key of the record they show (a
 * friend's account id, a group id). The records live in the client core and
 * hold no widget; the window owns their rows here.
 *
 * A row held here is deleted (which takes it out of its tree) when it is
 * replaced, removed or when the map goes, so the tree must never delete it
 * on its own (no QTreeWidget::clear() while rows are held; use TakeRow()).
 */
template <typename Key> class ContactTreeRows
{
public:
    ContactTreeRows() = default;
    ~ContactTreeRows() { qDeleteAll(m_rows); }
    ContactTreeRows(const ContactTreeRows &) = delete;
    ContactTreeRows &operator=(const ContactTreeRows &) = delete;

    /** @brief Takes ownership of @p row; a different row held for @p key before is deleted. */
    void SetRow(const Key &key, QTreeWidgetItem *row)
    {
        QTreeWidgetItem *old = m_rows.value(key, nullptr);
        if (old == row)
            return;
        delete old;
        if (row)
            m_rows.insert(key, row);
        else
            m_rows.remove(key);
    }
    QTreeWidgetItem *Row(const Key &key) const { return m_rows.value(key, nullptr); }
    /** @brief Gives up the row without deleting it; the caller owns it. */
    QTreeWidgetItem *TakeRow(const Key &key) { return m_rows.take(key); }
    /** @brief Deletes the row of @p key, if any. */
    void RemoveRow(const Key &key) { delete m_rows.take(key); }
    int Size() const { return m_rows.size(); }

private:
    QMap<Key, QTreeWidgetItem *> m_rows;
};
