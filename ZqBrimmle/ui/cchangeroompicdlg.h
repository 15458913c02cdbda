#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The room picture chooser.
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CChangeRoomPicDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 380;

    explicit CChangeRoomPicDlg(QWidget *parent = nullptr);
    ~CChangeRoomPicDlg() override;
};
