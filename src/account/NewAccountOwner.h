#pragma once

#include <QString>
#include <QVariantMap>

// A sign-up's new account becomes the phone's signed-in owner: the signed-in flag that arms the
// forced sign-out, the chat account (whose chat session it takes over), the owner record (User row "1", usertype "0", also the
// current user), the account text the next sign-in screen shows, the session key and the
// account's first-login entry. Registration and the new QQ user's form
// end this way.
class NewAccountOwner
{
public:
    // `signUpData` is the reply's data, holding the account under "user". Returns the owner
    // record as stored.
    static QVariantMap store(const QVariantMap& signUpData, const QString& shownAccount);
};
