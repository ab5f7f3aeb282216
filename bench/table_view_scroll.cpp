// Scrolling a 10,000-row list from top to bottom, one frame drawn per step: the kit's table view
// against a QListView over the same rows, measured in the same run; the ratios are printed at the
// end. The list is set up like the table: no scroll bar, no style sheet, rows 44 points high. A
// second table's rows each hold a link label and a picture, as the friends and notices lists do.
#include "platform/kit/LinkLabel.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>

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

// A member's row: a head picture, then a line with a link in it.
class LinkRows : public TableViewDataSource
{
public:
    explicit LinkRows(const QStringList& texts) : m_texts(texts)
    {
        m_head = QPixmap(30, 30);
        m_head.fill(QColor(8, 152, 255));
    }
    int built = 0;

    int numberOfRows(TableView*, int) override { return int(m_texts.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        ++built;
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("link"));
        LinkLabel* link = nullptr;
        if (cell) {
            link = cell->contentView()->findChild<LinkLabel*>();
        } else {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("link"));
            link = new LinkLabel(cell->contentView());
            link->setDetectsWebAddresses(true);
            link->setGeometry(55, 12, 250, 20);
        }
        cell->imageView()->setPixmap(m_head);
        link->setText(m_texts.at(ip.row) + QStringLiteral(" http://quenvar.com/u/%1").arg(ip.row));
        return cell;
    }

private:
    const QStringList& m_texts;
    QPixmap m_head;
};

class RowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }
};

void drawFrame(QWidget* view, QImage& frame)
{
    QPainter painter(&frame);
    view->render(&painter);
}

// Scrolls a table over the rows from top to bottom, drawing a frame at every step.
void scrollTable(benchmark::State& state, TableViewDataSource* rows)
{
    TableView table;
    table.resize(kPage);
    table.setDataSource(rows);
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
}

void BM_TableViewScroll(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    Rows rows(texts);
    scrollTable(state, &rows);
    state.counters["rows_built"] = benchmark::Counter(rows.built, benchmark::Counter::kAvgIterations);
    state.counters["cells_made"] = rows.made;
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableViewScrollLinkRows(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    LinkRows rows(texts);
    scrollTable(state, &rows);
    state.counters["rows_built"] = benchmark::Counter(rows.built, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TableViewScrollLinkRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QListViewScroll(benchmark::State& state)
{
    QStringListModel model(rowTexts());
    QListView list;
    list.resize(kPage);
    list.setModel(&model);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RowHeightDelegate rowHeight;
    list.setItemDelegate(&rowHeight);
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
    const auto list = reporter.nsPerFrame.find("BM_QListViewScroll/iterations:3");
    if (list == reporter.nsPerFrame.end())
        return 0;
    const std::pair<const char*, const char*> tables[] = {
        {"BM_TableViewScroll/iterations:3", "text rows"},
        {"BM_TableViewScrollLinkRows/iterations:3", "rows with a link label and a picture"},
    };
    std::printf("\n");
    for (const auto& [name, what] : tables) {
        const auto table = reporter.nsPerFrame.find(name);
        if (table != reporter.nsPerFrame.end())
            std::printf("frame while scrolling 10,000 %s: table view %.0f us, QListView %.0f us: %.2f times the baseline\n",
                        what, table->second / 1000, list->second / 1000, table->second / list->second);
    }
    return 0;
}
