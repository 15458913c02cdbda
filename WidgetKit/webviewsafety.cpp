#include "webviewsafety.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// Answers every load that would leave the program with an error reply of
// its own, without a lookup or a connection.
class LocalOnlyAccess : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        const QString scheme = request.url().scheme().toLower();
        if (scheme == QLatin1String("qrc") || scheme == QLatin1String("data"))
            return QNetworkAccessManager::createRequest(op, request, data);
        qWarning().noquote()
            << QStringLiteral("page load refused: %1").arg(request.url().toDisplayString().left(200));
        // A scheme no handler knows: Qt answers it with an error at once.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("refused:")));
        return QNetworkAccessManager::createRequest(op, refused, data);
    }
};

} // namespace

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

void KeepOffNetwork(QWebPage *page)
{
    if (!page)
        return;
    page->setNetworkAccessManager(new LocalOnlyAccess(page));
    page->settings()->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
}

} // namespace WebViewSafety
