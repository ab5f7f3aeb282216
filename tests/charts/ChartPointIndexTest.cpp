#include "charts/ChartPointIndex.h"
#include "ChartPointsFixture.h"

#include <gtest/gtest.h>

namespace I = ChartPointIndex;
using ChartPointsFixture::dated;

namespace {

struct OffsetCase {
    const char* date;
    int month;
    int quarter;
    int year;
};

struct TapCase {
    const char* name;
    int period;
    QStringList dates;
    QList<double> xs;
    QList<int> expected;
};

} // namespace

TEST(ChartPointIndexTest, SlotOfANewestEntryByPeriod)
{
    const OffsetCase cases[] = {
        {"2015-05-31", 0, 2, 3}, {"2015-05-26", 0, 2, 3}, {"2015-05-25", 1, 2, 3}, {"2015-05-12", 3, 3, 3},
        {"2015-05-05", 5, 3, 3}, {"2015-05-01", 5, 3, 3}, {"2015-06-16", 2, 0, 3}, {"2015-06-15", 3, 1, 3},
        {"2015-10-20", 2, 4, 1}, {"2015-04-01", 5, 5, 4}, {"2015-12-01", 5, 1, 0}, {"2015-10-31", 0, 4, 1},
        {"2015-06-30", 0, 0, 3}, {"2015-01-15", 3, 5, 5}, {"2015-00-00", 0, 0, 0},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(I::getIndexWithFirstMonthValueDate(c.date), c.month) << c.date;
        EXPECT_EQ(I::getIndexWithFirstQuarterDate(c.date), c.quarter) << c.date;
        EXPECT_EQ(I::getIndexWithFirstYearDate(c.date), c.year) << c.date;
    }
}

TEST(ChartPointIndexTest, TappedPointGivesTheEntryItShows)
{
    const TapCase cases[] = {
        {"week, three days", 0, {"2015-05-18", "2015-05-17", "2015-05-16"},
         {280, 224, 168, 279.5, 224.6, 225.0, 222.5, 112}, {0, 1, 2, 0, 1, 0, 0, 0}},
        {"month from the 18th", 1, {"2015-05-18", "2015-05-13", "2015-05-08", "2015-05-03"},
         {168, 112, 56, 0, 280}, {0, 1, 2, 3, 0}},
        {"month page begun on 6 May", 1, {"2015-05-28", "2015-05-23", "2015-05-18", "2015-05-13", "2015-05-08"},
         {280, 224, 168, 112, 56, 0}, {0, 1, 2, 3, 4, 0}},
        {"quarter May to early June", 2, {"2015-06-05", "2015-05-20", "2015-05-05"}, {224, 168, 112}, {0, 1, 2}},
        {"quarter April to May", 2, {"2015-05-05", "2015-04-20"}, {112, 56}, {0, 1}},
        {"year June to August", 3, {"2015-08-20", "2015-06-11"}, {168, 112}, {0, 1}},
        // A full page maps slot to index even when its newest date would shift it.
        {"full month page", 1, {"2015-05-12", "2015-05-07", "2015-05-02", "2015-04-27", "2015-04-22", "2015-04-17"},
         {280, 224, 168, 112, 56, 0}, {0, 1, 2, 3, 4, 5}},
        {"one entry", 1, {"2015-05-12"}, {280, 112, 0}, {0, 0, 0}},
        {"empty page", 0, {}, {280}, {0}},
        {"unknown period, short page", 9, {"2015-05-18", "2015-05-13"}, {280, 224}, {0, 0}},
        {"negative period, short page", -1, {"2015-05-18", "2015-05-13"}, {224}, {0}},
        {"unknown period, full page", 9,
         {"2015-05-12", "2015-05-07", "2015-05-02", "2015-04-27", "2015-04-22", "2015-04-17"},
         {280, 224, 0}, {0, 1, 5}},
    };
    for (const TapCase& c : cases) {
        const QVariantList page = dated(c.dates);
        for (int i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(I::getIndexWithPoint(c.xs.at(i), page, c.period), c.expected.at(i)) << c.name << " x=" << c.xs.at(i);
        // The points are drawn where a tap finds them again (in a period the chart knows).
        const bool knownPeriod = c.period >= 0 && c.period <= 3;
        for (int i = 0; knownPeriod && i < page.size(); ++i)
            EXPECT_EQ(I::getIndexWithPoint(I::pointX(page, c.period, i), page, c.period), i) << c.name;
    }
}

TEST(ChartPointIndexTest, MeasuredEntriesArePlacedOnTheirSlotsAndScale)
{
    // Month page from the 18th (offset 2); scale 55 to 75 puts 65 in the middle of 98 points.
    const QVariantList page = ChartPointsFixture::series({"2015-05-18=65", "2015-05-13=0.05", "2015-05-08=75", "2015-05-03=55"});
    const QVector<I::PlacedPoint> points = I::placePoints(page, 1, 75, 55);
    ASSERT_EQ(points.size(), 3);  // the near-zero bucket has no point
    EXPECT_EQ(points.at(0).index, 0);
    EXPECT_DOUBLE_EQ(points.at(0).x, 168);
    EXPECT_DOUBLE_EQ(points.at(0).y, 49);
    EXPECT_EQ(points.at(1).index, 2);
    EXPECT_DOUBLE_EQ(points.at(1).x, 56);
    EXPECT_DOUBLE_EQ(points.at(1).y, 0);
    EXPECT_DOUBLE_EQ(points.at(2).x, 0);
    EXPECT_DOUBLE_EQ(points.at(2).y, 98);
}

TEST(ChartPointIndexTest, WeekDayLabelsCountBackFromTheNewestEntry)
{
    // Two entries only, across a month end: the labels still name six days.
    const I::WeekDays days = I::weekDayLabels(dated({"2015-03-02", "2015-03-01"}));
    EXPECT_EQ(days.dayTexts, (QStringList{"02", "01", "28", "27", "26", "25"}));
    EXPECT_EQ(days.firstDate, "2015-03-02");
    EXPECT_EQ(days.lastDate, "2015-02-25");
    EXPECT_TRUE(I::weekDayLabels({}).dayTexts.isEmpty());
}
