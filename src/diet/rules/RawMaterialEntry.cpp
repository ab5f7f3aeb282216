#include "diet/rules/RawMaterialEntry.h"

#include "platform/foundation/NumberText.h"

std::optional<QString> RawMaterialEntry::refusal(const QString& name, const QString& weight)
{
    if (name.isEmpty())
        return QStringLiteral("请输入名称！");
    if (weight.isEmpty())
        return QStringLiteral("请输入重量！");
    if (NumberText::integerValue(weight) == 0)
        return QStringLiteral("重量不能为0！");
    return std::nullopt;
}

QVariantMap RawMaterialEntry::record(const QString& name, const QString& weight)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("value"), weight}, {QStringLiteral("unit"), QStringLiteral("g")}};
}
