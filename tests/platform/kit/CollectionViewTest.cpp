#include "platform/kit/CollectionFlowLayout.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/CollectionViewCell.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QScroller>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Flow layout: how many items a row holds and where they go.

struct FlowCase {
    const char* name;
    int width;
    CollectionFlowLayout::Section section;
    int columns;
    int itemIndex;
    QRect itemRect;
    int contentHeight;
};

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase>
{
};

TEST_P(FlowLayoutTest, PlacesItemsInJustifiedRows)
{
    const FlowCase& c = GetParam();
    CollectionFlowLayout layout;
    layout.setWidth(c.width);
    layout.setSections({c.section});
    EXPECT_EQ(layout.columns(0), c.columns);
    EXPECT_EQ(layout.itemRect({0, c.itemIndex}), c.itemRect);
    EXPECT_EQ(layout.contentHeight(), c.contentHeight);
}

CollectionFlowLayout::Section section(int items, QSize size, int header, QMargins inset, int spacing, int line)
{
    CollectionFlowLayout::Section s;
    s.items = items;
    s.itemSize = size;
    s.headerHeight = header;
    s.inset = inset;
    s.interitemSpacing = spacing;
    s.lineSpacing = line;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowLayoutTest,
    ::testing::Values(
        // 4 x 67 + 3 x 10 fits 300; the leftover is shared so the fourth item ends at the inset.
        FlowCase{"LastOfARowReachesTheRightInset", 320, section(10, {67, 67}, 0, {10, 10, 10, 10}, 10, 10), 4, 3,
                 QRect(243, 10, 67, 67), 10 + 3 * 67 + 2 * 10 + 10},
        FlowCase{"SecondRowBelowTheLineSpacing", 320, section(10, {67, 67}, 0, {10, 10, 10, 10}, 10, 10), 4, 4,
                 QRect(10, 87, 67, 67), 241},
        FlowCase{"HeaderPushesTheItemsDown", 320, section(3, {100, 50}, 30, {0, 5, 0, 5}, 0, 0), 3, 2,
                 QRect(220, 35, 100, 50), 30 + 5 + 50 + 5},
        FlowCase{"WiderThanTheRoomGetsARowOfItsOwn", 100, section(2, {150, 40}, 0, {10, 0, 10, 0}, 10, 4), 1, 1,
                 QRect(10, 44, 150, 40), 84},
        FlowCase{"ExactlyOneFitsNoSpacingNeeded", 320, section(2, {300, 40}, 0, {10, 0, 10, 0}, 10, 0), 1, 0,
                 QRect(10, 0, 300, 40), 80},
        FlowCase{"NoItemsIsHeaderAndInsetsOnly", 320, section(0, {50, 50}, 24, {0, 8, 0, 8}, 10, 10), 5, 0, QRect(),
                 24 + 16}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST(FlowLayoutBandTest, FindsOnlyTheItemsMeetingABand)
{
    CollectionFlowLayout layout;
    layout.setWidth(320);
    // Rows of 4 from y 10, each 67 high and 10 apart; a second section below with a 30 header.
    layout.setSections({section(10, {67, 67}, 0, {10, 10, 10, 10}, 10, 10),
                        section(5, {150, 40}, 30, {0, 0, 0, 0}, 20, 0)});
    const auto items = [&](int top, int bottom) {
        QList<int> found;
        for (const IndexPath& ip : layout.itemsInBand(top, bottom))
            found << ip.section * 100 + ip.row;
        return found;
    };
    EXPECT_EQ(items(0, 10), QList<int>{}) << "the top inset alone";
    EXPECT_EQ(items(77, 87), QList<int>{}) << "the gap between two rows";
    EXPECT_EQ(items(76, 88), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "a point of each row";
    EXPECT_EQ(items(164, 300), (QList<int>{8, 9, 100, 101}));
    EXPECT_EQ(layout.headersInBand(240, 260), QList<int>{1});
    EXPECT_EQ(layout.headerRect(1), QRect(0, 241, 320, 30));
    EXPECT_EQ(layout.itemAt(QPoint(80, 30)), std::nullopt) << "between two items";
    EXPECT_EQ(layout.itemAt(QPoint(250, 100)), std::optional(IndexPath{0, 7}));
    EXPECT_EQ(layout.itemAt(QPoint(10, 250)), std::nullopt) << "on a header";
}

// A grid of pictures with a caption cell every fifth item: two kinds of cell share the pool.

QColor colourOf(int item)
{
    return QColor(QColor::fromHsv(item * 37 % 360, 200, 220).rgb());
}

class PictureCell : public CollectionViewCell
{
public:
    PictureCell() : CollectionViewCell(QStringLiteral("picture")), picture(new ImageView(contentView()))
    {
        picture->setContentMode(ImageView::ContentMode::AspectFill);
    }
    void prepareForReuse() override { picture->setImage(QImage()); }
    ImageView* picture;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CollectionViewCell::resizeEvent(event);
        picture->setGeometry(contentView()->rect());
    }
};

class CaptionCell : public CollectionViewCell
{
public:
    CaptionCell() : CollectionViewCell(QStringLiteral("caption")), caption(new QLabel(contentView()))
    {
        caption->setAlignment(Qt::AlignCenter);
        setBackgroundColor(QColor(0xef, 0xef, 0xf4));
    }
    QLabel* caption;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CollectionViewCell::resizeEvent(event);
        caption->setGeometry(contentView()->rect());
    }
};

class Album : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    QList<int> sectionSizes{10000};
    QStringList headers;
    int madePictures = 0;
    int madeCaptions = 0;
    QList<IndexPath> selected;

    static bool isCaption(int item) { return item % 5 == 0; }

    int numberOfSections(CollectionView*) override { return int(sectionSizes.size()); }
    int numberOfItems(CollectionView*, int s) override { return sectionSizes.at(s); }
    CollectionViewCell* cellForItem(CollectionView* grid, const IndexPath& ip) override
    {
        if (isCaption(ip.row)) {
            auto* cell = static_cast<CaptionCell*>(grid->dequeueReusableCell(QStringLiteral("caption")));
            if (!cell) {
                cell = new CaptionCell;
                ++madeCaptions;
            }
            cell->caption->setText(QStringLiteral("第%1张").arg(ip.row));
            return cell;
        }
        auto* cell = static_cast<PictureCell*>(grid->dequeueReusableCell(QStringLiteral("picture")));
        if (!cell) {
            cell = new PictureCell;
            ++madePictures;
        }
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colourOf(ip.row));
        cell->picture->setImage(image);
        return cell;
    }
    QWidget* viewForHeader(CollectionView*, int s) override
    {
        auto* label = new QLabel(headers.value(s));
        label->setObjectName(QStringLiteral("albumHeader%1").arg(s));
        label->setIndent(8);
        return label;
    }
    int heightForHeader(CollectionView*, int s) override { return headers.value(s).isEmpty() ? 0 : 30; }
    // A section of its own may hold wider tiles, edge to edge.
    QSize sizeForItems(CollectionView* grid, int s) override
    {
        return s == wideSection ? QSize(150, 40) : CollectionViewDelegate::sizeForItems(grid, s);
    }
    QMargins insetForSection(CollectionView* grid, int s) override
    {
        return s == wideSection ? QMargins() : CollectionViewDelegate::insetForSection(grid, s);
    }
    int wideSection = -1;
    void didSelectItem(CollectionView*, const IndexPath& ip) override { selected << ip; }
};

class CollectionViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.resize(320, 504);
        grid = new CollectionView(&page);
        grid->setGeometry(0, 0, 320, 504);
        grid->setItemSize(QSize(67, 67));
        grid->setMinimumInteritemSpacing(10);
        grid->setMinimumLineSpacing(10);
        grid->setSectionInset(QMargins(10, 10, 10, 10));
        grid->setDataSource(&album);
        grid->setDelegate(&album);
        page.show();
    }

    // Every cell in view shows its own item: a caption cell with its number, or a picture cell
    // with its colour (a reused cell keeps nothing of its last item).
    void expectCellsShowTheirItems() const
    {
        for (const IndexPath& ip : grid->indexPathsForVisibleItems()) {
            CollectionViewCell* cell = grid->cellForItem(ip);
            SCOPED_TRACE(ip.row);
            if (Album::isCaption(ip.row)) {
                auto* caption = dynamic_cast<CaptionCell*>(cell);
                ASSERT_NE(caption, nullptr) << "a caption item got a picture cell";
                EXPECT_EQ(caption->caption->text(), QStringLiteral("第%1张").arg(ip.row));
            } else {
                auto* picture = dynamic_cast<PictureCell*>(cell);
                ASSERT_NE(picture, nullptr) << "a picture item got a caption cell";
                EXPECT_EQ(picture->picture->image().pixelColor(0, 0), colourOf(ip.row));
            }
            EXPECT_EQ(cell->geometry().translated(0, grid->contentViewTop()), grid->rectForItem(ip));
            EXPECT_TRUE(cell->isVisible());
        }
    }

    // Rows of 4 items 77 apart, from y 10; 504 high shows 7 rows, 8 while between rows.
    static constexpr int kMostCellsInView = 8 * 4;

    QWidget page;
    Album album;
    CollectionView* grid = nullptr;
};

