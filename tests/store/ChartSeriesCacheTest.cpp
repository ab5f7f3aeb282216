#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesFiles.h"
#include "store/ChartSeriesPoints.h"
#include "support/QtPrinters.h"
#include "ChartSeriesText.h"
#include "support/ScopedTimeZone.h"

#include "probes/DiskWaitCounter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

namespace U = QuenvarUserDefault;

namespace {

using ChartSeriesText::compact;
using ChartSeriesText::series;

QVariantMap record(const QString& date, const QString& weight)
{
    return {{"date", date}, {"weight", weight}, {"bmi", "2" + weight.left(1)}, {"bodyfat", "1" + weight.left(1)}};
}

class ChartSeriesCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        U::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}});
        Clock::setFixed(QDateTime(QDate(2015, 6, 10), QTime(12, 0)));
    }

    void storeWeek(const QStringList& weights)
    {
        U::SaveMeasurementForDownload_ForAll(series(weights));
        U::SaveMeasurementForDownload_ForAll_bmi(series(weights));
        U::SaveMeasurementForDownload_ForAll_fat(series(weights));
    }
};

TEST_F(ChartSeriesCacheTest, FilesLiveInTheCurrentUsersFolder)
{
    U::SaveMeasurementForDownload_week(QVariantList{record("2015-06-10", "60.0")}, 1);
    for (const char* name : {"WeightDataDownloadWeek", "BMIDataDownloadWeek", "FatDataDownloadWeek"})
        EXPECT_TRUE(QFile::exists(AppHome::documentFilePath(QString("1/") + name))) << name;
    EXPECT_EQ(compact(U::GetBMIDataDownloaded_week()), QStringList{"2015-06-10=26"});
    EXPECT_EQ(compact(U::GetFatDataDownloaded_week()), QStringList{"2015-06-10=16"});

    // Another member has series of his own.
    U::SaveCurrentUser(QVariantMap{{"id", "2"}});
    EXPECT_TRUE(U::GetWeightDataDownloaded_week().isEmpty());
}

TEST_F(ChartSeriesCacheTest, NoUsableUserReachesNoFile)
{
    for (const char* id : {"", "..", "../escape", "a/b"}) {
        U::SaveCurrentUser(QVariantMap{{"id", id}});
        EXPECT_FALSE(U::saveArrayToLocForSaveDoenload("WeightDataDownloadWeek", series({"2015-06-10=60"}))) << id;
        EXPECT_TRUE(U::getArrayFromLocForDownload("WeightDataDownloadWeek").isEmpty());
    }
    EXPECT_FALSE(QFile::exists(AppHome::path() + "/escape"));
}

TEST_F(ChartSeriesCacheTest, SavingDropsALastPointThatIsNotOlder)
{
    struct Case {
        QStringList given;
        QStringList stored;
    };
    const std::vector<Case> cases{
        {{"2015-06-09=1", "2015-06-09=2"}, {"2015-06-09=1"}},
        {{"2015-06-09=1", "2015-06-08=2"}, {"2015-06-09=1", "2015-06-08=2"}},
        {{"2015-06-08=1", "2015-06-09=2"}, {"2015-06-08=1"}},
        {{"2015-06-09=1"}, {"2015-06-09=1"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(U::saveArrayToLocForSaveDoenload("WeightDataDownloadMonth", series(c.given)));
        EXPECT_EQ(compact(U::GetWeightDataDownloaded_month()), c.stored);
    }
    EXPECT_TRUE(U::saveArrayToLocForSaveDoenload("WeightDataDownloadMonth", std::nullopt));
    EXPECT_FALSE(QFile::exists(AppHome::documentFilePath("1/WeightDataDownloadMonth")));
}

TEST_F(ChartSeriesCacheTest, FirstDownloadIsFilledDayByDay)
{
    U::SaveMeasurementForDownload_week(
        QVariantList{record("2015-06-08", "61.0"), record("2015-06-05", "62.0"), record("2015-06-04", "63.0")}, 3);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()),
              (QStringList{"2015-06-10=0", "2015-06-09=0", "2015-06-08=61.0", "2015-06-07=0", "2015-06-06=0",
                           "2015-06-05=62.0", "2015-06-04=63.0"}));
    EXPECT_EQ(U::GetBMIDataDownloaded_week().size(), 7);
    EXPECT_EQ(U::GetFatDataDownloaded_week().size(), 7);
}

