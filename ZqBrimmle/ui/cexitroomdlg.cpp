#include "cexitroomdlg.h"

CExitRoomDlg::CExitRoomDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CExitRoomDlg"));
    setFixedSize(kWidth, kHeight);
}

CExitRoomDlg::~CExitRoomDlg() = default;
