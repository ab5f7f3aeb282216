#include "community/rules/ServerValueReader.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/VariantNumber.h"

bool ServerValueReader::isTextOrNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray || VariantNumber::is(value);
}

QString ServerValueReader::textFrom(const QVariantMap& dic, const char* key, const QString& missing)
{
    return text(dic.value(QLatin1String(key)), missing);
}

QString ServerValueReader::text(const QVariant& value, const QString& missing)
{
    if (!isTextOrNumber(value))
        return missing;
    return NumberText::describe(value);
}

int ServerValueReader::intFrom(const QVariantMap& dic, const char* key)
{
    return integer(dic.value(QLatin1String(key)));
}

int ServerValueReader::integer(const QVariant& value)
{
    return isTextOrNumber(value) ? NumberText::intValue(value) : 0;
}

QVariantMap ServerValueReader::mapFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList ServerValueReader::listFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}
