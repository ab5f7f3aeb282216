#pragma once

#include "plans/rules/EnergyText.h"

#include <QString>
#include <QVariantList>

// The eight kinds of a day, for the plan, the diet diary and the library alike: six meals (on the
// plan editor's wheel), then aerobic and anaerobic exercise (on its switches). Numbers count from
// 1; a kind's records are list number - 1, the order the server sends a day's lists in.
struct PlanDayKind
{
    int number = 0;
    QString name;      // "早餐"
    // The library and the plan-day view spell the supper "宵夜"; every other kind is its name.
    QString libraryName;
    QString planKey;   // "breakfast": the kind's entry in the day's plan and its request code
    bool exercise = false;
    // Breakfast, lunch and dinner turn red above what the plan allows.
    bool limitedByPlan = false;

    int listIndex() const { return number - 1; }
    // "早餐摄入的热量", "有氧运动消耗的热量".
    QString caption() const;
};

namespace PlanDayKinds {

constexpr int count = 8;

// Null for a name that is no kind.
const PlanDayKind* byName(const QString& name);
const PlanDayKind& byNumber(int number);  // 1 to 8

// The whole kilocalories of a list of records.
int totalKcal(const QVariantList& records);
// The kind's planned intake from the day's plan (entry `number`, its "expect_intake_value");
// a missing entry plans nothing, and a kind without a limit is never over it.
bool isOverPlan(const PlanDayKind& kind, int totalKcal, const QVariantList& planDetails);

// The total as shown: kcal, or kJ rounded.
QString shownTotal(int kcal, EnergyUnit unit);
// The kcal a shown total stands for (kJ / 4.185, cut to a whole number).
int kcalOfShownTotal(const QString& shown, EnergyUnit unit);

// The food equivalent beside the total: "kcal ≈ 2×" and a picture for a meal of at least
// 10 kcal, the unit alone otherwise. Counted in kcal whatever the unit shown.
struct FoodLine
{
    QString text;
    QString pictureName;  // empty: no picture
};
FoodLine foodLine(const PlanDayKind& kind, int totalKcal, EnergyUnit unit);

// A record's share of the shown total (kJ cut to a whole number).
int shownShare(int kcal, EnergyUnit unit);
// What a changed record adds to the shown total: the difference converted once.
int shownChange(int newKcal, int oldKcal, EnergyUnit unit);
// The shown total after a quick record of `oldKcal` became `newKcal`: in kJ rounded once.
QString afterQuickChange(const QString& shown, int newKcal, int oldKcal, EnergyUnit unit);

} // namespace PlanDayKinds
