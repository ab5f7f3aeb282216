#pragma once

#include <QString>
#include <QVariantMap>

// Keeps the account of a sign-in that the app shell makes itself (the welcome pages' session
// sign-in, the QQ hand-over) the way every sign-in does.
class StartupSignInStore
{
public:
    // Returns the owner record as stored.
    static QVariantMap keep(const QVariantMap& record, const QString& shownAccount);
};
