#pragma once

class QWebView;

namespace WebViewSafety {

/**
 * @brief Settings for a web view that shows texts from peers and servers:
 * no scripts, no plug-ins, no Java, and local pages may not reach out.
 */
void Restrict(QWebView *view);

} // namespace WebViewSafety
