#include "plans/rules/MealWheelSectors.h"
#include "plans/rules/PlanDayKinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double degrees(double radians)
{
    return radians * 180 / MealWheelSectors::pi;
}

float radians(double degrees)
{
    return float(degrees * MealWheelSectors::pi / 180);
}

TEST(MealWheelSectors, SixSectorsWrapAtTheBottom)
{
    struct Row
    {
        double mid, min, max;
    };
    const Row expected[] = {{0, -30, 30}, {-60, -90, -30}, {-120, -150, -90}, {180, 150, -150}, {120, 90, 150}, {60, 30, 90}};
    const QList<HealthClove> cloves = MealWheelSectors::build(6);
    ASSERT_EQ(cloves.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cloves[i].value, i);
        EXPECT_NEAR(degrees(cloves[i].midValue), expected[i].mid, 1e-4);
        EXPECT_NEAR(degrees(cloves[i].minValue), expected[i].min, 1e-4);
        EXPECT_NEAR(degrees(cloves[i].maxValue), expected[i].max, 1e-4);
        EXPECT_EQ(cloves[i].wraps(), i == 3);
    }
    EXPECT_EQ(cloves[0].description(), QStringLiteral("0 | -0.523599, 0.000000, 0.523599"));
}

TEST(MealWheelSectors, FiveSectorsMeetAtTheBottomWithoutWrapping)
{
    const double middles[] = {0, -72, -144, 144, 72};
    const QList<HealthClove> cloves = MealWheelSectors::build(5);
    ASSERT_EQ(cloves.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(degrees(cloves[i].midValue), middles[i], 1e-4) << i;
        EXPECT_FALSE(cloves[i].wraps()) << i;
    }
    EXPECT_NEAR(degrees(cloves[2].minValue), -180, 1e-4);
    EXPECT_NEAR(degrees(cloves[3].maxValue), 180, 1e-4);
    EXPECT_TRUE(MealWheelSectors::build(0).isEmpty());
}

TEST(MealWheelSectors, TheMealOfTheHour)
{
    const int meals[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 5, 5, 5, 0};
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(MealWheelSectors::mealOfHour(hour), meals[hour]) << hour;
    EXPECT_EQ(MealWheelSectors::cloveName(3), QStringLiteral("下午茶"));
    EXPECT_EQ(MealWheelSectors::cloveName(6), QString());
    EXPECT_EQ(MealWheelSectors::cloveName(-1), QString());
    // Built at 13:00 the wheel stands half a turn round, at 20:00 a sixth.
    EXPECT_NEAR(degrees(MealWheelSectors::initialTurn(3, 6)), 180, 1e-9);
    EXPECT_NEAR(degrees(MealWheelSectors::initialTurn(5, 6)), 60, 1e-9);
    EXPECT_EQ(MealWheelSectors::initialTurn(0, 6), 0);
}

TEST(MealWheelSectors, ALiftSnapsToTheMiddleOfItsSector)
{
    struct Case
    {
        double theta;
        int value;
        double endsAt;  // the angle after the correction
    };
    const Case cases[] = {
        {170, 3, 180}, {-170, 3, -180}, {-40, 1, -60}, {-70, 1, -60}, {10, 0, 0}, {100, 4, 120}, {35, 5, 60},
    };
    const QList<HealthClove> cloves = MealWheelSectors::build(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theta);
        const MealWheelSectors::Snap snap = MealWheelSectors::snap(radians(c.theta), cloves, 0);
        EXPECT_EQ(snap.value, c.value);
        EXPECT_NEAR(degrees(radians(c.theta) - snap.correction), c.endsAt, 1e-4);
    }
}

TEST(MealWheelSectors, ABoundaryMatchesNoSector)
{
    const QList<HealthClove> cloves = MealWheelSectors::build(6);
    // A tap level with the centre on its right turns the unturned wheel to exactly -90 degrees.
    const float right = MealWheelSectors::direction(QPointF(200, 100), QPointF(100, 100));
    EXPECT_EQ(right, 0.0f);
    const float theta = float(MealWheelSectors::tapTurn(right));
    const MealWheelSectors::Snap snap = MealWheelSectors::snap(theta, cloves, 0);
    EXPECT_EQ(snap.value, 0);
    EXPECT_EQ(snap.correction, 0);
    EXPECT_EQ(MealWheelSectors::snap(cloves[1].maxValue, cloves, 4).value, 4);
}

TEST(MealWheelSectors, TapsAreLiftsNearTheTouchDown)
{
    EXPECT_TRUE(MealWheelSectors::isTap(QPointF(50, 50), QPointF(59.9, 40.1)));
    EXPECT_FALSE(MealWheelSectors::isTap(QPointF(50, 50), QPointF(60, 50)));
    EXPECT_FALSE(MealWheelSectors::isTap(QPointF(50, 50), QPointF(50, 40)));
    // 10 degrees clockwise past the middle of 上午茶 turns the wheel to -70 degrees.
    EXPECT_NEAR(degrees(MealWheelSectors::tapTurn(radians(-20))), -70, 1e-4);
    EXPECT_NEAR(degrees(MealWheelSectors::direction(QPointF(100, 0), QPointF(100, 100))), -90, 1e-4);
}

TEST(PlanDayKinds, NamesNumbersAndCaptions)
{
    const PlanDayKind* tea = PlanDayKinds::byName(QStringLiteral("下午茶"));
    ASSERT_TRUE(tea);
    EXPECT_EQ(tea->number, 4);
    EXPECT_EQ(tea->listIndex(), 3);
    EXPECT_EQ(tea->caption(), QStringLiteral("下午茶摄入的热量"));
    EXPECT_EQ(PlanDayKinds::byName(QStringLiteral("有氧运动"))->caption(), QStringLiteral("有氧运动消耗的热量"));
    EXPECT_EQ(PlanDayKinds::byNumber(8).planKey, QStringLiteral("anaerobic"));
    EXPECT_EQ(PlanDayKinds::byName(QStringLiteral("宵夜")), nullptr);
}

