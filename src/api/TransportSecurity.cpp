#include "api/TransportSecurity.h"

#include "platform/foundation/HttpsUpgrade.h"
#include "platform/foundation/LoopbackAddress.h"

namespace {
// "code" is the SMS verification code the phone made and asks the server to send. A QQ open id
// signs in on its own (the reply holds a session key), and a QQ access token acts for the user.
const QStringList credentialKeys = {QStringLiteral("terminal_user_session_key"), QStringLiteral("password"),
                                    QStringLiteral("old_password"), QStringLiteral("code"),
                                    QStringLiteral("qq_openid"), QStringLiteral("openid"),
                                    QStringLiteral("access_token"), QStringLiteral("accesstoken"),
                                    QStringLiteral("qq_access_token")};
} // namespace

bool TransportSecurity::carriesCredentials(const QVariantMap& parameters)
{
    for (const QString& key : credentialKeys) {
        if (!parameters.value(key).toString().isEmpty())
            return true;
    }
    return false;
}

bool TransportSecurity::isLoopback(const QUrl& url)
{
    return LoopbackAddress::isLoopback(url);
}

QUrl TransportSecurity::securedUrl(const QUrl& url, const QVariantMap& parameters)
{
    return carriesCredentials(parameters) ? HttpsUpgrade::unlessLoopback(url) : url;
}
