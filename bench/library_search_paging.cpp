// The library's search list paged to 5,000 rows (100 pages of 50): each page's reply parsed,
// appended and the list redrawn, against parsing the same replies alone, measured in the same
// run; the ratio is printed at the end. The rows built stay those in view whatever the length
// ("live_rows"). A second case scrolls the full list from top to bottom, a frame per step.
#include "diet/library/DietAndSportsSearchViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"

#include "support/FrameScrolling.h"
#include "support/BenchMain.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kPageSize = 50;
constexpr int kStep = 37;

// The replies as the server sends them: JSON text of 50 foods and the page number.
std::vector<QByteArray> replies()
{
    std::vector<QByteArray> pages;
    for (int page = 1; page <= kPages; ++page) {
        QJsonArray foods;
        for (int i = 0; i < kPageSize; ++i) {
            const int id = (page - 1) * kPageSize + i;
            foods.append(QJsonObject{{"food_id", QString::number(id)}, {"food_type", "0"},
                                     {"name", QStringLiteral("食物%1").arg(id)}, {"local_image", ""},
                                     {"remote_image", ""}, {"health_type", QString::number(id % 3)},
                                     {"per_calorie", QString::number(40 + id % 400)}, {"per_intake", "100"},
                                     {"collect_flag", "0"}});
        }
        pages.push_back(QJsonDocument(QJsonObject{{"foods", foods}, {"page", QString::number(page)}}).toJson());
    }
    return pages;
}

std::unique_ptr<DietAndSportsSearchViewController> searchList(const std::vector<QByteArray>& pages)
{
    auto list = std::make_unique<DietAndSportsSearchViewController>();
    list->setResults(Json::parse(pages.front()).toMap().value("foods").toList(), QStringLiteral("食物"));
    list->resize(320, 504);
    list->loadViewIfNeeded();
    list->show();
    return list;
}

int liveRows(TableView* table)
{
    return int(table->findChildren<TableViewCell*>().size());
}

void BM_SearchPagesToRows(benchmark::State& state)
{
    const auto pages = replies();
    QImage frame(320, 504, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    int live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = searchList(pages);
        state.ResumeTiming();
        for (int page = 1; page < kPages; ++page) {
            list->pageArrived(list->list().nextPage(), Json::parse(pages[size_t(page)]));
            drawFrame(list.get(), frame);
        }
        state.PauseTiming();
        rows = list->tableView()->numberOfRows(0);
        live = liveRows(list->tableView());
        list.reset();
        state.ResumeTiming();
        if (rows != kPages * kPageSize) {
            state.SkipWithError("not every page was listed");
            break;
        }
    }
    state.counters["rows"] = rows;
    state.counters["live_rows"] = live;
    state.counters["seconds_per_page"] = benchmark::Counter(double(kPages - 1),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_SearchPagesToRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the same 99 replies parsed and nothing else.
void BM_ParseSearchPagesAlone(benchmark::State& state)
{
    const auto pages = replies();
    qsizetype records = 0;
    for (auto _ : state) {
        for (int page = 1; page < kPages; ++page)
            records += Json::parse(pages[size_t(page)]).toMap().value("foods").toList().size();
    }
    benchmark::DoNotOptimize(records);
}
BENCHMARK(BM_ParseSearchPagesAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollFiveThousandRows(benchmark::State& state)
{
    const auto pages = replies();
    auto list = searchList(pages);
    for (int page = 1; page < kPages; ++page)
        list->pageArrived(list->list().nextPage(), Json::parse(pages[size_t(page)]));
    TableView* table = list->tableView();
    QImage frame(table->size(), QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state)
        frames += scrollDrawingFrames(*table, kStep, frame);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["live_rows"] = liveRows(table);
}
BENCHMARK(BM_ScrollFiveThousandRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> home;
    BenchRun bench;
    bench.before = [&home] {
        NumberText::installCLocale();
        home = ramScratchFolder();
        AppHome::setPath(home->path());
        UserDefaults::standard().setObject(QStringLiteral("1"), QStringLiteral("dietAndSportsCurrentSelectedType"));
    };
    // A page is parsed, appended and the list redrawn: six parses' worth still lands it within a
    // frame (under a millisecond a page).
    bench.pairs = {{"BM_SearchPagesToRows/iterations:5", "BM_ParseSearchPagesAlone/iterations:5", 6,
                    "the same replies parsed and nothing else"}};
    return runWidgetBenchmarks(argc, argv, bench);
}
