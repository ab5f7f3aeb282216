#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// One answer of Weibo: to a message the app sent, to an authorisation, or something else.
struct WeiboResponse
{
    enum class Kind { SendMessage, Authorize, Other };

    Kind kind = Kind::Other;
    int statusCode = 0;
    QString userID;
    QString accessToken;
    QVariantMap userInfo;
    QVariantMap requestUserInfo;
};

// Hears Weibo's answers.
class WeiboResponseDelegate
{
public:
    virtual ~WeiboResponseDelegate() = default;
    virtual void didReceiveWeiboResponse(const WeiboResponse& response) { Q_UNUSED(response); }
};

// Stands in for the Weibo client: the app registers with its Weibo app key, and Weibo returns
// through links of the scheme "wb" followed by that key, such as
// "wb<key>://response?kind=authorize&statusCode=0&userID=...&accessToken=...&userInfo={json}".
// "kind" is "send", "authorize" or anything else. Only such links are taken; their answer goes to
// the listener at once.
class WeiboClient
{
public:
    static bool registerApp(const QString& appKey);
    static QString appKey();

    static bool handleOpenURL(const QUrl& url, WeiboResponseDelegate* delegate);
    static bool isWeiboLink(const QUrl& url);
    static WeiboResponse responseFromLink(const QUrl& url);

    static int handledLinks();

    // Forgets everything it was told, as on a fresh install (test fixtures start from here).
    static void reset();
};
