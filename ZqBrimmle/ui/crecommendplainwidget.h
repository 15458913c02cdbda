#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

#include <QMap>

/**
 * @brief The room's recommended plans and applications (left column). For now it
 * keeps its host-only switch and knows no plans.
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CRecommendPlainWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 495;

    explicit CRecommendPlainWidget(QWidget *parent = nullptr);
    ~CRecommendPlainWidget() override;

    void SetHostUi(bool shown);
    QString GetRecommendText(int type, int id);
    void GetPlanMap(QMap<int, QString> &plans);
    void NotifyPlanDlgExit();
    bool HostUi() const;

private:
    bool m_hostUi = false;
    QMap<int, QString> m_plans;
};
