#pragma once

#include <QUrl>
#include <QVariantMap>

// Keeps credentials off plain HTTP: a request that carries the session key, a password, an SMS
// verification code or a QQ open id or access token goes over HTTPS unless the server is on this machine, and its reply is never
// written to the disk cache.
class TransportSecurity
{
public:
    static bool carriesCredentials(const QVariantMap& parameters);
    static bool isLoopback(const QUrl& url);
    // `url` itself, or its HTTPS form when credentials would otherwise cross the network in the
    // clear.
    static QUrl securedUrl(const QUrl& url, const QVariantMap& parameters);
};
