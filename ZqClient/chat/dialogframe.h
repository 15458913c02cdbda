#pragma once

class QBoxLayout;
class QColor;
class QPushButton;
class QWidget;

/** @brief Paints the dialogs' rounded (radius 4) frame of @p colour inside the 6-pixel shadow. */
void PaintInsetFrame(QWidget *dialog, const QColor &colour);

/**
 * @brief Appends the dialogs' 40-pixel bottom bar ("widgetBottom") to @p outer:
 * the confirm and cancel buttons (68 x 25) at its right.
 */
void AddConfirmCancelBar(QWidget *dialog, QBoxLayout *outer, QPushButton **confirm, QPushButton **cancel);
