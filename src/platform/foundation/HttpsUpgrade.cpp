#include "platform/foundation/HttpsUpgrade.h"

#include "platform/foundation/LoopbackAddress.h"

QUrl HttpsUpgrade::unlessLoopback(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || LoopbackAddress::isLoopback(url))
        return url;
    QUrl secured = url;
    secured.setScheme(QStringLiteral("https"));
    if (url.port() == 80)
        secured.setPort(-1);
    return secured;
}
