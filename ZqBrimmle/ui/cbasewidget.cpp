#include "cbasewidget.h"

#include "cbasedlg.h"

#include <QPainter>
#include <QPixmap>

CBaseWidget::CBaseWidget(QWidget *parent) : QWidget(parent)
{
    InitBrimleResources();
}

CBaseWidget::~CBaseWidget() = default;

void CBaseWidget::LoadStyleSheet(const QString &path)
{
    LoadStyleSheetInto(this, path);
}

void CBaseWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QPixmap(QStringLiteral(":/image/PublicImage/background.png"))));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRect(rect());
    painter.restore();
}
