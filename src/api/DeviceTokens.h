#pragma once

#include <QString>
#include <QVariantMap>

// The device tokens the server gave this phone when it proved an account's password, one per
// login. Sent with that login's later sign-ins, password changes and reset codes' asks and
// tries, a token tells the server that the check comes from a phone it knows, which guesses and
// asks from elsewhere never hold back. A
// token is a secret: its file is the user's alone, in the app's home, and outlives sign-outs.
class DeviceTokens
{
public:
    // The request and reply field.
    static constexpr const char* field = "device_token";

    // The token kept for `login`; empty when none.
    static QString forLogin(const QString& login);
    // Adds the token kept for `login` to a request; nothing when none is kept.
    static void addTo(QVariantMap& request, const QString& login);
    // Keeps the token a signed-in user carries under the user's login ("user_name"), and takes it
    // out of the user, which the caller hands on.
    static QVariantMap keptFrom(QVariantMap user);

    // <home>/deviceTokens.json
    static QString path();
};
