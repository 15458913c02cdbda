#include "croominfowidget.h"

CRoomInfoWidget::CRoomInfoWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("RoomInfoWidget"));
    setFixedSize(kWidth, kHeight);
}

CRoomInfoWidget::~CRoomInfoWidget() = default;

void CRoomInfoWidget::UpdateRoomIntro()
{
    Record("UpdateRoomIntro");
}

void CRoomInfoWidget::UpdateRoomName()
{
    Record("UpdateRoomName");
}

void CRoomInfoWidget::UpdateRoomLevel()
{
    Record("UpdateRoomLevel");
}

void CRoomInfoWidget::UpdateRoomHeadPic()
{
    Record("UpdateRoomHeadPic");
}
