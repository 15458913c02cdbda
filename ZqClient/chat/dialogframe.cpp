#include "dialogframe.h"

#include "WidgetKit/basedialog.h"

#include <QPainter>
#include <QWidget>

void PaintInsetFrame(QWidget *dialog, const QColor &colour)
{
    QPainter painter(dialog);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 2));
    painter.setBrush(colour);
    const int inset = BaseDialog::kShadowWidth;
    painter.drawRoundedRect(
        QRect(inset, inset, dialog->width() - 2 * inset - 1, dialog->height() - 2 * inset - 1), 4, 4);
}
