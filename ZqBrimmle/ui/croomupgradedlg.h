#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The room upgrade dialog.
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CRoomUpgradeDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 300;

    explicit CRoomUpgradeDlg(QWidget *parent = nullptr);
    ~CRoomUpgradeDlg() override;
};
