#include "diet/rules/LibraryEnergy.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace {

QVariantMap energyFood(const QVariant& perCalorie, const QVariant& perIntake)
{
    return {{"per_calorie", perCalorie}, {"per_intake", perIntake}};
}

QVariantMap energySport(const QVariant& perCalorie, const QVariant& perDuration)
{
    return {{"per_calorie", perCalorie}, {"per_duration", perDuration}};
}

TEST(LibraryEnergyTest, EntriesAsSavedAndShown)
{
    struct Case {
        const char* what;
        std::optional<double> energy;
        EnergyUnit unit;
        QString shown;
    };
    const Case cases[] = {
        {"sport 300/60 min, 30 min at 60 kg", LibraryEnergy::sport(energySport("300", "60"), 30, 60.f),
         EnergyUnit::Kilocalories, "150"},
        {"at 72 kg", LibraryEnergy::sport(energySport("300", "60"), 30, 72.f), EnergyUnit::Kilocalories, "180"},
        {"at 72 kg in kJ", LibraryEnergy::sport(energySport("300", "60"), 30, 72.f), EnergyUnit::Kilojoules, "753"},
        {"no weight", LibraryEnergy::sport(energySport("300", "60"), 30, 0.f), EnergyUnit::Kilocalories, "0"},
        {"90 min at 50 kg", LibraryEnergy::sport(energySport(300, 60), 90, 50.f), EnergyUnit::Kilocalories, "375"},
        {"52/100 g, 150 g", LibraryEnergy::foodInGrams(energyFood("52", "100"), 150), EnergyUnit::Kilocalories, "78"},
        {"unit of 200 g twice", LibraryEnergy::foodInUnits(energyFood("52", "100"), 2, 200), EnergyUnit::Kilocalories,
         "208"},
        // 300 x 4.185 lies just under 1255.5 in double precision.
        {"150 g unit twice in kJ", LibraryEnergy::foodInUnits(energyFood("100", "100"), 2, 150), EnergyUnit::Kilojoules,
         "1255"},
        {"418/100 g, 150 g in kJ", LibraryEnergy::foodInGrams(energyFood("418", "100"), 150), EnergyUnit::Kilojoules,
         "2624"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryEnergy::shown(c.energy, c.unit), c.shown) << c.what;
}

TEST(LibraryEnergyTest, AnItemWithoutReferenceAmountHasNoEnergy)
{
    const QVariantMap noIntake{{"per_calorie", "52"}};
    EXPECT_FALSE(LibraryEnergy::foodInGrams(noIntake, 100).has_value());
    EXPECT_FALSE(LibraryEnergy::foodInGrams(energyFood("52", "0"), 100).has_value());
    EXPECT_FALSE(LibraryEnergy::foodInUnits(energyFood("52", "abc"), 1, 200).has_value());
    EXPECT_FALSE(LibraryEnergy::sport(energySport("300", "0"), 30, 60.f).has_value());
    EXPECT_FALSE(LibraryEnergy::sport(QVariantMap{{"per_calorie", "300"}}, 30, 60.f).has_value());
    // Shown as 0 and saved as 0: never "inf" or "nan".
    EXPECT_EQ(LibraryEnergy::shown(std::nullopt, EnergyUnit::Kilojoules), "0");
    EXPECT_EQ(LibraryEnergy::saved(std::nullopt), "0");
}

TEST(LibraryEnergyTest, ReferenceLinesAndTheirRedDigits)
{
    struct Case {
        QVariantMap item;
        bool sport;
        EnergyUnit unit;
        QString line;
        int red;
    };
    const Case cases[] = {
        {energyFood("418", "100"), false, EnergyUnit::Kilocalories, "418kcal/100克", 3},
        {energyFood("418", "100"), false, EnergyUnit::Kilojoules, "1749kj/100克", 4},
        // The whole number is converted; the stored text is shown as it is.
        {energyFood("12.5", "100"), false, EnergyUnit::Kilocalories, "12.5kcal/100克", 2},
        {energyFood("12.5", "100"), false, EnergyUnit::Kilojoules, "50kj/100克", 2},
        {energyFood(12.5, 100), false, EnergyUnit::Kilocalories, "12.5kcal/100克", 2},
        {energySport("300", "60"), true, EnergyUnit::Kilocalories, "300kcal/60kg/60分钟", 3},
        {energyFood("-5", "100"), false, EnergyUnit::Kilocalories, "-5kcal/100克", 0},
    };
    for (const Case& c : cases) {
        const QString line = LibraryEnergy::standardLine(c.item, c.sport, c.unit);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(LibraryEnergy::leadingDigitCount(line), c.red) << qPrintable(line);
    }
}

TEST(LibraryEnergyTest, RowTextsTakeWholeNumbersFirst)
{
    struct Case {
        QVariantMap item;
        bool sport;
        EnergyUnit unit;
        QString storedUnit;
        QString text;
    };
    const Case cases[] = {
        {energyFood("52", "100"), false, EnergyUnit::Kilocalories, "kcal", "52kcal/100克"},
        {energyFood("52", "100"), false, EnergyUnit::Kilojoules, "kj", "218kj/100克"},
        // 52.9 is taken as 52 before the conversion: 217.62 shows 218.
        {energyFood("52.9", "100.5"), false, EnergyUnit::Kilojoules, "kj", "218kj/100克"},
        {energyFood("52.9", "100"), false, EnergyUnit::Kilocalories, "kcal", "52kcal/100克"},
        {energySport("300", "60"), true, EnergyUnit::Kilocalories, "kcal", "300kcal/60kg/60分钟"},
        {energyFood("-5", "100"), false, EnergyUnit::Kilocalories, "kcal", "-5kcal/100克"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryEnergy::rowEnergy(c.item, c.sport, c.unit, c.storedUnit), c.text);
}

} // namespace
