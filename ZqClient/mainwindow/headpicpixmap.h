#pragma once

#include <QPixmap>
#include <QSize>

/**
 * @brief Picture @p number of @p kind (GetPicPath) at @p size: in colour for
 * rooms (kind 0), for state 0, and for state 3 of a user (kind 1); greyed
 * otherwise.
 */
QPixmap GetPicPixmap(int number, int state, QSize size, int kind);
/** @brief GetPicPixmap with the size as width and height. */
QPixmap GetPicPixmap(int number, int state, int width, int height, int kind);
/** @brief A copy of @p headPic with @p stateIcon, fitted into 10 x 10, in its bottom-right corner. */
QPixmap AddStateIconToHeadPic(const QPixmap &headPic, const QPixmap &stateIcon);
