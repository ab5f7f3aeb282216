#pragma once

#include <QString>

#include <optional>

// Energy figures mean little to most users, so the plan and diary pages translate an amount of
// kilocalories into a count of one familiar food, and a surplus into kilograms of body fat.
// Always computed from kcal, whatever unit the user reads.
struct FoodEquivalent
{
    int count = 0;
    QString pictureName;
};

namespace FoodEquivalents {

// Nothing below 10 kcal; otherwise at least one piece of the amount's band.
std::optional<FoodEquivalent> forCalories(int kcal);

// 7000 kcal make a kilogram of body fat.
double fatKilograms(int surplusKcal);

} // namespace FoodEquivalents
