/*
 * Fills the lottery id into address templates and turns address texts into URLs, passing only http
 * and https ones that name a host.
 */
#include "lotterywebaddress.h"

#include <QDebug>

namespace LotteryWebAddress {

QString Fill(const QString &pageTemplate, int lotteryId)
{
    QString address = pageTemplate;
    address.replace(QLatin1String("%1"), QString::number(lotteryId));
    return address;
}

QUrl WebUrl(const QString &address, const char *what)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // "http:page" has an accepted scheme but no host, so it is refused too.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qDebug().noquote() << what << "address refused, scheme:" << scheme;
        return QUrl();
    }
    return url;
}

} // namespace LotteryWebAddress
