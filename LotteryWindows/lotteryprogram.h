#pragma once

#include "WidgetKit/basedialog.h"

class QWidget;

/**
 * @brief Which program the lottery windows serve. The chooser and the page
 * window are one pair of classes; the two lottery data programs differ from
 * the client (and from each other) only in the few places that ask this.
 */
enum class LotteryProgram
{
    ZqClient, ///< the main client: pages by the window's type, addresses from Utility
    Mervix,   ///< trend charts: chooser type 2, page address 6, pages into the trend view
    Nolvex,   ///< past numbers: chooser type 1, page address 7, pages into the history view
};

namespace LotteryPrograms {

/** @brief The `ClientUrls` row a lottery data program reads its page template from (0 for the client). */
constexpr int PageUrlId(LotteryProgram program)
{
    return program == LotteryProgram::Mervix ? 6 : program == LotteryProgram::Nolvex ? 7 : 0;
}

/** @brief The chooser type `main` passes: 2 trend charts, 1 past numbers. */
constexpr int ChooserType(LotteryProgram program)
{
    return program == LotteryProgram::Nolvex ? 1 : 2;
}

/**
 * @brief The widget kit's frame as the program's lottery windows take it. The
 * client's windows take the whole frame of its other windows. The lottery
 * data programs' windows keep the shadow and the key filter (the trend-chart
 * program also drops Backspace), are dragged without snapping back at the
 * screen edges, and end their program with its last window.
 */
BaseDialogOptions FrameOptions(LotteryProgram program);

/**
 * @brief The blue rounded face inside the shadow rim (it shows behind the
 * title bar); the lottery data programs also draw the grey line above the
 * chooser's bottom bar. Painted after the kit's frame.
 */
void PaintWindowFace(QWidget *window, LotteryProgram program);

} // namespace LotteryPrograms
