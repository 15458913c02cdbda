#pragma once

/** @brief Registers the lottery windows' pictures and style sheets (once; the UI library is static). */
void InitLotteryResources();
