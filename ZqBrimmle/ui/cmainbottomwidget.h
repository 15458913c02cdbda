#pragma once

#include "cbasewidget.h"

class QPushButton;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The room window's bottom bar of tool buttons: broadcast tips, mass
 * private messages, the public notice editor and the plan manager, shown by
 * the own role and that role's permission word (the host sees all four, an
 * ordinary member none). A fifth button is built and never shown. Each
 * button runs a fresh dialog through the room window's prompt runner and
 * deletes it when it returns.
 */
class CMainBottomWidget : public CBaseWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 46;
    // Permission bits of a role's word that show a button.
    static constexpr quint32 kPlanManagerBit = 1u << 0;
    static constexpr quint32 kTipsAirBit = 1u << 4;
    static constexpr quint32 kPersonalMsgBit = 1u << 5;
    static constexpr quint32 kRoomPubTalkBit = 1u << 6;

    explicit CMainBottomWidget(QWidget *parent = nullptr);
    ~CMainBottomWidget() override;

    /** @brief The room window whose record, runner and member data the dialogs use; the buttons follow its
     * role at once. */
    void SetMainWindow(ZqBrimle::MainWindow *window)
    {
        m_window = window;
        SetBtnShowByRole();
    }
    ZqBrimle::MainWindow *GetMainWindow() const { return m_window; }
    /** @brief Shows the buttons the own role may use; without a room window, none. */
    void SetBtnShowByRole();

    QPushButton *TipsAirButton() const { return m_btnTipsAir; }
    QPushButton *PersonalMsgButton() const { return m_btnPersonalMsg; }
    QPushButton *RoomPubTalkButton() const { return m_btnRoomPubTalk; }
    QPushButton *PlanManagerButton() const { return m_btnPlanManager; }
    QPushButton *PartakeButton() const { return m_btnPartake; }

public slots:
    void ShowPlanManager();
    void ShowTipsAir();
    void ShowRoomPubTalk();
    void ShowPersonalMsg();
    void ShowPartake() {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitUI();
    QPushButton *NewButton(const char *name, int width, int height);

    ZqBrimle::MainWindow *m_window = nullptr;
    QPushButton *m_btnTipsAir = nullptr;
    QPushButton *m_btnPersonalMsg = nullptr;
    QPushButton *m_btnRoomPubTalk = nullptr;
    QPushButton *m_btnPlanManager = nullptr;
    QPushButton *m_btnPartake = nullptr;
};
