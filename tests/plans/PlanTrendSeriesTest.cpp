#include "plans/rules/PlanChartGeometry.h"
#include "plans/rules/PlanTrendSeries.h"

#include <gtest/gtest.h>

namespace {

QVariantMap weighing(int day, const QVariant& weight, const QVariant& bodyfat = 20)
{
    return {{QStringLiteral("position_of_day"), day}, {QStringLiteral("weight"), weight}, {QStringLiteral("bodyfat"), bodyfat}};
}

PlanChartSeries values(std::initializer_list<const char*> texts)
{
    PlanChartSeries series;
    int day = 1;
    for (const char* text : texts)
        series.append({QStringLiteral("2015-06-%1").arg(day++, 2, 10, QLatin1Char('0')), QString::fromLatin1(text)});
    return series;
}

using Measure = PlanTrendSeries::Measure;

TEST(PlanTrendSeries, StageHasSevenDaysWithTheirLatestValues)
{
    const PlanStepRecords records = PlanSteps::fromList(
        {weighing(1, 70.0), weighing(3, 69.5), weighing(3, QStringLiteral("69.2")), weighing(8, 68.0), weighing(9, 0)});
    const PlanChartSeries first = PlanTrendSeries::stage(records, 1, QDate(2026, 11, 1), Measure::Weight);
    ASSERT_EQ(first.size(), 7);
    EXPECT_EQ(first.at(0), (PlanChartPoint{QStringLiteral("2026-11-01"), QStringLiteral("70.0")}));
    EXPECT_EQ(first.at(1).value, QString());
    EXPECT_EQ(first.at(2).value, QStringLiteral("69.2"));
    EXPECT_EQ(first.at(6).date, QStringLiteral("2026-11-07"));

    const PlanChartSeries second = PlanTrendSeries::stage(records, 2, QDate(2026, 11, 1), Measure::Weight);
    EXPECT_EQ(second.at(0), (PlanChartPoint{QStringLiteral("2026-11-08"), QStringLiteral("68.0")}));
    EXPECT_EQ(second.at(1).value, QStringLiteral("0.0"));
    EXPECT_FALSE(second.at(1).hasData());
    EXPECT_EQ(PlanTrendSeries::stage(records, 1, QDate(2026, 11, 1), Measure::BodyFat).at(0).value, QStringLiteral("20.0"));
}

TEST(PlanTrendSeries, WholePlanTakesOnePointPerThreeDays)
{
    const QString start = QStringLiteral("2026-11-01");
    struct Case { const char* name; QVariantList records; PlanChartSeries expected; };
    const Case cases[] = {
        {"records up to day 10",
         {weighing(1, 70), weighing(2, 69.9), weighing(4, 69.5), weighing(7, 69), weighing(10, 68.5)},
         {{start, "70.0"}, {"2026-11-04", "69.5"}, {"2026-11-07", "69.0"}, {"2026-11-10", "68.5"}, {"2026-11-19", "0"}}},
        {"first record on day 4",
         {weighing(4, 69.5), weighing(19, 67), weighing(21, 66.5)},
         {{start, "0"}, {"2026-11-04", "69.5"}, {"2026-11-07", "0"}, {"2026-11-10", "0"}, {"2026-11-13", "0"},
          {"2026-11-16", "0"}, {"2026-11-21", "66.5"}}},
        {"an unweighed day is passed over",
         {weighing(1, 0), weighing(2, 70.2), weighing(20, 0), weighing(19, 68)},
         {{"2026-11-02", "70.2"}, {"2026-11-04", "0"}, {"2026-11-07", "0"}, {"2026-11-10", "0"}, {"2026-11-13", "0"},
          {"2026-11-16", "0"}, {"2026-11-19", "68.0"}}},
        {"no records", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanTrendSeries::wholePlan(PlanSteps::fromList(c.records), start, Measure::Weight), c.expected);
    }
}

TEST(PlanTrendSeries, BoundsWidenAroundTheData)
{
    struct Case { const char* name; PlanChartSeries series; double max, min; const char* maxText; const char* minText; };
    const Case cases[] = {
        {"two weights", values({"60.0", "", "70.0"}), 75, 55, "75.0", "55.0"},
        // Values are read as floats: "3.2" is 3.2000000477.
        {"one fat rate", values({"", "3.2", "0"}), double(3.2f) + 5, 0, "8.2", "0.0"},
        {"no data", values({"", "0.0", "0"}), 5, 0, "", ""},
        {"empty", {}, 5, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanTrendSeries::Bounds bounds = PlanTrendSeries::bounds(c.series);
        EXPECT_NEAR(bounds.max, c.max, 1e-9);
        EXPECT_NEAR(bounds.min, c.min, 1e-9);
        EXPECT_EQ(bounds.maxText, QString::fromLatin1(c.maxText));
        EXPECT_EQ(bounds.minText, QString::fromLatin1(c.minText));
    }
}

TEST(PlanChartGeometry, PointsSitOnTheirSlotsBetweenTheBounds)
{
    const QList<PlanChartGeometry::Point> points =
        PlanChartGeometry::points(values({"80", "0.1", "0.09", "", "60", "70"}), 80, 60, 40);
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points.at(0).slot, 0);
    EXPECT_EQ(points.at(0).centre, QPointF(10, 0));
    EXPECT_EQ(points.at(1).slot, 1);
    EXPECT_EQ(points.at(2).centre, QPointF(70, 40));
    EXPECT_EQ(points.at(3).centre, QPointF(85, 20));
    EXPECT_DOUBLE_EQ(PlanChartGeometry::points(values({"60"}), 80, 60, 41).at(0).centre.y(), 41);

    EXPECT_TRUE(PlanChartGeometry::points(values({"70"}), 70, 70, 40).isEmpty());
    EXPECT_TRUE(PlanChartGeometry::points({}, 80, 60, 40).isEmpty());
}

TEST(PlanChartGeometry, SlotFromXAndDayLabels)
{
    struct Case { double x; int slotCount; int slot; };
    const Case cases[] = {{10, 7, 0}, {25.9, 7, 1}, {26, 7, 6}, {85, 7, 5}, {100, 7, 6}, {55, 5, 3}, {70, 5, 4}, {10, 1, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(PlanChartGeometry::slotAt(c.x, c.slotCount), c.slot);
    }
    EXPECT_EQ(PlanChartGeometry::dayOfMonth({QStringLiteral("2015-06-05"), QString()}), QStringLiteral("5"));
    EXPECT_EQ(PlanChartGeometry::dayOfMonth({QStringLiteral("2015-06-25"), QString()}), QStringLiteral("25"));
}

} // namespace

// A point's value is a decimal text read as a float, as the diary's encouragement reads a weight.
TEST(PlanTrendSeries, APointsValueIsReadAsAFloat)
{
    const struct {
        const char* value;
        double number;
        bool hasData;
    } cases[] = {
        {"88.3", double(88.3f), true},
        {"0.1", double(0.1f), true},
        {"0.099999999", double(0.1f), true},  // the nearest float is 0.1
        {"0.09999999", double(0.09999999f), false},
        {"-0.1", double(-0.1f), true},
        {"", 0.0, false},
        {"abc", 0.0, false},
    };
    for (const auto& c : cases) {
        const PlanChartPoint point{QStringLiteral("2015-06-01"), QString::fromLatin1(c.value)};
        EXPECT_EQ(point.number(), c.number) << c.value;
        EXPECT_EQ(point.hasData(), c.hasData) << c.value;
    }
}
