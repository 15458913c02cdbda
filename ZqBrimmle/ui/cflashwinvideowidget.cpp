#include "cflashwinvideowidget.h"

CFlashWinVideoWidget::CFlashWinVideoWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("FlashWinVideoWidget"));
    setFixedSize(kWidth, kHeight);
}

CFlashWinVideoWidget::~CFlashWinVideoWidget() = default;

void CFlashWinVideoWidget::LoadRoomFlash(int lottery, int flash)
{
    Record("LoadRoomFlash", lottery, flash);
}

void CFlashWinVideoWidget::RefreshCurFlash()
{
    Record("RefreshCurFlash");
}

void CFlashWinVideoWidget::SetFlashLogEnabled(bool enabled)
{
    Record("SetFlashLogEnabled", enabled);
}
