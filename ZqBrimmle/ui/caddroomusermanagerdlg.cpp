#include "caddroomusermanagerdlg.h"

CAddRoomUserManagerDlg::CAddRoomUserManagerDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CAddRoomUserManagerDlg"));
    setFixedSize(kWidth, kHeight);
}

CAddRoomUserManagerDlg::~CAddRoomUserManagerDlg() = default;
