#pragma once

// Test support shared by the widget-kit tests: what a dialog shows. The
// recording owner and the dialog watch are the window-test kit's
// (tests/support/window/dialogwatch.h), included here for the tests that
// reach this header by its folder.

#include "../support/window/dialogwatch.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWebFrame>
#include <QWebView>

#include <functional>
#include <memory>

/** @brief Object names and texts of the dialog's buttons that are shown, in layout order. */
inline QStringList ShownButtons(QWidget *dialog)
{
    QStringList out;
    // Children come in creation order, which is the order of the button row.
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isVisibleTo(dialog) && !button->text().isEmpty())
            out << button->objectName() + QLatin1Char('=') + button->text();
    }
    return out;
}

/** @brief The text the dialog's web view shows. */
inline QString ShownText(QWidget *dialog, const char *viewName)
{
    auto *view = dialog->findChild<QWebView *>(QLatin1String(viewName));
    return view ? view->page()->mainFrame()->toPlainText().trimmed() : QStringLiteral("<no view>");
}
