// Ten years of daily measurements on the two screens that show them: the history screen opened
// from its cache against SQLite reading the same rows raw, and the trend chart screen with its
// series loaded from the chart cache, built and drawn in each period against its floor: a window
// of the same size that draws the same polylines with QPainter as often (a bare window drawn as
// often is kept as a second line).
#include "app/AppDelegate.h"
#include "charts/ChartPageLayout.h"
#include "charts/ChartViewController.h"
#include "charts/rules/DrawChartSingleton.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/Window.h"
#include "store/ChartSeriesCache.h"
#include "platform/foundation/NumberText.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "support/DailyHistoryRow.h"
#include "support/BenchMain.h"
#include "support/ScratchFolder.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPolygonF>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

const QDate kToday(2026, 6, 15);
const int kDays = 3652;

QStringList entryOf(int back)
{
    return dailyHistoryRow(kToday, back);
}

// The person's home: a trusted history cache and a chart cache of ten years, with its rebuild.
std::unique_ptr<QTemporaryDir> tenYearHome()
{
    auto home = ramScratchFolder();
    AppHome::setPath(home->path());
    Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    QuenvarDB().createDataBase();
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
    QVariantMap cache;
    QVariantList records;
    for (int back = 0; back < kDays; ++back) {
        const QStringList entry = entryOf(back);
        cache.insert(entry.at(1).left(10), QVariantList{QVariant(entry)});
        records.append(QVariantMap{{"weight", entry.at(4)}, {"bmi", entry.at(5)}, {"bodyfat", entry.at(6)},
                                   {"date", entry.at(1).left(10)}});
    }
    HistoryCacheFiles::setDays(cache, "Default_HaveHistoryMeasurement5");
    UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
    UserDefaults::standard().setBool(true, "Default_HaveAllMeasurement5");
    QuenvarUserDefault::SaveMeasurementForDownload_week(records, int(records.size()));
    auto rebuilt = QuenvarUserDefault::getDataFromWeek();
    while (!rebuilt.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    UserDefaults::standard().synchronize();
    return home;
}

QuenvarBaseUINavigationController* stackIn(Window& window)
{
    auto* navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window.setRootViewController(navigation);
    window.show();
    QCoreApplication::processEvents();
    return navigation;
}

void BM_HistoryScreenOpensOverTenYears(benchmark::State& state)
{
    auto home = tenYearHome();
    for (auto _ : state) {
        Window window;
        auto* navigation = stackIn(window);
        auto* history = new HistoryViewController;
        history->setUserId("5");
        navigation->pushViewController(history, false);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(history->listedDays().size());
        if (history->listedDays().size() != kDays)
            state.SkipWithError("the cached days were not all listed");
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_HistoryScreenOpensOverTenYears)->Unit(benchmark::kMillisecond);

// The same ten years of 26-text rows read raw from SQLite, every column as text.
void BM_RawSqliteReadOfTheSameRows(benchmark::State& state)
{
    auto dir = ramScratchFolder();
    sqlite3* db = nullptr;
    sqlite3_open(QDir(dir->path()).filePath("raw.sqlite").toUtf8().constData(), &db);
    std::string create = "CREATE TABLE history(day TEXT";
    for (int c = 0; c < 26; ++c)
        create += ", s" + std::to_string(c) + " TEXT";
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    std::string values = "?";
    for (int c = 0; c < 26; ++c)
        values += ",?";
    sqlite3_prepare_v2(db, ("INSERT INTO history VALUES (" + values + ")").c_str(), -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int back = 0; back < kDays; ++back) {
        const QStringList entry = entryOf(back);
        const QByteArray day = entry.at(1).left(10).toUtf8();
        sqlite3_bind_text(insert, 1, day.constData(), day.size(), SQLITE_TRANSIENT);
        for (int c = 0; c < 26; ++c) {
            const QByteArray text = entry.at(c).toUtf8();
            sqlite3_bind_text(insert, c + 2, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM history ORDER BY day DESC", -1, &query, nullptr);
    for (auto _ : state) {
        size_t bytes = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(query); ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(query, c));
                bytes += size_t(sqlite3_column_bytes(query, c));
            }
        }
        sqlite3_reset(query);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_RawSqliteReadOfTheSameRows)->Unit(benchmark::kMillisecond);

// The series loaded from the cache, the screen built for each period and drawn each time.
void BM_ChartSeriesLoadedBuiltAndDrawnOverTenYears(benchmark::State& state)
{
    auto home = tenYearHome();
    for (auto _ : state) {
        Window window;
        auto* navigation = stackIn(window);
        auto* chart = new ChartViewController;
        navigation->pushViewController(chart, false);
        for (int period = 0; period < 4; ++period) {
            chart->segmentedControl()->setSelectedSegmentIndex(period);
            chart->segmentedControlChanged();
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(window.grab());
        }
        if (DrawChartSingleton::chosenPeriod() != 3)
            state.SkipWithError("a period was refused");
    }
}
BENCHMARK(BM_ChartSeriesLoadedBuiltAndDrawnOverTenYears)->Unit(benchmark::kMillisecond);

// Each panel's polyline over the points the chart shows in a period: its pages of the newest
// points, as far apart as the chart's slots, scaled to the panel's height.
QList<QPolygonF> panelsOfPeriod(int period)
{
    using Series = QVariantList (*)();
    const Series series[4][3] = {
        {QuenvarUserDefault::GetWeightDataDownloaded_week, QuenvarUserDefault::GetBMIDataDownloaded_week,
         QuenvarUserDefault::GetFatDataDownloaded_week},
        {QuenvarUserDefault::GetWeightDataDownloaded_month, QuenvarUserDefault::GetBMIDataDownloaded_month,
         QuenvarUserDefault::GetFatDataDownloaded_month},
        {QuenvarUserDefault::GetWeightDataDownloaded_season, QuenvarUserDefault::GetBMIDataDownloaded_season,
         QuenvarUserDefault::GetFatDataDownloaded_season},
        {QuenvarUserDefault::GetWeightDataDownloaded_year, QuenvarUserDefault::GetBMIDataDownloaded_year,
         QuenvarUserDefault::GetFatDataDownloaded_year}};
    QList<QPolygonF> panels;
    for (int panel = 0; panel < 3; ++panel) {
        const QVariantList points = series[period][panel]();
        const ChartPageLayout layout = ChartPageLayout::forSeries(points, period);
        QPolygonF line;
        int shown = 0;
        for (const ChartWindow& page : layout.pages)
            shown += page.count;
        const double slot = ChartPageLayout::kPageWidth / 6;
        for (int i = 0; i < shown && i < points.size(); ++i) {
            const double value = NumberText::floatValue(points.at(i).toMap().value(QStringLiteral("value")));
            line << QPointF(ChartPageLayout::kMargin + (i % 6) * slot,
                            40 + panel * 170 + ChartPageLayout::kPageHeight * (1 - value / 100));
        }
        panels << line;
    }
    return panels;
}

// The floor of the chart screen: a window of the same size drawing the same polylines, with a dot
// at each point, once per period.
class PolylineWindow : public QWidget
{
public:
    QList<QPolygonF> panels;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(8, 152, 255), 2));
        painter.setBrush(QColor(8, 152, 255));
        for (const QPolygonF& line : std::as_const(panels)) {
            painter.drawPolyline(line);
            for (const QPointF& point : line)
                painter.drawEllipse(point, 3, 3);
        }
    }
};

