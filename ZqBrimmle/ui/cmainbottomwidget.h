#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The room window's bottom bar of feature buttons, beside the
 * system-menu button. A placeholder until its owner fills it in: it records
 * the calls of the room window.
 */
class CMainBottomWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kHeight = 46;

    explicit CMainBottomWidget(QWidget *parent = nullptr);
    ~CMainBottomWidget() override;

    void SetMainWindow(ZqBrimle::MainWindow *window) { m_window = window; }
    ZqBrimle::MainWindow *GetMainWindow() const { return m_window; }
    void SetBtnShowByRole();

private:
    ZqBrimle::MainWindow *m_window = nullptr;
};
