#pragma once

#include <QUrl>

// The QQ client's side of links: QQ returns to the app after an authorisation through a link
// whose scheme is "tencent" followed by the app's QQ app id, carrying either the token
// ("?access_token=...&openid=...&expires_in=SECONDS") or a refusal ("?error=cancel" or another
// error). A link only answers an authorisation the app asked for and that is still open; it is
// handed to the QQ client, which tells its session delegate.
class QQOpenUrlHandler
{
public:
    static bool canHandleOpenURL(const QUrl& url);
    // True when the link answered an open authorisation.
    static bool handleOpenURL(const QUrl& url);
};
