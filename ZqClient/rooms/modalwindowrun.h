#pragma once

class QWidget;

/**
 * @brief Shows @p window application-modal and runs a local event loop until
 * it is hidden (closing hides it) or destroyed. For the rooms area's plain
 * windows that an opener runs the way a dialog's exec() runs.
 *
 * Returns false when @p window is null or already running this way.
 */
bool RunWindowModal(QWidget *window);
