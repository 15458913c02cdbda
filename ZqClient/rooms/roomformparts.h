#pragma once

// Small builders the rooms area's hand-built forms share: a widget made
// with its object name, which style sheets and tests find it by.

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace RoomForm {

/**
 * @brief A label that shows its text as it is: room names, cards, times and
 * counts from the servers are never read as markup.
 */
inline QLabel *Label(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

/** @brief A label for one of the forms' own fixed texts that are written as markup. */
inline QLabel *MarkupLabel(const char *name, const QString &markup, QWidget *parent)
{
    QLabel *label = Label(name, QString(), parent);
    label->setTextFormat(Qt::RichText);
    label->setText(markup);
    return label;
}

inline QPushButton *Button(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace RoomForm