void BM_SamePolylinesDrawnWithQPainter(benchmark::State& state)
{
    auto home = tenYearHome();
    QList<QPolygonF> periods[4];
    qint64 points = 0;
    for (int period = 0; period < 4; ++period) {
        for (const QPolygonF& line : panelsOfPeriod(period)) {
            periods[period] << line;
            points += line.size();
        }
    }
    state.counters["points_drawn"] = double(points);
    for (auto _ : state) {
        PolylineWindow window;
        window.resize(320, 568);
        window.show();
        QCoreApplication::processEvents();
        for (int period = 0; period < 4; ++period) {
            window.panels = periods[period];
            benchmark::DoNotOptimize(window.grab());
        }
    }
}
BENCHMARK(BM_SamePolylinesDrawnWithQPainter)->Unit(benchmark::kMillisecond);

// A bare window of the same size, drawn as often.
void BM_BareQtWindowDrawnFourTimes(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(320, 568);
        window.show();
        QCoreApplication::processEvents();
        for (int period = 0; period < 4; ++period)
            benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_BareQtWindowDrawnFourTimes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The history opens on rows it reads: half as much again as reading them raw. A period of the
    // charts also loads its ten years of series from the cache and builds its pages, where the
    // floor only draws their lines: twelve times that keeps a switch within a frame or two. (A
    // bare window drawn four times is in the table for scale; drawing nothing is no floor.)
    return runWidgetBenchmarks(argc, argv,
                               {{"BM_HistoryScreenOpensOverTenYears", "BM_RawSqliteReadOfTheSameRows", 1.5,
                                 "the same rows read with raw SQLite"},
                                {"BM_ChartSeriesLoadedBuiltAndDrawnOverTenYears", "BM_SamePolylinesDrawnWithQPainter",
                                 12, "the same polylines drawn with QPainter"}});
}
