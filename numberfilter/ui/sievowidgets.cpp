#include "sievowidgets.h"

#include "widgethelpers.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QPainter>
#include <QPixmap>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSievoResourceFile()
{
    Q_INIT_RESOURCE(sievo);
}

namespace Sievo {

void InitResources()
{
    static const bool done = (InitSievoResourceFile(), true);
    Q_UNUSED(done)
}

void PaintPanelShadow(QWidget *widget)
{
    QPainter painter(widget);
    painter.save();
    const QStringList paths = BaseDialog::ShadowPiecePaths();
    const QList<QRect> targets = BaseDialog::ShadowPieceRects(widget->size());
    for (int i = 0; i < paths.size() && i < targets.size(); ++i) {
        const QRect &target = targets.at(i);
        if (target.width() <= 0 || target.height() <= 0)
            continue;
        const QPixmap piece(paths.at(i));
        if (piece.isNull())
            continue;
        if (i < 4)
            painter.drawPixmap(target, piece, QRect());
        else
            painter.drawPixmap(target.topLeft(),
                               piece.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    const int s = BaseDialog::kShadowWidth;
    painter.setPen(QPen(Qt::transparent, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(kPanelColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRect(QPoint(s, s), QPoint(widget->width() - s - 1, widget->height() - s - 1)), 4,
                            4, Qt::AbsoluteSize);
    painter.restore();
}

void DisableScrollBarMenu(QAbstractScrollArea *area)
{
    HideScrollBarContextMenu(area);
}

QString ReadStyleSheet(const QString &path)
{
    InitResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace Sievo
