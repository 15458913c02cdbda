#pragma once

#include "BrimleListMsg.pro.pb.h"

#include <QMap>

class CPlanCenterAppDlg;

/** @brief The recommendations the application centre dialog shows, by plan id. */
class CPlanCenterAppBll
{
public:
    using PlanMap = QMap<uint, BMQ_RecommendPlanInfo_PRO>;

    explicit CPlanCenterAppBll(CPlanCenterAppDlg *owner) : m_owner(owner) {}

    void SetPlanInfoMap(const PlanMap &plans) { m_plans = plans; }
    void GetPlanInfoMap(PlanMap &plans) const { plans = m_plans; }

private:
    CPlanCenterAppDlg *m_owner;
    PlanMap m_plans;
};
