#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

#include "BrimleListMsg.pro.pb.h"

#include <QMap>

/**
 * @brief The host's application manager (the room's VIP list edited from the
 * catalogue). For now an empty frameless dialog of its size.
 * A placeholder until its owner fills it in: it keeps the constructor, size,
 * object name and close signal its callers rely on, and records the plan
 * refreshes the recommendation panel hands it (Calls()).
 */
class CTopManagerPlainDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 585;

    explicit CTopManagerPlainDlg(QWidget *parent = nullptr);
    ~CTopManagerPlainDlg() override;

    /** @brief Records "ShowNewCreatePlan" and the plan ids. */
    void ShowNewCreatePlan(const QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans);
    /** @brief Records "RemoveDeletedPlans" and the plan ids. */
    void RemoveDeletedPlans(const QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans);

signals:
    void ManagerPlainDlgClosed();
};
