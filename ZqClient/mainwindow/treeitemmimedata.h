#pragma once

#include <QMimeData>

/** @brief Mime data of a contact-tree row; nothing of its own (the friend drag carries a plain QMimeData). */
class TreeItemMimeData : public QMimeData
{
    Q_OBJECT
};
