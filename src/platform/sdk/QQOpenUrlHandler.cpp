#include "platform/sdk/QQOpenUrlHandler.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/sdk/QQClient.h"

#include <QUrlQuery>

namespace {
// Authorisation requests already answered by a link; the QQ client counts the requests.
int& answeredRequests()
{
    static int answered = 0;
    static const bool registered = [] {
        AppHome::addResetHandler([] { answeredRequests() = 0; });
        return true;
    }();
    (void)registered;
    return answered;
}
} // namespace

bool QQOpenUrlHandler::canHandleOpenURL(const QUrl& url)
{
    const QString appId = QQClient::shared()->appId();
    return !appId.isEmpty() && url.scheme().compare(QStringLiteral("tencent") + appId, Qt::CaseInsensitive) == 0;
}

bool QQOpenUrlHandler::handleOpenURL(const QUrl& url)
{
    QQClient* client = QQClient::shared();
    if (!canHandleOpenURL(url) || answeredRequests() >= client->authorizeRequests())
        return false;
    const QUrlQuery query(url);
    const QString token = query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    const QString openId = query.queryItemValue(QStringLiteral("openid"), QUrl::FullyDecoded);
    if (!token.isEmpty() && !openId.isEmpty()) {
        ++answeredRequests();
        const qint64 seconds = query.queryItemValue(QStringLiteral("expires_in")).toLongLong();
        client->completeAuthorization(token, openId, Clock::now().addSecs(seconds));
        return true;
    }
    if (query.hasQueryItem(QStringLiteral("error"))) {
        ++answeredRequests();
        client->refuseAuthorization(query.queryItemValue(QStringLiteral("error")) == QLatin1String("cancel"));
        return true;
    }
    return false;
}
