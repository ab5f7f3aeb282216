// Ten years of daily measurements for one person: writing them to the measurement table and
// reading them back, and rebuilding the month, season and year charts from the week series
// those ten years fill.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/DBData.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

const QDate kToday(2015, 6, 30);
const int kDays = 3652;

std::unique_ptr<QTemporaryDir> freshHome()
{
    auto home = std::make_unique<QTemporaryDir>();
    AppHome::setPath(home->path());
    QuenvarDB().createDataBase();
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}});
    return home;
}

QVariantMap measurementOf(const QDate& day)
{
    const double weight = 60.0 + (day.dayOfYear() % 40) / 10.0;
    return {{"userid", "1"}, {"weight", NumberText::oneDecimal(weight)}, {"valid", "1"}, {"user_serverID", "5"},
            {"date", day.toString("yyyy-MM-dd") + " 07:30:00"}, {"bodyfat", "20.5"}, {"bmi", "21.3"},
            {"serverID", "0"}, {"score", "85"}, {"height", "170"}, {"gender", "1"}, {"birthday", "1990-01-01"},
            {"usertype", "0"}, {"scale_type", "1"}, {"resistance", "500"}};
}

void insertTenYears()
{
    DBData data;
    for (int i = kDays - 1; i >= 0; --i)
        data.saveUserData(measurementOf(kToday.addDays(-i)), "1");
}

void BM_InsertTenYearsOfDailyMeasurements(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto home = freshHome();
        state.ResumeTiming();
        insertTenYears();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_InsertTenYearsOfDailyMeasurements)->Unit(benchmark::kMillisecond);

void BM_ReadBackTenYearsOfDailyMeasurements(benchmark::State& state)
{
    auto home = freshHome();
    insertTenYears();
    for (auto _ : state) {
        const QVariantList rows = DBData().WantToUpdateData();
        if (rows.size() != kDays)
            state.SkipWithError("not every measurement came back");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_ReadBackTenYearsOfDailyMeasurements)->Unit(benchmark::kMillisecond);

// The week series of ten years, as the chart screen's full download leaves it.
void storeTenYearWeekSeries()
{
    QVariantList records;
    for (int i = 0; i < kDays; ++i) {
        const QVariantMap m = measurementOf(kToday.addDays(-i));
        records.append(QVariantMap{{"date", m.value("date").toString().left(10)}, {"weight", m.value("weight")},
                                   {"bmi", m.value("bmi")}, {"bodyfat", m.value("bodyfat")}});
    }
    QuenvarUserDefault::SaveMeasurementForDownload_week(records, records.size());
}

void BM_PeriodRebuildFromTenYearWeekSeries(benchmark::State& state)
{
    auto home = freshHome();
    storeTenYearWeekSeries();
    for (auto _ : state) {
        const QFuture<void> rebuild = QuenvarUserDefault::getDataFromWeek();
        while (!rebuild.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (QuenvarUserDefault::GetWeightDataDownloaded_month().size() < 700)
        state.SkipWithError("the month series is incomplete");
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PeriodRebuildFromTenYearWeekSeries)->Unit(benchmark::kMillisecond);

// The bucketing alone, without reading and writing the files.
void BM_PeriodBucketsOfTenYearWeekSeries(benchmark::State& state)
{
    auto home = freshHome();
    storeTenYearWeekSeries();
    const QVariantList weight = QuenvarUserDefault::GetWeightDataDownloaded_week();
    const QVariantList bmi = QuenvarUserDefault::GetBMIDataDownloaded_week();
    const QVariantList fat = QuenvarUserDefault::GetFatDataDownloaded_week();
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartPeriodRebuild::build(weight, bmi, fat));
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PeriodBucketsOfTenYearWeekSeries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NumberText::installCLocale();
    Clock::setFixed(QDateTime(kToday, QTime(12, 0)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
