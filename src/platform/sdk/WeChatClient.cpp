#include "platform/sdk/WeChatClient.h"

#include <QUrlQuery>

namespace {
struct State {
    QString appId;
    QString description;
    int handled = 0;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

bool WeChatClient::registerApp(const QString& appId, const QString& description)
{
    state().appId = appId;
    state().description = description;
    return !appId.isEmpty();
}

QString WeChatClient::appId() { return state().appId; }
QString WeChatClient::appDescription() { return state().description; }

bool WeChatClient::isWeChatLink(const QUrl& url)
{
    return !state().appId.isEmpty() && url.scheme().compare(state().appId, Qt::CaseInsensitive) == 0;
}

bool WeChatClient::handleOpenURL(const QUrl& url, WeChatResponseDelegate* delegate)
{
    if (!isWeChatLink(url))
        return false;
    ++state().handled;
    const QUrlQuery query(url);
    WeChatResponse response;
    response.errCode = query.queryItemValue(QStringLiteral("errCode")).toInt();
    response.errStr = query.queryItemValue(QStringLiteral("errStr"), QUrl::FullyDecoded);
    response.type = query.queryItemValue(QStringLiteral("type")).toInt();
    if (delegate)
        delegate->onResp(response);
    return true;
}

int WeChatClient::handledLinks() { return state().handled; }
void WeChatClient::reset() { state() = State(); }
