#include "diet/rules/NutrientComponents.h"

#include "platform/foundation/NumberText.h"

#include <QVariantMap>

#include <algorithm>

namespace {

struct SubmissionNutrient
{
    const char* name;
    const char* unit;
};

const SubmissionNutrient kSubmissionNutrients[] = {
    {"碳水化合物", "克"}, {"脂肪", "克"},     {"蛋白质", "克"},   {"纤维素", "克"},   {"维生素A", "微克"},
    {"维生素C", "毫克"},  {"维生素E", "毫克"}, {"胡萝卜素", "微克"}, {"硫铵素", "毫克"}, {"核黄素", "毫克"},
    {"烟酸", "毫克"},     {"胆固醇", "毫克"},  {"镁", "毫克"},     {"钙", "毫克"},     {"铁", "毫克"},
    {"锌", "毫克"},       {"铜", "毫克"},      {"锰", "毫克"},     {"钾", "毫克"},     {"磷", "毫克"},
    {"钠", "毫克"},       {"硒", "微克"},
};

int nutrientNumberOf(const QVariant& record)
{
    return NumberText::intValue(record.toMap().value(QStringLiteral("nutrition_id")));
}

} // namespace

QVariantList NutrientComponents::all()
{
    QVariantList rows;
    int number = firstNumber;
    for (const SubmissionNutrient& nutrient : kSubmissionNutrients) {
        const QString id = QString::number(number++);
        rows.append(QVariantMap{{QStringLiteral("nutrition_id"), id},
                                {QStringLiteral("serial_number"), id},
                                {QStringLiteral("name"), QString::fromUtf8(nutrient.name)},
                                {QStringLiteral("value"), QString()},
                                {QStringLiteral("unit"), QString::fromUtf8(nutrient.unit)}});
    }
    return rows;
}

QVariantList NutrientComponents::merged(const QVariantList& earlier)
{
    QVariantList rows = earlier;
    for (const QVariant& row : all()) {
        const int number = nutrientNumberOf(row);
        const bool named = std::any_of(earlier.cbegin(), earlier.cend(),
                                       [number](const QVariant& record) { return nutrientNumberOf(record) == number; });
        if (!named)
            rows.append(row);
    }
    return rows;
}

bool NutrientComponents::isFilled(const QString& value)
{
    return NumberText::doubleValue(value) > 0;
}

QVariantList NutrientComponents::filled(const QVariantList& rows)
{
    QVariantList kept;
    for (const QVariant& row : rows) {
        if (isFilled(row.toMap().value(QStringLiteral("value")).toString()))
            kept.append(row);
    }
    return kept;
}

NutrientComponents::KeyVerdict NutrientComponents::judgeKey(const QString& presentText)
{
    int points = 0;
    for (int index = 0; index < presentText.size(); ++index) {
        if (presentText.at(index) != QLatin1Char('.'))
            continue;
        if (index == 0)
            return {false, QString()};
        if (++points == 2)
            return {false, presentText.left(presentText.size() - 1)};
    }
    return {};
}

std::optional<int> NutrientComponents::editingOffset(int row)
{
    if (row <= 7)
        return std::nullopt;
    return (row + 1) * rowHeight - 280;
}
