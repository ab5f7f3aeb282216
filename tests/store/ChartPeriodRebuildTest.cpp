#include "charts/rules/DrawChartSingleton.h"
#include "ChartSeriesText.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/SignOutWipe.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace U = QuenvarUserDefault;
using Model = DrawChartSingleton;

namespace {

using ChartSeriesText::compact;
using ChartSeriesText::series;

// A week series of every day from `first` to `last`, newest first, with the given values.
QStringList days(const QDate& first, const QDate& last, const std::function<QString(const QDate&)>& value)
{
    QStringList points;
    for (QDate d = last; d >= first; d = d.addDays(-1))
        points.append(d.toString("yyyy-MM-dd") + "=" + value(d));
    return points;
}

bool waitFor(const QFuture<void>& future)
{
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished();
}

QStringList monthOf(const QStringList& week)
{
    return compact(ChartPeriodRebuild::build(series(week), series(week), series(week)).series[0][0]);
}

struct RebuildCase {
    const char* what;
    QStringList week;
    QStringList month, season, year;
};

TEST(ChartPeriodRebuildTest, EachBucketKeepsItsLatestNonZeroDay)
{
    const std::vector<RebuildCase> cases{
        {"early non-zero, zero, later non-zero", {"2015-03-07=69.8", "2015-03-03=0", "2015-03-01=70.1"},
         {"2015-03-07=69.8", "2015-03-01=70.1"}, {"2015-03-07=69.8"}, {"2015-03-07=69.8"}},
        {"a bucket of zeros keeps its earliest day", {"2015-03-05=0", "2015-03-04=0", "2015-03-03=0"},
         {"2015-03-03=0"}, {"2015-03-03=0"}, {"2015-03-03=0"}},
        {"a later zero does not replace", {"2015-03-04=0", "2015-03-03=60.2", "2015-03-02=0"},
         {"2015-03-03=60.2"}, {"2015-03-03=60.2"}, {"2015-03-03=60.2"}},
        {"a value below one never replaces", {"2015-03-04=0.5", "2015-03-03=0"}, {"2015-03-03=0"},
         {"2015-03-03=0"}, {"2015-03-03=0"}},
        {"across a month end",
         {"2015-03-02=2", "2015-03-01=1", "2015-02-28=28", "2015-02-27=27", "2015-02-26=26"},
         {"2015-03-02=2", "2015-02-28=28"}, {"2015-03-02=2", "2015-02-28=28"}, {"2015-03-02=2", "2015-02-28=28"}},
        {"across a year end", {"2016-01-01=1", "2015-12-31=31", "2015-12-30=30"}, {"2016-01-01=1", "2015-12-31=31"},
         {"2016-01-01=1", "2015-12-31=31"}, {"2016-01-01=1", "2015-12-31=31"}},
        {"no week series", {}, {}, {}, {}},
    };
    for (const RebuildCase& c : cases) {
        const ChartPeriodRebuild::PeriodSeries built =
            ChartPeriodRebuild::build(series(c.week), series(c.week), series(c.week));
        for (int indicator = 0; indicator < 3; ++indicator) {
            EXPECT_EQ(compact(built.series[0][indicator]), c.month) << c.what;
            EXPECT_EQ(compact(built.series[1][indicator]), c.season) << c.what;
            EXPECT_EQ(compact(built.series[2][indicator]), c.year) << c.what;
        }
    }
}

TEST(ChartPeriodRebuildTest, EveryBucketOfTheSpanIsPresent)
{
    // 26 Feb to 2 Mar: month buckets from the 26th and the 1st, season from the 16th and the 1st,
    // year buckets January-February and March-April.
    const QStringList week = days(QDate(2015, 2, 26), QDate(2015, 3, 2), [](const QDate& d) {
        return QString::number(60 + d.day() % 10);
    });
    const ChartPeriodRebuild::PeriodSeries built = ChartPeriodRebuild::build(series(week), series(week), series(week));
    EXPECT_EQ(compact(built.series[0][0]), (QStringList{"2015-03-02=62", "2015-02-28=68"}));
    EXPECT_EQ(compact(built.series[1][0]), (QStringList{"2015-03-02=62", "2015-02-28=68"}));
    EXPECT_EQ(compact(built.series[2][0]), (QStringList{"2015-03-02=62", "2015-02-28=68"}));

    // A whole month gives one month point per five days.
    const QStringList june = days(QDate(2015, 6, 1), QDate(2015, 6, 30), [](const QDate&) { return QString("60"); });
    QStringList starts;
    for (const QString& p : monthOf(june))
        starts.append(p.left(10));
    EXPECT_EQ(starts, (QStringList{"2015-06-30", "2015-06-25", "2015-06-20", "2015-06-15", "2015-06-10", "2015-06-05"}));
}

TEST(ChartPeriodRebuildTest, MergingOnePointIntoAPeriodSeries)
{
    const QVariantList existing = series({"2015-06-07=60.0"});
    auto merged = [&](const QString& point, int dateType) {
        return compact(U::getTypeDataFromWeek(series({point}).first().toMap(), dateType, existing, 1));
    };
    EXPECT_EQ(compact(U::getTypeDataFromWeek(series({"2015-06-07=60.0"}).first().toMap(), 1, {}, 1)),
              QStringList{"2015-06-07=60.0"});
    EXPECT_EQ(merged("2015-06-09=61.0", ChartPeriodRebuild::Month), QStringList{"2015-06-09=61.0"});
    EXPECT_EQ(merged("2015-06-07=61.0", ChartPeriodRebuild::Month), QStringList{"2015-06-07=60.0"});  // same day
    EXPECT_EQ(merged("2015-06-11=61.0", ChartPeriodRebuild::Month), (QStringList{"2015-06-11=61.0", "2015-06-07=60.0"}));
    EXPECT_EQ(merged("2015-06-15=61.0", ChartPeriodRebuild::Season), QStringList{"2015-06-15=61.0"});
    EXPECT_EQ(merged("2015-06-16=61.0", ChartPeriodRebuild::Season), (QStringList{"2015-06-16=61.0", "2015-06-07=60.0"}));
    // An earlier day of the same bucket never replaces its point.
    EXPECT_EQ(merged("2015-05-01=61.0", ChartPeriodRebuild::Year), QStringList{"2015-06-07=60.0"});
    EXPECT_EQ(merged("2015-07-01=61.0", ChartPeriodRebuild::Year), (QStringList{"2015-07-01=61.0", "2015-06-07=60.0"}));
}

// Periods built from a week series are in step with it; built before the week's newest weighing
// came (a run that ended before the rebuild), they are told apart in each period.
TEST(ChartPeriodRebuildTest, PeriodsBuiltBeforeTheNewestWeighingLagBehindTheWeek)
{
    auto lags = [](const QStringList& builtFrom, const QStringList& week) {
        const ChartPeriodRebuild::PeriodSeries built =
            ChartPeriodRebuild::build(series(builtFrom), series(builtFrom), series(builtFrom));
        QList<bool> each;
        for (int period = 0; period < 3; ++period)
            each.append(ChartPeriodRebuild::lagsBehindWeek(series(week), built.series[period][0]));
        return each;
    };
    const QStringList before = days(QDate(2026, 5, 1), QDate(2026, 6, 14), [](const QDate& d) {
        return d.day() % 3 == 0 ? QString("61.7") : QString("0");
    });
    struct Case {
        const char* what;
        QStringList builtFrom;
        QStringList week;
        bool lag;
    };
    const Case cases[] = {
        {"built from the week itself", before, before, false},
        {"a weighing the next day", before, QStringList{"2026-06-15=61.4"} + before, true},
        {"a bucket's first day's place filled, then weighed", QStringList{"2026-06-16=0", "2026-06-15=0"} + before,
         QStringList{"2026-06-16=61.4", "2026-06-15=0"} + before, true},
        {"a second weighing on the newest day", QStringList{"2026-06-15=61.7"} + before,
         QStringList{"2026-06-15=61.4"} + before, true},
        {"days without weighings since", QStringList{"2026-06-20=0", "2026-06-19=0"} + before,
         QStringList{"2026-06-20=0", "2026-06-19=0"} + before, false},
        // Refused on the screen until its rebuild has run, not rebuilt by the screen.
        {"no period built yet", QStringList{}, before, false},
        {"no weighing at all", QStringList{"2026-06-15=0"}, QStringList{"2026-06-15=0"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lags(c.builtFrom, c.week), QList<bool>({c.lag, c.lag, c.lag})) << c.what;
}

class ChartMaintenanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        U::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}});
        Clock::setFixed(QDateTime(QDate(2015, 3, 7), QTime(12, 0)));
    }

    void storeWeek(const QStringList& weights, const QStringList& bmis, const QStringList& fats)
    {
        U::SaveMeasurementForDownload_ForAll(series(weights));
        U::SaveMeasurementForDownload_ForAll_bmi(series(bmis));
        U::SaveMeasurementForDownload_ForAll_fat(series(fats));
    }
};

