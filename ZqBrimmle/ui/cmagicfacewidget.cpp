#include "cmagicfacewidget.h"

CMagicFaceWidget::CMagicFaceWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("MagicFaceWidget"));
    setFixedSize(kWidth, kHeight);
}

CMagicFaceWidget::~CMagicFaceWidget() = default;

void CMagicFaceWidget::SetMagicFaceForbidden(bool forbidden)
{
    m_forbidden = forbidden;
    Record("SetMagicFaceForbidden", forbidden);
}

bool CMagicFaceWidget::MagicFaceForbidden() const
{
    return m_forbidden;
}

void CMagicFaceWidget::ShowFaceFlash(const QString &ownId, const QString &name, const QString &third,
                                     int mode)
{
    Record("ShowFaceFlash", ownId, name, third, mode);
}
