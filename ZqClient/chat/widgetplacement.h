#pragma once

class QWidget;

/** @brief Places @p widget, keeping its size, centred in the rectangle (left, top, right, bottom). */
void MoveWidgetToRectCenter(QWidget *widget, int left, int top, int right, int bottom);
