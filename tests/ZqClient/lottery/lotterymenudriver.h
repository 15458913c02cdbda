#pragma once

// Drives the lottery tree's context menus as a user does: a press with the
// right button on the row, then the menu; the menu texts with their sub-menus.

#include "lottery/lotterytickettree.h"

#include "WidgetKit/mymenu.h"

#include "window/dialogwatch.h"

#include <QAction>
#include <QtTest>

#include <functional>

namespace lotterytest {

inline QStringList MenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->menu() ? action->menu()->title() + QStringLiteral(" › ") +
                                       MenuTexts(action->menu()).join(QLatin1Char(','))
                                 : action->text());
    return texts;
}

inline QAction *FindAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *inner = FindAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

/** @brief Opens the row's menu as a click of @p button does and runs @p onMenu on it (which must hide it). */
inline bool WithMenu(LotteryTicketTree &tree, QTreeWidgetItem *row,
                     const std::function<void(MyMenu *)> &onMenu, Qt::MouseButton button = Qt::RightButton)
{
    if (!row)
        return false;
    // A user opens the group before reaching one of its rows.
    if (row->parent())
        row->parent()->setExpanded(true);
    const QPoint at = tree.visualItemRect(row).center();
    QTest::mousePress(tree.viewport(), button, Qt::NoModifier, at);
    QTest::mouseRelease(tree.viewport(), button, Qt::NoModifier, at);
    return RunHandlerExec<MyMenu>([&tree, at]() { tree.rightMenu(at); }, onMenu);
}

/** @brief Chooses @p text in the row's menu; false when the menu or the entry is missing. */
inline bool Choose(LotteryTicketTree &tree, QTreeWidgetItem *row, const QString &text)
{
    bool found = false;
    const bool shown = WithMenu(tree, row, [&found, text](MyMenu *menu) {
        QAction *action = FindAction(menu, text);
        menu->hide();
        if (action) {
            found = true;
            action->trigger();
        }
    });
    return shown && found;
}

/** @brief Runs a slot that works on the current row with @p row made current by its menu. */
inline bool OnRow(LotteryTicketTree &tree, QTreeWidgetItem *row, const std::function<void()> &slot)
{
    return WithMenu(tree, row, [&slot](MyMenu *menu) {
        menu->hide();
        slot();
    });
}

} // namespace lotterytest
