#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The broadcast-tip pop-up of the room window.
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CShowTipsAirDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 160;

    explicit CShowTipsAirDlg(QWidget *parent = nullptr);
    ~CShowTipsAirDlg() override;

    void SetTipsText(const QString &text);
    QString TipsText() const;

private:
    QString m_text;
};
