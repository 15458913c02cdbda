#pragma once

#include <QMenu>

namespace Sievo {

/** @brief Sievo's context menu: a QMenu with the program's right-menu style. */
class MyMenu : public QMenu
{
    Q_OBJECT

public:
    explicit MyMenu(QWidget *parent = nullptr);
};

} // namespace Sievo
