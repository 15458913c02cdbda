#include "widgetplacement.h"

#include <QWidget>

void MoveWidgetToRectCenter(QWidget *widget, QRect area)
{
    if (!widget)
        return;
    const int width = widget->width();
    const int height = widget->height();
    // right() and bottom() are the inclusive edges: the area is one wider and higher.
    const int left = area.left() + (area.right() - area.left() - width + 1) / 2;
    const int top = area.top() + (area.bottom() - area.top() - height + 1) / 2;
    widget->setGeometry(left, top, width, height);
}
