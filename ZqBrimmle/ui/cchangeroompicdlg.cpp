#include "cchangeroompicdlg.h"

CChangeRoomPicDlg::CChangeRoomPicDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CChangeRoomPicDlg"));
    setFixedSize(kWidth, kHeight);
}

CChangeRoomPicDlg::~CChangeRoomPicDlg() = default;