TEST_F(ChartMaintenanceTest, RebuildSavesHandsOverAndMarksDone)
{
    storeWeek({"2015-03-07=69.8", "2015-03-03=0", "2015-03-01=70.1"}, {"2015-03-07=24.1", "2015-03-03=0", "2015-03-01=24.3"},
              {"2015-03-07=20.5", "2015-03-03=0", "2015-03-01=21.0"});
    const QFuture<void> rebuild = U::getDataFromWeek();
    ASSERT_TRUE(waitFor(rebuild));

    EXPECT_TRUE(UserDefaults::standard().boolForKey("chartDataProcessDone5"));
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_month()), (QStringList{"2015-03-07=69.8", "2015-03-01=70.1"}));
    EXPECT_EQ(compact(U::GetBMIDataDownloaded_season()), QStringList{"2015-03-07=24.1"});
    EXPECT_EQ(compact(U::GetFatDataDownloaded_year()), QStringList{"2015-03-07=20.5"});

    Model* model = Model::sharedDrawChartSingleton();
    EXPECT_EQ(compact(model->series(Model::Indicator::Weight, Model::Period::Month)),
              (QStringList{"2015-03-07=69.8", "2015-03-01=70.1"}));
    EXPECT_EQ(model->series(Model::Indicator::Weight, Model::Period::Week).size(), 3);
    EXPECT_EQ(compact(model->series(Model::Indicator::FatRate, Model::Period::Quarter)), QStringList{"2015-03-07=20.5"});
    // Days without data do not pull the bounds down: 69.8 to 70.1 widens by half its range.
    EXPECT_NEAR(model->maximum(Model::Indicator::Weight, Model::Period::Week), 70.25, 1e-4);
    EXPECT_NEAR(model->minimum(Model::Indicator::Weight, Model::Period::Week), 69.65, 1e-4);
    EXPECT_NEAR(model->minimum(Model::Indicator::BMI, Model::Period::Month), 24.1 - 5.0, 1e-4);
}

