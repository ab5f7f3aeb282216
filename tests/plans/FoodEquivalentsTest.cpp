#include "plans/rules/EnergyText.h"
#include "plans/rules/FoodEquivalents.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

struct BandCase
{
    int kcal;
    int count;
    const char* picture;
};

TEST(FoodEquivalents, BandsAreInclusiveAndHalvesRoundUp)
{
    const BandCase cases[] = {
        {10, 1, "fitnessMethod_food_sweet"},      {50, 3, "fitnessMethod_food_sweet"},
        {100, 5, "fitnessMethod_food_sweet"},     {101, 1, "fitnessMethod_food_icecream"},
        {225, 2, "fitnessMethod_food_icecream"},  {300, 2, "fitnessMethod_food_icecream"},
        {301, 1, "fitnessMethod_food_chicken"},   {450, 2, "fitnessMethod_food_chicken"},
        {600, 2, "fitnessMethod_food_chicken"},   {601, 1, "fitnessMethod_food_cake"},
        {1500, 3, "fitnessMethod_food_cake"},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.kcal);
        const auto equivalent = FoodEquivalents::forCalories(c.kcal);
        ASSERT_TRUE(equivalent.has_value());
        EXPECT_EQ(equivalent->count, c.count);
        EXPECT_EQ(equivalent->pictureName, QString::fromLatin1(c.picture));
    }
}

TEST(FoodEquivalents, NothingBelowTenKilocalories)
{
    for (int kcal : {9, 0, -50})
        EXPECT_FALSE(FoodEquivalents::forCalories(kcal).has_value()) << kcal;
}

TEST(FoodEquivalents, SurplusAsFat)
{
    EXPECT_EQ(QString::asprintf("%.2f", FoodEquivalents::fatKilograms(350)), QStringLiteral("0.05"));
    EXPECT_EQ(QString::asprintf("%.2f", FoodEquivalents::fatKilograms(7000)), QStringLiteral("1.00"));
}

TEST(EnergyText, KilojoulesOnlyWhenChosenAndEquivalentStaysInKilocalories)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    EXPECT_EQ(EnergyText::preferredUnit(), EnergyUnit::Kilocalories);
    defaults.setObject(QStringLiteral("kj"), QStringLiteral("heatQuantityUnit"));
    ASSERT_EQ(EnergyText::preferredUnit(), EnergyUnit::Kilojoules);

    EXPECT_EQ(EnergyText::value(1000, EnergyUnit::Kilojoules), QStringLiteral("4185"));
    EXPECT_EQ(EnergyText::value(100, EnergyUnit::Kilojoules), QStringLiteral("418"));
    EXPECT_EQ(EnergyText::value(100, EnergyUnit::Kilocalories), QStringLiteral("100"));
    EXPECT_EQ(EnergyText::unitName(EnergyUnit::Kilojoules), QStringLiteral("kj"));
    EXPECT_EQ(FoodEquivalents::forCalories(1000)->count, 2);
    defaults.removeObjectForKey(QStringLiteral("heatQuantityUnit"));
}

} // namespace
