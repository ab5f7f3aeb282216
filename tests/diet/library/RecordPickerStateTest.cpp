#include "diet/rules/RecordPickerState.h"

#include <gtest/gtest.h>

namespace {

using Wheel = RecordPickerState::Wheel;
constexpr auto pickerKcal = EnergyUnit::Kilocalories;
constexpr auto pickerKj = EnergyUnit::Kilojoules;

QVariantMap pickerApple()
{
    return {{"food_id", "7"}, {"per_calorie", "52"}, {"per_intake", "100"},
            {"unit_type", QVariantList{QVariantMap{{"name", "个"}, {"per_intake", "200"}}}}};
}

QVariantMap pickerRice()
{
    return {{"food_id", "9"}, {"per_calorie", "100"}, {"per_intake", "100"},
            {"unit_type", QVariantList{QVariantMap{{"name", "碗"}, {"per_intake", 150}}}}};
}

QVariantMap pickerRunning()
{
    return {{"sport_id", "3"}, {"per_calorie", "300"}, {"per_duration", "60"}};
}

TEST(RecordPickerStateTest, AnAmountConfirmedAtOnceIsAHundredGrams)
{
    RecordPickerState state(pickerApple(), 1, 2);
    state.resetTexts(pickerKcal, 0);
    EXPECT_EQ(state.amountText(), "0kcal/0克");
    EXPECT_FALSE(state.amountChosen());
    state.openAmountPanel();
    EXPECT_EQ(state.startRow(Wheel::Main, 0), 99);
    EXPECT_EQ(state.startRow(Wheel::Main, 1), 0);
    state.confirm(pickerKcal, 0);
    EXPECT_EQ(state.amountText(), "52kcal/100克");
    EXPECT_EQ(state.chosenUnit(), 0);
    EXPECT_EQ(state.amount(), 100);
    EXPECT_TRUE(state.amountChosen());
    EXPECT_EQ(state.panel(), RecordPickerState::Panel::Closed);
}

TEST(RecordPickerStateTest, DurationsFollowTheWheelsAndTheWeight)
{
    struct Case {
        float weight;
        int hours;
        int minutes;
        EnergyUnit unit;
        QString text;
    };
    const Case cases[] = {
        {60, 0, 0, pickerKcal, "0kcal/0分钟"},
        {60, 0, 0, pickerKj, "0kj/0分钟"},
        {60, 1, 30, pickerKcal, "450kcal/90分钟"},
        {50, 1, 30, pickerKcal, "375kcal/90分钟"},
        {0, 1, 30, pickerKcal, "0kcal/90分钟"},
    };
    for (const Case& c : cases) {
        RecordPickerState state(pickerRunning(), 7, 2);
        EXPECT_EQ(state.unitColumn(), QStringList{"分钟"});
        state.openAmountPanel();
        if (c.hours)
            state.select(Wheel::Hours, c.hours, 0, c.unit, c.weight);
        if (c.minutes)
            state.select(Wheel::Minutes, c.minutes, 0, c.unit, c.weight);
        state.confirm(c.unit, c.weight);
        EXPECT_EQ(state.amountText(), c.text) << c.weight << " kg " << c.hours << ":" << c.minutes;
        EXPECT_EQ(state.minutes(), c.hours * 60 + c.minutes);
    }
}

TEST(RecordPickerStateTest, AUnitTurnMovesTheAmountToItsStart)
{
    RecordPickerState state(pickerRice(), 3, 2);
    EXPECT_EQ(state.unitColumn(), (QStringList{"克", "碗"}));
    state.openAmountPanel();
    EXPECT_EQ(state.select(Wheel::Main, 1, 1, pickerKcal, 0), std::optional<int>(0)) << "a named unit starts at 1";
    EXPECT_EQ(state.amountText(), "150kcal/150克");
    EXPECT_EQ(state.select(Wheel::Main, 1, 0, pickerKcal, 0), std::nullopt);
    EXPECT_EQ(state.amountText(), "300kcal/300克");
    state.select(Wheel::Main, 1, 0, pickerKj, 0);
    EXPECT_EQ(state.amountText(), "1255kj/300克");
    EXPECT_EQ(state.select(Wheel::Main, 0, 1, pickerKcal, 0), std::optional<int>(99)) << "grams start at 100";
    EXPECT_EQ(state.amountText(), "100kcal/100克");
    EXPECT_EQ(state.amount(), 100);
}

TEST(RecordPickerStateTest, TheMealWheelStartsAtTheFirstMealAndKeepsTheAmount)
{
    RecordPickerState state(pickerApple(), 5, 2);
    EXPECT_EQ(state.mealText(), "晚餐");
    EXPECT_EQ(state.chosenMeal(), 4);
    state.openAmountPanel();
    state.select(Wheel::Main, 149, 0, pickerKcal, 0);
    state.confirm(pickerKcal, 0);
    EXPECT_EQ(state.amount(), 150);

    state.openMealPanel();
    EXPECT_EQ(state.columns(Wheel::Main), QList<QStringList>{state.mealColumn()});
    EXPECT_EQ(state.startRow(Wheel::Main, 0), 0);
    state.select(Wheel::Main, 2, 0, pickerKcal, 0);
    EXPECT_EQ(state.mealText(), "午餐") << "applied as the wheel turns";
    state.confirm(pickerKcal, 0);
    EXPECT_EQ(state.chosenMeal(), 2);
    EXPECT_EQ(state.amount(), 150) << "the confirmed amount stays";
    EXPECT_EQ(state.amountText(), "78kcal/150克");

    state.openMealPanel();
    state.confirm(pickerKcal, 0);
    EXPECT_EQ(state.mealText(), "早餐") << "confirming the untouched wheel chooses its first row";
}

TEST(RecordPickerStateTest, AFoodWithoutUnitsOffersGramsAlone)
{
    RecordPickerState state(QVariantMap{{"per_calorie", "52"}, {"per_intake", "100"}}, 1, 2);
    EXPECT_EQ(state.unitColumn(), QStringList{"克"});
    RecordPickerState sport(pickerRunning(), 8, 2);
    EXPECT_EQ(sport.mealColumn(), (QStringList{"有氧运动", "无氧运动"}));
    EXPECT_EQ(sport.mealText(), "无氧运动");
    EXPECT_EQ(sport.chosenMeal(), 1);
}

TEST(RecordPickerStateTest, RowTwoStartsWithTheZeroTextForAnItemAndNothingForAnyOtherOpener)
{
    QVariantMap meal{{"per_calorie", "418"}, {"per_intake", "100"}, {"intake_value", "150"}};
    const struct {
        int fromType;
        bool sport;
        EnergyUnit unit;
        const char* text;
    } cases[] = {
        {2, false, pickerKcal, "0kcal/0克"}, {2, false, pickerKj, "0kj/0克"},
        {2, true, pickerKcal, "0kcal/0分钟"}, {2, true, pickerKj, "0kj/0分钟"},
        {1, false, pickerKcal, "627kcal/150克"},
        {0, false, pickerKcal, ""}, {3, false, pickerKj, ""}, {0, true, pickerKcal, ""}, {-1, true, pickerKj, ""},
    };
    for (const auto& c : cases) {
        RecordPickerState state(c.sport ? pickerRunning() : meal, c.sport ? 7 : 1, c.fromType);
        state.resetTexts(c.unit, 72);
        EXPECT_EQ(state.amountText(), QString::fromUtf8(c.text)) << c.fromType << (c.sport ? " sport" : " food");
    }
}

TEST(RecordPickerStateTest, ADaysEntryStartsFromItsStoredAmount)
{
    QVariantMap entry = pickerRunning();
    entry.insert("duration_value", "30");
    RecordPickerState sport(entry, 7, 1);
    sport.resetTexts(pickerKcal, 72);
    EXPECT_EQ(sport.amountText(), "180kcal/30分钟");
    sport.resetTexts(pickerKj, 72);
    EXPECT_EQ(sport.amountText(), "753kj/30分钟");

    QVariantMap meal{{"per_calorie", "418"}, {"per_intake", "100"}, {"intake_value", "150"}};
    RecordPickerState food(meal, 2, 1);
    food.resetTexts(pickerKcal, 0);
    EXPECT_EQ(food.amountText(), "627kcal/150克");
    food.resetTexts(pickerKj, 0);
    EXPECT_EQ(food.amountText(), "2624kj/150克");
    food.openAmountPanel();
    EXPECT_EQ(food.startRow(Wheel::Main, 0), 99) << "the wheel starts at 100 g, not the stored amount";
}

TEST(RecordPickerStateTest, AnItemWithoutReferenceShowsZero)
{
    RecordPickerState state(QVariantMap{{"per_calorie", "52"}, {"per_intake", "0"}}, 1, 2);
    state.openAmountPanel();
    state.confirm(pickerKcal, 0);
    EXPECT_EQ(state.amountText(), "0kcal/100克");
}

} // namespace
