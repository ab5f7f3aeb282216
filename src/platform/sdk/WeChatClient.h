#pragma once

#include <QString>
#include <QUrl>

// One answer WeChat sends back after the app shared something: its error code (0 success,
// -2 cancelled by the user), an error text and the kind of request it answers.
struct WeChatResponse
{
    int errCode = 0;
    QString errStr;
    int type = 0;
};

// Hears WeChat's answers.
class WeChatResponseDelegate
{
public:
    virtual ~WeChatResponseDelegate() = default;
    virtual void onResp(const WeChatResponse& response) { Q_UNUSED(response); }
};

// Stands in for the WeChat client: the app registers with its WeChat app id, and WeChat returns
// to the app through links whose scheme is that app id ("wx...://platformId=wechat?errCode=0").
// Only such links are taken; their answer goes to the listener at once.
class WeChatClient
{
public:
    static bool registerApp(const QString& appId, const QString& description);
    static QString appId();
    static QString appDescription();

    // True when the link was WeChat's and its answer went to the listener (when there is one).
    static bool handleOpenURL(const QUrl& url, WeChatResponseDelegate* delegate);
    static bool isWeChatLink(const QUrl& url);

    // How many links were taken so far.
    static int handledLinks();

    // Forgets everything it was told, as on a fresh install (test fixtures start from here).
    static void reset();
};
