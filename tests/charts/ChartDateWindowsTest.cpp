#include "charts/ChartDateWindows.h"
#include "ChartPointsFixture.h"
#include "charts/rules/DrawChartSingleton.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

namespace W = ChartDateWindows;
using ChartPointsFixture::dated;

namespace {

struct CountCase {
    const char* first;
    const char* last;
    int expected;
};

struct DateCase {
    const char* date;
    int right;
    int left;
};

class ChartDateWindowsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DrawChartSingleton::sharedDrawChartSingleton()->reset();
        Clock::reset();
    }
};

} // namespace

TEST_F(ChartDateWindowsTest, WindowCountsFromTheOldestToTheNewestDate)
{
    const CountCase months[] = {
        {"2015-03-10", "2014-11-26", 5}, {"2015-03-10", "2015-03-10", 1}, {"", "", 1}, {"2015-01-01", "2014-12-31", 2}};
    for (const CountCase& c : months)
        EXPECT_EQ(W::getViewCountsWithFirstDate(c.first, c.last), c.expected) << c.first << " " << c.last;

    const CountCase quarters[] = {
        {"2015-02-01", "2014-11-20", 2}, {"2015-05-01", "2014-11-20", 3}, {"2015-08-01", "2014-11-20", 4},
        {"2015-02-01", "2013-11-20", 4}, {"2015-12-31", "2015-01-01", 4}, {"2015-06-30", "2015-04-01", 1},
        {"", "", 0},
    };
    for (const CountCase& c : quarters)
        EXPECT_EQ(W::getQuarterViewCountsWithFirstDate(c.first, c.last), c.expected) << c.first << " " << c.last;

    EXPECT_EQ(W::getYearViewCountsWithFirstDate("2015-01-01", "2013-12-31"), 3);
    EXPECT_EQ(W::getYearViewCountsWithFirstDate("2015-12-31", "2015-01-01"), 1);
}

TEST_F(ChartDateWindowsTest, RightAndLeftCountsPerPeriod)
{
    const DateCase months[] = {
        {"2015-03-01", 1, 6}, {"2015-03-05", 1, 6}, {"2015-03-06", 2, 5}, {"2015-03-15", 3, 4},
        {"2015-03-16", 4, 3}, {"2015-03-25", 5, 2}, {"2015-03-26", 6, 1}, {"2015-03-31", 6, 1}, {"2015-03-00", 0, 0},
    };
    for (const DateCase& c : months) {
        EXPECT_EQ(W::getRightCountWithDates(c.date), c.right) << c.date;
        EXPECT_EQ(W::getLeftCountWithDates(c.date), c.left) << c.date;
    }
    const DateCase quarters[] = {
        {"2015-04-01", 1, 6}, {"2015-04-16", 2, 5}, {"2015-05-15", 3, 4}, {"2015-05-16", 4, 3},
        {"2015-06-01", 5, 2}, {"2015-12-31", 6, 1}, {"2015-13-20", 0, 0}, {"2015-06-00", 0, 0},
    };
    for (const DateCase& c : quarters) {
        EXPECT_EQ(W::getRightCountWithFirstQuarterDate(c.date), c.right) << c.date;
        EXPECT_EQ(W::getLeftCountWithLastQuarterDate(c.date), c.left) << c.date;
    }
    const DateCase years[] = {
        {"2015-01-15", 1, 6}, {"2015-02-28", 1, 6}, {"2015-03-01", 2, 5}, {"2015-06-30", 3, 4},
        {"2015-07-01", 4, 3}, {"2015-10-31", 5, 2}, {"2015-11-01", 6, 1}, {"2015-12-31", 6, 1}, {"2015-00-01", 0, 0},
    };
    for (const DateCase& c : years) {
        EXPECT_EQ(W::getRightCountWithFirstYearDate(c.date), c.right) << c.date;
        EXPECT_EQ(W::getLeftCountWithLastYearDate(c.date), c.left) << c.date;
    }
}

TEST_F(ChartDateWindowsTest, PageIndexesCountFromTheModelsWeightSeries)
{
    DrawChartSingleton* model = DrawChartSingleton::sharedDrawChartSingleton();
    // Newest month point on the 12th: three March buckets, then February's six before January.
    model->setWeightMonthArray(dated({"2015-03-12", "2014-11-03"}));
    EXPECT_EQ(W::getIndexWithSecondViewLastDate("2015-01-01", "2015-03-12"), 9);
    // Oldest on 3 November: six November and six December buckets are older than January.
    EXPECT_EQ(W::getCountWithSecondViewFirstDate("2015-01-31", "2014-11-03"), 12);

    // Newest quarter point 20 May (right count 4): the middle page's December lies 10 back.
    model->setWeightQuarterArray(dated({"2015-05-20", "2014-01-10"}));
    EXPECT_EQ(W::getIndexWithQuarterSecondViewFirstDate("2014-12-16", "2015-05-20"), 10);
    // Oldest 10 January (left count 6): the April page has that whole quarter older than it.
    EXPECT_EQ(W::getIndexWithQuarterSecondViewLastDate("2014-04-01", "2014-01-10"), 6);

    model->setWeightYearArray(dated({"2015-08-01", "2012-02-01"}));
    // 2015 holds four buckets up to August; 2014's page starts right after them.
    EXPECT_EQ(W::getIndexWithYearSecondViewFirstDate("2014-12-01", "2015-08-01"), 4);
    // Six buckets of 2012 are older than the 2013 page.
    EXPECT_EQ(W::getIndexWithYearSecondViewLastDate("2013-01-01", "2012-02-01"), 6);
}

TEST_F(ChartDateWindowsTest, DaysToTodayAndDateTexts)
{
    Clock::setFixed(QDateTime(QDate(2015, 3, 29), QTime(23, 30)));
    EXPECT_EQ(W::getCurrentDate(), "2015-03-29");
    EXPECT_EQ(W::getDaysFromFirstPointDate("2015-03-29"), 1);
    EXPECT_EQ(W::getDaysFromFirstPointDate("2015-03-28"), 2);
    // Across the spring clock change a day is still a day.
    EXPECT_EQ(W::getDaysFromFirstPointDate("2015-03-01"), 29);
    EXPECT_EQ(W::getDaysFromFirstPointDate("not a date"), 0);
    EXPECT_FALSE(W::dateFromString("2015-02-30").isValid());
    EXPECT_EQ(W::stringFromDate(QDate()), QString());
}
