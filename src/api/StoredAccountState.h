#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// What endpoints read of the signed-in account beyond the session key: the current user and the
// stored QQ sign-in. By default both come from their property-list files in Documents; tests
// and the app may put in other sources. An empty source restores the default.
class StoredAccountState
{
public:
    // The current user's LocalUserRecord; empty when none is stored.
    static QVariantMap currentUser();
    // The stored QQ sign-in ("saveQQLoginAccessToken", "saveQQLoginOpenId", ...); empty when
    // nobody signed in with QQ.
    static QVariantMap qqLoginInformation();

    static void setCurrentUserSource(std::function<QVariantMap()> source);
    static void setQQLoginInformationSource(std::function<QVariantMap()> source);

    // Documents/saveThirdPartyLoginInformation/saveQQLoginInformation
    static QString qqLoginInformationPath();
};
