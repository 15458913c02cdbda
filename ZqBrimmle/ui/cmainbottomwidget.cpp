#include "cmainbottomwidget.h"

CMainBottomWidget::CMainBottomWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("pMainBottomWidget"));
    setFixedHeight(kHeight);
}

CMainBottomWidget::~CMainBottomWidget() = default;

void CMainBottomWidget::SetBtnShowByRole()
{
    Record("SetBtnShowByRole");
}
