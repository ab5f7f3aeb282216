// A flag save (one preference set and written) in the home of a user with ten years of daily
// weighings in his history cache, against the same save in a home with no history at all. The
// ten-year home starts as an older version left it, with the cache inside the preferences, and
// goes through the start-up that moves it out.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "support/RatioReport.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include <memory>

namespace {

const QDate kToday(2026, 6, 15);
const int kTenYears = 3652;

QVariantMap tenYearsOfDays()
{
    QVariantMap days;
    for (int back = 0; back < kTenYears; ++back) {
        const QString day = kToday.addDays(-back).toString("yyyy-MM-dd");
        const QString weight = QString::number(60.0 + (back % 40) / 10.0, 'f', 1);
        const QStringList row{QString::number(100000 + back), day + " 07:30:00", "152", "18.1", weight, "22.3",
                              "21.5", "6", "55.2", "33", "40.2", "26", "2", "172", "1990-04-02", "1", "0", "86",
                              "80", "95", "480", "0", "4", "0", "0", "0"};
        days.insert(day, QVariantList{QVariant(row)});
    }
    return days;
}

enum class History { None, TenYearsMoved, TenYearsInThePreferences };

std::unique_ptr<QTemporaryDir> homeWith(History history)
{
    auto home = ramScratchFolder();
    AppHome::setPath(home->path());
    QuenvarDB().createDataBase();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    if (history != History::None) {
        defaults.setObject(tenYearsOfDays(), QStringLiteral("Default_HaveHistoryMeasurement5"));
        defaults.setBool(true, QStringLiteral("historyDataHaveDownload5"));
    }
    defaults.synchronize();
    // The next start; the old layout is kept for comparison by never touching the cache.
    AppHome::setPath(home->path());
    if (history != History::TenYearsInThePreferences)
        HistoryCacheFiles::moveOutOfPreferences();
    return home;
}

void saveFlags(benchmark::State& state, History history)
{
    auto home = homeWith(history);
    if (history == History::TenYearsMoved && HistoryCacheFiles::days(QStringLiteral("Default_HaveHistoryMeasurement5")).size() != kTenYears)
        state.SkipWithError("the ten years of history are not in the cache");
    UserDefaults& defaults = UserDefaults::standard();
    bool flag = false;
    for (auto _ : state) {
        flag = !flag;
        defaults.setBool(flag, QStringLiteral("DoShowCurrentDevice"));
        defaults.synchronize();
    }
    state.counters["preferences_bytes"] =
        double(QFileInfo(AppHome::filePath(QStringLiteral("preferences.ini"))).size());
}

void BM_FlagSaveWithTenYearsOfHistory(benchmark::State& state) { saveFlags(state, History::TenYearsMoved); }
BENCHMARK(BM_FlagSaveWithTenYearsOfHistory)->Unit(benchmark::kMicrosecond);

void BM_FlagSaveWithNoHistory(benchmark::State& state) { saveFlags(state, History::None); }
BENCHMARK(BM_FlagSaveWithNoHistory)->Unit(benchmark::kMicrosecond);

// For comparison only: the cache where an older version kept it.
void BM_FlagSaveWithTenYearsInThePreferences(benchmark::State& state)
{
    saveFlags(state, History::TenYearsInThePreferences);
}
BENCHMARK(BM_FlagSaveWithTenYearsInThePreferences)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReport reporter({{"BM_FlagSaveWithTenYearsOfHistory", "BM_FlagSaveWithNoHistory", 2},
                          {"BM_FlagSaveWithTenYearsInThePreferences", "BM_FlagSaveWithNoHistory", 0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}
