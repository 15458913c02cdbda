#include "tilename.h"

#include "literaltext.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QString>

void SetTileName(QLabel *label, const QString &name)
{
    const QFontMetrics metrics(QFont(QStringLiteral("宋体"), 12));
    const int width = label->width();
    if (metrics.horizontalAdvance(name) < width - 20) {
        label->setText(name);
    } else {
        label->setText(metrics.elidedText(name, Qt::ElideRight, width - 21));
        label->setToolTip(WidgetKit::LiteralText(name));
    }
    label->setAlignment(Qt::AlignCenter);
}
