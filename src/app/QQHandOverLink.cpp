#include "app/QQHandOverLink.h"

#include <QStringList>

namespace {
const QString kMarker = QStringLiteral("accesstoken");

QString linkText(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString storedKeyFor(const QString& linkKey)
{
    if (linkKey == QLatin1String("accesstoken"))
        return QStringLiteral("saveQQLoginAccessToken");
    if (linkKey == QLatin1String("openid"))
        return QStringLiteral("saveQQLoginOpenId");
    if (linkKey == QLatin1String("accesstokenexpiretime"))
        return QStringLiteral("saveQQLoginExpirationDate");
    if (linkKey == QLatin1String("from"))
        return QStringLiteral("from");
    return QString();
}
} // namespace

bool QQHandOverLink::isHandOver(const QUrl& url)
{
    return linkText(url).contains(kMarker);
}

QVariantMap QQHandOverLink::loginInformation(const QUrl& url)
{
    QVariantMap information;
    const QString text = linkText(url);
    const int start = text.indexOf(kMarker);
    if (start < 0)
        return information;
    for (const QString& piece : text.mid(start).split(QLatin1Char('&'))) {
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = storedKeyFor(piece.left(equals));
        if (!key.isEmpty())
            information.insert(key, piece.mid(equals + 1));
    }
    return information;
}

bool QQHandOverLink::isFromQQHealth(const QVariantMap& information)
{
    return information.value(QStringLiteral("from")).toString() == QLatin1String("qqhealth");
}
