#include "cshowtipsairdlg.h"

CShowTipsAirDlg::CShowTipsAirDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CShowTipsAirDlg"));
    setFixedSize(kWidth, kHeight);
}

CShowTipsAirDlg::~CShowTipsAirDlg() = default;

void CShowTipsAirDlg::SetTipsText(const QString &text)
{
    m_text = text;
    Record("SetTipsText", text);
}

QString CShowTipsAirDlg::TipsText() const
{
    return m_text;
}
