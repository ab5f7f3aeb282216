// Scrolling a 10,000-item grid of captioned tiles from top to bottom, one frame drawn per step:
// the kit's collection view against the floor (one widget painting only the tiles in view from a
// text cache) and, as a second line, a QListView in icon mode over the same items (same tile and
// spacing, no scroll bar, no style sheet: like for like), measured in the same run; the ratios are
// printed at the end.
#include "platform/kit/CollectionView.h"
#include "platform/kit/CollectionViewCell.h"

#include "support/BenchMain.h"
#include "support/FloorItemsView.h"
#include "support/FrameScrolling.h"

#include <QAbstractListModel>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;
constexpr int kTile = 67;
constexpr int kSpacing = 10;
constexpr int kStep = 37;  // points per frame, not a multiple of a row
constexpr QSize kPage(320, 504);

QString captionOf(int item)
{
    return QStringLiteral("第%1张").arg(item);
}

QColor colourOf(int item)
{
    return QColor::fromHsv(item * 37 % 360, 120, 230);
}

class Tile : public CollectionViewCell
{
public:
    Tile() : CollectionViewCell(QStringLiteral("tile")), caption(new QLabel(contentView()))
    {
        caption->setAlignment(Qt::AlignCenter);
    }
    QLabel* caption;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CollectionViewCell::resizeEvent(event);
        caption->setGeometry(contentView()->rect());
    }
};

class Tiles : public CollectionViewDataSource
{
public:
    int built = 0;
    int made = 0;
    int numberOfItems(CollectionView*, int) override { return kItems; }
    CollectionViewCell* cellForItem(CollectionView* grid, const IndexPath& ip) override
    {
        ++built;
        auto* tile = static_cast<Tile*>(grid->dequeueReusableCell(QStringLiteral("tile")));
        if (!tile) {
            tile = new Tile;
            ++made;
        }
        tile->setBackgroundColor(colourOf(ip.row));
        tile->caption->setText(captionOf(ip.row));
        return tile;
    }
};

// The same items as a model: a caption on a coloured tile.
class TileModel : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kItems; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return captionOf(index.row());
        if (role == Qt::BackgroundRole)
            return QBrush(colourOf(index.row()));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
};

class TileDelegate : public QStyledItemDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(kTile, kTile); }
};

void BM_CollectionViewScroll(benchmark::State& state)
{
    Tiles tiles;
    CollectionView grid;
    grid.resize(kPage);
    grid.setItemSize(QSize(kTile, kTile));
    grid.setMinimumInteritemSpacing(kSpacing);
    grid.setMinimumLineSpacing(kSpacing);
    grid.setSectionInset(QMargins(kSpacing / 2, kSpacing / 2, kSpacing / 2, kSpacing / 2));
    grid.setDataSource(&tiles);
    grid.reloadData();
    grid.show();
    QImage frame(kPage, QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state)
        frames += scrollDrawingFrames(grid, kStep, frame);
    if (tiles.built < kItems * state.iterations())
        state.SkipWithError("not every tile was shown");
    state.SetItemsProcessed(frames);
    state.counters["items_built"] = benchmark::Counter(tiles.built, benchmark::Counter::kAvgIterations);
    state.counters["cells_made"] = tiles.made;
}
BENCHMARK(BM_CollectionViewScroll)->Unit(benchmark::kMillisecond);

void BM_QListViewIconModeScroll(benchmark::State& state)
{
    TileModel model;
    TileDelegate delegate;
    QListView list;
    list.setViewMode(QListView::IconMode);
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setFlow(QListView::LeftToRight);
    list.setWrapping(true);
    list.setUniformItemSizes(true);
    list.setGridSize(QSize(kTile + kSpacing, kTile + kSpacing));
    list.setItemDelegate(&delegate);
    list.setModel(&model);
    list.setFrameShape(QFrame::NoFrame);
    showLikeAKitView(list, kPage);
    QImage frame(kPage, QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state)
        frames += scrollDrawingFrames(list, kStep, frame);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_QListViewIconModeScroll)->Unit(benchmark::kMillisecond);

void BM_FloorGridScroll(benchmark::State& state)
{
    // As many tiles across as the collection view fits in the page.
    const int columns = (kPage.width() - kSpacing + kSpacing) / (kTile + kSpacing);
    FloorItemsView grid(kItems, {QSize(kTile, kTile), columns, kSpacing, kSpacing / 2, Qt::AlignCenter}, captionOf,
                        colourOf);
    scrollFloorEachRound(state, grid, kPage, kStep);
}
BENCHMARK(BM_FloorGridScroll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // All scroll the same distance in the same steps, so the ratio of times is that of a frame.
    // A frame of the kit's grid (reused cells with a label each) may cost five of the floor's, a
    // quarter of a millisecond or so, far within a screen's frame; and no more than Qt's own view.
    return runWidgetBenchmarks(
        argc, argv,
        {{"BM_CollectionViewScroll", "BM_FloorGridScroll", 5, "one widget painting only the tiles in view from a text cache"},
         {"BM_CollectionViewScroll", "BM_QListViewIconModeScroll", 1, "a QListView in icon mode over the same items"}});
}
