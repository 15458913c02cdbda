#pragma once

#include <QString>
#include <QTextDocument>

/** @brief What a tool tip shows: Qt reads one that looks like markup as markup. */
inline QString ShownToolTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
