/*
 * Forwards the core's user notices to the widget kit's free functions and to the tray icon.
 */
#include "widgetusernotice.h"

#include "WidgetKit/widgethelpers.h"

// The leading :: reaches the free function; without it the method would call itself.
void WidgetUserNotice::ShowSystemNotice(const QString &text, const QString &title, bool modal)
{
    ::ShowSystemNotice(text, title, modal);
}

void WidgetUserNotice::ShowErrorCodeNotice(int resultCode)
{
    ::ShowErrorCodeNotice(resultCode);
}

void WidgetUserNotice::ShowTrayMessage(const QString &title, const QString &text)
{
    if (m_tray && m_tray->isVisible())
        m_tray->showMessage(title, text);
}
