#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

/**
 * @brief The room's Flash video panel (centre column, above the chat).
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CFlashWinVideoWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 597;
    static constexpr int kHeight = 330;

    explicit CFlashWinVideoWidget(QWidget *parent = nullptr);
    ~CFlashWinVideoWidget() override;

    void LoadRoomFlash(int lottery, int flash);
    void RefreshCurFlash();
    void SetFlashLogEnabled(bool enabled);
};
