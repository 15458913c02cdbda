#pragma once

class QWidget;

namespace BrimleApp {

/** @brief Centres @p window in the primary screen's available area (the area's own origin not added). */
void CentreOnScreen(QWidget *window);

/**
 * @brief The whole program: the crash prompt when started as one; nothing
 * (result 0) unless there are exactly 21 start arguments; otherwise the room
 * window until it closes, with everything torn down in order.
 */
int Run(int argc, char *argv[]);

} // namespace BrimleApp
