#include "cbottomplainmanagerdlg.h"

CBottomPlainManagerDlg::CBottomPlainManagerDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CBottomPlainManagerDlg"));
    setWindowTitle(QStringLiteral("计划管理"));
    setFixedSize(kWidth, kHeight);
}

CBottomPlainManagerDlg::~CBottomPlainManagerDlg() = default;
