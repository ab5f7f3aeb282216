#include "api/QQIdentityProof.h"

#include "platform/sdk/QQClient.h"

void QQIdentityProof::addTo(QVariantMap& request)
{
    const QString openId = request.value(QStringLiteral("qq_openid")).toString();
    if (openId.isEmpty() || request.contains(QLatin1String(field)))
        return;
    const QQClient* qq = QQClient::shared();
    if (qq->openId() == openId && !qq->accessToken().isEmpty())
        request.insert(QLatin1String(field), qq->accessToken());
}
