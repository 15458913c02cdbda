#pragma once

class QLabel;
class QString;

/**
 * @brief Puts @p name into a tile's name label: whole and centred when it is
 * narrower than the label's width less 20 pixels in 12-point "宋体",
 * otherwise elided at the right to the width less 21 with the whole name as
 * tool tip. The label's current width is used, so call it before layout.
 */
void SetTileName(QLabel *label, const QString &name);
