// A flag save (one preference set and written) in the home of a user with ten years of daily
// weighings in his history cache, against the same save in a home with no history at all, and
// against an atomic write of the same bytes (the floor: a new file, one sync, a rename). The
// ten-year cache lies in its own files beside the preferences, where the app keeps it. For
// comparison, the same save through QSettings, as earlier builds made it. Counts the file syncs of
// each save.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/UserDefaults.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "support/BenchMain.h"
#include "support/RatioReport.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <dlfcn.h>

#include <atomic>
#include <memory>

// Every file sync of the process, the app's and Qt's, passes through these and is counted.
namespace {
std::atomic<long> syncCalls{0};

template <typename Call>
Call realCall(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = realCall<int (*)(int)>("fsync");
    ++syncCalls;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = realCall<int (*)(int)>("fdatasync");
    ++syncCalls;
    return real(fd);
}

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

enum class History { None, TenYears };

const QString kHistoryKey = QStringLiteral("Default_HaveHistoryMeasurement5");

// The home as the next start finds it: its preferences and cache kept on the disk, read anew.
// None when they could not be kept.
std::unique_ptr<QTemporaryDir> homeWith(History history)
{
    auto home = ramScratchFolder();
    AppHome::setPath(home->path());
    QuenvarDB().createDataBase();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    if (history == History::TenYears) {
        if (!HistoryCacheFiles::setDays(tenYearsOfDays(), kHistoryKey))
            return nullptr;
        defaults.setBool(true, QStringLiteral("historyDataHaveDownload5"));
    }
    // Kept as the quit keeps them: the file is written by then, and every flush owed has run.
    const bool kept = defaults.keepNow();
    DiskFlush::finish();
    if (!kept)
        return nullptr;
    AppHome::setPath(home->path());
    return home;
}

// The floor's write: a new file with the bytes, synced and renamed over the old.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void saveFlags(benchmark::State& state, History history)
{
    auto home = homeWith(history);
    if (!home) {
        state.SkipWithError("the home's preferences could not be kept");
        return;
    }
    if (history == History::TenYears && HistoryCacheFiles::days(kHistoryKey).size() != kTenYears) {
        state.SkipWithError("the ten years of history are not in the cache");
        return;
    }
    UserDefaults& defaults = UserDefaults::standard();
    bool flag = false;
    const long syncsBefore = syncCalls;
    for (auto _ : state) {
        flag = !flag;
        defaults.setBool(flag, QStringLiteral("DoShowCurrentDevice"));
        defaults.synchronize();
    }
    state.counters["syncs_per_save"] = double(syncCalls - syncsBefore) / double(state.iterations());
    state.counters["preferences_bytes"] =
        double(QFileInfo(UserDefaults::filePath()).size());
}

void BM_FlagSaveWithTenYearsOfHistory(benchmark::State& state) { saveFlags(state, History::TenYears); }
BENCHMARK(BM_FlagSaveWithTenYearsOfHistory)->Unit(benchmark::kMicrosecond);

void BM_FlagSaveWithNoHistory(benchmark::State& state) { saveFlags(state, History::None); }
BENCHMARK(BM_FlagSaveWithNoHistory)->Unit(benchmark::kMicrosecond);

// The floor: the ten-year home's preferences file written again, whole, through a new file that
// is synced and renamed over it.
void BM_AtomicWriteOfTheSameBytes(benchmark::State& state)
{
    auto home = homeWith(History::TenYears);
    const QString path = UserDefaults::filePath();
    QFile file(path);
    if (!home || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no preferences file");
        return;
    }
    const QByteArray bytes = file.readAll();
    const long syncsBefore = syncCalls;
    for (auto _ : state) {
        if (!writeWhole(path, bytes)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.counters["syncs_per_save"] = double(syncCalls - syncsBefore) / double(state.iterations());
    state.counters["preferences_bytes"] = double(bytes.size());
}
BENCHMARK(BM_AtomicWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

// For comparison only: the ten-year home's flag saved through QSettings, with its lock file.
void BM_FlagSaveThroughQSettings(benchmark::State& state)
{
    auto home = homeWith(History::TenYears);
    if (!home) {
        state.SkipWithError("the home's preferences could not be kept");
        return;
    }
    QSettings settings(UserDefaults::filePath(), QSettings::IniFormat);
    bool flag = false;
    const long syncsBefore = syncCalls;
    for (auto _ : state) {
        flag = !flag;
        settings.setValue(QStringLiteral("DoShowCurrentDevice"), flag);
        settings.sync();
    }
    state.counters["syncs_per_save"] = double(syncCalls - syncsBefore) / double(state.iterations());
}
BENCHMARK(BM_FlagSaveThroughQSettings)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv,
                         {{{"BM_FlagSaveWithTenYearsOfHistory", "BM_FlagSaveWithNoHistory", 2},
                           {"BM_FlagSaveWithTenYearsOfHistory", "BM_AtomicWriteOfTheSameBytes", 2},
                           {"BM_FlagSaveThroughQSettings", "BM_AtomicWriteOfTheSameBytes", 0}}});
}
