#pragma once

// Small builders the rooms area's hand-built forms share: a widget made
// with its object name, which style sheets and tests find it by.

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace RoomForm {

inline QLabel *Label(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

inline QPushButton *Button(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace RoomForm
