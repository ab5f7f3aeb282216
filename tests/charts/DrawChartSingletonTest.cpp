#include "charts/rules/DrawChartSingleton.h"
#include "ChartPointsFixture.h"

#include <gtest/gtest.h>

using Model = DrawChartSingleton;
using ChartPointsFixture::choosePeriod;
using ChartPointsFixture::series;

namespace {

struct BoundsCase {
    const char* name;
    QStringList values;
    double max;
    double min;
};

QStringList valuesAsPoints(const QStringList& values)
{
    QStringList points;
    for (int i = 0; i < values.size(); ++i)
        points.append(QString("2015-03-%1=%2").arg(28 - i, 2, 10, QChar('0')).arg(values.at(i)));
    return points;
}

class ChartModelTest : public ::testing::Test
{
protected:
    void SetUp() override { model()->reset(); }
    void TearDown() override { model()->reset(); }
    static Model* model() { return Model::sharedDrawChartSingleton(); }
};

} // namespace

TEST_F(ChartModelTest, BoundsAreTwiceTheRangeAroundItsMiddle)
{
    const BoundsCase cases[] = {
        {"range 60 to 70", {"60", "0", "65", "70"}, 75, 55},
        {"flat at 60", {"60", "60", "0"}, 65, 55},
        {"flat at 3 stops at zero", {"3", "3"}, 8, 0},
        {"range 2 to 4", {"4", "2", "3"}, 5, 1},
        {"tiny range widens to five", {"0.55", "0.5"}, 5.55, 0},
        {"single 0.5", {"0", "0.5", "0"}, 5.5, 0},
        {"negative value takes part", {"60", "-2", "61"}, 92.5, 0},
        {"days without data only", {"0", "0", "abc", ""}, 5, 0},
        {"empty series", {}, 5, 0},
    };
    for (const BoundsCase& c : cases) {
        const Model::Bounds bounds = Model::boundsOf(series(valuesAsPoints(c.values)));
        EXPECT_NEAR(bounds.max, c.max, 1e-4) << c.name;
        EXPECT_NEAR(bounds.min, c.min, 1e-4) << c.name;
    }
}

TEST_F(ChartModelTest, EveryPeriodGetsItsOwnBoundsAndAnEmptySeriesDoesNotDrift)
{
    model()->setWeightWeekArray(series({"2015-03-03=70", "2015-03-02=0", "2015-03-01=60"}));
    model()->setWeightYearArray(series({"2015-03-01=60"}));
    model()->setBMIWeekArray(series({"2015-03-03=22"}));
    model()->getMaxAndMinWeight();
    EXPECT_DOUBLE_EQ(model()->maximum(Model::Indicator::Weight, Model::Period::Week), 75);
    EXPECT_DOUBLE_EQ(model()->minimum(Model::Indicator::Weight, Model::Period::Week), 55);
    EXPECT_DOUBLE_EQ(model()->maximum(Model::Indicator::Weight, Model::Period::Year), 65);
    // The BMI bounds wait for their own computation.
    EXPECT_DOUBLE_EQ(model()->maximum(Model::Indicator::BMI, Model::Period::Week), 0);

    // Repeated computations of an empty series keep the fixed scale instead of growing it.
    for (int i = 0; i < 3; ++i)
        model()->getMaxAndMinWeight();
    EXPECT_DOUBLE_EQ(model()->maximum(Model::Indicator::Weight, Model::Period::Month), 5);
    EXPECT_DOUBLE_EQ(model()->minimum(Model::Indicator::Weight, Model::Period::Month), 0);

    // Data that went away leaves the fixed scale, not a widened copy of the old one.
    model()->setWeightWeekArray(series({"2015-03-03=0", "2015-03-02=0"}));
    model()->getMaxAndMinWeight();
    EXPECT_DOUBLE_EQ(model()->maximum(Model::Indicator::Weight, Model::Period::Week), 5);
    EXPECT_DOUBLE_EQ(model()->minimum(Model::Indicator::Weight, Model::Period::Week), 0);
}

TEST_F(ChartModelTest, NewestAndOldestValidPointOfTheChosenPeriod)
{
    model()->setWeightWeekArray(series({"2015-03-04=0", "2015-03-03=0.8", "2015-03-02=61.2", "2015-03-01=60.9"}));
    model()->setWeightMonthArray(series({"2015-03-01=58.5", "2015-02-26=58.5", "2015-02-21=57"}));
    model()->setBMIWeekArray(series({"2015-03-04=0.5"}));

    choosePeriod(0);
    EXPECT_FLOAT_EQ(model()->getFirstWeight(), 61.2f);
    EXPECT_EQ(model()->newestValidDate(Model::Indicator::Weight), "2015-03-02");
    EXPECT_FLOAT_EQ(model()->getLastWeight(), 60.9f);
    EXPECT_EQ(model()->oldestValidDate(Model::Indicator::Weight), "2015-03-01");

    // Values of 1.0 and below are no measurement; the dates keep what they held (none here).
    EXPECT_DOUBLE_EQ(model()->getFirstBMI(), 0.0);
    EXPECT_DOUBLE_EQ(model()->getLastBMI(), 0.0);
    EXPECT_TRUE(model()->newestValidDate(Model::Indicator::BMI).isNull());

    // Equal values: the lowest index wins going forward.
    choosePeriod(1);
    EXPECT_FLOAT_EQ(model()->getFirstWeight(), 58.5f);
    EXPECT_EQ(model()->newestValidDate(Model::Indicator::Weight), "2015-03-01");
    EXPECT_FLOAT_EQ(model()->getLastWeight(), 57.0f);
    EXPECT_EQ(model()->oldestValidDate(Model::Indicator::Weight), "2015-02-21");

    // A period the screen never writes finds nothing and leaves the dates alone.
    choosePeriod(7);
    EXPECT_DOUBLE_EQ(model()->getFirstWeight(), 0.0);
    EXPECT_EQ(model()->newestValidDate(Model::Indicator::Weight), "2015-03-01");
}

TEST_F(ChartModelTest, MissingPeriodKeyReadsAsTheWeek)
{
    model()->setWeightWeekArray(series({"2015-03-04=62"}));
    EXPECT_EQ(Model::chosenPeriod(), 0);
    EXPECT_FLOAT_EQ(model()->getFirstWeight(), 62.0f);
}

TEST_F(ChartModelTest, ResetForgetsTheLeavingUsersCharts)
{
    model()->setFatRateWeekArray(series({"2015-03-04=21"}));
    model()->getMaxAndMinFatRate();
    EXPECT_FLOAT_EQ(model()->getFirstFatRate(), 21.0f);
    model()->reset();
    EXPECT_TRUE(model()->series(Model::Indicator::FatRate, Model::Period::Week).isEmpty());
    EXPECT_DOUBLE_EQ(model()->maximum(Model::Indicator::FatRate, Model::Period::Week), 0);
    EXPECT_TRUE(model()->newestValidDate(Model::Indicator::FatRate).isNull());
}
