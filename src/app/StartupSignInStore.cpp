#include "app/StartupSignInStore.h"

#include "account/SignedInAccountStore.h"

QVariantMap StartupSignInStore::keep(const QVariantMap& record, const QString& shownAccount)
{
    SignedInAccountStore::Options options;
    options.shownAccount = shownAccount;
    return SignedInAccountStore::store(record, options);
}
