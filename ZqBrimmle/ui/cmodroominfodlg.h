#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The room data editor, opened from the room information dialog.
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CModRoomInfoDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 400;

    explicit CModRoomInfoDlg(QWidget *parent = nullptr);
    ~CModRoomInfoDlg() override;

    void UpdateRoomName();
    void UpdateRoomPicture();
};
