#include "plans/rules/PlanDayKinds.h"

#include "plans/rules/FoodEquivalents.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <array>

namespace {

constexpr double kKilojoulesPerKcal = 4.185;

const std::array<PlanDayKind, PlanDayKinds::count>& kinds()
{
    static const std::array<PlanDayKind, PlanDayKinds::count> table{{
        {1, QStringLiteral("早餐"), QStringLiteral("早餐"), QStringLiteral("breakfast"), false, true},
        {2, QStringLiteral("上午茶"), QStringLiteral("上午茶"), QStringLiteral("morning_tea"), false, false},
        {3, QStringLiteral("午餐"), QStringLiteral("午餐"), QStringLiteral("lunch"), false, true},
        {4, QStringLiteral("下午茶"), QStringLiteral("下午茶"), QStringLiteral("afternoon_tea"), false, false},
        {5, QStringLiteral("晚餐"), QStringLiteral("晚餐"), QStringLiteral("dinner"), false, true},
        {6, QStringLiteral("夜宵"), QStringLiteral("宵夜"), QStringLiteral("supper"), false, false},
        {7, QStringLiteral("有氧运动"), QStringLiteral("有氧运动"), QStringLiteral("aerobic"), true, false},
        {8, QStringLiteral("无氧运动"), QStringLiteral("无氧运动"), QStringLiteral("anaerobic"), true, false},
    }};
    return table;
}

} // namespace

QString PlanDayKind::caption() const
{
    return name + (exercise ? QStringLiteral("消耗的热量") : QStringLiteral("摄入的热量"));
}

namespace PlanDayKinds {

const PlanDayKind* byName(const QString& name)
{
    for (const PlanDayKind& kind : kinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

const PlanDayKind& byNumber(int number)
{
    return kinds().at(std::clamp(number, 1, count) - 1);
}

int totalKcal(const QVariantList& records)
{
    int total = 0;
    for (const QVariant& record : records)
        total += NumberText::intValue(record.toMap().value(QStringLiteral("calorie")));
    return total;
}

bool isOverPlan(const PlanDayKind& kind, int totalKcal, const QVariantList& planDetails)
{
    if (!kind.limitedByPlan || totalKcal == 0)
        return false;
    const QVariantMap entry = planDetails.value(kind.number).toMap();
    if (!entry.contains(kind.planKey))
        return false;
    const QVariant planned = entry.value(kind.planKey).toMap().value(QStringLiteral("expect_intake_value"));
    return NumberText::intValue(planned) < totalKcal;
}

QString shownTotal(int kcal, EnergyUnit unit)
{
    return EnergyText::value(kcal, unit);
}

int kcalOfShownTotal(const QString& shown, EnergyUnit unit)
{
    const int value = NumberText::intValue(shown);
    return unit == EnergyUnit::Kilojoules ? int(value / kKilojoulesPerKcal) : value;
}

FoodLine foodLine(const PlanDayKind& kind, int totalKcal, EnergyUnit unit)
{
    const QString unitName = EnergyText::unitName(unit);
    if (kind.exercise)
        return {unitName, QString()};
    const std::optional<FoodEquivalent> food = FoodEquivalents::forCalories(totalKcal);
    if (!food)
        return {unitName, QString()};
    return {unitName + QStringLiteral(" ≈ ") + NumberText::integer(food->count) + QStringLiteral("×"), food->pictureName};
}

int shownShare(int kcal, EnergyUnit unit)
{
    return unit == EnergyUnit::Kilojoules ? int(kcal * kKilojoulesPerKcal) : kcal;
}

int shownChange(int newKcal, int oldKcal, EnergyUnit unit)
{
    return shownShare(newKcal - oldKcal, unit);
}

QString afterQuickChange(const QString& shown, int newKcal, int oldKcal, EnergyUnit unit)
{
    const int value = NumberText::intValue(shown);
    if (unit == EnergyUnit::Kilojoules)
        return NumberText::noDecimals(value + newKcal * kKilojoulesPerKcal - oldKcal * kKilojoulesPerKcal);
    return NumberText::integer(qint64(value) + newKcal - oldKcal);
}

} // namespace PlanDayKinds
