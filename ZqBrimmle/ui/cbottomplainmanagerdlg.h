#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The plan-manager page (the "计划管理" window with the plan web
 * page). For now an empty frameless dialog of its size.
 * A placeholder until its owner fills it in: it keeps the constructor, size
 * and object name its callers rely on and records nothing else yet.
 */
class CBottomPlainManagerDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 585;

    explicit CBottomPlainManagerDlg(QWidget *parent = nullptr);
    ~CBottomPlainManagerDlg() override;
};
