#pragma once

#include <QPoint>
#include <QSet>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QWidget;

/**
 * @brief The frame the lottery windows draw for themselves: they are
 * frameless, and a 6-pixel rim around their content holds a painted shadow.
 */
namespace LotteryWindowFrame {

/** @brief Width of the shadow rim; the windows keep it as their contents margins. */
constexpr int kRim = 6;

/**
 * @brief Applies the whole file at @p path, read as UTF-8, as @p widget's style
 * sheet; an empty path or a missing file leaves the style unchanged.
 */
void SetDialogStyle(QWidget *widget, const QString &path);

/**
 * @brief Paints the shadow pictures into the rim of @p widget and the blue
 * rounded body inside it (the blue shows behind the title bar); with
 * @p separator also the grey line above the chooser's bottom bar.
 */
void PaintShadowFrame(QWidget *widget, bool separator);

/** @brief Moves a frameless window while its left mouse button is held. */
class DragMover
{
public:
    void Press(QMouseEvent *event);
    void Move(QWidget *window, QMouseEvent *event);
    void Release(QMouseEvent *event);
    bool Dragging() const { return m_dragging; }

private:
    QPoint m_origin;
    bool m_dragging = false;
};

/** @brief The keys a window swallows: Escape, Return and Enter, and with @p backspace also Backspace. */
bool SwallowsKey(const QKeyEvent *event, bool backspace);

} // namespace LotteryWindowFrame