TEST_F(CollectionViewTest, TenThousandMixedItemsBuildOnlyWhatIsInViewAllTheWayToTheEnd)
{
    grid->reloadData();
    EXPECT_EQ(grid->numberOfItems(0), 10000);
    EXPECT_EQ(grid->contentSize().height(), 10 + 2500 * 67 + 2499 * 10 + 10);
    EXPECT_LE(grid->visibleCells().size(), kMostCellsInView);
    expectCellsShowTheirItems();

    // A finger drags a little, then the rest of the way goes by steps that are no multiple of a row.
    Finger::drag(grid, QPoint(160, 400), QPoint(160, 100), 10, 16);
    QTRY_VERIFY(grid->scroller()->state() == QScroller::Inactive);
    EXPECT_GT(grid->contentOffset().y(), 250);
    expectCellsShowTheirItems();
    int mostCells = 0;
    for (int y = int(grid->contentOffset().y()); y <= grid->contentSize().height(); y += 131) {
        grid->setContentOffset(QPointF(0, y));
        mostCells = std::max(mostCells, int(grid->visibleCells().size()));
    }
    EXPECT_LE(mostCells, kMostCellsInView);
    EXPECT_LE(album.madePictures + album.madeCaptions, kMostCellsInView + 8) << "cells scrolled out are used again";
    EXPECT_EQ(grid->contentOffset().y(), grid->contentSize().height() - 504) << "the offset stops at the end";
    expectCellsShowTheirItems();
    EXPECT_TRUE(grid->cellForItem({0, 9999})) << "the last item is in view";
    EXPECT_EQ(grid->cellForItem({0, 0}), nullptr) << "an item out of view has no cell";

    // The last item is where a finger finds it, and a tap on it selects that item.
    const QRect last = grid->rectForItem({0, 9999}).translated(0, -int(grid->contentOffset().y()));
    ASSERT_TRUE(grid->rect().contains(last));
    Finger::tapAt(grid, last.center());
    EXPECT_EQ(album.selected, (QList<IndexPath>{{0, 9999}}));
}

TEST_F(CollectionViewTest, ATapChoosesTheItemUnderTheFingerAndNothingBetweenItems)
{
    grid->reloadData();
    const QRect item6 = grid->rectForItem({0, 6});
    Finger::tapAt(grid, item6.center());
    EXPECT_EQ(album.selected, (QList<IndexPath>{{0, 6}}));
    EXPECT_EQ(grid->indexPathForSelectedItem(), std::nullopt) << "the tap's selection clears";
    EXPECT_FALSE(grid->cellForItem({0, 6})->isSelected());

    Finger::tapAt(grid, QPoint(item6.right() + 5, item6.center().y()));  // in the spacing
    Finger::tapAt(grid, QPoint(160, 5));                                 // in the top inset
    EXPECT_EQ(album.selected.size(), 1);

    // A grid that keeps its choice shows the chosen item, and only it.
    grid->setClearsSelectionAfterTap(false);
    Finger::tapAt(grid, grid->rectForItem({0, 1}).center());
    Finger::tapAt(grid, grid->rectForItem({0, 2}).center());
    EXPECT_EQ(grid->indexPathForSelectedItem(), std::optional(IndexPath{0, 2}));
    EXPECT_FALSE(grid->cellForItem({0, 1})->isSelected());
    EXPECT_TRUE(grid->cellForItem({0, 2})->isSelected());
}

TEST_F(CollectionViewTest, AFingerRestingShowsThePressAndADragFromAnItemSelectsNothing)
{
    grid->reloadData();
    const QPoint onItem = grid->rectForItem({0, 9}).center();
    CollectionViewCell* cell = grid->cellForItem({0, 9});
    const QColor unpressed = grid->grab().toImage().pixelColor(onItem);

    Finger::press(grid, onItem);
    QTRY_VERIFY(cell->isHighlighted());
    EXPECT_NE(grid->grab().toImage().pixelColor(onItem), unpressed) << "the pressed item is darker";
    Finger::release(grid, onItem);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(album.selected, (QList<IndexPath>{{0, 9}}));

    // A drag that starts on an item scrolls; the item neither stays pressed nor is chosen.
    album.selected.clear();
    Finger::press(grid, onItem);
    QTRY_VERIFY(cell->isHighlighted());
    Finger::moveTo(grid, onItem - QPoint(0, 40));
    Finger::moveTo(grid, onItem - QPoint(0, 80));
    Finger::release(grid, onItem - QPoint(0, 80));
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(album.selected.isEmpty());
    QTRY_VERIFY(grid->contentOffset().y() > 0);  // it scrolled instead
}

