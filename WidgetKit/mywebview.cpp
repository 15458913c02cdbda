#include "mywebview.h"

#include "labelcontent.h"
#include "webviewsafety.h"

#include <QDebug>
#include <QWebFrame>
#include <QWebPage>

MyWebView::MyWebView(QWidget *parent) : QWebView(parent)
{
    WebViewSafety::Restrict(this);
    setContextMenuPolicy(Qt::NoContextMenu);
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    page()->setContentEditable(false);
    setAcceptDrops(false);
    page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    connect(page(), &QWebPage::linkClicked, this, &MyWebView::openUserLink);
    connect(page(), &QWebPage::loadFinished, this, &MyWebView::webLoadOk);
}

void MyWebView::mouseMoveEvent(QMouseEvent *)
{
    // The page never sees mouse movement.
}

void MyWebView::webLoadOk(bool ok)
{
    if (ok && m_viewType == 1)
        page()->mainFrame()->setZoomFactor(1.1);
}

void MyWebView::openUserLink(const QUrl &url)
{
    WidgetKit::OpenWebLink(url);
}

void MyWebView::updateAdvertiseUrl(const QUrl &url)
{
    if (url.toString().isEmpty())
        return;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning().noquote() << QStringLiteral("advertisement not loaded (only http and https): %1")
                                    .arg(url.toDisplayString().left(200));
        return;
    }
    load(url);
}

void MyWebView::updateAdvertiseUrl()
{
    updateAdvertiseUrl(QUrl());
}

void MyWebView::setWebViewType(int type)
{
    m_viewType = type;
}