TEST_F(ChartSeriesCacheTest, OneNewMeasurement)
{
    struct Case {
        const char* what;
        QVariantMap record;
        QStringList expected;
    };
    const QStringList stored{"2015-06-07=60.0", "2015-06-06=59.0"};
    const std::vector<Case> cases{
        {"today, newest stored three days ago", record("2015-06-10", "61.0"),
         {"2015-06-10=61.0", "2015-06-09=0", "2015-06-08=0", "2015-06-07=60.0", "2015-06-06=59.0"}},
        {"the newest stored day itself", record("2015-06-07", "61.0"),
         {"2015-06-10=0", "2015-06-09=0", "2015-06-08=0", "2015-06-07=61.0", "2015-06-06=59.0"}},
        {"an earlier day changes no point", record("2015-06-06", "61.0"),
         {"2015-06-10=0", "2015-06-09=0", "2015-06-08=0", "2015-06-07=60.0", "2015-06-06=59.0"}},
    };
    for (const Case& c : cases) {
        storeWeek(stored);
        U::SaveMeasurementForDownload_week(QVariantList{c.record}, 1);
        EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), c.expected) << c.what;
        EXPECT_EQ(U::GetBMIDataDownloaded_week().size(), c.expected.size()) << c.what;
    }
}

// The weight series decides where the point goes; a series of the other days takes it in
// place of its newest point all the same.
TEST_F(ChartSeriesCacheTest, ANewestDayPointReplacesTheNewestPointOfEverySeries)
{
    U::SaveMeasurementForDownload_ForAll(series({"2015-06-09=60.0", "2015-06-08=59.0"}));
    U::SaveMeasurementForDownload_ForAll_bmi(series({"2015-06-08=22", "2015-06-07=21"}));
    U::SaveMeasurementForDownload_ForAll_fat(QVariantList{});
    U::SaveMeasurementForDownload_week(QVariantList{record("2015-06-09", "61.0")}, 1);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), (QStringList{"2015-06-10=0", "2015-06-09=61.0", "2015-06-08=59.0"}));
    EXPECT_EQ(compact(U::GetBMIDataDownloaded_week()),
              (QStringList{"2015-06-10=0", "2015-06-09=26", "2015-06-08=0", "2015-06-07=21"}));
    EXPECT_EQ(compact(U::GetFatDataDownloaded_week()), (QStringList{"2015-06-10=0", "2015-06-09=16"}));
}

TEST_F(ChartSeriesCacheTest, RecordsThatChangeNothing)
{
    storeWeek({"2015-06-10=60.0"});
    for (const char* date : {"0"}) {
        U::SaveMeasurementForDownload_week(QVariantList{record(date, "70.0")}, 1);
        EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), QStringList{"2015-06-10=60.0"});
    }
    U::SaveMeasurementForDownload_week(QVariantList{QVariantMap{{"weight", "70.0"}}}, 1);
    U::SaveMeasurementForDownload_week(QVariantList{}, 0);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()), QStringList{"2015-06-10=60.0"});

    U::SaveMeasurementForDownload_week(std::nullopt, 0);
    EXPECT_TRUE(U::GetWeightDataDownloaded_week().isEmpty());
    EXPECT_TRUE(U::GetBMIDataDownloaded_week().isEmpty());
    EXPECT_TRUE(U::GetFatDataDownloaded_week().isEmpty());
}

TEST_F(ChartSeriesCacheTest, SeveralRecordsMergeIntoStoredDays)
{
    storeWeek({"2015-06-08=60.0", "2015-06-07=59.0", "2015-06-06=58.0"});
    U::SaveMeasurementForDownload_week(
        QVariantList{record("2015-06-10", "63.0"), record("2015-06-07", "62.0"), record("2015-06-07", "61.0")}, 3);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_week()),
              (QStringList{"2015-06-10=63.0", "2015-06-09=0", "2015-06-08=60.0", "2015-06-07=62.0", "2015-06-06=58.0"}));
}

