#pragma once

#include <QUrl>
#include <QVariantMap>

// The link with which the QQ Health app hands a QQ user over: from the first "accesstoken" on,
// key=value pairs joined by "&" ("accesstoken", "openid", "accesstokenexpiretime", "from").
// What it says is a claim only: the account is signed in or bound with what QQ's own
// authorisation returns.
class QQHandOverLink
{
public:
    static bool isHandOver(const QUrl& url);
    // The claimed QQ sign-in under the stored QQ sign-in's keys, with "from" as it came. A piece
    // without "=" is skipped; a value keeps any "=" it holds.
    static QVariantMap loginInformation(const QUrl& url);
    static bool isFromQQHealth(const QVariantMap& information);
};
