#include "account/NewAccountOwner.h"

#include "account/FirstLoginRouting.h"
#include "platform/foundation/UserDefaults.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"

QVariantMap NewAccountOwner::store(const QVariantMap& signUpData, const QString& shownAccount)
{
    const QVariantMap chat = signUpData.value(QStringLiteral("user")).toMap();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(chat.value(QStringLiteral("username_im")), QStringLiteral("username_im"));
    defaults.setObject(chat.value(QStringLiteral("password_im")), QStringLiteral("password_im"));
    defaults.synchronize();

    QVariantMap owner = QuenvarUserDefault::SetRegisterServerUserToDic(signUpData);
    owner.insert(QStringLiteral("usertype"), QStringLiteral("0"));
    owner.insert(QStringLiteral("id"), QStringLiteral("1"));
    QuenvarUserDefault::SaveCurrentUserInfo(owner);
    DBUser().saveUserInfo(owner, 0);
    defaults.setObject(shownAccount, QStringLiteral("DefaultShowEmail"));
    defaults.setObject(owner.value(QStringLiteral("terminal_user_session_key")), QStringLiteral("DefaultSession"));
    defaults.synchronize();

    FirstLoginRouting::saveLoginFlag(QuenvarUserDefault::getIsFirstLoginIn(), owner.value(QStringLiteral("serverID")));
    return owner;
}
