// Ten years of daily measurements for one person: writing them to the measurement table and
// reading them back, each against the same work done with the SQLite C API alone, and rebuilding
// the month, season and year charts from the week series those ten years fill.
// The databases live in a RAM-backed folder when there is one, so no disk wait is counted, and
// the raw connection opens as the store's does, without SQLite's lock around every call (one
// thread at a time uses it): the work is this thread's CPU alone, and so is its clock.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventDispatcherChoice.h"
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
#include "support/BenchMain.h"
#include "support/RoundRatios.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QStringEncoder>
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

// The goals, at most that many times their floors, and the floors they are measured against.
const double kInsertGoal = 1.5;
const char* const kInsertFloor = "the same records saved with the SQLite C API alone";
const double kReadBackGoal = 1.2;
const char* const kReadBackFloor = "the same rows read as texts and kept with the SQLite C API alone";
const char* const kGoalsWhy =
    "Both floors take what the store takes and give what it gives: the insert's floor reads the same\n"
    "dictionaries, as the store is handed them, rather than texts laid out for it; the read's floor\n"
    "keeps every row it reads, as the store's caller needs them, rather than dropping each text.\n"
    "The read's goal is 1.2x, not 1x: its floor does the same work as the store, which shares a text\n"
    "repeated from the row before where the floor copies it, and the two come within a tenth of each\n"
    "other, either way, from run to run; a goal at 1x sat on that spread, its verdict chance.\n"
    "Beside them, for comparison, the floors of earlier runs: texts laid out for the C API, and texts\n"
    "read and dropped.\n"
    "The verdicts are those of the runs in iterations, where the store and its floor take turns on\n"
    "one setup: the cases' own runs in turns each build their own database first, and the heap that\n"
    "leaves moved the read's ratio by a fifth from run to run; they are shown without a goal.\n";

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
    static const QString person = QStringLiteral("1");  // held by the caller, not made per save
    DBData data;
    for (const QVariant& record : tenYears())
        data.saveUserData(record.toMap(), person);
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

// A database with the store's tables and index, opened and set as the store opens its own.
sqlite3* rawDatabase(const QTemporaryDir& dir)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(dir.path()).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const StoreSchema::Table& table : StoreSchema::tables())
        sqlite3_exec(db, StoreSchema::createStatement(table).toUtf8().constData(), nullptr, nullptr, nullptr);
    for (const StoreSchema::Index& index : StoreSchema::indexes())
        sqlite3_exec(db, StoreSchema::createStatement(index).toUtf8().constData(), nullptr, nullptr, nullptr);
    return db;
}

std::string insertStatement()
{
    return QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
        .arg(DBData::columns().join(u','), QStringLiteral("?,").repeated(DBData::columns().size() - 1) + u'?')
        .toStdString();
}

// The rows' texts, prepared as the C API takes them: a floor that reads no dictionary at all.
void rawInsert(sqlite3* db, const std::vector<std::vector<std::string>>& rows)
{
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertStatement().c_str(), -1, &insert, nullptr);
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

// The store's floor: the same records, handed as the store is handed them, one dictionary each,
// with the SQLite C API alone. Each record is walked once, from both ends at once as the store
// walks it (each step waits for its node, a cache miss apiece in a long download: two walks
// overlap their waits), each name's column found in a hash made once, and each text written as
// UTF-8 into one room and bound from there; a column the record lacks is NULL. What the store
// does more: the checks of a measurement's day and time, its rules for missing and decimal
// values, and its memory of each person's newest row.
void rawInsertRecords(sqlite3* db, const QVariantList& records)
{
    static const QHash<QString, int> parameterOf = [] {
        QHash<QString, int> h;
        for (int c = 0; c < DBData::columns().size(); ++c)
            h.insert(DBData::columns().at(c), c + 1);
        return h;
    }();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertStatement().c_str(), -1, &insert, nullptr);
    QStringEncoder utf8(QStringEncoder::Utf8);
    std::vector<char> room(size_t(64) * 1024);
    char* free = nullptr;
    const auto bind = [&](QVariantMap::const_iterator field) {
        const auto parameter = parameterOf.constFind(field.key());
        if (parameter == parameterOf.constEnd())
            return;
        const QVariant& value = field.value();
        QString converted;
        const QString& text = value.metaType() == QMetaType::fromType<QString>()
                                  ? *static_cast<const QString*>(value.constData())
                                  : (converted = value.toString());
        if (text.size() * 3 > room.data() + room.size() - free) {
            const QByteArray bytes = text.toUtf8();
            sqlite3_bind_text(insert, *parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        char* end = utf8.appendToBuffer(free, text);
        sqlite3_bind_text(insert, *parameter, free, int(end - free), SQLITE_STATIC);
        free = end;
    };
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QVariant& record : records) {
        const QVariantMap fields = record.toMap();
        free = room.data();
        auto front = fields.constBegin();
        auto back = fields.constEnd();
        while (front != back) {
            bind(--back);
            if (front == back)
                break;
            bind(front++);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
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

void BM_RawInsertTenYearsFromRecords(benchmark::State& state)
{
    tenYears();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = ramScratchFolder();
        sqlite3* db = rawDatabase(*dir);
        state.ResumeTiming();
        rawInsertRecords(db, tenYears());
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_RawInsertTenYearsFromRecords)->Unit(benchmark::kMillisecond);

// The store's own query, every column of every row read as text and dropped. Returns the rows
// read.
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

using RawRows = std::vector<std::vector<std::string>>;

// The store's floor: the same query, every column of every row read as text and kept, a row of
// texts each, as whoever asks for the rows needs them. What the store does more: a text it read
// in the row before is shared rather than made again, and each row holds its columns by name.
RawRows rawReadAllKept(sqlite3_stmt* query)
{
    RawRows rows;
    while (sqlite3_step(query) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        const int columns = sqlite3_column_count(query);
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, c));
            row.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(query, c)));
        }
    }
    sqlite3_reset(query);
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

