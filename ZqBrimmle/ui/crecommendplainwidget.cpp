#include "crecommendplainwidget.h"

CRecommendPlainWidget::CRecommendPlainWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("RecommendPlainWidget"));
    setFixedSize(kWidth, kHeight);
}

CRecommendPlainWidget::~CRecommendPlainWidget() = default;

void CRecommendPlainWidget::SetHostUi(bool shown)
{
    m_hostUi = shown;
    Record("SetHostUi", shown);
}

QString CRecommendPlainWidget::GetRecommendText(int type, int id)
{
    Record("GetRecommendText", type, id);
    return QString();
}

void CRecommendPlainWidget::GetPlanMap(QMap<int, QString> &plans)
{
    Record("GetPlanMap");
    plans = m_plans;
}

void CRecommendPlainWidget::NotifyPlanDlgExit()
{
    Record("NotifyPlanDlgExit");
}

bool CRecommendPlainWidget::HostUi() const
{
    return m_hostUi;
}
