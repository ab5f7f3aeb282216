#include "platform/sdk/WeChatClient.h"

#include <QUrlQuery>

namespace {
struct WeChatState {
    QString appId;
    QString description;
    int handled = 0;
};
WeChatState& weChatState()
{
    static WeChatState s;
    return s;
}
} // namespace

bool WeChatClient::registerApp(const QString& appId, const QString& description)
{
    weChatState().appId = appId;
    weChatState().description = description;
    return !appId.isEmpty();
}

QString WeChatClient::appId() { return weChatState().appId; }
QString WeChatClient::appDescription() { return weChatState().description; }

bool WeChatClient::isWeChatLink(const QUrl& url)
{
    return !weChatState().appId.isEmpty() && url.scheme().compare(weChatState().appId, Qt::CaseInsensitive) == 0;
}

bool WeChatClient::handleOpenURL(const QUrl& url, WeChatResponseDelegate* delegate)
{
    if (!isWeChatLink(url))
        return false;
    ++weChatState().handled;
    const QUrlQuery query(url);
    WeChatResponse response;
    response.errCode = query.queryItemValue(QStringLiteral("errCode")).toInt();
    response.errStr = query.queryItemValue(QStringLiteral("errStr"), QUrl::FullyDecoded);
    response.type = query.queryItemValue(QStringLiteral("type")).toInt();
    if (delegate)
        delegate->onResp(response);
    return true;
}

int WeChatClient::handledLinks() { return weChatState().handled; }
void WeChatClient::reset() { weChatState() = WeChatState(); }
