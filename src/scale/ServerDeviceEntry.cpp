#include "scale/ServerDeviceEntry.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"

namespace {

// What the server leaves out or sends as null is kept as "" (a property list holds no null).
QString textOf(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    if (!value.isValid() || NullMarker::is(value))
        return QString();
    return NumberText::describe(value);
}

QString wholeNumberOf(const QVariantMap& record, const QString& key)
{
    return NumberText::integer(NumberText::intValue(record.value(key)));
}

} // namespace

std::optional<QVariantMap> ServerDeviceEntry::fromReply(const QVariant& data)
{
    if (data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap record = data.toMap();
    const QString mac = textOf(record, QStringLiteral("mac")).toUpper();
    if (mac.isEmpty())
        return std::nullopt;
    return QVariantMap{
        {QStringLiteral("mac"), mac},
        {QStringLiteral("created_at"), textOf(record, QStringLiteral("created_at"))},
        {QStringLiteral("scale_type"), wholeNumberOf(record, QStringLiteral("scale_type"))},
        {QStringLiteral("actual_scale_type"), wholeNumberOf(record, QStringLiteral("actual_scale_type"))},
        {QStringLiteral("demo"), textOf(record, QStringLiteral("demo"))},
    };
}
