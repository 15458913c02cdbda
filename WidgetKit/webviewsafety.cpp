#include "webviewsafety.h"

#include <QWebSettings>
#include <QWebView>

namespace WebViewSafety {

void Restrict(QWebView *view)
{
    if (!view)
        return;
    QWebSettings *settings = view->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
}

} // namespace WebViewSafety
