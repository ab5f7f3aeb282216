// The mood diary's list opened for the first time in a new process over ten years of entries
// (three a day: the morning one kept on the phone, the others uploaded), as after a launch:
// nothing of the diary files parsed yet. Each measurement is a new process (this program started
// again with a role), alternating with a new process that reads the same entries raw from
// SQLite, every column as text, the order turned every round. Prints the medians, and the median
// round's ratio as the verdict. Only the opening (or the read)
// is timed, not the process's own start nor the font its launch loads. The same again with the
// files changed before each open by a download of the server's list in a process of its own, as a
// launch's background download leaves them. To profile one open: "--role prepare DIR", then
// "--role diary DIR" under the profiler ("--role download DIR" first for one after a download).
#include "diary/MoodDiaryViewController.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NumberText.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "support/NewProcessRun.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const QDate kToday(2015, 6, 30);
const int kDays = 3652;
const int kRounds = benchRounds(15);
const QString kUser = QStringLiteral("5");
const char* const kColumns[] = {"diary_id", "user_id", "measurement_id", "mood_type", "weather_type", "content",
                                "local_created_at"};

QVariantMap diaryEntry(const QDate& day, const char* time, int diaryId)
{
    const QString at = day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
    return {{"diary_id", QString::number(diaryId)}, {"user_id", kUser}, {"measurement_id", "0"},
            {"mood_type", QString::number(day.day() % 10 + 1)}, {"weather_type", QString::number(day.month() % 8 + 1)},
            {"content", QStringLiteral("今天的心情记录，第%1天").arg(day.toJulianDay())}, {"local_created_at", at}};
}

QString rawFile(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("raw.sqlite"));
}

struct TenYears {
    QVariantList uploaded, notUploaded, all;
};

TenYears tenYears()
{
    TenYears entries;
    int id = 1;
    for (int i = 0; i < kDays; ++i) {
        const QDate day = kToday.addDays(-i);
        const QVariantMap evening = diaryEntry(day, "21:00:00", id++), noon = diaryEntry(day, "12:00:00", id++),
                          morning = diaryEntry(day, "08:00:00", -1);
        entries.uploaded << evening << noon;
        entries.notUploaded << QVariant(QVariantList{QVariant(morning)});
        entries.all << evening << noon << morning;
    }
    return entries;
}

