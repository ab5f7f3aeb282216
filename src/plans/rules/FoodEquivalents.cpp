#include "FoodEquivalents.h"

#include <cmath>

namespace {

struct FoodBand
{
    int upTo; // inclusive
    const char* picture;
    int kcalPerPiece;
};

constexpr FoodBand kFoodBands[] = {
    {100, "fitnessMethod_food_sweet", 20},
    {300, "fitnessMethod_food_icecream", 150},
    {600, "fitnessMethod_food_chicken", 300},
};

constexpr FoodBand kLargestBand{0, "fitnessMethod_food_cake", 600};

} // namespace

namespace FoodEquivalents {

std::optional<FoodEquivalent> forCalories(int kcal)
{
    if (kcal < 10)
        return std::nullopt;
    const FoodBand* band = &kLargestBand;
    for (const FoodBand& candidate : kFoodBands) {
        if (kcal <= candidate.upTo) {
            band = &candidate;
            break;
        }
    }
    // Single precision and halves away from zero, as the pictures' counts have always been shown.
    const float pieces = static_cast<float>(kcal) / static_cast<float>(band->kcalPerPiece);
    return FoodEquivalent{static_cast<int>(std::lround(pieces)), QString::fromLatin1(band->picture)};
}

double fatKilograms(int surplusKcal)
{
    return surplusKcal / 7000.0;
}

} // namespace FoodEquivalents
