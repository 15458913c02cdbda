#pragma once

#include "basedialog.h"

#include <QColor>

class QAbstractScrollArea;
class QWidget;

/** Sievo's own window classes; the client has classes of the same names. */
namespace Sievo {

/** @brief Registers Sievo's pictures and style sheets; idempotent. Every window calls it first. */
void InitResources();

/** @brief Colour of the rounded panel inside the shadow ring of the main dialog and the prompts. */
inline const QColor kPanelColor{0x2E, 0x81, 0xC1};

/** @brief The dialog base every Sievo window takes: no key filter, so Escape rejects. */
inline BaseDialogOptions DialogOptions()
{
    return BaseDialogOptions::Sievo();
}

/**
 * @brief Paints the 6-pixel shadow ring (the kit's shadow pieces) and the
 * blue rounded panel inside it; the children paint their own backgrounds over it.
 */
void PaintPanelShadow(QWidget *widget);

/** @brief No context menu on the area's vertical scroll bar; a null area is ignored. */
void DisableScrollBarMenu(QAbstractScrollArea *area);

/** @brief Reads a UTF-8 style sheet resource whole; empty when it cannot be read. */
QString ReadStyleSheet(const QString &path);

} // namespace Sievo