void BM_RawReadBackTenYearsKept(benchmark::State& state)
{
    const RawTenYears raw;
    for (auto _ : state) {
        const RawRows rows = rawReadAllKept(raw.query);
        if (rows.size() != kDays)
            state.SkipWithError("not every row came back");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_RawReadBackTenYearsKept)->Unit(benchmark::kMillisecond);

// The store and its raw baseline in turns, one of each per iteration, the order switched every
// iteration, so that a slow spell of this shared machine slows both: separate runs differ by half
// and more while eight builds run. The median of the iterations' ratios stands for the pair.
// Both sides are work of this thread alone, on files in memory: their verdict is timed by the
// thread's CPU, which other programs of a busy machine do not lengthen, with real time beside it.
std::map<std::string, RoundRatios>& ratiosInTurns()
{
    static std::map<std::string, RoundRatios> ratios;
    return ratios;
}

using SteadyClock = std::chrono::steady_clock;

// The time a work took, by the thread's CPU and by real time.
struct WorkTime {
    double cpu = 0;
    double real = 0;
};

template <typename Work>
WorkTime timed(const Work& work)
{
    const double cpuStart = threadSeconds();
    const SteadyClock::time_point start = SteadyClock::now();
    work();
    return {threadSeconds() - cpuStart, std::chrono::duration<double>(SteadyClock::now() - start).count()};
}

RoundRatios cpuRounds()
{
    RoundRatios rounds;
    rounds.clock = "the thread's CPU";
    rounds.otherClock = "real time";
    return rounds;
}

void BM_InsertStoreAndRawInTurns(benchmark::State& state)
{
    tenYears();
    RoundRatios rounds = cpuRounds();
    int round = 0;
    for (auto _ : state) {
        auto home = freshHome();
        auto dir = ramScratchFolder();
        sqlite3* db = rawDatabase(*dir);
        WorkTime store, raw;
        inRoundOrder(
            round++,
            [&store] {
                store = timed([] {
                    const StoreTransaction batch;
                    insertTenYears();
                });
            },
            [&] { raw = timed([&] { rawInsertRecords(db, tenYears()); }); });
        sqlite3_close(db);
        rounds.add(store.cpu, raw.cpu, store.real, raw.real);
    }
    ratiosInTurns()["ten-years insert, store / raw, in iterations"] = rounds;
}
BENCHMARK(BM_InsertStoreAndRawInTurns)->Unit(benchmark::kMillisecond)->Iterations(benchRounds(41));

void BM_ReadBackStoreAndRawInTurns(benchmark::State& state)
{
    auto home = freshHome();
    {
        const StoreTransaction batch;
        insertTenYears();
    }
    const RawTenYears rawTenYears;
    RoundRatios rounds = cpuRounds();
    int round = 0;
    for (auto _ : state) {
        WorkTime store, raw;
        inRoundOrder(
            round++,
            [&] {
                size_t read = 0;
                store = timed([&read] { read = DBData().WantToUpdateData().size(); });
                if (read != kDays)
                    state.SkipWithError("not every measurement came back");
            },
            [&] {
                size_t read = 0;
                raw = timed([&] { read = rawReadAllKept(rawTenYears.query).size(); });
                if (read != kDays)
                    state.SkipWithError("not every row came back");
            });
        rounds.add(store.cpu, raw.cpu, store.real, raw.real);
    }
    ratiosInTurns()["ten-years read back, store / raw, in iterations"] = rounds;
}
BENCHMARK(BM_ReadBackStoreAndRawInTurns)->Unit(benchmark::kMillisecond)->Iterations(benchRounds(41));

// Returns false when a pair misses its goal.
bool printRatiosInTurns()
{
    const std::map<std::string, std::pair<double, const char*>> goals{
        {"ten-years insert, store / raw, in iterations", {kInsertGoal, kInsertFloor}},
        {"ten-years read back, store / raw, in iterations", {kReadBackGoal, kReadBackFloor}}};
    bool met = true;
    for (const auto& [name, rounds] : ratiosInTurns())
        met = printRoundRatios(name, rounds, goals.at(name).first, goals.at(name).second) && met;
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
    const std::string texts = "texts laid out for the C API, no dictionary read";
    const std::string dropped = "every text read and dropped";
    BenchRun bench;
    bench.beforeApplication = [] { HeapPolicy::keepFreedHeapForReuse(); };  // as the app runs
    bench.before = [] {
        NumberText::installCLocale();
        Clock::setFixed(QDateTime(kToday, QTime(12, 0)));
    };
    bench.pairs = {{"BM_StoreInsertTenYears", "BM_RawInsertTenYearsFromRecords", 0, kInsertFloor},
                   {"BM_StoreInsertTenYears", "BM_RawInsertTenYears", 0, texts},
                   {"BM_StoreInsertTenYearsOneCommitEach", "BM_RawInsertTenYearsFromRecords", 0, kInsertFloor},
                   {"BM_StoreReadBackTenYears", "BM_RawReadBackTenYearsKept", 0, kReadBackFloor},
                   {"BM_StoreReadBackTenYears", "BM_RawReadBackTenYears", 0, dropped},
                   {"BM_StoreReadBackTenYearsAsDictionaries", "BM_RawReadBackTenYearsKept", 0, kReadBackFloor}};
    bench.report = [] {
        printRatiosInTurns();
        std::printf("\n%s", kGoalsWhy);
    };
    return runBenchmarks(argc, argv, bench);
}