TEST_F(ChartMaintenanceTest, RebuildsOneAfterAnotherGiveTheSameSeries)
{
    const QStringList week = days(QDate(2014, 3, 8), QDate(2015, 3, 7), [](const QDate& d) {
        return d.day() % 3 == 0 ? QString("0") : QString::number(60 + d.dayOfYear() % 7) + ".5";
    });
    storeWeek(week, week, week);
    ASSERT_TRUE(waitFor(U::getDataFromWeek()));
    const QStringList first = compact(U::GetWeightDataDownloaded_month());

    // Started back to back, they still run one at a time and end in the same files.
    std::vector<QFuture<void>> rebuilds;
    for (int i = 0; i < 4; ++i)
        rebuilds.push_back(U::getDataFromWeek());
    for (const QFuture<void>& r : rebuilds)
        ASSERT_TRUE(waitFor(r));
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_month()), first);
    EXPECT_EQ(U::GetWeightDataDownloaded_month().size(), 73);
    EXPECT_EQ(U::GetWeightDataDownloaded_season().size(), 25);
    EXPECT_EQ(U::GetWeightDataDownloaded_year().size(), 7);
}

TEST_F(ChartMaintenanceTest, SignOutDiscardsARebuildStillRunning)
{
    const QStringList week = days(QDate(2005, 3, 8), QDate(2015, 3, 7), [](const QDate&) { return QString("60"); });
    storeWeek(week, week, week);
    const QFuture<void> rebuild = U::getDataFromWeek();
    QuenvarUserDefault::ClearAll();
    ASSERT_TRUE(waitFor(rebuild));

    // Nothing of the account that left comes back after the wipe.
    EXPECT_FALSE(QFile::exists(AppHome::documentFilePath("1")));
    EXPECT_FALSE(UserDefaults::standard().contains("chartDataProcessDone5"));
}

