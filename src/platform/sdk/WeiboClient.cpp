#include "platform/sdk/WeiboClient.h"

#include "platform/foundation/Json.h"

#include <QUrlQuery>

namespace {
struct WeiboState {
    QString appKey;
    int handled = 0;
};
WeiboState& weiboState()
{
    static WeiboState s;
    return s;
}

QVariantMap jsonDictionary(const QString& text)
{
    if (text.isEmpty())
        return {};
    return Json::parse(text.toUtf8()).toMap();
}
} // namespace

bool WeiboClient::registerApp(const QString& appKey)
{
    weiboState().appKey = appKey;
    return !appKey.isEmpty();
}

QString WeiboClient::appKey() { return weiboState().appKey; }

bool WeiboClient::isWeiboLink(const QUrl& url)
{
    return !weiboState().appKey.isEmpty()
           && url.scheme().compare(QStringLiteral("wb") + weiboState().appKey, Qt::CaseInsensitive) == 0;
}

WeiboResponse WeiboClient::responseFromLink(const QUrl& url)
{
    const QUrlQuery query(url);
    auto value = [&query](const char* key) { return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    WeiboResponse response;
    const QString kind = value("kind");
    if (kind == QLatin1String("send"))
        response.kind = WeiboResponse::Kind::SendMessage;
    else if (kind == QLatin1String("authorize"))
        response.kind = WeiboResponse::Kind::Authorize;
    response.statusCode = value("statusCode").toInt();
    response.userID = value("userID");
    response.accessToken = value("accessToken");
    response.userInfo = jsonDictionary(value("userInfo"));
    response.requestUserInfo = jsonDictionary(value("requestUserInfo"));
    return response;
}

bool WeiboClient::handleOpenURL(const QUrl& url, WeiboResponseDelegate* delegate)
{
    if (!isWeiboLink(url))
        return false;
    ++weiboState().handled;
    if (delegate)
        delegate->didReceiveWeiboResponse(responseFromLink(url));
    return true;
}

int WeiboClient::handledLinks() { return weiboState().handled; }
void WeiboClient::reset() { weiboState() = WeiboState(); }
