#include "charts/ChartPageLayout.h"
#include "ChartPointsFixture.h"
#include "charts/ChartPaging.h"
#include "charts/rules/DrawChartSingleton.h"

#include <gtest/gtest.h>

namespace P = ChartPaging;
using Action = ChartPaging::RestAction;
using ChartPointsFixture::dated;
using ChartPointsFixture::days;

namespace {

struct RestCase {
    double width;
    double offset;
    int slotTotal;
    double velocity;
    Action expected;
};

// One strip paged as the screen pages it: the three windows, the offset, and what the labels show.
struct Strip {
    QVariantList series;
    int period = 0;
    QVector<ChartWindow> windows;  // right, middle, left
    double offset = 0;
    ChartWindow labels;

    void rest(double atOffset, double velocity)
    {
        offset = atOffset;
        const int slotTotal = ChartPageLayout::slotCount(series, period);
        switch (P::restAction(ChartPageLayout::kPageStep * windows.size(), offset, slotTotal, velocity)) {
        case Action::ShowFirst:
            labels = windows.at(0);
            break;
        case Action::ShowSecond:
        case Action::ShowSecondAndAlign:
            labels = windows.at(1);
            break;
        case Action::ShowThird:
            labels = windows.at(2);
            break;
        case Action::StepNewer:
            apply(P::stepNewer(P::newerIndex(period, ChartPageLayout::cut(series, windows.at(1)), series)));
            break;
        case Action::StepOlder:
            apply(P::stepOlder(P::olderCount(period, ChartPageLayout::cut(series, windows.at(1)), series),
                               int(series.size())));
            break;
        case Action::Nothing:
            break;
        }
    }

    void apply(const P::Step& step)
    {
        if (!step.windows.isEmpty()) {
            windows = step.windows;
            labels = windows.at(1);
        } else if (step.show == Action::ShowFirst) {
            labels = windows.at(0);
        } else if (step.show == Action::ShowThird) {
            labels = windows.at(2);
        }
        if (step.restOffset >= 0)
            offset = step.restOffset;
    }
};

} // namespace

TEST(ChartPagingTest, RestDecisionByWidthOffsetSlotsAndVelocity)
{
    const RestCase cases[] = {
        {672, 0, 12, 0, Action::ShowSecond},        {672, 336, 12, 0, Action::ShowFirst},
        {672, 9.5, 12, 0, Action::ShowSecond},      {672, 168, 12, 0, Action::Nothing},
        {1008, 0, 18, 2, Action::ShowThird},        {1008, 336, 18, 0, Action::ShowSecond},
        {1008, 672, 18, -2, Action::ShowFirst},     {1008, 500, 18, 0, Action::Nothing},
        {1008, 336, 19, 3, Action::ShowSecondAndAlign}, {1008, 672, 19, 0.6, Action::StepNewer},
        {1008, 0, 19, -0.6, Action::StepOlder},     {1008, 672, 19, 0.5, Action::Nothing},
        {1008, 0, 19, -0.5, Action::Nothing},       {336, 0, 6, 3, Action::Nothing},
    };
    for (const RestCase& c : cases)
        EXPECT_EQ(P::restAction(c.width, c.offset, c.slotTotal, c.velocity), c.expected)
            << c.width << " " << c.offset << " " << c.slotTotal << " " << c.velocity;
}

