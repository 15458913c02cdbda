#include "systemsettingdialog.h"

SystemSettingDialog::SystemSettingDialog(QWidget *mainWindow, QWidget *parent)
    : ChildDialogSeam(QStringLiteral("SystemSettingDialog"), QStringLiteral("系统设置"), parent),
      m_mainWindow(mainWindow)
{
    connect(this, &ChildDialogSeam::Closed, this, &SystemSettingDialog::CloseSyssettingDlg);
}
