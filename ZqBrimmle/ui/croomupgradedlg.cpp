#include "croomupgradedlg.h"

CRoomUpgradeDlg::CRoomUpgradeDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CRoomUpgradeDlg"));
    setFixedSize(kWidth, kHeight);
}

CRoomUpgradeDlg::~CRoomUpgradeDlg() = default;
