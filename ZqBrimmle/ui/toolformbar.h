#pragma once

class QBoxLayout;
class QPushButton;
class QSpacerItem;
class QString;
class QWidget;

/**
 * @brief What the room's small tool dialogs (public notice, broadcast tips)
 * share: their 38-px title bar and the stretch their rows use.
 */
namespace ToolFormBar {

/** @brief A horizontal stretch as the forms use it (40 x 20, expanding). */
QSpacerItem *Expanding();
/**
 * @brief Adds the title bar "HlayoutTopWid" (38 high, 15 px in; the label
 * @p titleName showing @p title; "btnExit" 35 x 38 at the right) to
 * @p layout; the close button.
 */
QPushButton *AddTitleBar(QWidget &dialog, QBoxLayout &layout, const QString &title, const QString &titleName);

} // namespace ToolFormBar
