#pragma once

#include <QLatin1String>
#include <QString>

class CBaseDlg;
class QBoxLayout;
class QLabel;
class QMovie;
class QPushButton;
class QSize;
class QWidget;

/**
 * @brief What the room's administration dialogs share: the frame (room
 * picture as window icon, translucent corners, title, style sheet, margins,
 * fixed size), the blue title bar with its close button, the wait cover and
 * the blue rounded background.
 */
namespace AdminDialogFrame {

/** @brief Window icon of room picture @p roomPicture, translucent background, @p title, @p styleSheet, size.
 */
void Init(CBaseDlg &dialog, int roomPicture, const QString &title, const QString &styleSheet,
          const QSize &size);
/**
 * @brief Adds the title bar "TopWid" (31 high, "labTitle" showing @p title as
 * plain text, "btnExit" 31 x 31 at the right) to @p layout; the close button.
 */
QPushButton *AddTitleBar(QWidget &dialog, QBoxLayout &layout, const QString &title);
/** @brief Shows @p cover above everything and runs the wait movie, made on first use with @p owner as parent.
 */
void StartWait(QWidget &owner, QLabel &cover, QMovie *&movie);
/** @brief Stops the movie (when there is one) and hides @p cover. */
void StopWait(QLabel &cover, QMovie *movie);
/** @brief The dialogs' background: a rectangle with corners of radius 4 in #2e81c1. */
void Paint(QWidget &dialog);

/** @brief @p widget with the object name its style sheet knows it by. */
template <typename W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
/** @brief A label named @p name that shows @p text as typed: room and member names come from peers. */
QLabel *NewLabel(QWidget *parent, const char *name, const QString &text = QString());

} // namespace AdminDialogFrame