// The home with the diary's three files, and the same entries in a plain table.
void prepareHome(const QString& home)
{
    AppHome::setPath(home);
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", kUser}});
    const auto [uploaded, notUploaded, all] = tenYears();
    const MoodDiaryManager diaries(kUser);
    PropertyListFolder(diaries.createUserMoodDiaryDirectory()).save(QStringLiteral("unUploadedFilePath"), QVariant(notUploaded));
    diaries.saveAllMoodDiaries(uploaded);
    // The merged list as the app leaves it after its first look.
    diaries.getCurrentAllDiaries();

    sqlite3* db = nullptr;
    sqlite3_open(rawFile(home).toUtf8().constData(), &db);
    std::string create = "CREATE TABLE diary(";
    std::string values;
    for (const char* column : kColumns) {
        create += std::string(values.empty() ? "" : ", ") + column + " TEXT";
        values += values.empty() ? "?" : ",?";
    }
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO diary VALUES (" + values + ")").c_str(), -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QVariant& entry : all) {
        int c = 0;
        for (const char* column : kColumns) {
            const QByteArray text = entry.toMap().value(QLatin1String(column)).toString().toUtf8();
            sqlite3_bind_text(insert, ++c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// Child roles: print the nanoseconds taken, or nothing when the run went wrong.
int openDiary(const QString& home)
{
    HeapPolicy::keepFreedHeapForReuse();  // as the app runs
    NumberText::installCLocale();
    AppHome::setPath(home);
    Clock::setFixed(QDateTime(kToday, QTime(23, 0)));
    // The app's font is loaded by the launch, before any screen, as the app does.
    AppFont::load();
    QElapsedTimer timer;
    timer.start();
    auto* screen = new MoodDiaryViewController;
    screen->resize(320, 504);
    screen->loadViewIfNeeded();
    screen->viewWillAppear(false);
    screen->grab();
    const qint64 taken = timer.nsecsElapsed();
    delete screen;
    if (MoodDiaryManager(kUser).getCurrentAllDiaries().size() != kDays)
        return 1;
    std::printf("%lld\n", static_cast<long long>(taken));
    return 0;
}

// Child role, untimed: the server's list stored as the app's background download stores it, its
// newest entry's text changed each time so that the files do change; prints 0.
int download(const QString& home)
{
    NumberText::installCLocale();
    AppHome::setPath(home);
    QVariantList uploaded = tenYears().uploaded;
    QVariantMap newest = uploaded.first().toMap();
    newest.insert(QStringLiteral("content"),
                  QStringLiteral("下载后改过 %1").arg(QDateTime::currentMSecsSinceEpoch()));
    uploaded.first() = newest;
    if (!MoodDiaryManager(kUser).saveAllMoodDiaries(uploaded))
        return 1;
    std::printf("0\n");
    return 0;
}

int readRaw(const QString& home)
{
    return timeRawRead(rawFile(home), "SELECT * FROM diary ORDER BY local_created_at DESC", 3 * kDays);
}

} // namespace

int main(int argc, char** argv)
{
    EventDispatcherChoice::useQtsOwn();
    if (argc == 4 && std::strcmp(argv[1], "--role") == 0) {
        QApplication app(argc, argv);
        const QString home = QString::fromLocal8Bit(argv[3]);
        if (std::strcmp(argv[2], "prepare") == 0) {
            prepareHome(home);
            std::printf("0\n");
            return 0;
        }
        if (std::strcmp(argv[2], "download") == 0)
            return download(home);
        return std::strcmp(argv[2], "diary") == 0 ? openDiary(home) : readRaw(home);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (runInNewProcess(QStringLiteral("prepare"), home.path()) < 0 || !QFile::exists(rawFile(home.path()))) {
        std::fprintf(stderr, "the home was not prepared\n");
        return 1;
    }
    std::vector<std::vector<double>> times;
    if (!runRolesInTurn({QStringLiteral("diary"), QStringLiteral("raw")}, home.path(), kRounds, times)) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    // Each open after a download of its own; the raw reads alternate with the opens as above.
    std::vector<double> afterDownload, rawBeside;
    for (int round = 0; round < kRounds; ++round) {
        const bool rawFirst = round % 2 == 1;
        const double raw = rawFirst ? runInNewProcess(QStringLiteral("raw"), home.path()) : 0;
        const double downloaded = runInNewProcess(QStringLiteral("download"), home.path());
        const double open = runInNewProcess(QStringLiteral("diary"), home.path());
        const double rawAfter = rawFirst ? raw : runInNewProcess(QStringLiteral("raw"), home.path());
        if (raw < 0 || downloaded < 0 || open < 0 || rawAfter < 0) {
            std::fprintf(stderr, "a run after a download failed\n");
            return 1;
        }
        afterDownload.push_back(open);
        rawBeside.push_back(rawAfter);
    }
    const double o = medianOfRounds(times[0]), r = medianOfRounds(times[1]);
    std::printf("medians of %d alternating new processes, ten years (%d entries):\n", kRounds, 3 * kDays);
    std::printf("  mood diary list, first open      %8.2f ms\n", o);
    std::printf("  raw SQLite read of the same rows %8.2f ms\n", r);
    const double d = medianOfRounds(afterDownload), dr = medianOfRounds(rawBeside);
    std::printf("  after a download in an earlier process:\n");
    std::printf("  mood diary list, first open      %8.2f ms\n", d);
    std::printf("  raw SQLite read of the same rows %8.2f ms\n", dr);
    const char* floor = "a new process reading the same entries raw from SQLite, every column as text";
    printRoundRatios("mood diary first open / raw read", roundRatios(times[0], times[1]), 3, floor);
    printRoundRatios("mood diary first open after a download / raw read", roundRatios(afterDownload, rawBeside), 3, floor);
    return benchExitCode();
}