TEST_F(CollectionViewTest, SectionsStartBelowTheirHeadersAndAReloadFollowsTheData)
{
    album.sectionSizes = {6, 3};
    album.headers = {QStringLiteral("早餐"), QStringLiteral("午餐")};
    grid->reloadData();
    auto* breakfast = TestUi::find<QLabel>(grid, QStringLiteral("albumHeader0"));
    auto* lunch = TestUi::find<QLabel>(grid, QStringLiteral("albumHeader1"));
    ASSERT_TRUE(breakfast && lunch);
    EXPECT_EQ(breakfast->geometry(), QRect(0, 0, 320, 30));
    // Two rows of 4 under the first header; the second header right after its bottom inset.
    EXPECT_EQ(lunch->y(), 30 + 10 + 67 + 10 + 67 + 10);
    EXPECT_EQ(grid->rectForItem({1, 0}).top(), lunch->geometry().bottom() + 1 + 10);
    Finger::tapAt(grid, lunch->geometry().center());
    EXPECT_TRUE(album.selected.isEmpty()) << "a header is no item";
    Finger::tapAt(grid, grid->rectForItem({1, 2}).center());
    EXPECT_EQ(album.selected, (QList<IndexPath>{{1, 2}}));

    // The second section's own tiles: two to a row, from edge to edge, right under the header.
    const int lunchTop = lunch->y();
    album.wideSection = 1;
    grid->reloadData();
    EXPECT_EQ(grid->rectForItem({1, 0}), QRect(0, lunchTop + 30, 150, 40));
    EXPECT_EQ(grid->rectForItem({1, 1}), QRect(170, lunchTop + 30, 150, 40));
    EXPECT_EQ(grid->rectForItem({1, 2}), QRect(0, lunchTop + 30 + 40 + 10, 150, 40));
    EXPECT_EQ(grid->cellForItem({1, 1})->geometry(), grid->rectForItem({1, 1}));
    EXPECT_EQ(grid->rectForItem({0, 5}), QRect(88, 117, 67, 67)) << "the first section keeps the grid's";
    album.wideSection = -1;

    // Fewer items: cells of items gone leave the screen, the headers follow.
    album.sectionSizes = {2, 1};
    grid->reloadData();
    EXPECT_EQ(grid->visibleCells().size(), 3);
    EXPECT_EQ(grid->cellForItem({0, 5}), nullptr);
    EXPECT_EQ(TestUi::find<QLabel>(grid, QStringLiteral("albumHeader1"))->y(), 30 + 10 + 67 + 10);
    expectCellsShowTheirItems();
}

TEST_F(CollectionViewTest, ScrollingToAnItemBringsItWhereAsked)
{
    grid->reloadData();
    const QRect item = grid->rectForItem({0, 5001});  // row 1250
    struct Case {
        CollectionView::ScrollPosition position;
        int offset;
    };
    for (const Case& c : {Case{CollectionView::ScrollPosition::Top, item.top()},
                          Case{CollectionView::ScrollPosition::Middle, item.center().y() - 504 / 2},
                          Case{CollectionView::ScrollPosition::Bottom, item.bottom() + 1 - 504}}) {
        grid->setContentOffset(QPointF(0, 0));
        grid->scrollToItem({0, 5001}, c.position);
        EXPECT_EQ(grid->contentOffset().y(), c.offset);
        EXPECT_TRUE(grid->cellForItem({0, 5001})) << "its cell is built";
        expectCellsShowTheirItems();
    }
    // Already in view, the smallest move is none.
    grid->scrollToItem({0, 5001}, CollectionView::ScrollPosition::None);
    EXPECT_EQ(grid->contentOffset().y(), item.bottom() + 1 - 504);
    grid->scrollToItem({0, 10000}, CollectionView::ScrollPosition::Top);  // no such item
    EXPECT_EQ(grid->contentOffset().y(), item.bottom() + 1 - 504);
}

TEST(CollectionViewDemoTest, DemoOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        Window window;
        window.show();
        auto* grid = new CollectionView(&window);
        grid->setGeometry(0, 64, 320, window.height() - 64);
        grid->setItemSize(QSize(96, 96));
        grid->setMinimumInteritemSpacing(8);
        grid->setMinimumLineSpacing(8);
        grid->setSectionInset(QMargins(8, 8, 8, 8));
        Album album;
        album.sectionSizes = {5, 40};
        album.headers = {QStringLiteral("我的收藏"), QStringLiteral("全部图片")};
        grid->setDataSource(&album);
        grid->setDelegate(&album);
        grid->show();
        grid->reloadData();
        TestUi::saveScreenshot(&window, QStringLiteral("kit_grid_view_%1").arg(height));
    }
    ScreenProfile::setHeight(568);
}

} // namespace
