#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

/**
 * @brief The room information panel (right column, top).
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CRoomInfoWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 249;
    static constexpr int kHeight = 98;

    explicit CRoomInfoWidget(QWidget *parent = nullptr);
    ~CRoomInfoWidget() override;

    void UpdateRoomIntro();
    void UpdateRoomName();
    void UpdateRoomLevel();
    void UpdateRoomHeadPic();
};
