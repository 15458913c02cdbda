#pragma once

// How the room client's widgets show a text to the user: a label as it lays
// its text out, a widget's tool tip as resting the pointer on it shows it, and
// a prompt as the program's prompt dialog shows it.

#include "ui/cpromptdlg.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

/** @brief The text @p label shows: its text, or the text of its markup when it takes the text as rich text.
 */
inline QString ShownText(const QLabel &label)
{
    const QString text = label.text();
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

/** @brief What the tool tip of @p widget shows when the pointer rests on it; empty when none shows. */
inline QString ShownToolTip(QWidget &widget)
{
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, QPoint(1, 1), widget.mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(&widget, &rest);
    QString shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            shown = ShownText(*static_cast<QLabel *>(top));
    QToolTip::hideText();
    return shown;
}

/** @brief The message the program's prompt dialog shows for a prompt of @p text. */
inline QString ShownPrompt(const QString &title, const QString &text, int kind)
{
    CPromptDlg dialog;
    dialog.SetPromptInfo(title, text, kind);
    const QLabel *label = dialog.findChild<QLabel *>(QStringLiteral("labText"));
    return label ? ShownText(*label) : QString();
}
