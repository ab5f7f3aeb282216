#include "community/rules/User.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

User::User(const QVariantMap& dic)
    : m_userId(textFrom(dic, "user_id")),
      m_accountName(textFrom(dic, "account_name")),
      m_avatar(textFrom(dic, "avatar")),
      m_categoryIco(textFrom(dic, "category_ico")),
      m_roleType(intFrom(dic, "role_type")),
      m_userStatus(intFrom(dic, "user_status")),
      m_gender(intFrom(dic, "gender"))
{
}

QString User::textFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    if (!value.isValid() || NullMarker::is(value))
        return QStringLiteral("");
    return NumberText::describe(value);
}

int User::intFrom(const QVariantMap& dic, const char* key)
{
    return NumberText::intValue(dic.value(QLatin1String(key)));
}
