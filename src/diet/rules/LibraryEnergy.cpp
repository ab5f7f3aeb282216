#include "diet/rules/LibraryEnergy.h"

#include "platform/foundation/NumberText.h"

#include <cmath>

namespace LibraryEnergy {

namespace {

std::optional<float> ratio(const QVariantMap& item, const char* referenceKey)
{
    const float reference = NumberText::floatValue(item.value(QLatin1String(referenceKey)));
    const float perCalorie = NumberText::floatValue(item.value(QStringLiteral("per_calorie")));
    if (reference == 0.0f)
        return std::nullopt;
    const float quotient = perCalorie / reference;
    if (!std::isfinite(quotient))
        return std::nullopt;
    return quotient;
}

std::optional<double> finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

std::optional<double> foodInGrams(const QVariantMap& item, int grams)
{
    const auto perGram = ratio(item, "per_intake");
    if (!perGram)
        return std::nullopt;
    const float energy = *perGram * float(grams);
    return finite(double(energy));
}

std::optional<double> foodInUnits(const QVariantMap& item, int count, int gramsPerUnit)
{
    const auto perGram = ratio(item, "per_intake");
    if (!perGram)
        return std::nullopt;
    const float energy = *perGram * float(count) * float(gramsPerUnit);
    return finite(double(energy));
}

std::optional<double> sport(const QVariantMap& item, int minutes, float weight)
{
    const auto perMinute = ratio(item, "per_duration");
    if (!perMinute)
        return std::nullopt;
    const float energy = *perMinute * float(minutes);
    return finite(double(energy) * (double(weight) / 60.0));
}

QString shown(std::optional<double> kcal, EnergyUnit unit)
{
    if (!kcal)
        return QStringLiteral("0");
    return NumberText::noDecimals(unit == EnergyUnit::Kilojoules ? *kcal * 4.185 : *kcal);
}

QString saved(std::optional<double> kcal)
{
    return kcal ? NumberText::noDecimals(*kcal) : QStringLiteral("0");
}

QString headerEnergy(const QVariantMap& item, EnergyUnit unit)
{
    const QVariant perCalorie = item.value(QStringLiteral("per_calorie"));
    if (unit == EnergyUnit::Kilojoules)
        return NumberText::noDecimals(NumberText::intValue(perCalorie) * 4.185) + QStringLiteral("kj");
    return NumberText::describe(perCalorie) + QStringLiteral("kcal");
}

QString standardLine(const QVariantMap& item, bool sport, EnergyUnit unit)
{
    if (sport)
        return headerEnergy(item, unit) + QStringLiteral("/60kg/")
            + NumberText::describe(item.value(QStringLiteral("per_duration"))) + QStringLiteral("分钟");
    return headerEnergy(item, unit) + QLatin1Char('/') + NumberText::describe(item.value(QStringLiteral("per_intake")))
        + QStringLiteral("克");
}

QString rowEnergy(const QVariantMap& item, bool sport, EnergyUnit unit, const QString& storedUnitName)
{
    const int perCalorie = NumberText::intValue(item.value(QStringLiteral("per_calorie")));
    QString text = EnergyText::value(perCalorie, unit) + storedUnitName;
    if (sport)
        return text + QStringLiteral("/60kg/") + NumberText::integer(NumberText::intValue(item.value(QStringLiteral("per_duration"))))
            + QStringLiteral("分钟");
    return text + QLatin1Char('/') + NumberText::integer(NumberText::intValue(item.value(QStringLiteral("per_intake"))))
        + QStringLiteral("克");
}

int leadingDigitCount(const QString& text)
{
    int count = 0;
    while (count < text.size() && text.at(count) >= QLatin1Char('0') && text.at(count) <= QLatin1Char('9'))
        ++count;
    return count;
}

} // namespace LibraryEnergy
