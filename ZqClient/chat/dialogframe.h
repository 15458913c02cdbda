#pragma once

class QBoxLayout;
class QColor;
class QLabel;
class QPushButton;
class QWidget;

/** @brief Paints the dialogs' rounded (radius 4) frame of @p colour inside the 6-pixel shadow. */
void PaintInsetFrame(QWidget *dialog, const QColor &colour);

/**
 * @brief Appends the dialogs' title row to @p outer: the 30-pixel title label named @p titleName at the
 * left (10 pixels in) and the 31 x 32 close button "pushButtonClose" at the top right.
 */
void AddTitleRow(QWidget *dialog, QBoxLayout *outer, const char *titleName, QLabel **title,
                 QPushButton **close);

/**
 * @brief Appends the dialogs' 40-pixel bottom bar ("widgetBottom") to @p outer:
 * the confirm and cancel buttons (68 x 25) at its right.
 */
void AddConfirmCancelBar(QWidget *dialog, QBoxLayout *outer, QPushButton **confirm, QPushButton **cancel);