TEST_F(ChartSeriesCacheTest, FillKeepsEveryDayItCanPlace)
{
    struct Case {
        const char* what;
        QStringList given;
        QStringList expected;
    };
    Clock::setFixed(QDateTime(QDate(2015, 6, 4), QTime(12, 0)));
    const std::vector<Case> cases{
        {"a day after today is dropped", {"2015-06-05=9", "2015-06-03=3"}, {"2015-06-04=0", "2015-06-03=3"}},
        {"two points of one day: the newer one stays, the later days too",
         {"2015-06-04=4", "2015-06-02=2b", "2015-06-02=2a", "2015-06-01=1"},
         {"2015-06-04=4", "2015-06-03=0", "2015-06-02=2b", "2015-06-01=1"}},
        {"a point out of order is dropped alone", {"2015-06-04=4", "2015-06-01=x", "2015-06-02=2", "2015-06-01=1"},
         {"2015-06-04=4", "2015-06-03=0", "2015-06-02=2", "2015-06-01=1"}},
        {"an unreadable date is dropped alone", {"2015-06-04=4", "2015-6-3=x", "2015-06-02=2"},
         {"2015-06-04=4", "2015-06-03=0", "2015-06-02=2"}},
        {"nothing readable", {"yesterday=1"}, {}},
        // Filled from there it would be 366,000 points.
        {"a day no measurement can have is dropped alone", {"2015-06-03=3", "1013-05-20=1"},
         {"2015-06-04=0", "2015-06-03=3"}},
        {"only days no measurement can have", {"1999-12-31=1", "1013-05-20=1"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compact(U::fill0ForChartData(series(c.given), 1, 1)), c.expected) << c.what;
    EXPECT_EQ(U::fill0ForChartData(series({"2000-01-01=1"}), 1, 1).size(), QDate(2000, 1, 1).daysTo(QDate(2015, 6, 4)) + 1)
        << "the first day of the scales' clock is kept";
}

// A weighing puts a point in front of a series the fill made and fills it again: the result is
// the one fresh copies of the same points get.
TEST_F(ChartSeriesCacheTest, AFilledSeriesWithPointsInFrontFillsAsFreshPointsDo)
{
    struct Case {
        const char* what;
        QDate today;
        QStringList front;
        std::function<QVariantList(const QVariantList& filled)> stored = [](const QVariantList& filled) { return filled; };
    };
    const QDate filledOn(2015, 6, 4);
    const std::vector<Case> cases{
        {"as it was", filledOn, {}},
        {"as it was, days later", QDate(2015, 6, 7), {}},
        {"today's point", QDate(2015, 6, 7), {"2015-06-07=7"}},
        {"a point of its newest day", filledOn, {"2015-06-04=4"}},
        {"a point of an older day", QDate(2015, 6, 5), {"2015-06-02=2"}},
        {"a point after today", filledOn, {"2015-06-09=9"}},
        {"an unreadable point", QDate(2015, 6, 5), {"soon=1"}},
        {"two points, newest first", QDate(2015, 6, 8), {"2015-06-08=8", "2015-06-06=6"}},
        {"two points of one day", QDate(2015, 6, 6), {"2015-06-06=6b", "2015-06-06=6a"}},
        {"two points out of order", QDate(2015, 6, 8), {"2015-06-06=6", "2015-06-08=8"}},
        {"a clock set back before its newest day", QDate(2015, 6, 2), {"2015-06-01=1b"}},
        {"one of its points replaced", QDate(2015, 6, 6), {"2015-06-06=6"},
         [](const QVariantList& filled) {
             QVariantList changed = filled;
             changed[1] = series({"2015-06-02=x"}).first();
             return changed;
         }},
        {"its oldest point left out", QDate(2015, 6, 6), {"2015-06-06=6"},
         [](const QVariantList& filled) { return filled.first(filled.size() - 1); }},
    };
    for (const Case& c : cases) {
        Clock::setFixed(QDateTime(filledOn, QTime(12, 0)));
        const QVariantList filled = U::fill0ForChartData(series({"2015-06-03=3", "2015-06-01=1"}), 1, 1);
        ASSERT_EQ(compact(filled), (QStringList{"2015-06-04=0", "2015-06-03=3", "2015-06-02=0", "2015-06-01=1"}));
        const QVariantList stored = c.stored(filled);
        const QStringList fresh =
            compact(ChartSeriesPoints::fillToToday(series(c.front + compact(stored)), c.today));
        EXPECT_EQ(compact(ChartSeriesPoints::fillToToday(series(c.front), stored, c.today)), fresh) << c.what;
    }
}

// Weighings day after day, with days missed, a second weighing on one day and one of an earlier
// day: after each the three week series, and their files byte for byte, are what a whole fill of
// the point in front of the series before would give (the series grows in place while nothing
// else holds it; a screen that holds it keeps what it read).
TEST_F(ChartSeriesCacheTest, WeighingsDayAfterDayGrowTheSeriesAsAWholeFillWould)
{
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    using Indicator = ChartSeriesFiles::Indicator;
    using Period = ChartSeriesFiles::Period;
    storeWeek({"2015-06-02=58.0", "2015-06-01=57.0"});
    struct Weighing {
        const char* what;
        QDate day;
        QString weight;
        bool holdTheSeries = false;
        int daysEarlier = 0;  // weighed on a day before today
    };
    const std::vector<Weighing> weighings{
        {"the first, days after the stored ones", QDate(2015, 6, 5), "60.0"},
        {"the next day", QDate(2015, 6, 6), "60.1"},
        {"the day after", QDate(2015, 6, 7), "60.2"},
        {"three days missed", QDate(2015, 6, 11), "60.3"},
        {"again the same day", QDate(2015, 6, 11), "60.4"},
        {"the next day, while a screen holds the series", QDate(2015, 6, 12), "60.5", true},
        {"a day missed", QDate(2015, 6, 14), "60.6"},
        {"a weighing of an earlier day", QDate(2015, 6, 14), "60.7", false, 5},
        {"the next day once more", QDate(2015, 6, 15), "60.8"},
    };
    for (const Weighing& w : weighings) {
        SCOPED_TRACE(w.what);
        const QVariantList held = w.holdTheSeries ? U::GetWeightDataDownloaded_week() : QVariantList();
        const QStringList heldBefore = compact(held);
        QStringList before[3];
        for (Indicator indicator : ChartSeriesFiles::indicators)
            before[int(indicator)] = compact(files.read(indicator, Period::Week));
        Clock::setFixed(QDateTime(w.day, QTime(7, 30)));
        const QVariantMap weighed = record(w.day.addDays(-w.daysEarlier).toString(Qt::ISODate), w.weight);
        U::SaveMeasurementForDownload_week(QVariantList{weighed}, 1);
        for (Indicator indicator : ChartSeriesFiles::indicators) {
            const QVariantMap point = ChartSeriesPoints::pointFromRecord(weighed, indicator);
            const QStringList front{point.value("date").toString() + "=" + point.value("value").toString()};
            // A point of the newest stored day takes that day's place; an older one changes nothing.
            const QString newest = before[int(indicator)].first().section('=', 0, 0);
            const QStringList whole = point.value("date").toString() >= newest ? front + before[int(indicator)] : before[int(indicator)];
            const QVariantList expected = ChartSeriesPoints::fillToToday(series(whole), w.day);
            EXPECT_EQ(compact(files.read(indicator, Period::Week)), compact(expected));
            QFile file(files.folder() + "/" + ChartSeriesFiles::fileName(indicator, Period::Week));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), PropertyList::toXml(expected));
        }
        EXPECT_EQ(compact(held), heldBefore) << "a series held by a screen changed under it";
    }
}

