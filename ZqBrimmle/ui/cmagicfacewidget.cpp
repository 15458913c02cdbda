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
