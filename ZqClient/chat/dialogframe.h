#pragma once

class QColor;
class QWidget;

/** @brief Paints the dialogs' rounded (radius 4) frame of @p colour inside the 6-pixel shadow. */
void PaintInsetFrame(QWidget *dialog, const QColor &colour);