QVariantList planWithIntake(int breakfast, int morningTea)
{
    return {QVariantMap{{"measurement", QVariantMap{}}},
            QVariantMap{{"breakfast", QVariantMap{{"expect_intake_value", breakfast}}}},
            QVariantMap{{"morning_tea", QVariantMap{{"expect_intake_value", morningTea}}}}};
}

TEST(PlanDayKinds, OnlyTheMainMealsTurnRedAboveThePlan)
{
    struct Case
    {
        int kind;
        int total;
        bool over;
    };
    const Case cases[] = {{1, 300, false}, {1, 301, true}, {1, 350, true}, {1, 0, false}, {2, 900, false}};
    const QVariantList plan = planWithIntake(300, 100);
    for (const Case& c : cases)
        EXPECT_EQ(PlanDayKinds::isOverPlan(PlanDayKinds::byNumber(c.kind), c.total, plan), c.over) << c.kind << " " << c.total;
    // Lunch has no entry in this plan: nothing to be over.
    EXPECT_FALSE(PlanDayKinds::isOverPlan(PlanDayKinds::byNumber(3), 900, plan));
    EXPECT_FALSE(PlanDayKinds::isOverPlan(PlanDayKinds::byNumber(1), 900, {}));
}

TEST(PlanDayKinds, TotalsCountWholeKilocalories)
{
    EXPECT_EQ(PlanDayKinds::totalKcal({QVariantMap{{"calorie", "200"}}, QVariantMap{{"calorie", "150.9"}},
                                       QVariantMap{{"calorie", "米饭"}}, QVariantMap{}}),
              350);
    EXPECT_EQ(PlanDayKinds::shownTotal(350, EnergyUnit::Kilocalories), QStringLiteral("350"));
    EXPECT_EQ(PlanDayKinds::shownTotal(100, EnergyUnit::Kilojoules), QStringLiteral("418"));
    EXPECT_EQ(PlanDayKinds::shownTotal(350, EnergyUnit::Kilojoules), QStringLiteral("1465"));
    EXPECT_EQ(PlanDayKinds::kcalOfShownTotal(QStringLiteral("1465"), EnergyUnit::Kilojoules), 350);
    EXPECT_EQ(PlanDayKinds::kcalOfShownTotal(QStringLiteral("418"), EnergyUnit::Kilojoules), 99);
}

TEST(PlanDayKinds, TheFoodLineCountsKilocaloriesInEitherUnit)
{
    struct Case
    {
        int kind;
        int kcal;
        EnergyUnit unit;
        const char* text;
        const char* picture;
    };
    const EnergyUnit kcal = EnergyUnit::Kilocalories;
    const EnergyUnit kj = EnergyUnit::Kilojoules;
    const Case cases[] = {
        {1, 350, kcal, "kcal ≈ 1×", "fitnessMethod_food_chicken"},
        {1, 350, kj, "kj ≈ 1×", "fitnessMethod_food_chicken"},
        {1, 100, kcal, "kcal ≈ 5×", "fitnessMethod_food_sweet"},
        {1, 100, kj, "kj ≈ 5×", "fitnessMethod_food_sweet"},
        {6, 9, kcal, "kcal", ""},
        {6, 0, kj, "kj", ""},
        {7, 1500, kcal, "kcal", ""},
        {8, 1500, kj, "kj", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlanDayKinds::FoodLine line = PlanDayKinds::foodLine(PlanDayKinds::byNumber(c.kind), c.kcal, c.unit);
        EXPECT_EQ(line.text, QString::fromUtf8(c.text));
        EXPECT_EQ(line.pictureName, QString::fromLatin1(c.picture));
    }
}

TEST(PlanDayKinds, RecordChangesMoveTheShownTotal)
{
    const EnergyUnit kcal = EnergyUnit::Kilocalories;
    const EnergyUnit kj = EnergyUnit::Kilojoules;
    // Added, changed from 300 to 250, deleted, two manual records of 100 and 50 added.
    EXPECT_EQ(PlanDayKinds::shownShare(100, kj), 418);
    EXPECT_EQ(PlanDayKinds::shownChange(250, 300, kj), -209);
    EXPECT_EQ(-PlanDayKinds::shownShare(100, kj), -418);
    EXPECT_EQ(PlanDayKinds::shownShare(100 + 50, kj), 627);
    EXPECT_EQ(PlanDayKinds::shownShare(100, kcal), 100);
    EXPECT_EQ(PlanDayKinds::shownChange(250, 300, kcal), -50);
    EXPECT_EQ(PlanDayKinds::shownShare(150, kcal), 150);
}

TEST(PlanDayKinds, AQuickChangeRoundsOnce)
{
    EXPECT_EQ(PlanDayKinds::afterQuickChange(QStringLiteral("500"), 250, 200, EnergyUnit::Kilocalories), QStringLiteral("550"));
    EXPECT_EQ(PlanDayKinds::afterQuickChange(QStringLiteral("837"), 250, 200, EnergyUnit::Kilojoules), QStringLiteral("1046"));
    EXPECT_EQ(PlanDayKinds::afterQuickChange(QStringLiteral("0"), 1, 0, EnergyUnit::Kilojoules), QStringLiteral("4"));
}

} // namespace
