#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The dialog that invites friends into the room.
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CAddRoomUserManagerDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 460;

    explicit CAddRoomUserManagerDlg(QWidget *parent = nullptr);
    ~CAddRoomUserManagerDlg() override;
};
