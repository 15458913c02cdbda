#pragma once

/** @brief Registers the lottery windows' pictures and style sheets (once; the library is static). */
void InitLotteryWindowResources();