// Points put in front of a stored series whose last two points are out of order: the last is
// dropped, as a save of the whole series drops it.
TEST_F(ChartSeriesCacheTest, PointsPutInFrontKeepTheRuleOfTheLastPoint)
{
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    using Indicator = ChartSeriesFiles::Indicator;
    using Period = ChartSeriesFiles::Period;
    struct Case {
        QStringList stored;
        QStringList front;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {{"2015-06-08=2", "2015-06-07=1"}, {"2015-06-09=3"}, {"2015-06-09=3", "2015-06-08=2", "2015-06-07=1"}},
        {{"2015-06-08=2", "2015-06-08=1"}, {"2015-06-09=3"}, {"2015-06-09=3", "2015-06-08=2"}},
        {{"2015-06-07=2", "2015-06-08=1"}, {"2015-06-09=3"}, {"2015-06-09=3", "2015-06-07=2"}},
        {{"2015-06-08=1"}, {"2015-06-07=3"}, {"2015-06-07=3"}},
        {{}, {"2015-06-09=3"}, {"2015-06-09=3"}},
    };
    ASSERT_TRUE(QDir().mkpath(files.folder()));
    for (const Case& c : cases) {
        // Written as they are, as an older install may have left them.
        ASSERT_TRUE(PropertyList::write(files.folder() + "/" + ChartSeriesFiles::fileName(Indicator::BMI, Period::Month),
                                        series(c.stored)));
        EXPECT_EQ(compact(files.putInFront(Indicator::BMI, Period::Month, series(c.front))), c.expected);
        EXPECT_EQ(compact(U::GetBMIDataDownloaded_month()), c.expected);
    }
}

