// The history screen opened for the first time in a new process over ten years of daily
// measurements, as after a launch: nothing of the history cache parsed yet. Each measurement is
// a new process (this program started again with a role), alternating with a new process that
// reads the same rows raw from SQLite, every column as text, the order turned every round. Prints
// the medians, and the median round's ratio as the verdict.
// A third process opens the screen without the compact copy of the parsed months (as after an
// update, or when every month changed): every month file is parsed, as before that copy.
// Only the opening (or the read) is timed, up to the screen's first paint on the window, not the
// process's own start nor what the app's launch does before its first window (the heap and
// number settings, the theme, the app's font and the bars' look). Each process reads the
// program's own font configuration, texts and pictures, as the program does. The history opens
// over a screen with the analysis tab's title, painted before the clock starts. To profile one open:
// "--role prepare DIR", then "--role history DIR" under the profiler; under
// "valgrind --tool=callgrind --instr-atstart=no" only the timed part is counted.
#include "app/AppDelegate.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Window.h"
#include "store/HistoryCacheFiles.h"
#include "store/ParsedMonthFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "support/DailyHistoryRow.h"
#include "support/NewProcessRun.h"
#include "support/PaintWatch.h"
#include "ui/FontConfiguration.h"
#include "ui/Localizable.h"
#include "ui/ThemeTable.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

const QDate kToday(2026, 6, 15);
const int kDays = 3652;
const int kRounds = benchRounds(15);

QStringList entryOf(int back)
{
    return dailyHistoryRow(kToday, back);
}

QString rawFile(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("raw.sqlite"));
}

// The person's home with a trusted history cache of ten years, and the same rows in a plain table.
void prepareHome(const QString& home)
{
    AppHome::setPath(home);
    QuenvarDB().createDataBase();
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
    QVariantMap cache;
    for (int back = 0; back < kDays; ++back) {
        const QStringList entry = entryOf(back);
        cache.insert(entry.at(1).left(10), QVariantList{QVariant(entry)});
    }
    HistoryCacheFiles::setDays(cache, "Default_HaveHistoryMeasurement5");
    UserDefaults::standard().setObject(ThemeTable::defaultThemeName(), ThemeTable::storageKey());
    UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
    UserDefaults::standard().setBool(true, "Default_HaveAllMeasurement5");
    UserDefaults::standard().synchronize();

    sqlite3* db = nullptr;
    sqlite3_open(rawFile(home).toUtf8().constData(), &db);
    std::string create = "CREATE TABLE history(day TEXT";
    std::string values = "?";
    for (int c = 0; c < 26; ++c) {
        create += ", s" + std::to_string(c) + " TEXT";
        values += ",?";
    }
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO history VALUES (" + values + ")").c_str(), -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int back = 0; back < kDays; ++back) {
        const QStringList entry = entryOf(back);
        const QByteArray day = entry.at(1).left(10).toUtf8();
        sqlite3_bind_text(insert, 1, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        for (int c = 0; c < 26; ++c) {
            const QByteArray text = entry.at(c).toUtf8();
            sqlite3_bind_text(insert, c + 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// Child roles: print the nanoseconds taken, or nothing when the run went wrong.
int openHistory(const QString& home, bool withoutParsedCopy)
{
    HeapPolicy::keepFreedHeapForReuse();  // as the app runs
    NumberText::installCLocale();
    AppHome::setPath(home);
    if (withoutParsedCopy)
        QFile::remove(HistoryCacheFiles::folderPath() + QStringLiteral("/Default_HaveHistoryMeasurement5/")
                      + ParsedMonthFiles::fileName());
    Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    // What the launch does before any screen: the theme, the app's font, the bars' look.
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    Window window;
    auto* analysis = new QuenvarBaseViewController;
    analysis->setTitle(Localizable::text(QStringLiteral("AnalysisViewController_title")));
    auto* navigation = new QuenvarBaseUINavigationController(analysis);
    PaintWatch analysisPainted(analysis);
    window.setRootViewController(navigation);
    window.show();
    if (!analysisPainted.wait()) {
        std::fprintf(stderr, "the analysis screen was not painted\n");
        return 1;
    }
    const long faults = minorFaultsSoFar();
    CALLGRIND_START_INSTRUMENTATION;
    QElapsedTimer timer;
    timer.start();
    auto* history = new HistoryViewController;
    history->setUserId("5");
    PaintWatch historyPainted(history);
    navigation->pushViewController(history, false);
    const bool painted = historyPainted.wait();
    const qint64 taken = timer.nsecsElapsed();
    CALLGRIND_STOP_INSTRUMENTATION;
    reportTimedFaults(faults);
    if (!painted) {
        std::fprintf(stderr, "the history screen was not painted\n");
        return 1;
    }
    if (history->listedDays().size() != kDays) {
        std::fprintf(stderr, "the history listed %d days, not %d\n", int(history->listedDays().size()), kDays);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(taken));
    return 0;
}

int readRaw(const QString& home)
{
    return timeRawRead(rawFile(home), "SELECT * FROM history ORDER BY day DESC", kDays);
}

} // namespace

int main(int argc, char** argv)
{
    EventDispatcherChoice::useQtsOwn();
    if (argc == 4 && std::strcmp(argv[1], "--role") == 0) {
        FontConfiguration::useProgramsOwn(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
        QApplication app(argc, argv);
        const QString home = QString::fromLocal8Bit(argv[3]);
        if (std::strcmp(argv[2], "prepare") == 0) {
            prepareHome(home);
            return 0;
        }
        if (std::strcmp(argv[2], "history") == 0 || std::strcmp(argv[2], "history-unparsed") == 0)
            return openHistory(home, std::strcmp(argv[2], "history-unparsed") == 0);
        return readRaw(home);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    prepareHome(home.path());
    // The first open leaves the compact copy of the parsed months, as any open does.
    if (runInNewProcess(QStringLiteral("history"), home.path()) < 0) {
        std::fprintf(stderr, "the first open failed\n");
        return 1;
    }
    // The open without the copy rebuilds it; the next history run finds it as after any open.
    std::vector<std::vector<double>> times;
    if (!runRolesInTurn({QStringLiteral("history"), QStringLiteral("raw"), QStringLiteral("history-unparsed")},
                        home.path(), kRounds, times)) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double o = medianOfRounds(times[0]), r = medianOfRounds(times[1]), u = medianOfRounds(times[2]);
    std::printf("medians of %d alternating new processes, ten years (%d days):\n", kRounds, kDays);
    std::printf("  history screen, first open                 %8.2f ms\n", o);
    std::printf("  raw SQLite read of the same rows            %8.2f ms\n", r);
    std::printf("  first open without the parsed months' copy %8.2f ms\n", u);
    const char* floor = "a new process reading the same rows raw from SQLite, every column as text";
    printRoundRatios("history first open / raw read", roundRatios(times[0], times[1]), 3, floor);
    printRoundRatios("history first open without the copy / raw read", roundRatios(times[2], times[1]), 0, floor);
    return benchExitCode();
}
