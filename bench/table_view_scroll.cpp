// Scrolling a 10,000-row list from top to bottom, one frame drawn per step: the kit's table view
// against the floor (one widget painting only the rows in view from a text cache) and, as a second
// line, a QListView over the same rows (no scroll bar, no style sheet: like for like), measured in
// the same run; the ratios are printed at the end. A second table scrolls rows that hold a
// picture and a label with a link, as the history and community screens build them.
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"

#include "support/BenchMain.h"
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


namespace {

// Scrolls from top to bottom each case times in a run.
const int kScrolls = benchRounds(3);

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
    if (rows.built < kRows * state.iterations())
        state.SkipWithError("not every row was shown");
    state.counters["rows_built"] = benchmark::Counter(rows.built, benchmark::Counter::kAvgIterations);
    state.counters["cells_made"] = rows.made;
}
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMillisecond)->Iterations(kScrolls);

void BM_TableViewScrollRichRows(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    RichRows rows(texts);
    scrollTable(state, rows);
}
BENCHMARK(BM_TableViewScrollRichRows)->Unit(benchmark::kMillisecond)->Iterations(kScrolls);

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
BENCHMARK(BM_QListViewScroll)->Unit(benchmark::kMillisecond)->Iterations(kScrolls);

void BM_FloorListScroll(benchmark::State& state)
{
    const QStringList texts = rowTexts();
    FloorItemsView::Layout rows{QSize(kPage.width(), kRowHeight)};
    rows.separators = true;
    FloorItemsView list(kRows, rows, [&texts](int row) { return texts.at(row); });
    scrollFloorEachRound(state, list, kPage, kStep);
}
BENCHMARK(BM_FloorListScroll)->Unit(benchmark::kMillisecond)->Iterations(kScrolls);

} // namespace

int main(int argc, char** argv)
{
    // All scroll the same distance in the same steps, so the ratio of times is that of a frame.
    // A plain row's frame may cost three of the floor's, and no more than Qt's own list; rows with
    // a picture and a link label draw both at every frame, where the floor draws text: fifteen
    // floors' frames is still about a millisecond, far within a screen's frame.
    const std::string floor = "one widget painting only the rows in view from a text cache";
    const std::string scrolls = "/iterations:" + std::to_string(kScrolls);
    return runWidgetBenchmarks(
        argc, argv,
        {{"BM_TableViewScroll" + scrolls, "BM_FloorListScroll" + scrolls, 3, floor},
         {"BM_TableViewScroll" + scrolls, "BM_QListViewScroll" + scrolls, 1, "a QListView over the same rows"},
         {"BM_TableViewScrollRichRows" + scrolls, "BM_FloorListScroll" + scrolls, 15, floor}});
}
