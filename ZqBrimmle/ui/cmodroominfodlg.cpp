#include "cmodroominfodlg.h"

CModRoomInfoDlg::CModRoomInfoDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CModRoomInfoDlg"));
    setFixedSize(kWidth, kHeight);
}

CModRoomInfoDlg::~CModRoomInfoDlg() = default;

void CModRoomInfoDlg::UpdateRoomName()
{
    Record("UpdateRoomName");
}

void CModRoomInfoDlg::UpdateRoomPicture()
{
    Record("UpdateRoomPicture");
}
