// Ten years of daily measurements for one person: writing them to the measurement table and
// reading them back, each against the same work done with the SQLite C API alone, and rebuilding
// the month, season and year charts from the week series those ten years fill.
// The databases live in a RAM-backed folder when there is one, so no disk wait is counted.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NumberText.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/DBData.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "store/StoreTransaction.h"
#include "support/RatioReport.h"
#include "support/RoundRatios.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QDate kToday(2015, 6, 30);
const int kDays = 3652;

std::unique_ptr<QTemporaryDir> freshHome()
{
    auto home = ramScratchFolder();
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

// Oldest first, as they were measured. Built before timing, like the raw rows below.
const QVariantList& tenYears()
{
    static const QVariantList records = [] {
        QVariantList all;
        for (int i = kDays - 1; i >= 0; --i)
            all.append(measurementOf(kToday.addDays(-i)));
        return all;
    }();
    return records;
}

void insertTenYears()
{
    DBData data;
    for (const QVariant& record : tenYears())
        data.saveUserData(record.toMap(), "1");
}

// As a download stores a list of measurements: one transaction.
void BM_StoreInsertTenYears(benchmark::State& state)
{
    tenYears();
    for (auto _ : state) {
        state.PauseTiming();
        auto home = freshHome();
        state.ResumeTiming();
        const StoreTransaction batch;
        insertTenYears();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_StoreInsertTenYears)->Unit(benchmark::kMillisecond);

// As weighings arrive: every save commits by itself. For comparison; no goal.
void BM_StoreInsertTenYearsOneCommitEach(benchmark::State& state)
{
    tenYears();
    for (auto _ : state) {
        state.PauseTiming();
        auto home = freshHome();
        state.ResumeTiming();
        insertTenYears();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_StoreInsertTenYearsOneCommitEach)->Unit(benchmark::kMillisecond);

void BM_StoreReadBackTenYears(benchmark::State& state)
{
    auto home = freshHome();
    {
        const StoreTransaction batch;
        insertTenYears();
    }
    for (auto _ : state) {
        const MeasurementRows rows = DBData().WantToUpdateData();
        if (rows.size() != kDays)
            state.SkipWithError("not every measurement came back");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_StoreReadBackTenYears)->Unit(benchmark::kMillisecond);

// The same rows as one dictionary of variants each, as the read gave them before it gave typed
// rows. For comparison; no goal.
void BM_StoreReadBackTenYearsAsDictionaries(benchmark::State& state)
{
    auto home = freshHome();
    {
        const StoreTransaction batch;
        insertTenYears();
    }
    SqliteDatabase& db = *QuenvarDBManager::defaultDBManager()->dataBase();
    for (auto _ : state) {
        QVariantList rows;
        SqliteResultSet rs =
            db.executeQuery(QStringLiteral("SELECT * FROM Data WHERE serverID = '0' AND userid IS NOT '0' ORDER BY date ASC"));
        while (rs.next())
            rows.append(rs.resultDictionary());
        if (rows.size() != kDays)
            state.SkipWithError("not every measurement came back");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_StoreReadBackTenYearsAsDictionaries)->Unit(benchmark::kMillisecond);

// ---- The same with the SQLite C API alone ----

// The rows as the C API takes them: the 29 column texts of each, in table order.
std::vector<std::vector<std::string>> rawRows()
{
    std::vector<std::vector<std::string>> rows;
    for (const QVariant& record : tenYears()) {
        const QVariantMap m = record.toMap();
        std::vector<std::string> row;
        for (const QString& column : DBData::columns())
            row.push_back(m.value(column).toString().toStdString());
        rows.push_back(row);
    }
    return rows;
}

// A database with the store's tables and index, opened as the store opens its own.
sqlite3* rawDatabase(const QTemporaryDir& dir)
{
    sqlite3* db = nullptr;
    sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const StoreSchema::Table& table : StoreSchema::tables())
        sqlite3_exec(db, StoreSchema::createStatement(table).toUtf8().constData(), nullptr, nullptr, nullptr);
    for (const StoreSchema::Index& index : StoreSchema::indexes())
        sqlite3_exec(db, StoreSchema::createStatement(index).toUtf8().constData(), nullptr, nullptr, nullptr);
    return db;
}

void rawInsert(sqlite3* db, const std::vector<std::vector<std::string>>& rows)
{
    const std::string sql = QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
                                .arg(DBData::columns().join(u','),
                                     QStringLiteral("?,").repeated(DBData::columns().size() - 1) + u'?')
                                .toStdString();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const std::vector<std::string>& row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            sqlite3_bind_text(insert, int(c) + 1, row[c].data(), int(row[c].size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
}

void BM_RawInsertTenYears(benchmark::State& state)
{
    const auto rows = rawRows();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = ramScratchFolder();
        sqlite3* db = rawDatabase(*dir);
        state.ResumeTiming();
        rawInsert(db, rows);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_RawInsertTenYears)->Unit(benchmark::kMillisecond);

// The store's own query, every column of every row read as text. Returns the rows read.
int rawReadAll(sqlite3_stmt* query)
{
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(query); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(query, c));
            bytes += size_t(sqlite3_column_bytes(query, c));
        }
    }
    sqlite3_reset(query);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

// The ten years written with the C API alone, and the store's own query prepared on them.
struct RawTenYears {
    RawTenYears() : dir(ramScratchFolder()), db(rawDatabase(*dir))
    {
        rawInsert(db, rawRows());
        sqlite3_prepare_v2(db, "SELECT * FROM Data WHERE serverID = '0' AND userid IS NOT '0' ORDER BY date ASC", -1,
                           &query, nullptr);
    }
    ~RawTenYears()
    {
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
    RawTenYears(const RawTenYears&) = delete;
    RawTenYears& operator=(const RawTenYears&) = delete;

    std::unique_ptr<QTemporaryDir> dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
};

void BM_RawReadBackTenYears(benchmark::State& state)
{
    const RawTenYears raw;
    for (auto _ : state) {
        if (rawReadAll(raw.query) != kDays)
            state.SkipWithError("not every row came back");
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_RawReadBackTenYears)->Unit(benchmark::kMillisecond);

// The store and its raw baseline in turns, one of each per iteration, the order switched every
// iteration, so that a slow spell of this shared machine slows both: separate runs differ by half
// and more while eight builds run. The median of the iterations' ratios stands for the pair.
std::map<std::string, RoundRatios>& ratiosInTurns()
{
    static std::map<std::string, RoundRatios> ratios;
    return ratios;
}

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void BM_InsertStoreAndRawInTurns(benchmark::State& state)
{
    tenYears();
    const auto rows = rawRows();
    RoundRatios rounds;
    int round = 0;
    for (auto _ : state) {
        auto home = freshHome();
        auto dir = ramScratchFolder();
        sqlite3* db = rawDatabase(*dir);
        double store = 0, raw = 0;
        inRoundOrder(
            round++,
            [&store] {
                const SteadyClock::time_point start = SteadyClock::now();
                {
                    const StoreTransaction batch;
                    insertTenYears();
                }
                store = secondsSince(start);
            },
            [&] {
                const SteadyClock::time_point start = SteadyClock::now();
                rawInsert(db, rows);
                raw = secondsSince(start);
            });
        sqlite3_close(db);
        rounds.add(store, raw);
    }
    ratiosInTurns()["ten-years insert, store / raw, in iterations"] = rounds;
}
BENCHMARK(BM_InsertStoreAndRawInTurns)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_ReadBackStoreAndRawInTurns(benchmark::State& state)
{
    auto home = freshHome();
    {
        const StoreTransaction batch;
        insertTenYears();
    }
    const RawTenYears rawTenYears;
    RoundRatios rounds;
    int round = 0;
    for (auto _ : state) {
        double store = 0, raw = 0;
        inRoundOrder(
            round++,
            [&] {
                const SteadyClock::time_point start = SteadyClock::now();
                const MeasurementRows rows = DBData().WantToUpdateData();
                store = secondsSince(start);
                if (rows.size() != kDays)
                    state.SkipWithError("not every measurement came back");
            },
            [&] {
                const SteadyClock::time_point start = SteadyClock::now();
                const int rows = rawReadAll(rawTenYears.query);
                raw = secondsSince(start);
                if (rows != kDays)
                    state.SkipWithError("not every row came back");
            });
        rounds.add(store, raw);
    }
    ratiosInTurns()["ten-years read back, store / raw, in iterations"] = rounds;
}
BENCHMARK(BM_ReadBackStoreAndRawInTurns)->Unit(benchmark::kMillisecond)->Iterations(41);

// Returns false when a pair misses its goal.
bool printRatiosInTurns()
{
    const std::map<std::string, double> goals{{"ten-years insert, store / raw, in iterations", 1.5},
                                              {"ten-years read back, store / raw, in iterations", 1.0}};
    bool met = true;
    for (const auto& [name, rounds] : ratiosInTurns())
        met = printRoundRatios(name, rounds, goals.at(name)) && met;
    return met;
}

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
    HeapPolicy::keepFreedHeapForReuse();  // as the app runs
    QCoreApplication app(argc, argv);
    NumberText::installCLocale();
    Clock::setFixed(QDateTime(kToday, QTime(12, 0)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReport report({{"BM_StoreInsertTenYears", "BM_RawInsertTenYears", 1.5},
                        {"BM_StoreInsertTenYearsOneCommitEach", "BM_RawInsertTenYears", 0},
                        {"BM_StoreReadBackTenYears", "BM_RawReadBackTenYears", 1.0},
                        {"BM_StoreReadBackTenYearsAsDictionaries", "BM_RawReadBackTenYears", 0}});
    benchmark::RunSpecifiedBenchmarks(&report);
    report.runInTurnsAndPrint();
    printRatiosInTurns();
    benchmark::Shutdown();
    return 0;
}
