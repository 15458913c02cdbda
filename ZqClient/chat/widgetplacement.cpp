#include "widgetplacement.h"

#include <QWidget>

void MoveWidgetToRectCenter(QWidget *widget, int left, int top, int right, int bottom)
{
    if (!widget)
        return;
    const int x = left + (right - left - widget->width()) / 2;
    const int y = top + (bottom - top - widget->height()) / 2;
    widget->move(x, y);
}
