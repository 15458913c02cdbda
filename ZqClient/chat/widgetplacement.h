#pragma once

#include <QRect>

class QWidget;

/** @brief Places @p widget, keeping its size, centred in @p area (whose right and bottom edges count). */
void MoveWidgetToRectCenter(QWidget *widget, QRect area);
