#include "charts/ChartPageLayout.h"
#include "ChartPointsFixture.h"

#include <gtest/gtest.h>

using ChartPointsFixture::dated;
using ChartPointsFixture::days;

namespace {

struct LayoutCase {
    const char* name;
    QVariantList series;
    int period;
    int slotTotal;
    QVector<ChartWindow> pages;
};

// Month buckets (days 1, 6, ... 26) from the newest date back, one point each.
QVariantList monthBuckets(const QStringList& newestFirst)
{
    return dated(newestFirst);
}

} // namespace

TEST(ChartPageLayoutTest, SeriesLengthPicksOneTwoOrThreePages)
{
    const QDate today(2015, 3, 29);
    const LayoutCase cases[] = {
        {"six days", days(today, 6), 0, 6, {{0, 6}}},
        {"seven days", days(today, 7), 0, 7, {{0, 6}, {6, 1}}},
        {"twelve days", days(today, 12), 0, 12, {{0, 6}, {6, 6}}},
        {"thirteen days", days(today, 13), 0, 13, {{0, 6}, {6, 6}, {12, 1}}},
        {"eighteen days", days(today, 18), 0, 18, {{0, 6}, {6, 6}, {12, 6}}},
        {"thirty days", days(today, 30), 0, 30, {{0, 6}, {6, 6}, {12, 6}}},
        {"one day", days(today, 1), 0, 1, {{0, 1}}},
        {"empty", QVariantList(), 0, 0, {}},
        {"unknown period", days(today, 8), 5, 0, {}},
        // From the 3rd back to the 20th of the month before last: (0, 1), (1, 6), (7, 3).
        {"month over three months",
         monthBuckets({"2015-03-03", "2015-02-26", "2015-02-21", "2015-02-16", "2015-02-11", "2015-02-06",
                       "2015-02-01", "2015-01-26", "2015-01-21", "2015-01-20"}),
         1, 18, {{0, 1}, {1, 6}, {7, 3}}},
        {"month within one month", monthBuckets({"2015-03-22", "2015-03-17", "2015-03-12"}), 1, 6, {{0, 3}}},
        {"month over two months", monthBuckets({"2015-03-07", "2015-03-02", "2015-02-27", "2015-02-22"}), 1, 12,
         {{0, 2}, {2, 2}}},
        {"month over four months: whole third month",
         monthBuckets({"2015-04-02", "2015-03-27", "2015-03-22", "2015-03-17", "2015-03-12", "2015-03-07",
                       "2015-03-02", "2015-02-26", "2015-02-21", "2015-02-16", "2015-02-11", "2015-02-06",
                       "2015-02-01", "2015-01-30"}),
         1, 24, {{0, 1}, {1, 6}, {7, 6}}},
        {"year over two years", dated({"2015-03-01", "2015-01-01", "2014-11-01", "2014-09-01"}), 3, 12,
         {{0, 2}, {2, 2}}},
        {"quarter over two quarters", dated({"2015-04-20", "2015-04-01", "2015-03-16"}), 2, 12, {{0, 2}, {2, 1}}},
    };
    for (const LayoutCase& c : cases) {
        const ChartPageLayout layout = ChartPageLayout::forSeries(c.series, c.period);
        EXPECT_EQ(layout.slotTotal, c.slotTotal) << c.name;
        EXPECT_EQ(layout.pages, c.pages) << c.name;
    }
}

TEST(ChartPageLayoutTest, StripGeometryShowsTheNewestPage)
{
    const QDate today(2015, 3, 29);
    const ChartPageLayout one = ChartPageLayout::forSeries(days(today, 6), 0);
    EXPECT_EQ(one.contentWidth(), 336);
    EXPECT_EQ(one.restingOffset(), 0);  // a single page never stands out of view
    EXPECT_EQ(one.pageX(0), 28);
    EXPECT_FALSE(one.hasLinkView());

    const ChartPageLayout two = ChartPageLayout::forSeries(days(today, 7), 0);
    EXPECT_EQ(two.contentWidth(), 672);
    EXPECT_EQ(two.restingOffset(), 336);
    EXPECT_EQ(two.pageX(0), 364);
    EXPECT_EQ(two.pageX(1), 28);
    EXPECT_EQ(two.linkViewWidth(), 616);

    const ChartPageLayout three = ChartPageLayout::forSeries(days(today, 13), 0);
    EXPECT_EQ(three.contentWidth(), 1008);
    EXPECT_EQ(three.restingOffset(), 672);
    EXPECT_EQ(three.pageX(0), 700);
    EXPECT_EQ(three.pageX(2), 28);
    EXPECT_EQ(three.linkViewWidth(), 952);
}

TEST(ChartPageLayoutTest, CutStaysInsideTheSeries)
{
    const QVariantList series = days(QDate(2015, 3, 29), 8);
    EXPECT_EQ(ChartPageLayout::cut(series, {6, 6}).size(), 2);
    EXPECT_TRUE(ChartPageLayout::cut(series, {12, 6}).isEmpty());
    EXPECT_TRUE(ChartPageLayout::cut(series, {-3, 2}).size() == 2);
    EXPECT_EQ(ChartPageLayout::cut(series, {2, 3}).first().toMap().value("date"), "2015-03-27");
}
