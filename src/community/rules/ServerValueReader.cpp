#include "community/rules/ServerValueReader.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/VariantNumber.h"

#include <algorithm>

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
    if (value.metaType() == QMetaType::fromType<QString>())  // most values: the text itself, shared
        return *static_cast<const QString*>(value.constData());
    if (value.metaType() == QMetaType::fromType<int>())  // ids in lists of thousands
        return NumberText::integer(*static_cast<const int*>(value.constData()));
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
    if (value.metaType() == QMetaType::fromType<int>())  // most numbers of a list entry
        return *static_cast<const int*>(value.constData());
    return isTextOrNumber(value) ? NumberText::intValue(value) : 0;
}

void ServerValueReader::pick(const QVariantMap& dic, const QString* keys, const QVariant** values, int count)
{
    Q_ASSERT(std::is_sorted(keys, keys + count));
    int k = 0;
    for (auto it = dic.cbegin(); it != dic.cend() && k < count;) {
        const int order = it.key().compare(keys[k]);
        if (order < 0) {
            ++it;
        } else {
            values[k++] = order == 0 ? &(it++).value() : nullptr;
        }
    }
    while (k < count)
        values[k++] = nullptr;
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
