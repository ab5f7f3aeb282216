// Scrolling a 10,000-row list from top to bottom, one frame drawn per step: the kit's table view
// against the floor (one widget painting only the rows in view from a text cache) and, as a second
// line, a QListView over the same rows (no scroll bar, no style sheet: like for like), measured in
// the same run; the ratios are printed at the end. A second table scrolls rows that hold a
// picture and a label with a link, as the history and community screens build them.
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"

#include "support/FloorItemsView.h"
#include "support/FrameScrolling.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>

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

// Rows of a picture and a text with a web address in it.
class RichRows : public TableViewDataSource
{
public:
    explicit RichRows(const QStringList& texts) : m_texts(texts)
    {
        m_picture = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(8, 152, 255));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(m_picture.rect().adjusted(4, 4, -4, -4));
    }

    int numberOfRows(TableView*, int) override { return int(m_texts.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("rich"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("rich"));
            auto* picture = new ImageView(m_picture, cell);
            picture->setObjectName(QStringLiteral("picture"));
            picture->setGeometry(10, 6, 32, 32);
            auto* text = new LinkLabel(cell);
            text->setObjectName(QStringLiteral("text"));
            text->setGeometry(50, 0, 260, 44);
        }
        cell->findChild<LinkLabel*>(QStringLiteral("text"))
            ->setText(m_texts.at(ip.row) + QStringLiteral(" 见 https://example.com/%1").arg(ip.row));
        return cell;
    }

private:
    const QStringList& m_texts;
    QImage m_picture;
};

// Every row as high as the table's, with no style sheet to say so.
class FixedRowHeight : public QStyledItemDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }
};

// Scrolls a page-sized table over the rows from top to bottom, drawing a frame at each step.
void scrollTable(benchmark::State& state, TableViewDataSource& rows)
{
    TableView table;
    table.resize(kPage);
    table.setDataSource(&rows);
    table.reloadData();
    table.show();
    QImage frame(kPage, QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state)
        frames += scrollDrawingFrames(table, kStep, frame);
    state.SetItemsProcessed(frames);
}

void BM_TableViewScroll(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    Rows rows(texts);
    scrollTable(state, rows);
    state.counters["rows_built"] = benchmark::Counter(rows.built, benchmark::Counter::kAvgIterations);
    state.counters["cells_made"] = rows.made;
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableViewScrollRichRows(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    RichRows rows(texts);
    scrollTable(state, rows);
}
BENCHMARK(BM_TableViewScrollRichRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QListViewScroll(benchmark::State& state)
{
    QStringListModel model(rowTexts());
    QListView list;
    FixedRowHeight rowHeight;
    list.setModel(&model);
    list.setItemDelegate(&rowHeight);
    list.setUniformItemSizes(true);
    showLikeAKitView(list, kPage);
    QImage frame(kPage, QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state)
        frames += scrollDrawingFrames(list, kStep, frame);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_QListViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloorListScroll(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    FloorItemsView::Layout rows{QSize(kPage.width(), kRowHeight)};
    rows.separators = true;
    FloorItemsView list(kRows, rows, [&texts](int row) { return texts.at(row); });
    scrollFloorEachRound(state, list, kPage, kStep);
}
BENCHMARK(BM_FloorListScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    const auto find = [&reporter](const char* name) {
        const auto found = reporter.nsPerFrame.find(name);
        return found == reporter.nsPerFrame.end() ? 0.0 : found->second;
    };
    const double table = find("BM_TableViewScroll/iterations:3");
    const double rich = find("BM_TableViewScrollRichRows/iterations:3");
    const double floor = find("BM_FloorListScroll/iterations:3");
    const double list = find("BM_QListViewScroll/iterations:3");
    if (table > 0 && floor > 0)
        std::printf("\nframe while scrolling 10,000 rows: table view %.0f us, floor %.0f us: %.2f times the floor\n",
                    table / 1000, floor / 1000, table / floor);
    if (table > 0 && list > 0)
        std::printf("  second line: QListView %.0f us: table view %.2f times it\n", list / 1000, table / list);
    if (rich > 0 && floor > 0)
        std::printf("rows with a picture and a link label: %.0f us a frame, %.2f times the floor\n", rich / 1000,
                    rich / floor);
    return 0;
}
