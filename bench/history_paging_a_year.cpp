// A year of daily measurements paged into the history timeline ten days at a time, as drags to its
// end bring them: each page's reply taken in (merged, its rows listed, its days written to the
// history cache), the timeline at its end, a frame of the window drawn. Against the floor: the
// same rows (a date every 40 points) drawn by one plain widget as the list grows, scrolled to its
// end and drawn as often. Both sides in turns in one run; the ratio is printed at the end, with
// the time a page takes, the day rows standing made and the memory the paging added.
// The home is in an ordinary temporary folder, not in RAM: the cache's writes must not make the
// screen wait for a disk.
#include "app/AppDelegate.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/BenchMain.h"
#include "support/DailyHistoryRow.h"
#include "support/FloorItemsView.h"
#include "support/FrameScrolling.h"
#include "support/ResidentMemory.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QDate kToday(2026, 6, 15);
constexpr int kDays = 370;
constexpr int kPage = 10;
const char* const kKeys[26] = {"data_id", "local_updated_at", "bmr", "subfat", "weight", "bmi", "bodyfat",
                               "visfat", "water", "bodyage", "muscle", "bone", "scale_type", "height",
                               "birthday", "gender", "category_type", "score", "waistline", "hip", "resistance",
                               "second_resistance", "body_shape", "fat_free_weight", "protein", "sinew"};

QString dayKey(int back)
{
    return kToday.addDays(-back).toString("yyyy-MM-dd");
}

// The server's page of ten days from `first` back, as the client hands it over.
QVariantMap pageFrom(int first)
{
    QVariantList groups;
    for (int back = first; back < first + kPage && back < kDays; ++back) {
        const QStringList row = dailyHistoryRow(kToday, back);
        QVariantMap record;
        for (int slot = 0; slot < 26; ++slot)
            record.insert(QLatin1String(kKeys[slot]), row.at(slot));
        groups << QVariant(QVariantList{dayKey(back), record});
    }
    return {{"data_nums", groups.size()}, {"measurements", groups}};
}

struct YearOfDays {
    QStringList days;
    std::vector<QVariantMap> pages;  // the pages after the first one
    QVariantMap firstPageCache;
};

const YearOfDays& yearOfDays()
{
    static const YearOfDays year = [] {
        YearOfDays y;
        for (int back = 0; back < kDays; ++back)
            y.days << dayKey(back);
        for (int back = 0; back < kPage; ++back)
            y.firstPageCache.insert(dayKey(back), QVariantList{QVariant(dailyHistoryRow(kToday, back))});
        for (int first = kPage; first < kDays; first += kPage)
            y.pages.push_back(pageFrom(first));
        return y;
    }();
    return year;
}

// The screen as a drag to the end finds it: its first ten days listed from the person's cache, the
// newest opened, and the year of days to list.
struct OpenHistory {
    Window window;
    HistoryViewController* screen = nullptr;

    OpenHistory()
    {
        HistoryCacheFiles::setDays(yearOfDays().firstPageCache, HistoryCacheFiles::keyForUser(5));
        auto* navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(navigation);
        window.show();
        screen = new HistoryViewController;
        screen->setTotalArrayDayss(yearOfDays().days);
        screen->setUserId("5");
        navigation->pushViewController(screen, false);
        QCoreApplication::processEvents();
    }
};

void toTheEnd(ScrollView* timeline)
{
    timeline->setContentOffset(timeline->maximumContentOffset());
}

void BM_HistoryPagesAYearIn(benchmark::State& state)
{
    const YearOfDays& year = yearOfDays();
    QImage frame(320, 568, QImage::Format_ARGB32_Premultiplied);
    qint64 pages = 0;
    int listed = 0;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto history = std::make_unique<OpenHistory>();
        HistoryViewController* screen = history->screen;
        state.ResumeTiming();
        for (const QVariantMap& page : year.pages) {
            toTheEnd(screen->timeline());
            const int shown = int(screen->listedDays().size());
            screen->furtherDaysArrived(year.days.mid(shown, kPage), page);
            toTheEnd(screen->timeline());
            drawFrame(&history->window, frame);
            ++pages;
        }
        state.PauseTiming();
        listed = int(screen->listedDays().size());
        made = screen->madeDayRows();
        const bool opened = screen->openedDay() == 0 && screen->days().contains(year.days.last());
        history.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (listed != kDays || !opened) {
            state.SkipWithError("the year was not listed, or the newest day did not stay open");
            break;
        }
    }
    state.counters["days_listed"] = listed;
    state.counters["rows_made"] = made;
    state.counters["seconds_per_page"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HistoryPagesAYearIn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same rows, 40 points apart with their dates, drawn by one widget as the list grows
// ten at a time, at its end, a frame each time.
void BM_SameRowsDrawnAsTheyGrow(benchmark::State& state)
{
    const YearOfDays& year = yearOfDays();
    FloorItemsView view(kDays, {QSize(120, 40)}, [&year](int row) {
        const QString& day = year.days.at(row);
        return day.mid(5, 2) + QLatin1Char('.') + day.mid(8, 2);
    });
    view.resize(320, 568);
    view.show();
    QImage frame(320, 568, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int rows = 2 * kPage; rows <= kDays; rows += kPage) {
            view.setOffset(std::max(0, rows * 40 - view.height()));
            drawFrame(&view, frame);
        }
    }
}
BENCHMARK(BM_SameRowsDrawnAsTheyGrow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Memory: what paging the year in adds to the process, after one warm-up run.
void reportMemory()
{
    { OpenHistory warmUp; }
    QCoreApplication::processEvents();
    const qint64 before = residentKb();
    {
        OpenHistory history;
        for (const QVariantMap& page : yearOfDays().pages) {
            toTheEnd(history.screen->timeline());
            const int shown = int(history.screen->listedDays().size());
            history.screen->furtherDaysArrived(yearOfDays().days.mid(shown, kPage), page);
        }
        toTheEnd(history.screen->timeline());
        QCoreApplication::processEvents();
        std::printf("\nresident memory added by paging %d days in: %.1f MB (%d day rows made)\n", kDays,
                    double(residentKb() - before) / 1024.0, history.screen->madeDayRows());
    }
}

std::unique_ptr<QTemporaryDir> home;

} // namespace

int main(int argc, char** argv)
{
    BenchRun run;
    run.before = [] {
        NumberText::installCLocale();
        home = std::make_unique<QTemporaryDir>();
        AppHome::setPath(home->path());
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        QuenvarDB().createDataBase();
        QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
        QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
        AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(8, 152, 255));
        UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
        UserDefaults::standard().synchronize();
    };
    // A page merges its reply, lists its days, writes its months and draws the whole screen, where
    // the floor only draws the rows: a hundred of the floor's frames keep a page within a few
    // milliseconds, a fraction of a frame of the drag. (A page that rebuilt every row, opened the
    // newest day again and waited for the disk took four times that.)
    run.pairs = {{"BM_HistoryPagesAYearIn/real_time", "BM_SameRowsDrawnAsTheyGrow/real_time", 100,
                  "the same rows drawn by one widget as the list grows"}};
    run.report = [] {
        reportMemory();
        home.reset();
    };
    return runWidgetBenchmarks(argc, argv, run);
}