TEST(ChartPagingTest, FortyDaysPagedToTheOldestWindowAndBack)
{
    Strip strip{days(QDate(2015, 3, 29), 40), 0, {}, 0, {}};
    const ChartPageLayout layout = ChartPageLayout::forSeries(strip.series, 0);
    strip.windows = layout.pages;
    strip.offset = layout.restingOffset();
    ASSERT_EQ(strip.windows, (QVector<ChartWindow>{{0, 6}, {6, 6}, {12, 6}}));

    strip.rest(336, -1);
    EXPECT_EQ(strip.labels, (ChartWindow{6, 6}));
    EXPECT_EQ(strip.windows.at(1), (ChartWindow{6, 6}));

    strip.rest(0, -1);  // k = 28
    EXPECT_EQ(strip.windows, (QVector<ChartWindow>{{6, 6}, {12, 6}, {18, 6}}));
    EXPECT_EQ(strip.offset, 336);

    for (int i = 0; i < 3; ++i)
        strip.rest(0, -1);  // k = 22, 16, 10
    EXPECT_EQ(strip.windows, (QVector<ChartWindow>{{24, 6}, {30, 6}, {36, 4}}));

    strip.rest(0, -1);  // k = 4: the oldest window is already on the left
    EXPECT_EQ(strip.windows, (QVector<ChartWindow>{{24, 6}, {30, 6}, {36, 4}}));
    EXPECT_EQ(strip.labels, (ChartWindow{36, 4}));
    EXPECT_EQ(strip.offset, 0);

    strip.rest(336, 1);
    EXPECT_EQ(strip.labels, (ChartWindow{30, 6}));
    strip.rest(672, 1);  // m = 30
    EXPECT_EQ(strip.windows, (QVector<ChartWindow>{{18, 6}, {24, 6}, {30, 6}}));
    EXPECT_EQ(strip.offset, 336);

    for (int i = 0; i < 3; ++i)
        strip.rest(672, 1);  // m = 24, 18, 12
    EXPECT_EQ(strip.windows, (QVector<ChartWindow>{{0, 6}, {6, 6}, {12, 6}}));
    strip.rest(672, 1);  // m = 6: the newest window is already on the right
    EXPECT_EQ(strip.windows, (QVector<ChartWindow>{{0, 6}, {6, 6}, {12, 6}}));
    EXPECT_EQ(strip.labels, (ChartWindow{0, 6}));
    EXPECT_EQ(strip.offset, 672);
}

TEST(ChartPagingTest, StepsAtTheEdgesOfShortWindows)
{
    // Newer from a middle window at 12: the right-hand window starts at the newest point.
    EXPECT_EQ(P::stepNewer(12).windows, (QVector<ChartWindow>{{0, 6}, {6, 6}, {12, 6}}));
    // A month series whose newest window holds three points: middle at 9 gives (0, 3).
    EXPECT_EQ(P::stepNewer(9).windows, (QVector<ChartWindow>{{0, 3}, {3, 6}, {9, 6}}));
    EXPECT_TRUE(P::stepNewer(0).windows.isEmpty());
    EXPECT_EQ(P::stepNewer(0).show, Action::Nothing);
    // Older with 6 < k < 12: the left-hand page takes the k - 6 oldest points.
    EXPECT_EQ(P::stepOlder(9, 30).windows, (QVector<ChartWindow>{{15, 6}, {21, 6}, {27, 3}}));
    EXPECT_EQ(P::stepOlder(0, 30).show, Action::Nothing);
}

TEST(ChartPagingTest, CalendarPeriodsFindTheMiddlePageFromItsDates)
{
    DrawChartSingleton* model = DrawChartSingleton::sharedDrawChartSingleton();
    // Month buckets from 12 March 2015 (three March buckets) back to 3 November 2014.
    QStringList dates;
    for (QDate month(2015, 3, 1); month >= QDate(2014, 11, 1); month = month.addMonths(-1)) {
        for (int day : {26, 21, 16, 11, 6, 1}) {
            const QDate d(month.year(), month.month(), day);
            if (d <= QDate(2015, 3, 12))
                dates.append(d.toString("yyyy-MM-dd"));
        }
    }
    const QVariantList series = dated(dates);
    model->setWeightMonthArray(series);
    ASSERT_EQ(series.size(), 27);
    const ChartPageLayout layout = ChartPageLayout::forSeries(series, 1);
    ASSERT_EQ(layout.pages, (QVector<ChartWindow>{{0, 3}, {3, 6}, {9, 6}}));

    // January is the page of index 9; older than it lie December and November.
    const QVariantList january = ChartPageLayout::cut(series, {9, 6});
    EXPECT_EQ(P::newerIndex(1, january, series), 9);
    EXPECT_EQ(P::olderCount(1, january, series), 12);
    EXPECT_EQ(P::stepOlder(12, 27).windows, (QVector<ChartWindow>{{9, 6}, {15, 6}, {21, 6}}));
    model->reset();
}

TEST(ChartPagingTest, NewestMeasuredPointOfAPage)
{
    EXPECT_EQ(P::newestMeasuredIndex(ChartPointsFixture::series({"2015-03-03=0", "2015-03-02=0.1", "2015-03-01=58"})), 2);
    EXPECT_EQ(P::newestMeasuredIndex(ChartPointsFixture::series({"2015-03-03=0", "2015-03-02=0.05"})), -1);
}
