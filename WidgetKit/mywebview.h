#pragma once

#include <QUrl>
#include <QWebView>

/**
 * @brief The web view of the advertisement panels of the chat and room-chat
 * windows: no context menu, not editable, no drops, no scroll bars, scripts
 * and plug-ins off; clicked links open in the desktop's browser (http and
 * https only).
 */
class MyWebView : public QWebView
{
    Q_OBJECT

public:
    explicit MyWebView(QWidget *parent = nullptr);

    int WebViewType() const { return m_viewType; }

public slots:
    void webLoadOk(bool ok);
    void openUserLink(const QUrl &url);
    void updateAdvertiseUrl(const QUrl &url);
    void updateAdvertiseUrl();
    void setWebViewType(int type);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_viewType = 0;
};
