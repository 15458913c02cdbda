/*
 * Passes the page requests of the lottery windows straight on to the main window, so that those
 * windows depend on ILotteryPageHost alone.
 */
#pragma once

#include "ilotterypagehost.h"

#include "mainwindow/mainwindow.h"

#include <QObject>

/** @brief The main window as the lottery page's host; a child of the window. */
class LotteryMainWindowHost : public QObject, public ILotteryPageHost
{
public:
    /* The window must not be null, as the calls go through it unchecked. As its parent it also
       owns this object, which therefore needs no delete elsewhere. */
    explicit LotteryMainWindowHost(MainWindow *window) : QObject(window), m_window(window) {}

    void ShowLotteryTree(bool show) override { m_window->ShowLotteryTree(show); }
    void showHistoryNum(int groupId, int lotteryId, int openType) override
    {
        m_window->showHistoryNum(groupId, lotteryId, openType);
    }
    void showWinCheck(int groupId, int lotteryId, int openType) override
    {
        m_window->showWinCheck(groupId, lotteryId, openType);
    }
    void GetHistoryLottery(int *openType, int *lotteryId) const override
    {
        m_window->GetHistoryLottery(openType, lotteryId);
    }
    void GetTrendLottery(int *openType, int *lotteryId) const override
    {
        m_window->GetTrendLottery(openType, lotteryId);
    }

private:
    MainWindow *m_window;
};
