#include "app/StartupSignInStore.h"

#include "account/SignedInAccountStore.h"
#include "platform/foundation/UserDefaults.h"

#include <QVariantList>

QVariantMap StartupSignInStore::keep(const QVariantMap& record, const QString& shownAccount)
{
    SignedInAccountStore::Options options;
    options.shownAccount = shownAccount;
    const QVariantMap owner = SignedInAccountStore::store(record, options);

    const QVariantList scales = SignedInAccountStore::boundScales(record);
    if (!scales.isEmpty()) {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setObject(scales.last().toMap().value(QStringLiteral("mac")).toString(), QStringLiteral("allowedDevice"));
        defaults.synchronize();
    }
    return owner;
}