TEST_F(ChartMaintenanceTest, ASwitchToAnotherMemberEmptiesTheModelAndARunningRebuildStaysOut)
{
    const QStringList week = days(QDate(2005, 3, 8), QDate(2015, 3, 7), [](const QDate&) { return QString("60"); });
    storeWeek(week, week, week);
    ASSERT_TRUE(waitFor(U::getDataFromWeek()));
    Model* model = Model::sharedDrawChartSingleton();
    ASSERT_FALSE(model->series(Model::Indicator::Weight, Model::Period::Week).isEmpty());

    // Saving the same member again (a profile edit) keeps what the model shows.
    U::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"nick_name", "Li"}});
    EXPECT_FALSE(model->series(Model::Indicator::Weight, Model::Period::Week).isEmpty());

    UserDefaults::standard().removeObjectForKey("chartDataProcessDone5");
    const QFuture<void> rebuild = U::getDataFromWeek();
    U::SaveCurrentUser(QVariantMap{{"id", "2"}, {"serverID", "6"}});
    EXPECT_TRUE(model->series(Model::Indicator::Weight, Model::Period::Week).isEmpty()) << "nothing of the previous member";
    ASSERT_TRUE(waitFor(rebuild));
    QCoreApplication::processEvents();
    for (Model::Period period : {Model::Period::Week, Model::Period::Month, Model::Period::Year})
        EXPECT_TRUE(model->series(Model::Indicator::Weight, period).isEmpty());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("chartDataProcessDone5")) << "the previous member's files are complete";
    EXPECT_FALSE(UserDefaults::standard().contains("chartDataProcessDone6"));
}

// The harness's end of a test, with a rebuild still running, then the next test's start: the
// rebuild neither writes into the ended test's home nor marks the next test's home done.
TEST_F(ChartMaintenanceTest, ARebuildLeftRunningAtATestsEndReachesNothingOfTheNext)
{
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    TestEnvironment::PerTestReset ending;
    ending.OnTestStart(info);
    const QString endingHome = AppHome::path();
    SetUp();
    const QStringList week = days(QDate(2005, 3, 8), QDate(2015, 3, 7), [](const QDate&) { return QString("60"); });
    storeWeek(week, week, week);
    const QFuture<void> rebuild = U::getDataFromWeek();
    ending.OnTestEnd(info);

    TestEnvironment::PerTestReset next;
    next.OnTestStart(info);
    ASSERT_TRUE(waitFor(rebuild));
    QCoreApplication::processEvents();
    EXPECT_FALSE(UserDefaults::standard().contains("chartDataProcessDone5"));
    EXPECT_FALSE(QFileInfo::exists(endingHome)) << "the ended test's home is removed whole";
    next.OnTestEnd(info);
}

TEST_F(ChartMaintenanceTest, RebuildWithoutWeekSeriesDeletesThePeriods)
{
    U::SaveMeasurementForDownload_month(QVariantList{QVariantMap{{"date", "2015-03-01"}, {"weight", "1"}}}, 1);
    ASSERT_TRUE(waitFor(U::getDataFromWeek()));
    EXPECT_TRUE(U::GetWeightDataDownloaded_month().isEmpty());
    EXPECT_FALSE(QFile::exists(AppHome::documentFilePath("1/WeightDataDownloadMonth")));
    EXPECT_TRUE(UserDefaults::standard().boolForKey("chartDataProcessDone5"));
    EXPECT_TRUE(Model::sharedDrawChartSingleton()->series(Model::Indicator::BMI, Model::Period::Year).isEmpty());
}

TEST_F(ChartMaintenanceTest, FrontInsertsPutTheLastRecordFirst)
{
    storeWeek({"2015-03-04=60"}, {"2015-03-04=20"}, {"2015-03-04=10"});
    U::SaveMeasurementForDownload_week_ForCheck(
        QVariantList{QVariantMap{{"date", "2015-03-05"}, {"weight", "0"}, {"bmi", "0"}, {"bodyfat", "0"}},
                     QVariantMap{{"date", "2015-03-06"}, {"weight", "0"}, {"bmi", "0"}, {"bodyfat", "0"}}},
        2);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), (QStringList{"2015-03-06=0", "2015-03-05=0", "2015-03-04=60"}));
    EXPECT_EQ(compact(U::GetFatDataDownloaded_week()), (QStringList{"2015-03-06=0", "2015-03-05=0", "2015-03-04=10"}));

    U::SaveMeasurementForDownload_year_ForCheck(QVariantList{QVariantMap{{"date", "2015-03-01"}, {"weight", "0"}}}, 1);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_year()), QStringList{"2015-03-01=0"});
}

