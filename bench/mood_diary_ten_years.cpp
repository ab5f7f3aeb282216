// Ten years of mood-diary entries, three a day (the morning one kept on the phone, the others
// uploaded): saving a new entry, moving one to the uploaded file after its upload, opening the
// diary's list and paging its calendar back over 120 months; each against one read and one
// write of the merged file with the property-list functions alone. Saving one entry is also set
// against its floor: an atomic write of the two files it must replace, their bytes ready.
// The files live in a RAM-backed folder when there is one, so no disk wait is counted.
#include "diary/MoodDiaryCalendarPage.h"
#include "diary/MoodDiaryViewController.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PropertyList.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"
#include "support/BenchMain.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <utility>
#include <vector>

namespace {

const QDate kToday(2015, 6, 30);
const int kDays = 3652;
const QString kUser = QStringLiteral("5");

QVariantMap diaryEntry(const QDate& day, const char* time, int diaryId)
{
    const QString at = day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
    return {{"diary_id", QString::number(diaryId)}, {"user_id", kUser}, {"measurement_id", "0"},
            {"mood_type", QString::number(day.day() % 10 + 1)}, {"weather_type", QString::number(day.month() % 8 + 1)},
            {"content", QStringLiteral("今天的心情记录，第%1天").arg(day.toJulianDay())}, {"local_created_at", at}};
}

// A home holding the ten years: the uploaded file, the not-uploaded one and the merged one.
std::unique_ptr<QTemporaryDir> tenYearsHome()
{
    auto home = ramScratchFolder();
    AppHome::setPath(home->path());
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", kUser}});
    QVariantList uploaded;
    QVariantList notUploaded;
    int id = 1;
    for (int i = 0; i < kDays; ++i) {
        const QDate day = kToday.addDays(-i);
        uploaded << diaryEntry(day, "21:00:00", id++) << diaryEntry(day, "12:00:00", id++);
        notUploaded << QVariant(QVariantList{QVariant(diaryEntry(day, "08:00:00", -1))});
    }
    const MoodDiaryManager diaries(kUser);
    PropertyListFolder(diaries.createUserMoodDiaryDirectory()).save(QStringLiteral("unUploadedFilePath"), QVariant(notUploaded));
    diaries.saveAllMoodDiaries(uploaded);
    return home;
}

QString mergedFile()
{
    return MoodDiaryManager(kUser).createUserMoodDiaryDirectory() + QStringLiteral("/currentUserAllDiries");
}

void BM_DiarySaveOne(benchmark::State& state)
{
    const auto home = tenYearsHome();
    const MoodDiaryManager diaries(kUser);
    int second = 0;
    for (auto _ : state) {
        const QString at = QStringLiteral("2015-06-30 22:%1:%2").arg(second / 60 % 60, 2, 10, QLatin1Char('0')).arg(second % 60, 2, 10, QLatin1Char('0'));
        ++second;
        QVariantMap entry = diaryEntry(kToday, "22:00:00", -1);
        entry["local_created_at"] = at;
        if (!diaries.saveSingleMoodDiary(entry))
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_DiarySaveOne)->Unit(benchmark::kMillisecond);

void BM_DiaryMoveOneToUploaded(benchmark::State& state)
{
    const auto home = tenYearsHome();
    const MoodDiaryManager diaries(kUser);
    const PropertyListFolder folder(diaries.createUserMoodDiaryDirectory());
    // The files as they were, written back after each round so that every round moves the same
    // entry: the newest morning one, first in the not-uploaded file.
    const QVariantList uploaded = diaries.getHasUploadedDiaries();
    const QVariantList notUploaded = diaries.getUnUploadDiaries();
    const QVariantList merged = diaries.getCurrentAllDiaries();
    QVariantMap entry = notUploaded.value(0).toList().value(0).toMap();
    const std::optional<DiaryPosition> inMerged = MoodDiaryManager::positionOf(merged, entry.value("local_created_at").toString());
    entry["diary_id"] = "900000";
    for (auto _ : state) {
        if (!inMerged || !diaries.moveToUploaded(entry, DiaryPosition{0, 0}, *inMerged))
            state.SkipWithError("not moved");
        state.PauseTiming();
        folder.save(QStringLiteral("uploadedFilePath"), QVariant(uploaded));
        folder.save(QStringLiteral("unUploadedFilePath"), QVariant(notUploaded));
        folder.save(QStringLiteral("currentUserAllDiries"), QVariant(merged));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DiaryMoveOneToUploaded)->Unit(benchmark::kMillisecond);

void BM_DiaryOpenList(benchmark::State& state)
{
    const auto home = tenYearsHome();
    for (auto _ : state) {
        auto* screen = new MoodDiaryViewController;
        screen->resize(320, 504);
        screen->loadViewIfNeeded();
        screen->viewWillAppear(false);
        benchmark::DoNotOptimize(screen->listTable());
        delete screen;
    }
}
BENCHMARK(BM_DiaryOpenList)->Unit(benchmark::kMillisecond);

void BM_DiaryCalendarBack120Months(benchmark::State& state)
{
    const auto home = tenYearsHome();
    QWidget host;
    host.resize(320, 504);
    for (auto _ : state) {
        MoodDiaryCalendarPage page(&host, {});
        // June 2015 back to July 2005, the oldest entry's month: 120 months shown.
        for (int month = 1; month < 120; ++month)
            page.lastMonth();
        if (page.shownMonth() != QDate(2005, 7, 1))
            state.SkipWithError("did not reach July 2005");
    }
}
BENCHMARK(BM_DiaryCalendarBack120Months)->Unit(benchmark::kMillisecond);

void BM_PlistReadAndWriteMerged(benchmark::State& state)
{
    const auto home = tenYearsHome();
    const QString from = mergedFile();
    const QString to = QDir(home->path()).filePath(QStringLiteral("copy"));
    for (auto _ : state) {
        const QVariant merged = PropertyList::read(from);
        if (!PropertyList::write(to, merged))
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_PlistReadAndWriteMerged)->Unit(benchmark::kMillisecond);

// The bytes of the not-uploaded and the merged file after a save, written over copies of them.
void BM_AtomicWriteOfTheFilesASaveReplaces(benchmark::State& state)
{
    const auto home = tenYearsHome();
    MoodDiaryManager(kUser).saveSingleMoodDiary(diaryEntry(kToday, "22:00:00", -1));
    const QString folder = MoodDiaryManager(kUser).createUserMoodDiaryDirectory();
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString& name : {QStringLiteral("unUploadedFilePath"), QStringLiteral("currentUserAllDiries")}) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("a diary file is missing");
        files.emplace_back(QDir(home->path()).filePath(name), file.readAll());
    }
    for (auto _ : state) {
        for (const auto& [path, bytes] : files) {
            if (!AtomicFile::write(path, bytes.constData(), bytes.size()))
                state.SkipWithError("not written");
        }
    }
}
BENCHMARK(BM_AtomicWriteOfTheFilesASaveReplaces)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    HeapPolicy::keepFreedHeapForReuse();  // as the app runs
    NumberText::installCLocale();
    Clock::setFixed(QDateTime(kToday, QTime(23, 0)));
    return runWidgetBenchmarks(argc, argv,
                               {{"BM_DiarySaveOne", "BM_AtomicWriteOfTheFilesASaveReplaces", 0},
                                {"BM_DiarySaveOne", "BM_PlistReadAndWriteMerged", 1.0},
                                {"BM_DiaryMoveOneToUploaded", "BM_PlistReadAndWriteMerged", 1.5},
                                {"BM_DiaryOpenList", "BM_PlistReadAndWriteMerged", 0.25},
                                {"BM_DiaryCalendarBack120Months", "BM_PlistReadAndWriteMerged", 1.0}});
}
