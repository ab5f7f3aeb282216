#include "community/rules/User.h"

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

bool User::isTextOrNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString User::textFrom(const QVariantMap& dic, const char* key, const QString& missing)
{
    const QVariant value = dic.value(QLatin1String(key));
    if (!isTextOrNumber(value))
        return missing;
    return NumberText::describe(value);
}

int User::intFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    return isTextOrNumber(value) ? NumberText::intValue(value) : 0;
}

QVariantMap User::mapFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList User::listFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}