// Points are found by their "date" text whatever else they hold.
TEST_F(ChartSeriesCacheTest, FillReadsTheDateOfPointsOfEveryShape)
{
    Clock::setFixed(QDateTime(QDate(2015, 6, 4), QTime(12, 0)));
    const QVariantList given{
        QVariantMap{{"date", "2015-06-04"}, {"value", "4"}, {"weight", "65"}},
        QVariantMap{{"date", "2015-06-03"}},
        QVariantMap{{"Date", "2015-06-02"}, {"value", "x"}},
        QVariantMap{{"datum", "2015-06-02"}, {"dates", "2015-06-02"}},
        QVariantMap{{"date", "2015-06-01"}, {"value", "1"}},
    };
    EXPECT_EQ(compact(U::fill0ForChartData(given, 1, 1)),
              (QStringList{"2015-06-04=4", "2015-06-03=", "2015-06-02=0", "2015-06-01=1"}));
}

TEST_F(ChartSeriesCacheTest, FillCountsCalendarDaysAcrossDaylightSavingAndYearEnd)
{
    {
        ScopedTimeZone zone("America/New_York");
        Clock::setFixed(QDateTime(QDate(2015, 3, 9), QTime(12, 0)));
        EXPECT_EQ(compact(U::fill0ForChartData(series({"2015-03-07=1"}), 1, 1)),
                  (QStringList{"2015-03-09=0", "2015-03-08=0", "2015-03-07=1"}));
        Clock::setFixed(QDateTime(QDate(2015, 11, 2), QTime(12, 0)));
        EXPECT_EQ(compact(U::fill0ForChartData(series({"2015-10-31=1"}), 1, 1)),
                  (QStringList{"2015-11-02=0", "2015-11-01=0", "2015-10-31=1"}));
    }
    Clock::setFixed(QDateTime(QDate(2016, 1, 1), QTime(12, 0)));
    EXPECT_EQ(compact(U::fill0ForChartData(series({"2015-12-30=1"}), 1, 1)),
              (QStringList{"2016-01-01=0", "2015-12-31=0", "2015-12-30=1"}));
}

