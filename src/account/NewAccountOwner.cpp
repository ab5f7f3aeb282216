#include "account/NewAccountOwner.h"

#include "account/FirstLoginRouting.h"
#include "account/rules/AccountOwnerRecord.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ChatSignIn.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"

QVariantMap NewAccountOwner::store(const QVariantMap& signUpData, const QString& shownAccount)
{
    const QVariantMap chat = signUpData.value(QStringLiteral("user")).toMap();
    const auto text = [&chat](const char* key) {
        const QVariant value = chat.value(QLatin1String(key));
        return NullMarker::is(value) ? QString() : value.toString();
    };
    ChatAccountCredentials::save(text("username_im"), text("password_im"));
    UserDefaults& defaults = UserDefaults::standard();
    // The new account is signed in from here on: a session another phone takes over ends it with
    // the sign-out's words, as after any sign-in.
    defaults.setBool(true, QStringLiteral("appLoadMore"));

    QVariantMap owner = QuenvarUserDefault::SetRegisterServerUserToDic(signUpData);
    owner.insert(QStringLiteral("usertype"), QStringLiteral("0"));
    owner.insert(QStringLiteral("id"), QStringLiteral("1"));
    AccountOwnerRecord::save(owner);
    defaults.setObject(shownAccount, QStringLiteral("DefaultShowEmail"));
    defaults.setObject(owner.value(QStringLiteral("terminal_user_session_key")), QStringLiteral("DefaultSession"));
    defaults.synchronize();
    ChatSignIn::shared()->signInWithStoredAccount();

    FirstLoginRouting::saveLoginFlag(QuenvarUserDefault::getIsFirstLoginIn(), owner.value(QStringLiteral("serverID")));
    return owner;
}
