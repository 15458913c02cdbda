#include "viewportrowwidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

ViewportRowWidgets::ViewportRowWidgets(QAbstractItemView *view, Maker maker)
    : QObject(view), m_view(view), m_maker(std::move(maker))
{
    m_view->viewport()->installEventFilter(this);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ViewportRowWidgets::Schedule);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ViewportRowWidgets::Schedule);
    if (QAbstractItemModel *model = m_view->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &ViewportRowWidgets::Schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ViewportRowWidgets::Schedule);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ViewportRowWidgets::Schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ViewportRowWidgets::Schedule);
        connect(model, &QAbstractItemModel::modelReset, this, &ViewportRowWidgets::Schedule);
    }
    if (auto *tree = qobject_cast<QTreeView *>(m_view)) {
        connect(tree, &QTreeView::expanded, this, &ViewportRowWidgets::Schedule);
        connect(tree, &QTreeView::collapsed, this, &ViewportRowWidgets::Schedule);
    }
}

ViewportRowWidgets::~ViewportRowWidgets() = default;

QWidget *ViewportRowWidgets::Existing(const QModelIndex &index) const
{
    return index.isValid() ? m_view->indexWidget(index.sibling(index.row(), 0)) : nullptr;
}

QWidget *ViewportRowWidgets::Widget(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != m_view->model())
        return nullptr;
    const QModelIndex first = index.sibling(index.row(), 0);
    if (m_pending && m_view->isVisible())
        Update();
    if (QWidget *widget = m_view->indexWidget(first))
        return widget;
    if (!Make(first))
        return nullptr;
    Schedule(); // given back at the next look if the row is out of view
    return m_view->indexWidget(first);
}

int ViewportRowWidgets::Count()
{
    Prune();
    return m_held.size();
}

void ViewportRowWidgets::Schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            Update();
    });
}

bool ViewportRowWidgets::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Paint: // also after rows were hidden or shown, which the model does not report
        Schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QModelIndex ViewportRowWidgets::FirstInView() const
{
    // A list lays its rows out only when asked for a row's place.
    m_view->visualRect(m_view->model()->index(0, 0, m_view->rootIndex()));
    const int height = m_view->viewport()->height();
    for (int y = 0; y < qMax(height, 1); y += 2) {
        const QModelIndex index = m_view->indexAt(QPoint(1, y));
        if (index.isValid())
            return index.sibling(index.row(), 0);
    }
    return {};
}

QModelIndex ViewportRowWidgets::Above(const QModelIndex &index) const
{
    if (auto *tree = qobject_cast<QTreeView *>(m_view))
        return tree->indexAbove(index);
    auto *list = qobject_cast<QListView *>(m_view);
    for (int row = index.row() - 1; row >= 0; --row)
        if (!list || !list->isRowHidden(row))
            return index.sibling(row, 0);
    return {};
}

QModelIndex ViewportRowWidgets::Below(const QModelIndex &index) const
{
    if (auto *tree = qobject_cast<QTreeView *>(m_view))
        return tree->indexBelow(index);
    auto *list = qobject_cast<QListView *>(m_view);
    const int rows = m_view->model()->rowCount(index.parent());
    for (int row = index.row() + 1; row < rows; ++row)
        if (!list || !list->isRowHidden(row))
            return index.sibling(row, 0);
    return {};
}

bool ViewportRowWidgets::Make(const QModelIndex &index)
{
    QWidget *widget = m_maker ? m_maker(index) : nullptr;
    if (!widget)
        return false;
    m_view->setIndexWidget(index, widget);
    m_held << QPersistentModelIndex(index);
    return true;
}

bool ViewportRowWidgets::Keeps(const QModelIndex &index) const
{
    QWidget *widget = m_view->indexWidget(index);
    QWidget *focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

void ViewportRowWidgets::Prune()
{
    // Rows removed from the model took their widgets with them.
    for (int i = m_held.size() - 1; i >= 0; --i)
        if (!m_held.at(i).isValid() || !m_view->indexWidget(m_held.at(i)))
            m_held.removeAt(i);
}

void ViewportRowWidgets::Update()
{
    m_pending = false;
    Prune();
    QAbstractItemModel *model = m_view->model();
    // A hidden view shows nothing: it keeps what it has (made on request) until it is shown.
    if (!model || !m_view->isVisible())
        return;
    QList<QModelIndex> wanted;
    if (model->rowCount(m_view->rootIndex()) > 0) {
        const int bottom = m_view->viewport()->height();
        QModelIndex at = FirstInView();
        for (int i = 0; i < kSpareRows && at.isValid(); ++i) {
            const QModelIndex up = Above(at);
            if (!up.isValid())
                break;
            at = up;
        }
        int beyond = 0;
        for (; at.isValid() && wanted.size() < kMaxRows; at = Below(at)) {
            if (m_view->visualRect(at).top() >= bottom && ++beyond > kSpareRows)
                break;
            wanted << at;
        }
    }
    for (int i = m_held.size() - 1; i >= 0; --i) {
        const QModelIndex held = m_held.at(i);
        if (wanted.contains(held) || Keeps(held))
            continue;
        m_held.removeAt(i);
        if (QWidget *widget = m_view->indexWidget(held))
            widget->hide();
        m_view->setIndexWidget(held, nullptr); // the view deletes the widget later
    }
    for (const QModelIndex &index : qAsConst(wanted))
        if (!m_view->indexWidget(index))
            Make(index);
}
