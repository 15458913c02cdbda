#pragma once

#include "core/iusernotice.h"

#include <QPointer>
#include <QSystemTrayIcon>

/**
 * @brief The client UI's side of the core's user notices: the widget kit's
 * notice boxes and the main window's tray icon.
 */
class WidgetUserNotice : public IUserNotice
{
public:
    /** @brief The tray icon balloon messages go to; null: none are shown. */
    void SetTrayIcon(QSystemTrayIcon *tray) { m_tray = tray; }

    void ShowSystemNotice(const QString &text, const QString &title, bool modal) override;
    void ShowErrorCodeNotice(int resultCode) override;
    void ShowTrayMessage(const QString &title, const QString &text) override;

private:
    QPointer<QSystemTrayIcon> m_tray;
};
