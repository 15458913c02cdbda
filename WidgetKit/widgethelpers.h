#pragma once

#include <QString>
#include <QtGlobal>

class QAbstractScrollArea;
class QWidget;

/**
 * @brief The program's standard information box: a NoticeDialog with the
 * prompt icon, titled "系统提示" when @p title is empty; returns when closed.
 */
void ShowSystemNotice(QString text, QString title = QString(), bool modal = true);
/** @brief The box for a failed server answer: the result code's text under "错误提示". */
void ShowErrorCodeNotice(int resultCode);
/**
 * @brief Guard in front of operations that need the server: true at once
 * while the user is not offline; otherwise shows the offline notice (with
 * @p text, or the standard offline text when empty) and gives false.
 */
bool IsOnLineOrNotify(QString title, QString text);
/** @brief The template file with "%1" replaced by @p text; "<p>%1</p>" when it cannot be read. */
QString GetHtmlNoticeContent(QString text, QString htmlPath);
/** @brief @p text elided at the right to @p width (-1: the widget's width minus 3), word-wrapped. */
QString ElideTextToWidget(QString text, QWidget *widget, int width = -1);
void SetWidgetToolTip(QWidget *widget, QString text);
/** @brief No context menu on the area's vertical scroll bar. */
void HideScrollBarContextMenu(QAbstractScrollArea *area);
/** @brief Geometry (x, y, width, height); width and height both 0 take the picture's size. */
void SetWidgetGeometryByPixmap(QWidget *widget, QString picture, int x, int y, int width = 0, int height = 0);

/**
 * @brief Flashes the window's caption and taskbar entry when it is not the
 * active window; one counter shared by all windows decides (see the .cpp).
 */
void FlashTaskbarWindow(QWidget *window, bool active);

/** @brief Removes (@p remove) or restores the window's taskbar entry. */
void SetTaskbarTab(QWidget *window, bool remove);
void ActivateTaskbarTab(QWidget *window);

/**
 * @brief Id of the first running process of this user whose program is
 * @p exeName (the system's "X.exe" form is mapped to this platform's file
 * name), case ignored; 0 when none runs.
 */
quint32 GetProcessIdByName(QString exeName);
/**
 * @brief Ends the process @p processId of this user, but only while its
 * program is still @p exeName (case ignored; an empty name ends it whatever it runs).
 */
void KillProcessByIdAndName(quint32 processId, QString exeName);
/** @brief Activates a window of the process when the platform can. */
void SwitchToProcessWindow(quint32 processId);
/** @brief Whether two program names are the same program on this platform, case ignored. */
bool IsSameExeName(const QString &exeFile, QString name);

namespace WidgetHelpers {
/** @brief Title of ShowSystemNotice when the caller gives none. */
extern const char *const kSystemNoticeTitle;
/** @brief Text of IsOnLineOrNotify when the caller gives none. */
extern const char *const kOfflineText;
/** @brief Title of ShowErrorCodeNotice. */
extern const char *const kErrorTitle;
/** @brief The flash counter shared by all windows. */
int &FlashCounter();
} // namespace WidgetHelpers
