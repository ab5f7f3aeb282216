// Scrolling a 10,000-row list from top to bottom, one frame drawn per step: the kit's table view
// against a QListView over the same rows, measured in the same run; the ratio is printed at the end.
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kRows = 10000;
constexpr int kRowHeight = 44;
constexpr int kStep = 37;  // points per frame, not a multiple of the row height
constexpr QSize kPage(320, 504);

QStringList rowTexts()
{
    QStringList texts;
    texts.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        texts << QStringLiteral("2024-09-%1  体重 %2 kg").arg(1 + i % 30).arg(50 + i % 40);
    return texts;
}

class Rows : public TableViewDataSource
{
public:
    explicit Rows(const QStringList& texts) : m_texts(texts) {}
    int built = 0;
    int made = 0;

    int numberOfRows(TableView*, int) override { return int(m_texts.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        ++built;
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
            ++made;
        }
        cell->textLabel()->setText(m_texts.at(ip.row));
        return cell;
    }

private:
    const QStringList& m_texts;
};

void drawFrame(QWidget* view, QImage& frame)
{
    QPainter painter(&frame);
    view->render(&painter);
}

void BM_TableViewScroll(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    Rows rows(texts);
    TableView table;
    table.resize(kPage);
    table.setDataSource(&rows);
    table.reloadData();
    table.show();
    QImage frame(kPage, QImage::Format_ARGB32_Premultiplied);
    const int end = kRows * kRowHeight - kPage.height();
    qint64 frames = 0;
    for (auto _ : state) {
        for (int y = 0; y <= end; y += kStep) {
            table.setContentOffset(QPointF(0, y));
            drawFrame(&table, frame);
            ++frames;
        }
        table.setContentOffset(QPointF(0, 0));
    }
    state.SetItemsProcessed(frames);
    state.counters["rows_built"] = benchmark::Counter(rows.built, benchmark::Counter::kAvgIterations);
    state.counters["cells_made"] = rows.made;
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QListViewScroll(benchmark::State& state)
{
    QStringListModel model(rowTexts());
    QListView list;
    list.resize(kPage);
    list.setModel(&model);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setStyleSheet(QStringLiteral("QListView::item { height: 44px; }"));
    list.show();
    QImage frame(kPage, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.verticalScrollBar();
    qint64 frames = 0;
    for (auto _ : state) {
        for (int y = 0; y <= bar->maximum(); y += kStep) {
            bar->setValue(y);
            drawFrame(&list, frame);
            ++frames;
        }
        bar->setValue(0);
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_QListViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Collects each run's time per frame so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nsPerFrame;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end() && items->second.value > 0)
                nsPerFrame[run.benchmark_name()] = 1e9 / items->second.value;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto table = reporter.nsPerFrame.find("BM_TableViewScroll/iterations:3");
    const auto list = reporter.nsPerFrame.find("BM_QListViewScroll/iterations:3");
    if (table != reporter.nsPerFrame.end() && list != reporter.nsPerFrame.end())
        std::printf("\nframe while scrolling 10,000 rows: table view %.0f us, QListView %.0f us: %.2f times the baseline\n",
                    table->second / 1000, list->second / 1000, table->second / list->second);
    return 0;
}
