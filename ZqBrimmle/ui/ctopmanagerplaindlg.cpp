#include "ctopmanagerplaindlg.h"

#include <QStringList>

namespace {

QString Ids(const QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans)
{
    QStringList ids;
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it)
        ids << QString::number(it.key());
    return ids.join(QLatin1Char(','));
}

} // namespace

CTopManagerPlainDlg::CTopManagerPlainDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CTopManagerPlainDlg"));
    setFixedSize(kWidth, kHeight);
}

CTopManagerPlainDlg::~CTopManagerPlainDlg() = default;

void CTopManagerPlainDlg::ShowNewCreatePlan(const QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans)
{
    Record("ShowNewCreatePlan", Ids(plans));
}

void CTopManagerPlainDlg::RemoveDeletedPlans(const QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans)
{
    Record("RemoveDeletedPlans", Ids(plans));
}