// A start's worker reads ahead what the chart check goes on to read of the week series: the
// weight series, and all three where the weight series ends before today, as the check then
// fills them up to today. The check's reads on the main thread find them parsed and read no
// file: here every read of a week file fails once the worker is done.
TEST_F(ChartSeriesCacheTest, WeekSeriesReadAheadAreFoundWithoutReadingTheFiles)
{
    using Indicator = ChartSeriesFiles::Indicator;
    const struct {
        const char* what;
        QStringList weights;
        QStringList foundParsed;
    } cases[] = {
        {"ending days ago", {"2015-06-01=60.0", "2015-05-31=59.0"}, {"Weight", "BMI", "Fat"}},
        {"ending today", {"2015-06-10=60.0", "2015-06-09=59.0"}, {"Weight"}},
    };
    const std::pair<Indicator, QString> indicators[] = {
        {Indicator::Weight, "Weight"}, {Indicator::BMI, "BMI"}, {Indicator::Fat, "Fat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
        ASSERT_TRUE(QDir().mkpath(files.folder()));
        // Written past the folder, as an earlier run left them.
        for (const auto& [indicator, name] : indicators)
            ASSERT_TRUE(PropertyList::write(files.filePath(indicator, ChartSeriesFiles::Period::Week), series(c.weights)));

        std::thread([&] { files.readWeekAhead(Clock::today()); }).join();
        const FailingDisk failing = FailingDisk::readsOf("DataDownloadWeek", EIO);
        QStringList found;
        for (const auto& [indicator, name] : indicators) {
            if (compact(files.read(indicator, ChartSeriesFiles::Period::Week)) == c.weights)
                found.append(name);
        }
        EXPECT_EQ(found, c.foundParsed);
    }
}

TEST_F(ChartSeriesCacheTest, PeriodOperations)
{
    U::SaveMeasurementForDownload_month(QVariantList{record("2015-06-06", "60.0"), record("2015-06-01", "61.0")}, 2);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_month()), (QStringList{"2015-06-06=60.0", "2015-06-01=61.0"}));
    U::SaveMeasurementForDownload_month(QVariantList{record("2015-06-06", "59.0")}, 1);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_month()), (QStringList{"2015-06-06=59.0", "2015-06-01=61.0"}));
    U::SaveMeasurementForDownload_month(QVariantList{record("2015-06-11", "58.0")}, 1);
    EXPECT_EQ(U::GetWeightDataDownloaded_month().size(), 3);
    U::SaveMeasurementForDownload_month(QVariantList{record("2015-06-16", "57.0")}, 2);
    EXPECT_EQ(U::GetWeightDataDownloaded_month().size(), 3);

    U::SaveMeasurementForDownload_year(QVariantList{record("2015-05-01", "60.0")}, 1);
    U::SaveMeasurementForDownload_year(QVariantList{record("2015-03-01", "61.0")}, 0);
    EXPECT_EQ(compact(U::GetWeightDataDownloaded_year()), QStringList{"2015-03-01=61.0"});

    U::SaveMeasurementForDownload_season(QVariantList{record("2015-06-01", "60.0")}, 1);
    for (auto erase : {U::SaveMeasurementForDownload_month, U::SaveMeasurementForDownload_season,
                       U::SaveMeasurementForDownload_year})
        erase(std::nullopt, 0);
    EXPECT_TRUE(QDir(AppHome::documentFilePath("1")).entryList(QDir::Files).isEmpty());
}

TEST_F(ChartSeriesCacheTest, EmptyArrayFileReadsAsNothing)
{
    QDir().mkpath(AppHome::documentFilePath("1"));
    QFile file(AppHome::documentFilePath("1/WeightDataDownloadWeek"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    file.close();
    EXPECT_TRUE(U::GetWeightDataDownloaded_week().isEmpty());
}

// An account's id names the folder of its chart series: an id that is not a plain name (one a
// server could send to lead elsewhere, or a damaged one) gets no folder at all.
TEST(ChartSeriesFilesTest, OnlyAPlainIdNamesAFolderOfItsOwn)
{
    for (const QString& id : {QStringLiteral("1"), QStringLiteral("a_B-9"), QStringLiteral("-")}) {
        const ChartSeriesFiles files = ChartSeriesFiles::forUser(id);
        EXPECT_TRUE(files.isUsable()) << id.toStdString();
        EXPECT_EQ(files.folder(), AppHome::documentFilePath(id)) << id.toStdString();
    }
    for (const QString& id : {QString(), QStringLiteral(".."), QStringLiteral("../1"), QStringLiteral("1/2"),
                              QStringLiteral("1\n"), QStringLiteral("1 2"), QStringLiteral("\u00e91"), QStringLiteral("1\u0000")}) {
        EXPECT_FALSE(ChartSeriesFiles::forUser(id).isUsable()) << id.toStdString();
        EXPECT_TRUE(ChartSeriesFiles::forUser(id).folder().isEmpty()) << id.toStdString();
    }
}

} // namespace
