#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QAbstractItemView;
class QWidget;

/**
 * @brief Row widgets of a list or tree view made only for the rows in or near
 * its viewport. Each row keeps what it shows on its item (data roles, size
 * hint, sort text); the maker builds a row's widget from that item when the
 * row comes into view, and the widgets of rows far out of view are given back
 * to the view, which deletes them. A view of any number of rows thus holds
 * about a viewport's worth of widgets.
 *
 * The rows are looked at again, once, when control returns to the event loop
 * after a scroll, a resize, a paint, rows added, removed or sorted, or a tree
 * branch opened or closed. A hidden view gets widgets only on request
 * (Widget()). A row widget holding the focus is kept while out of view, so
 * an edit in progress is not lost.
 */
class ViewportRowWidgets : public QObject
{
    Q_OBJECT
public:
    /** @brief Builds the widget of a row; null for a row that has none (a tree's group row). */
    using Maker = std::function<QWidget *(const QModelIndex &index)>;

    /** @brief Rows beyond each edge of the viewport that get widgets too, so a short scroll shows them at
     * once. */
    static constexpr int kSpareRows = 4;
    /** @brief The most rows given widgets at once, however tall the viewport. */
    static constexpr int kMaxRows = 256;

    /** @param view the view whose column 0 gets the widgets; owns this object */
    ViewportRowWidgets(QAbstractItemView *view, Maker maker);
    ~ViewportRowWidgets() override;

    /** @brief The widget of @p index's row, made now if it has none (given back later if out of view). */
    QWidget *Widget(const QModelIndex &index);
    /** @brief The widget @p index's row holds now, or null. */
    QWidget *Existing(const QModelIndex &index) const;
    /** @brief Number of row widgets held. */
    int Count();
    /** @brief Makes the widgets of the rows in or near view and gives back the others, now. */
    void Update();
    /** @brief Asks for Update() when control returns to the event loop. */
    void Schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QModelIndex FirstInView() const;
    QModelIndex Above(const QModelIndex &index) const;
    QModelIndex Below(const QModelIndex &index) const;
    bool Make(const QModelIndex &index);
    bool Keeps(const QModelIndex &index) const;
    void Prune();

    QAbstractItemView *m_view;
    Maker m_maker;
    QList<QPersistentModelIndex> m_held;
    bool m_pending = false;
};
