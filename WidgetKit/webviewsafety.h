#pragma once

class QWebPage;
class QWebView;

namespace WebViewSafety {

/**
 * @brief Settings for a web view that shows texts from peers and servers:
 * no scripts, no plug-ins, no Java, and local pages may not reach out.
 */
void Restrict(QWebView *view);

/**
 * @brief A page that needs nothing from outside the program: every load
 * other than the program's own resources ("qrc:") and inline data ("data:")
 * is refused with a log line, so no picture, frame, style sheet or refresh
 * in it reaches a host. DNS prefetching is off too.
 */
void KeepOffNetwork(QWebPage *page);

} // namespace WebViewSafety
