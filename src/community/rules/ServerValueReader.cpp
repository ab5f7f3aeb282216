#include "community/rules/ServerValueReader.h"

#include "platform/foundation/NumberText.h"

bool ServerValueReader::isTextOrNumber(const QVariant& value)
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

QString ServerValueReader::textFrom(const QVariantMap& dic, const char* key, const QString& missing)
{
    const QVariant value = dic.value(QLatin1String(key));
    if (!isTextOrNumber(value))
        return missing;
    return NumberText::describe(value);
}

int ServerValueReader::intFrom(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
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
