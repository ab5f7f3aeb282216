#include "plans/rules/EnergyText.h"
#include "plans/rules/FoodEquivalents.h"
#include "plans/rules/PlanDayNumbers.h"

#include <gtest/gtest.h>

namespace {

QVariantList planItems(const QVariant& allowance, const QVariant& target)
{
    return {QVariantMap{{QStringLiteral("measurement"),
                         QVariantMap{{QStringLiteral("value"), QVariantList{allowance, target}},
                                     {QStringLiteral("content"), QStringLiteral("早上空腹测量")}}}}};
}

// One breakfast and one aerobic record carry the day's sums.
QVariantList diary(int eaten, int burned)
{
    QVariantList lists;
    for (int item = 0; item < 8; ++item)
        lists.append(QVariant(QVariantList{}));
    lists[0] = QVariantList{QVariantMap{{QStringLiteral("calorie"), eaten}}};
    lists[6] = QVariantList{QVariantMap{{QStringLiteral("calorie"), QString::number(burned)}}};
    return lists;
}

TEST(PlanDayNumbers, BalanceOfTheDay)
{
    struct Case
    {
        int allowance, intake, target, burned;
        int left, right, surplus, leftSteps, rightSteps, foodAmount;
        bool overEating, overBurning;
    };
    const Case cases[] = {
        {1800, 1500, 300, 100, 300, 200, -100, 300, 200, 300, false, false},
        // Over-eating: the excess shows, the ring keeps 2A - I in grey.
        {1800, 2000, 300, 100, 200, 200, 400, 1600, 200, 200, true, false},
        {1800, 3700, 300, 100, 1900, 200, 2100, 0, 200, 1900, true, false},
        // Over-burning: the extra shows.
        {1800, 1800, 300, 500, 0, 200, -200, 0, 100, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intake << " of " << c.allowance);
        const PlanDayNumbers day = PlanDayNumbers::fromDay(planItems(c.allowance, c.target), diary(c.intake, c.burned));
        EXPECT_EQ(day.intake, c.intake);
        EXPECT_EQ(day.consumption, c.burned);
        EXPECT_EQ(day.leftNumber(), c.left);
        EXPECT_EQ(day.rightNumber(), c.right);
        EXPECT_EQ(day.surplus(), c.surplus);
        EXPECT_EQ(day.leftRingSteps(), c.leftSteps);
        EXPECT_EQ(day.rightRingSteps(), c.rightSteps);
        EXPECT_EQ(day.foodAmount(), c.foodAmount);
        EXPECT_EQ(day.overEating(), c.overEating);
        EXPECT_EQ(day.overBurning(), c.overBurning);
    }
}

TEST(PlanDayNumbers, SurplusShowsOnlyAboveHundred)
{
    PlanDayNumbers day{1800, 300, 1900, 300};
    EXPECT_EQ(day.surplus(), 100);
    EXPECT_FALSE(day.showsSurplus());
    EXPECT_EQ(day.badgeImage(false), QStringLiteral("fitnessMethod_plansToComplete.png"));
    day.intake = 1901;
    EXPECT_TRUE(day.showsSurplus());
    EXPECT_EQ(day.surplusText(), QStringLiteral("多出来的101卡相当于0.01kg脂肪哦！"));
    EXPECT_EQ(day.badgeImage(false), QStringLiteral("fitnessMethod_planFinished.png"));
    EXPECT_EQ(day.badgeImage(true), QStringLiteral("fitnessMethod_inThePlanned.png"));
    EXPECT_EQ((PlanDayNumbers{1800, 300, 0, 0}).badgeImage(false), QStringLiteral("fitnessMethod_notInThePlanned.png"));
}

TEST(PlanDayNumbers, MissingPlanAndDiaryReadAsNothing)
{
    const PlanDayNumbers day = PlanDayNumbers::fromDay({}, {});
    EXPECT_EQ(day.allowance, 0);
    EXPECT_EQ(day.intake, 0);
    EXPECT_EQ(day.leftRingTotal(), 1);
    EXPECT_EQ(day.rightRingTotal(), 1);
    EXPECT_EQ(PlanDayNumbers::listSums({QStringLiteral("not a list")}), QList<int>(8, 0));
    // Kilojoules are for the eye; the equivalent is still worked out in kcal.
    const PlanDayNumbers fresh = PlanDayNumbers::fromDay(planItems(1000, 0), diary(0, 0));
    EXPECT_EQ(EnergyText::value(fresh.leftNumber(), EnergyUnit::Kilojoules), QStringLiteral("4185"));
    EXPECT_EQ(FoodEquivalents::forCalories(fresh.foodAmount())->count, 2);
}

} // namespace
