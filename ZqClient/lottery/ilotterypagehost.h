#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <functional>

/**
 * @brief What the lottery windows ask of the main window's lottery page: to
 * show the tree or the recommendations, and to open the history-numbers or
 * trend-chart page of a kind. Without a host the calls are logged and
 * dropped (the page comes with the main window's lottery page).
 */
class ILotteryPageHost
{
public:
    virtual ~ILotteryPageHost() = default;
    /** @brief The tree (true) or the recommendations page (false). */
    virtual void ShowLotteryTree(bool show) = 0;
    virtual void showHistoryNum(int groupId, int lotteryId, int openType) = 0;
    virtual void showWinCheck(int groupId, int lotteryId, int openType) = 0;
    /** @brief Open type and lottery id of the history page and of the trend page last opened (0 without). */
    virtual void GetHistoryLottery(int *openType, int *lotteryId) const
    {
        *openType = 0;
        *lotteryId = 0;
    }
    virtual void GetTrendLottery(int *openType, int *lotteryId) const
    {
        *openType = 0;
        *lotteryId = 0;
    }
};

/** @brief Where the lottery pop-ups find the work area (the available desktop); tests inject theirs. */
using LotteryWorkArea = std::function<QRect()>;

/** @brief The available geometry of the primary screen; an empty rectangle without a screen. */
inline QRect LotteryDefaultWorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