TEST_F(ChartMaintenanceTest, LatestMeasurement)
{
    const QVariantList latest{QVariantMap{{"date", "2015-03-05"}, {"weight", "61"}, {"bmi", "21"}, {"bodyfat", "11"}}};
    U::SaveMeasurementForDownload_week_last(latest);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), QStringList{"2015-03-05=61"});
    EXPECT_EQ(compact(U::GetBMIDataDownloaded_week()), QStringList{"2015-03-05=21"});

    // A stored series keeps a recent one out and takes an older one as its oldest point.
    storeWeek({"2015-03-07=60", "2015-03-06=59"}, {"2015-03-07=20", "2015-03-06=19"}, {"2015-03-07=10", "2015-03-06=9"});
    U::SaveMeasurementForDownload_week_last(
        QVariantList{QVariantMap{{"date", "2015-03-07"}, {"weight", "62"}, {"bmi", "22"}, {"bodyfat", "12"}}});
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), (QStringList{"2015-03-07=60", "2015-03-06=59"}));
    U::SaveMeasurementForDownload_week_last(
        QVariantList{QVariantMap{{"date", "2015-03-01"}, {"weight", "58"}, {"bmi", "18"}, {"bodyfat", "8"}}});
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), (QStringList{"2015-03-07=60", "2015-03-06=59", "2015-03-01=58"}));
}

TEST_F(ChartMaintenanceTest, DayEdits)
{
    storeWeek({"2015-03-07=60", "2015-03-06=59"}, {"2015-03-07=20"}, {"2015-03-07=10", "2015-03-06=9"});
    const QVariantMap zeros{{"weight", "0"}, {"bmi", "0"}, {"bodyfat", "0"}};

    U::updateTheChartDataForIndex(2, "2015-03-05", zeros, false);  // index == length: nothing
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), (QStringList{"2015-03-07=60", "2015-03-06=59"}));

    U::updateTheChartDataForIndex(0, "2015-03-07", {{"weight", "61"}, {"bmi", "21"}, {"bodyfat", "11"}}, false);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()).first(), "2015-03-07=61");
    EXPECT_EQ(compact(U::GetBMIDataDownloaded_week()).first(), "2015-03-07=21");
    EXPECT_EQ(compact(U::GetFatDataDownloaded_week()).first(), "2015-03-07=11");

    // The BMI series is too short: the weight point changes, BMI and body fat do not.
    U::updateTheChartDataForIndex(1, "2015-03-06", zeros, false);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()).last(), "2015-03-06=0");
    EXPECT_EQ(compact(U::GetFatDataDownloaded_week()).last(), "2015-03-06=9");
}

TEST_F(ChartMaintenanceTest, NewestAndOldestDay)
{
    EXPECT_EQ(U::getTheLastDate(), "0");
    EXPECT_EQ(U::getTheFirstDate(), "0");
    storeWeek({"2015-03-07=60", "2015-03-06=59", "2015-03-05=58"}, {}, {});
    EXPECT_EQ(U::getTheLastDate(), "2015-03-07");
    EXPECT_EQ(U::getTheFirstDate(), "2015-03-05");
}

TEST_F(ChartMaintenanceTest, BlockReplace)
{
    storeWeek({"2015-03-07=60", "2015-03-06=59"}, {"2015-03-07=20"}, {});
    U::SaveMeasurementForDownload_week_ForCheck_new(series({"2015-03-07=62"}), series({"2015-03-07=22"}),
                                                    series({"2015-03-07=12"}));
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), (QStringList{"2015-03-07=62", "2015-03-06=59"}));
    EXPECT_EQ(compact(U::GetBMIDataDownloaded_week()), QStringList{"2015-03-07=22"});
    EXPECT_EQ(compact(U::GetFatDataDownloaded_week()), QStringList{"2015-03-07=12"});
}

} // namespace
