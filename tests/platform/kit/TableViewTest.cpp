#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScroller>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A list of numbered rows that counts how often the table asks for a row and how many cells it
// had to make, with the table on a phone-sized page.
class NumberedRows : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<QStringList> sections{{}};
    QStringList sectionTitles;
    int asked = 0;
    int made = 0;
    bool editable = true;
    QList<IndexPath> selected;
    QList<IndexPath> deleted;
    QList<IndexPath> longPressed;
    QString deleteTitle;
    int scrolled = 0;
    bool animatesDeletes = false;

    void fill(int rows, int from = 0)
    {
        for (int i = from; i < from + rows; ++i)
            sections[0] << QStringLiteral("row %1").arg(i);
    }

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRows(TableView*, int s) override { return int(sections.at(s).size()); }
    QString titleForHeader(TableView*, int s) override { return sectionTitles.value(s); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        ++asked;
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
            ++made;
        }
        cell->textLabel()->setText(sections.at(ip.section).at(ip.row));
        return cell;
    }
    bool canEditRow(TableView*, const IndexPath&) override { return editable; }
    void commitDelete(TableView* table, const IndexPath& ip) override
    {
        deleted << ip;
        sections[ip.section].removeAt(ip.row);
        table->deleteRows({ip}, animatesDeletes);
    }
    void didSelectRow(TableView*, const IndexPath& ip) override { selected << ip; }
    QString titleForDeleteConfirmationButton(TableView*, const IndexPath&) override { return deleteTitle; }
    void didLongPressRow(TableView*, const IndexPath& ip) override { longPressed << ip; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
};

// A plain table filling a phone page's content, shown, with `rows` as its source and delegate.
template <typename Rows>
TableView* showTableOn(QWidget& page, Rows& rows)
{
    page.resize(320, 504);
    auto* table = new TableView(TableView::Style::Plain, &page);
    table->setGeometry(0, 0, 320, 504);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    page.show();
    return table;
}

class TableRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table = showTableOn(page, rows);
    }

    void waitUntilStill()
    {
        QTRY_VERIFY_WITH_TIMEOUT(table->scroller()->state() == QScroller::Inactive, 5000);
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (TableViewCell* cell : table->visibleCells())
            texts << cell->textLabel()->text();
        return texts;
    }

    // The row of every cell in view is the row its text names.
    void expectCellsShowTheirRows() const
    {
        for (const IndexPath& ip : table->indexPathsForVisibleRows())
            EXPECT_EQ(table->cellForRow(ip)->textLabel()->text(), rows.sections.at(ip.section).at(ip.row));
    }

    QWidget page;
    NumberedRows rows;
    TableView* table = nullptr;
};

constexpr int kRowsInView = 504 / 44 + 1;  // a partly shown row at the bottom

TEST_F(TableRowsTest, TenThousandRowsBuildOnlyTheRowsInViewWhileScrollingToTheEnd)
{
    rows.fill(10000);
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(0), 10000);
    EXPECT_EQ(table->contentSize().height(), 10000 * 44);
    EXPECT_EQ(rows.asked, kRowsInView);
    EXPECT_EQ(shownTexts().first(), "row 0");

    int mostCells = 0;
    for (int y = 0; y <= 10000 * 44; y += 137) {
        table->setContentOffset(QPointF(0, y));
        mostCells = std::max(mostCells, int(table->visibleCells().size()));
    }
    EXPECT_LE(mostCells, kRowsInView + 1);
    EXPECT_LE(rows.made, kRowsInView + 2) << "cells that scroll out are used again";
    EXPECT_EQ(table->contentOffset().y(), 10000 * 44 - 504) << "the offset stops at the end";
    EXPECT_EQ(shownTexts().last(), "row 9999");
    expectCellsShowTheirRows();
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr) << "a row out of view has no cell";
}

// Rows that each hold a field, counting which rows began editing.
class FieldRows : public NumberedRows
{
public:
    QList<int> editingBegan;

    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("field"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("field"));
            auto* field = new QLineEdit(cell->contentView());
            field->setObjectName(QStringLiteral("field"));
            field->setGeometry(180, 5, 100, 30);
            field->installEventFilter(&focusWatch);
        }
        cell->findChild<QLineEdit*>(QStringLiteral("field"))->setProperty("row", ip.row);
        return cell;
    }

private:
    struct FocusWatch : QObject {
        FieldRows* rows;
        explicit FocusWatch(FieldRows* r) : rows(r) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::FocusIn)
                rows->editingBegan << watched->property("row").toInt();
            return false;
        }
    } focusWatch{this};
};

TEST(TableFieldRowsTest, AnEditedRowScrolledAwayTakesTheFocusWithItInsteadOfPassingItOn)
{
    QWidget page;
    FieldRows rows;
    rows.fill(40);
    auto* table = showTableOn(page, rows);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // The window gives its first field the focus as it becomes active; the user then taps row 2.
    rows.editingBegan.clear();
    auto* second = table->cellForRow({0, 2})->findChild<QLineEdit*>(QStringLiteral("field"));
    ASSERT_TRUE(TestUi::tap(second));
    ASSERT_EQ(rows.editingBegan, QList<int>{2});

    table->scrollToRow({0, 30}, TableView::ScrollPosition::Middle);
    TestUi::settle();
    EXPECT_EQ(rows.editingBegan, QList<int>{2}) << "no other row began editing";
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(TableRowsTest, AResizedTableShowsTheRowsOfItsNewSize)
{
    rows.fill(100);
    table->reloadData();
    table->setContentOffset(QPointF(0, 440));
    struct Case {
        const char* name;
        QSize size;
        int shown;
    };
    const QList<Case> cases{
        {"shorter", {320, 252}, 252 / 44 + 1},
        {"taller", {320, 600}, 600 / 44 + 1},
        {"narrower", {200, 600}, 600 / 44 + 1},
        {"wider and shorter", {320, 504}, kRowsInView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->resize(c.size);
        EXPECT_EQ(shownTexts().size(), c.shown);
        EXPECT_EQ(shownTexts().first(), "row 10");
        EXPECT_EQ(table->contentSize(), QSize(c.size.width(), 100 * 44));
        for (TableViewCell* cell : table->visibleCells())
            EXPECT_EQ(cell->width(), c.size.width());
        expectCellsShowTheirRows();
    }
}

TEST_F(TableRowsTest, AppendingAPageAsksOnlyForRowsComingIntoView)
{
    rows.fill(20);
    table->reloadData();
    table->setContentOffset(QPointF(0, 20 * 44 - 504));
    const int madeBefore = rows.made;

    // A reload asks again for the rows in view only, with cells from the pool.
    rows.asked = 0;
    rows.fill(20, 20);
    table->reloadData();
    EXPECT_EQ(rows.asked, int(table->visibleCells().size()));
    EXPECT_EQ(rows.made, madeBefore);

    // Inserting the next page below the view asks for nothing until it scrolls in.
    rows.asked = 0;
    QList<IndexPath> page;
    rows.fill(20, 40);
    for (int r = 40; r < 60; ++r)
        page << IndexPath{0, r};
    table->insertRows(page);
    EXPECT_EQ(rows.asked, 0);
    EXPECT_EQ(table->numberOfRows(0), 60);
    table->setContentOffset(table->contentOffset() + QPointF(0, 44));
    EXPECT_EQ(rows.asked, 1);
    expectCellsShowTheirRows();
}

TEST_F(TableRowsTest, SingleRowInsertDeleteAndReloadKeepTheOtherCells)
{
    rows.fill(5);
    table->reloadData();
    TableViewCell* first = table->cellForRow({0, 0});
    TableViewCell* third = table->cellForRow({0, 2});

    rows.asked = 0;
    rows.sections[0].insert(0, QStringLiteral("new"));
    table->insertRows({{0, 0}});
    EXPECT_EQ(rows.asked, 1);
    EXPECT_EQ(table->cellForRow({0, 1}), first) << "the old first row moved down";
    EXPECT_EQ(table->cellForRow({0, 1})->y(), 44);
    EXPECT_EQ(table->cellForRow({0, 3}), third);

    rows.asked = 0;
    rows.sections[0].removeAt(1);
    table->deleteRows({{0, 1}});
    EXPECT_EQ(rows.asked, 0);
    EXPECT_EQ(table->numberOfRows(0), 5);
    EXPECT_EQ(table->cellForRow({0, 2}), third);
    EXPECT_EQ(table->cellForRow({0, 2})->y(), 88);

    rows.sections[0][2] = QStringLiteral("changed");
    table->reloadRows({{0, 2}});
    EXPECT_EQ(rows.asked, 1);
    EXPECT_EQ(table->cellForRow({0, 2})->textLabel()->text(), "changed");
    EXPECT_EQ(table->cellForRow({0, 3})->textLabel()->text(), "row 3");
    expectCellsShowTheirRows();
}

TEST_F(TableRowsTest, DraggedListFollowsTheFingerAndKeepsGoingAfterAFlick)
{
    rows.fill(200);
    table->reloadData();
    rows.scrolled = 0;
    TestUi::drag(table, QPoint(160, 400), QPoint(160, 200), 10, 16);
    const qreal released = table->contentOffset().y();
    EXPECT_GE(released, 150) << "the content followed the finger up";
    EXPECT_EQ(table->contentOffset().x(), 0);
    EXPECT_GT(rows.scrolled, 0);
    waitUntilStill();
    EXPECT_GT(table->contentOffset().y(), released + 44) << "the flick carried on";
    EXPECT_TRUE(rows.selected.isEmpty()) << "a drag is not a tap";
    expectCellsShowTheirRows();
}

TEST_F(TableRowsTest, TapSelectsAndHighlightsTheRow)
{
    rows.fill(30);
    table->reloadData();
    TestUi::tap(table->cellForRow({0, 3}));
    EXPECT_EQ(rows.selected, (QList<IndexPath>{IndexPath{0, 3}}));
    EXPECT_TRUE(table->cellForRow({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRow({0, 2})->isSelected());

    // The highlight follows the row, not the reused cell.
    table->setContentOffset(QPointF(0, 600));
    for (TableViewCell* cell : table->visibleCells())
        EXPECT_FALSE(cell->isSelected()) << cell->textLabel()->text().toStdString();
    table->setContentOffset(QPointF(0, 0));
    EXPECT_TRUE(table->cellForRow({0, 3})->isSelected());
    table->deselectRow({0, 3});
    EXPECT_FALSE(table->cellForRow({0, 3})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableRowsTest, TapOnAMovingListStopsItWithoutSelecting)
{
    rows.fill(300);
    table->reloadData();
    TestUi::drag(table, QPoint(160, 450), QPoint(160, 100), 5, 10);
    ASSERT_TRUE(table->isDecelerating());
    const auto middle = table->indexPathForRowAtPoint(QPoint(160, 252) + table->contentOffset().toPoint());
    ASSERT_TRUE(middle);
    TestUi::tap(table->cellForRow(*middle));
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_TRUE(rows.selected.isEmpty());
}

TEST_F(TableRowsTest, SwipeRevealsTheTitledDeleteButtonAndItsTapReportsTheRow)
{
    rows.fill(10);
    rows.deleteTitle = QStringLiteral("解除绑定");
    table->reloadData();
    TestUi::drag(table, QPoint(250, 44 * 2 + 20), QPoint(100, 44 * 2 + 24));
    ASSERT_EQ(table->swipedRow(), std::optional(IndexPath{0, 2}));
    QPushButton* button = table->deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "解除绑定");
    QTRY_COMPARE(table->cellForRow({0, 2})->x(), -button->width());
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0)) << "a sideways drag does not scroll";

    TestUi::tap(button);
    EXPECT_EQ(rows.deleted, (QList<IndexPath>{IndexPath{0, 2}}));
    EXPECT_EQ(table->swipedRow(), std::nullopt);
    EXPECT_EQ(table->numberOfRows(0), 9);
    EXPECT_EQ(table->cellForRow({0, 2})->textLabel()->text(), "row 3");
    EXPECT_EQ(table->cellForRow({0, 2})->x(), 0);
    EXPECT_TRUE(rows.selected.isEmpty());
}

TEST_F(TableRowsTest, SwipeThatDoesNotRevealOrIsUndoneDeletesNothing)
{
    rows.fill(10);
    table->reloadData();

    // A short, slow swipe springs back.
    TestUi::drag(table, QPoint(250, 20), QPoint(225, 22), 3, 40);
    EXPECT_EQ(table->swipedRow(), std::nullopt);
    QTRY_COMPARE(table->cellForRow({0, 0})->x(), 0);
    QTRY_VERIFY(!table->deleteConfirmationButton()->isVisible());

    // A tap elsewhere while the button shows only puts the row back.
    TestUi::drag(table, QPoint(250, 20), QPoint(100, 22));
    ASSERT_TRUE(table->swipedRow());
    TestUi::tap(table->cellForRow({0, 5}));
    EXPECT_EQ(table->swipedRow(), std::nullopt);
    QTRY_COMPARE(table->cellForRow({0, 0})->x(), 0);
    EXPECT_TRUE(rows.selected.isEmpty());
    EXPECT_TRUE(rows.deleted.isEmpty());

    // Rows the data source keeps cannot be swiped.
    rows.editable = false;
    TestUi::drag(table, QPoint(250, 20), QPoint(100, 22));
    EXPECT_EQ(table->swipedRow(), std::nullopt);
    EXPECT_EQ(table->cellForRow({0, 0})->x(), 0);
}

TEST_F(TableRowsTest, LongPressReportsTheRowAndIsNotATap)
{
    rows.fill(10);
    table->reloadData();
    TestUi::longPress(table, QPoint(100, 44 * 4 + 10), TableView::longPressMilliseconds + 150);
    EXPECT_EQ(rows.longPressed, (QList<IndexPath>{IndexPath{0, 4}}));
    EXPECT_TRUE(rows.selected.isEmpty());
    EXPECT_FALSE(table->cellForRow({0, 4})->isHighlighted()) << "the lifted finger leaves no pressed row";

    TestUi::tap(table->cellForRow({0, 4}));
    EXPECT_EQ(rows.longPressed.size(), 1) << "a quick tap is no long press";
    EXPECT_EQ(rows.selected.size(), 1);
}

TEST_F(TableRowsTest, PullDownRefreshesOncePerPull)
{
    rows.fill(3);
    int refreshes = 0;
    table->setRefreshHeader(new PullRefreshControl(PullRefreshControl::Edge::Top, [&] { ++refreshes; }));
    table->reloadData();
    PullRefreshControl* header = table->refreshHeader();
    EXPECT_EQ(header->text(), "下拉刷新");

    TestUi::drag(table, QPoint(160, 100), QPoint(160, 180), 8);
    waitUntilStill();
    EXPECT_EQ(refreshes, 0) << "a pull that does not show the whole header does nothing";
    EXPECT_EQ(table->contentOffset().y(), 0);

    TestUi::drag(table, QPoint(160, 100), QPoint(160, 400), 15);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->text(), "正在刷新…");
    waitUntilStill();
    EXPECT_EQ(table->contentOffset().y(), -PullRefreshControl::controlHeight) << "the header stays in view";
    EXPECT_TRUE(header->isVisible());

    TestUi::drag(table, QPoint(160, 100), QPoint(160, 400), 15);
    EXPECT_EQ(refreshes, 1) << "no second refresh while one runs";

    header->endRefreshing();
    waitUntilStill();
    EXPECT_EQ(table->contentOffset().y(), 0);
    TestUi::drag(table, QPoint(160, 100), QPoint(160, 400), 15);
    EXPECT_EQ(refreshes, 2);
}

// The reply comes while the list still bounces back from the pull that asked for it: the header
// goes and the list comes to rest at its top, not where the bounce was heading.
TEST_F(TableRowsTest, ARefreshEndingWhileTheListStillMovesLeavesNoHeader)
{
    rows.fill(3);
    PullRefreshControl* header = nullptr;
    bool endedWhileMoving = false;
    // The reply lands at the first turn of the event loop after the release.
    table->setRefreshHeader(new PullRefreshControl(PullRefreshControl::Edge::Top, [&] {
        QTimer::singleShot(0, table, [&] {
            endedWhileMoving = table->contentOffset().y() < 0;
            header->endRefreshing();
        });
    }));
    table->reloadData();
    header = table->refreshHeader();

    TestUi::drag(table, QPoint(160, 100), QPoint(160, 400), 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !header->isRefreshing(); }, 5000));
    EXPECT_TRUE(endedWhileMoving) << "the reply came while the list was still pulled down";
    waitUntilStill();
    EXPECT_EQ(table->contentInset(), QMargins());
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_LE(header->mapTo(table, QPoint(0, header->height())).y(), 0) << "no header in view";
}

TEST_F(TableRowsTest, PullUpPastTheLastRowLoadsMoreOncePerPull)
{
    rows.fill(30);
    int loads = 0;
    table->setLoadMoreFooter(new PullRefreshControl(PullRefreshControl::Edge::Bottom, [&] { ++loads; }));
    table->reloadData();
    PullRefreshControl* footer = table->loadMoreFooter();

    // Scrolling to the end is not yet a pull.
    table->setContentOffset(QPointF(0, 30 * 44 - 504));
    EXPECT_EQ(loads, 0);
    TestUi::drag(table, QPoint(160, 450), QPoint(160, 150), 15);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->text(), "正在加载…");
    TestUi::drag(table, QPoint(160, 450), QPoint(160, 150), 15);
    EXPECT_EQ(loads, 1) << "no second load while one runs";
    waitUntilStill();

    // The page arrives; the next pull past its end loads again.
    rows.fill(20, 30);
    table->reloadData();
    footer->endRefreshing();
    table->setContentOffset(QPointF(0, 50 * 44 - 504));
    TestUi::drag(table, QPoint(160, 450), QPoint(160, 150), 15);
    EXPECT_EQ(loads, 2);

    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->text(), "没有更多数据了");
    waitUntilStill();
    TestUi::drag(table, QPoint(160, 450), QPoint(160, 150), 15);
    EXPECT_EQ(loads, 2) << "everything is loaded";
}

// Data already at hand: the screen ends the refresh inside the callback, while the finger is
// still on the list. The list comes to rest as it was, with no room kept for the control.
TEST_F(TableRowsTest, APullThatEndsAtOnceLeavesTheListAsItWas)
{
    rows.fill(30);
    const qreal end = 30 * 44 - 504;
    const struct {
        PullRefreshControl::Edge edge;
        qreal startOffset;
        QPoint from;
        QPoint to;
    } cases[] = {
        {PullRefreshControl::Edge::Top, 0, QPoint(160, 100), QPoint(160, 400)},
        {PullRefreshControl::Edge::Bottom, end, QPoint(160, 450), QPoint(160, 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge == PullRefreshControl::Edge::Top ? "pull down" : "pull up");
        int calls = 0;
        QPointer<PullRefreshControl> control;
        control = new PullRefreshControl(c.edge, [&] {
            ++calls;
            control->endRefreshing();
        });
        if (c.edge == PullRefreshControl::Edge::Top)
            table->setRefreshHeader(control);
        else
            table->setLoadMoreFooter(control);
        table->reloadData();
        table->setContentOffset(QPointF(0, c.startOffset));
        TestUi::drag(table, c.from, c.to, 15);
        waitUntilStill();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(table->contentInset(), QMargins());
        EXPECT_EQ(table->contentOffset().y(), c.startOffset);
        EXPECT_EQ(control->state(), PullRefreshControl::State::Idle);
        table->setRefreshHeader(nullptr);
        table->setLoadMoreFooter(nullptr);
    }
}

TEST_F(TableRowsTest, SectionHeadersSitAboveTheirRowsAndScrollAway)
{
    rows.sections = {{"a0", "a1"}, {"b0", "b1", "b2"}};
    rows.sectionTitles = {"A", "B"};
    table->reloadData();
    auto* headerB = TestUi::find<QLabel>(table, "sectionHeader_1");
    ASSERT_NE(headerB, nullptr);
    EXPECT_EQ(TestUi::text(headerB).trimmed(), "B");
    EXPECT_EQ(headerB->y(), 28 + 2 * 44);
    EXPECT_EQ(table->rectForRow({1, 0}).top(), 28 + 2 * 44 + 28);
    EXPECT_EQ(table->indexPathForRowAtPoint(QPoint(10, 28 + 2 * 44 + 30)), std::optional(IndexPath{1, 0}));
    EXPECT_EQ(table->indexPathForRowAtPoint(QPoint(10, 28 + 2 * 44 + 5)), std::nullopt) << "a header is no row";
}

TEST_F(TableRowsTest, DemoOnBothScreenHeights)
{
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        QWidget screen;
        screen.resize(320, ScreenProfile::pageHeight());
        auto* demo = new TableView(TableView::Style::Plain, &screen);
        demo->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
        NumberedRows data;
        data.sections = {{}, {}};
        data.sectionTitles = {QStringLiteral("今天"), QStringLiteral("昨天")};
        for (int i = 0; i < 6; ++i)
            data.sections[0] << QStringLiteral("体重 %1 kg").arg(60 + i);
        for (int i = 0; i < 10; ++i)
            data.sections[1] << QStringLiteral("体重 %1 kg").arg(70 + i);
        demo->setDataSource(&data);
        demo->setDelegate(&data);
        demo->setRefreshHeader(new PullRefreshControl(PullRefreshControl::Edge::Top));
        demo->reloadData();
        screen.show();
        demo->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(demo->scroller()->state() == QScroller::Inactive);
        demo->selectRow({0, 1});
        TestUi::drag(demo, QPoint(250, 50 + 28 + 44 * 2 + 20), QPoint(100, 50 + 28 + 44 * 2 + 20));
        EXPECT_TRUE(demo->swipedRow());
        QTRY_COMPARE(demo->swipeShift(), demo->deleteConfirmationButton()->width());
        TestUi::saveScreenshot(&screen, QStringLiteral("kit_table_view_%1").arg(height));
        EXPECT_LE(demo->visibleCells().size(), ScreenProfile::pageHeight() / 44 + 1);
    }
    ScreenProfile::setHeight(568);
}

// A finger that pulls up past the last row of a list whose screen named the footer's texts: the
// footer says what letting go would do, changes its mind when the finger goes back, and works
// with a turning spinner from the release until the screen has its page.
TEST(LoadMoreFooterTest, TheScreensTextsFollowTheFingerAndTheSpinnerTurnsWhileLoading)
{
    const QString idle = QStringLiteral("上拉可以加载更多");
    const QString armed = QStringLiteral("松开立即加载更多");
    const QString loading = QStringLiteral("正在加载更多的数据...");
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        Window window;
        ASSERT_EQ(window.height(), height);
        auto* screen = new ViewController;
        window.setRootViewController(screen);
        auto* list = new TableView(TableView::Style::Plain, screen);
        list->setGeometry(0, ScreenProfile::statusBarHeight, 320, height - ScreenProfile::statusBarHeight);
        NumberedRows data;
        data.fill(30);
        list->setDataSource(&data);
        list->setDelegate(&data);
        int loads = 0;
        auto* footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [&] { ++loads; });
        footer->setTitle(PullRefreshControl::State::Idle, idle);
        footer->setTitle(PullRefreshControl::State::Pulling, armed);
        footer->setTitle(PullRefreshControl::State::Refreshing, loading);
        list->setLoadMoreFooter(footer);
        list->reloadData();
        window.show();
        list->setContentOffset(QPointF(0, list->maximumContentOffset().y()));
        EXPECT_EQ(footer->text(), idle);

        const int bottom = list->height() - 20;
        QPoint finger(160, bottom);
        Finger::press(list, finger);
        // The finger sets off at once: a test held off the processor between the press and the
        // first moves must not look like a finger resting on a row (a long press takes the drag).
        finger.ry() -= 12;
        Finger::moveTo(list, finger);
        // Then it moves a few points a frame, as a real pull does, until `reached` holds.
        const auto moveUntil = [&](int step, const std::function<bool()>& reached) {
            for (int i = 0; i < 80 && !reached(); ++i) {
                finger.ry() += step;
                Finger::moveTo(list, finger);
                QTest::qWait(16);
            }
            return reached();
        };
        const auto pullUntil = [&](int step, const QString& text) {
            return moveUntil(step, [&] { return footer->text() == text; });
        };
        // Just past the end: the footer comes into view but still says to pull on.
        ASSERT_TRUE(moveUntil(-4, [&] { return list->contentOffset().y() > list->maximumContentOffset().y(); }));
        EXPECT_EQ(footer->text(), idle);
        ASSERT_TRUE(pullUntil(-8, armed));
        TestUi::saveScreenshot(&window, QStringLiteral("kit_load_more_armed_%1").arg(height));
        ASSERT_TRUE(pullUntil(+8, idle)) << "going back below the mark disarms it";
        Finger::release(list, finger);
        EXPECT_EQ(loads, 0) << "let go short of the mark";
        EXPECT_EQ(footer->text(), idle);
        QTRY_VERIFY(list->scroller()->state() == QScroller::Inactive);

        // That release flicked the list back up; at its end again, a pull all the way loads.
        list->setContentOffset(QPointF(0, list->maximumContentOffset().y()));
        TestUi::drag(list, QPoint(160, bottom), QPoint(160, bottom - 300), 15);

        EXPECT_EQ(loads, 1);
        EXPECT_EQ(footer->text(), loading);
        EXPECT_TRUE(footer->spinner()->isVisible());
        const int firstStep = footer->spinner()->step();
        QTRY_VERIFY(footer->spinner()->step() != firstStep);
        QTRY_VERIFY(list->scroller()->state() == QScroller::Inactive);
        EXPECT_LE(footer->mapTo(&window, QPoint(0, footer->height())).y(), height) << "the footer rests in view";
        EXPECT_GE(footer->mapTo(&window, QPoint(0, 0)).y(), list->y());
        TestUi::saveScreenshot(&window, QStringLiteral("kit_load_more_loading_%1").arg(height));

        footer->endRefreshing();
        EXPECT_EQ(footer->text(), idle);
        EXPECT_FALSE(footer->spinner()->isVisible());
    }
    ScreenProfile::setHeight(568);
}

} // namespace

namespace {

QColor colourAt(QWidget* widget, const QPoint& point)
{
    return widget->grab().toImage().pixelColor(point);
}

const QColor kPressedGrey(217, 217, 217);

TEST_F(TableRowsTest, AFingerRestingOnARowShowsItPressedApartFromTheSelection)
{
    rows.fill(30);
    // No delegate: a slow machine cannot turn the resting finger into a long press.
    table->setDelegate(nullptr);
    table->reloadData();
    TableViewCell* row = table->cellForRow({0, 3});
    const QPoint onRow(100, 44 * 3 + 22);
    const QPoint bareSpot(5, 44 * 3 + 5);

    Finger::press(table, onRow);
    QTRY_VERIFY(row->isHighlighted());
    EXPECT_EQ(colourAt(table, bareSpot), kPressedGrey);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "pressed is not yet selected";

    Finger::release(table, onRow);
    EXPECT_FALSE(row->isHighlighted());
    EXPECT_TRUE(row->isSelected()) << "the tap selected the row, which stays so";
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_EQ(colourAt(table, bareSpot), kPressedGrey);

    // Rows that cannot be chosen show no press.
    TableViewCell* other = table->cellForRow({0, 5});
    other->setSelectable(false);
    Finger::press(table, QPoint(100, 44 * 5 + 22));
    QTest::qWait(TableViewCell::highlightDelayMilliseconds * 3);
    EXPECT_FALSE(other->isHighlighted());
    Finger::release(table, QPoint(100, 44 * 5 + 22));
}

TEST_F(TableRowsTest, ATappedRowFadesBackWhenTheTableClearsItsSelection)
{
    rows.fill(30);
    table->setClearsSelectionAfterTap(true);
    table->reloadData();
    const QPoint bareSpot(5, 44 * 2 + 5);

    Finger::tapAt(table, QPoint(100, 44 * 2 + 22));
    EXPECT_EQ(rows.selected, (QList<IndexPath>{IndexPath{0, 2}})) << "the delegate heard of the tap";
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_NE(colourAt(table, bareSpot), QColor(Qt::white)) << "the row still shows the tap as it fades";
    QTRY_COMPARE(colourAt(table, bareSpot), QColor(Qt::white));

    // Selected by code (a screen restoring its choice), a row stays selected.
    table->selectRow({0, 4});
    EXPECT_TRUE(table->cellForRow({0, 4})->isSelected());
}

// The settings lists put a tapped row back while they hear of the tap.
class RowsThatDeselectOnTap : public NumberedRows
{
public:
    void didSelectRow(TableView* table, const IndexPath& ip) override
    {
        NumberedRows::didSelectRow(table, ip);
        table->deselectRow(ip);
    }
};

TEST_F(TableRowsTest, ARowTheDelegatePutsBackAtOnceStillShowsTheTapFading)
{
    RowsThatDeselectOnTap settings;
    settings.fill(30);
    table->setDataSource(&settings);
    table->setDelegate(&settings);
    table->reloadData();
    const QPoint bareSpot(5, 44 * 2 + 5);

    Finger::tapAt(table, QPoint(100, 44 * 2 + 22));
    EXPECT_EQ(settings.selected, (QList<IndexPath>{IndexPath{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_NE(colourAt(table, bareSpot), QColor(Qt::white)) << "the tap shows";
    QTRY_COMPARE(colourAt(table, bareSpot), QColor(Qt::white));

    // Put back by code outside a tap, a row loses its selection at once.
    table->selectRow({0, 4});
    table->deselectRow({0, 4});
    EXPECT_EQ(colourAt(table, QPoint(5, 44 * 4 + 5)), QColor(Qt::white));
}

// Where the row is when the finger lets go of a swipe, how fast it went over the last moments,
// and whether the row then glides open on its delete button or shut.
struct SwipeRelease {
    const char* name;
    bool startsOpen;
    int travel;     // finger's move to the right; negative to the left
    int steps;
    int msPerStep;  // of the finger's moves
    int holdMs;     // still before it lifts
    bool opens;
};

class TableSwipeTest : public TableRowsTest, public ::testing::WithParamInterface<SwipeRelease>
{
};

TEST_P(TableSwipeTest, TheRowGlidesToWhereTheFingerSentIt)
{
    rows.fill(10);
    table->reloadData();
    const int y = 44 * 2 + 22;
    const QPoint from(200, y);
    const QPoint to = from + QPoint(GetParam().travel, 0);
    // The moves carry their own times, but the long press is timed by the clock: a machine that
    // stalls for half a second between the press and the moves makes the gesture a long press,
    // which swallows the finger. A user would swipe again, and so does the test.
    for (int attempt = 0; attempt < 5; ++attempt) {
        rows.longPressed.clear();
        table->hideDeleteConfirmation();
        if (GetParam().startsOpen) {
            TestUi::drag(table, QPoint(250, y), QPoint(100, y));
            if (!rows.longPressed.isEmpty())
                continue;
            ASSERT_TRUE(table->deleteConfirmationButton()) << "the opening swipe never began";
            QTRY_COMPARE(table->swipeShift(), table->deleteConfirmationButton()->width());
        }
        Finger::press(table, from);
        for (int i = 1; i <= GetParam().steps; ++i)
            Finger::moveTo(table, from + (to - from) * i / GetParam().steps, GetParam().msPerStep);
        if (GetParam().holdMs > 0)
            Finger::releaseAfterHolding(table, to, GetParam().holdMs);
        else
            Finger::release(table, to);
        if (rows.longPressed.isEmpty())
            break;
    }
    ASSERT_TRUE(rows.longPressed.isEmpty()) << "every attempt became a long press";
    ASSERT_TRUE(table->deleteConfirmationButton()) << "the swipe never began";

    const int openShift = table->deleteConfirmationButton()->width();
    EXPECT_EQ(table->swipedRow().has_value(), GetParam().opens);
    QTRY_COMPARE(table->swipeShift(), GetParam().opens ? openShift : 0);
    QTRY_COMPARE(table->deleteConfirmationButton()->isVisible(), GetParam().opens);
    EXPECT_EQ(table->cellForRow({0, 2})->x(), -table->swipeShift()) << "the row shows where it rests";
    EXPECT_TRUE(rows.deleted.isEmpty());
    EXPECT_TRUE(rows.selected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Releases, TableSwipeTest,
    ::testing::Values(SwipeRelease{"SlowPastHalfOpens", false, -60, 12, 40, 0, true},
                      SwipeRelease{"SlowShortOfHalfShuts", false, -25, 5, 40, 0, false},
                      SwipeRelease{"QuickShortFlickOpens", false, -25, 3, 5, 0, true},
                      SwipeRelease{"QuickFlickHeldStillIsJudgedByDistance", false, -25, 3, 5, 200, false},
                      SwipeRelease{"QuickFlickBackShutsAnOpenRow", true, 15, 3, 5, 0, false},
                      SwipeRelease{"SlowSmallMoveBackKeepsItOpen", true, 15, 5, 40, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Records every place a widget is moved to.
class MoveRecorder : public QObject
{
public:
    explicit MoveRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QList<int> xs;
    QList<int> ys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            xs << static_cast<QWidget*>(watched)->x();
            ys << static_cast<QWidget*>(watched)->y();
        }
        return false;
    }
};

TEST_F(TableRowsTest, AnOpenRowGlidesShutWhenTappedAndTheRowsAfterADeletedOneSlideUp)
{
    rows.fill(10);
    rows.animatesDeletes = true;
    table->reloadData();
    TestUi::drag(table, QPoint(250, 44 * 2 + 22), QPoint(100, 44 * 2 + 22));
    QTRY_COMPARE(table->swipeShift(), table->deleteConfirmationButton()->width());

    // A tap shuts it in steps, not at once.
    MoveRecorder shutting(table->cellForRow({0, 2}));
    Finger::tapAt(table, QPoint(100, 44 * 6 + 22));
    QTRY_COMPARE(table->swipeShift(), 0);
    EXPECT_GE(shutting.xs.size(), 2) << "the row glided back";
    EXPECT_EQ(shutting.xs.last(), 0);
    EXPECT_TRUE(rows.selected.isEmpty()) << "the tap only shut the row";

    // Deleted by its button, the row fades while the rows after it slide up into its place.
    TestUi::drag(table, QPoint(250, 44 * 2 + 22), QPoint(100, 44 * 2 + 22));
    QTRY_VERIFY(table->deleteConfirmationButton()->isVisible() && table->swipeShift() > 0);
    TableViewCell* deleted = table->cellForRow({0, 2});
    TableViewCell* next = table->cellForRow({0, 3});
    MoveRecorder sliding(next);
    Finger::tapAt(table->deleteConfirmationButton(), QPoint(10, 10));
    EXPECT_EQ(rows.deleted, (QList<IndexPath>{IndexPath{0, 2}}));
    EXPECT_EQ(table->cellForRow({0, 2}), next);
    QTRY_COMPARE(next->y(), 44 * 2);
    EXPECT_GE(sliding.ys.size(), 2) << "the next row slid up";
    QTRY_VERIFY(!deleted->isVisible());
    expectCellsShowTheirRows();
}

TEST_F(TableRowsTest, AnimatedChangesStartFromWhereTheRowsWereAndEndWhereTheyBelong)
{
    rows.fill(10);
    table->reloadData();
    TableViewCell* fourth = table->cellForRow({0, 3});
    TableViewCell* fifth = table->cellForRow({0, 4});

    rows.sections[0].removeAt(3);
    table->deleteRows({{0, 3}}, true);
    EXPECT_EQ(table->cellForRow({0, 3}), fifth);
    EXPECT_EQ(fifth->y(), 44 * 4) << "the next row starts from its old place";
    EXPECT_TRUE(fourth->isVisible()) << "the deleted row is still fading out";
    QTRY_COMPARE(fifth->y(), 44 * 3);
    QTRY_VERIFY(!fourth->isVisible());

    rows.sections[0].insert(1, QStringLiteral("new"));
    TableViewCell* second = table->cellForRow({0, 1});
    table->insertRows({{0, 1}}, true);
    EXPECT_EQ(table->cellForRow({0, 2}), second);
    EXPECT_EQ(second->y(), 44) << "the row after the new one starts from its old place";
    ASSERT_NE(table->cellForRow({0, 1}), nullptr);
    EXPECT_EQ(table->cellForRow({0, 1})->y(), 44) << "the new row appears in its place";
    QTRY_COMPARE(second->y(), 88);
    expectCellsShowTheirRows();

    // A reload in the middle of a slide puts every row in its place at once.
    rows.sections[0].removeAt(0);
    table->deleteRows({{0, 0}}, true);
    table->reloadData();
    for (const IndexPath& ip : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->cellForRow(ip)->y(), table->rectForRow(ip).top());
    expectCellsShowTheirRows();
}

TEST_F(TableRowsTest, FourHundredThousandRowsScrollToTheLastOneAndItCanBeTapped)
{
    rows.fill(400000);
    table->reloadData();
    EXPECT_EQ(table->contentSize().height(), 400000 * 44) << "taller than any widget can be";

    for (const int row : {399999, 200000, 381300}) {
        table->scrollToRow({0, row}, TableView::ScrollPosition::Bottom);
        Finger::tapAt(table, QPoint(100, 504 - 22));
        ASSERT_FALSE(rows.selected.isEmpty()) << row;
        EXPECT_EQ(rows.selected.last(), (IndexPath{0, row}));
        TableViewCell* cell = table->cellForRow({0, row});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("row %1").arg(row));
        EXPECT_EQ(cell->mapTo(table, QPoint(0, 0)).y(), 504 - 44) << "shown at the bottom of the view";
    }
    // A drag near the end moves the rows as anywhere else.
    table->scrollToRow({0, 399999}, TableView::ScrollPosition::Bottom);
    TestUi::drag(table, QPoint(160, 100), QPoint(160, 300), 10, 40);
    QTRY_VERIFY(table->scroller()->state() == QScroller::Inactive);
    EXPECT_LT(table->contentOffset().y(), 400000 * 44 - 504 - 150);
    expectCellsShowTheirRows();
    for (TableViewCell* cell : table->visibleCells())
        EXPECT_EQ(cell->mapTo(table, QPoint(0, 0)).y(),
                  table->rectForRow(*table->indexPathForCell(cell)).top() - qRound(table->contentOffset().y()));
}

// Rows of five heights whose delegate offers one estimate for all, counting how often each
// row's height was asked.
class EstimatedRows : public NumberedRows
{
public:
    int estimate = 0;
    QHash<int, int> heightAsked;

    static int realHeight(int row) { return 30 + (row % 5) * 20; }
    static int heightsBefore(int row)
    {
        int sum = 0;
        for (int r = 0; r < row; ++r)
            sum += realHeight(r);
        return sum;
    }
    int heightForRow(TableView*, const IndexPath& ip) override
    {
        ++heightAsked[ip.row];
        return realHeight(ip.row);
    }
    int estimatedHeightForRow(TableView*, const IndexPath&) override { return estimate; }
};

struct Estimate {
    const char* name;
    int height;
};

class EstimatedRowsTest : public ::testing::TestWithParam<Estimate>
{
protected:
    void SetUp() override
    {
        rows.estimate = GetParam().height;
        rows.fill(kRows);
        table = showTableOn(page, rows);
        table->reloadData();
        rows.heightAsked.clear();
    }

    // Every row in view shows its own text at its own height, right under the row before it.
    void expectRowsInViewAtTheirPlaces()
    {
        const int offset = qRound(table->contentOffset().y());
        for (const IndexPath& ip : table->indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRow(ip);
            EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("row %1").arg(ip.row));
            EXPECT_EQ(cell->height(), EstimatedRows::realHeight(ip.row)) << "row " << ip.row;
            EXPECT_EQ(cell->mapTo(table, QPoint(0, 0)).y(), EstimatedRows::heightsBefore(ip.row) - offset)
                << "row " << ip.row;
        }
    }

    static constexpr int kRows = 1000;
    QWidget page;
    EstimatedRows rows;
    TableView* table = nullptr;
};

TEST_P(EstimatedRowsTest, RowsFarBelowTheViewAreMeasuredOnlyAsTheyComeNearAndEachOnce)
{
    // The view and a screen below it: at most 3 * 504 / 30 rows.
    rows.heightAsked.clear();
    table->reloadData();
    EXPECT_FALSE(rows.heightAsked.isEmpty());
    EXPECT_LT(rows.heightAsked.size(), 3 * 504 / 30 + 2);
    EXPECT_EQ(rows.heightAsked.value(kRows - 1), 0);
    expectRowsInViewAtTheirPlaces();

    // Scrolled through a step at a time, every row shows at its place and is asked its height once.
    for (int y = 0; y < table->contentSize().height(); y += 137) {
        table->setContentOffset(QPointF(0, y));
        expectRowsInViewAtTheirPlaces();
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_EQ(rows.heightAsked.size(), kRows);
    for (auto it = rows.heightAsked.cbegin(); it != rows.heightAsked.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "row " << it.key();
    EXPECT_EQ(table->contentSize().height(), EstimatedRows::heightsBefore(kRows));
    EXPECT_EQ(table->contentOffset().y(), table->contentSize().height() - 504) << "the offset stops at the end";
    EXPECT_EQ(table->rectForRow({0, kRows - 1}).bottom() + 1, table->contentSize().height());
}

TEST_P(EstimatedRowsTest, AJumpFarDownEndsWhereTheMeasuredRowsPutIt)
{
    // Straight to the end as the estimates had it, again and again as a finger would flick, until
    // the list stops moving: it stops at the end of the measured rows.
    qreal before = -1;
    for (int jumps = 0; jumps < kRows && table->contentOffset().y() != before; ++jumps) {
        before = table->contentOffset().y();
        table->setContentOffset(QPointF(0, 1e9));
    }
    EXPECT_EQ(table->contentSize().height(), EstimatedRows::heightsBefore(kRows));
    EXPECT_EQ(table->contentOffset().y(), table->contentSize().height() - 504);
    const QList<IndexPath> shown = table->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), (IndexPath{0, kRows - 1}));
    expectRowsInViewAtTheirPlaces();
}

TEST_P(EstimatedRowsTest, ARowScrolledToLandsAtItsMeasuredPlaceAndATapThereSelectsIt)
{
    struct Case {
        int row;
        TableView::ScrollPosition position;
        int topInView;  // where the row's top shows
    };
    const QList<Case> cases{
        {700, TableView::ScrollPosition::Top, 0},
        {400, TableView::ScrollPosition::Top, 0},
        {kRows - 1, TableView::ScrollPosition::Bottom, 504 - EstimatedRows::realHeight(kRows - 1)},
        {850, TableView::ScrollPosition::Bottom, 504 - EstimatedRows::realHeight(850)},
    };
    for (const Case& c : cases) {
        table->scrollToRow({0, c.row}, c.position);
        TableViewCell* cell = table->cellForRow({0, c.row});
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(cell->mapTo(table, QPoint(0, 0)).y(), c.topInView) << c.row;
        EXPECT_EQ(table->rectForRow({0, c.row}).top(), EstimatedRows::heightsBefore(c.row)) << c.row;
        Finger::tapAt(table, QPoint(100, c.topInView + 10));
        ASSERT_FALSE(rows.selected.isEmpty()) << c.row;
        EXPECT_EQ(rows.selected.last(), (IndexPath{0, c.row}));
        expectRowsInViewAtTheirPlaces();
    }
}

INSTANTIATE_TEST_SUITE_P(Estimates, EstimatedRowsTest,
                         ::testing::Values(Estimate{"under", 20}, Estimate{"over", 100}, Estimate{"near", 70}),
                         [](const ::testing::TestParamInfo<Estimate>& info) { return std::string(info.param.name); });

// Every third row has a picture and a detail; the others have neither. Cells are reused across
// both kinds.
class MixedRows : public TableViewDataSource
{
public:
    static bool hasPicture(int row) { return row % 3 == 0; }

    int numberOfRows(TableView*, int) override { return 60; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& ip) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("member"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("member"));
        cell->textLabel()->setText(QStringLiteral("成员 %1").arg(ip.row));
        if (hasPicture(ip.row)) {
            QPixmap head(30, 30);
            head.fill(QColor(8, 152, 255));
            cell->imageView()->setPixmap(head);
            cell->detailTextLabel()->setText(QStringLiteral("体重 %1 kg").arg(50 + ip.row));
        } else {
            cell->imageView()->clear();
            cell->detailTextLabel()->clear();
        }
        return cell;
    }
};

class MixedRowsTest : public ::testing::TestWithParam<int>
{
};

TEST_P(MixedRowsTest, ReusedRowsPlaceTheirTextByWhetherTheyHaveAPicture)
{
    const int height = GetParam();
    ScreenProfile::setHeight(height);
    QWidget screen;
    screen.resize(320, ScreenProfile::pageHeight());
    auto* table = new TableView(TableView::Style::Plain, &screen);
    table->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    MixedRows rows;
    table->setDataSource(&rows);
    table->reloadData();
    screen.show();

    const auto expectRowsLookRight = [&] {
        for (const IndexPath& ip : table->indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRow(ip);
            const bool picture = MixedRows::hasPicture(ip.row);
            EXPECT_EQ(cell->imageView()->isVisible(), picture) << "row " << ip.row;
            EXPECT_EQ(cell->textLabel()->x(), picture ? 55 : 15) << "row " << ip.row;
            if (picture)
                EXPECT_LT(cell->textLabel()->geometry().bottom(), cell->detailTextLabel()->y()) << "row " << ip.row;
            else
                EXPECT_EQ(cell->textLabel()->geometry().center().y(), cell->rect().center().y())
                    << "row " << ip.row << ": a lone text sits in the middle";
        }
    };
    for (int drag = 0; drag < 4; ++drag) {
        TestUi::drag(table, QPoint(160, 300), QPoint(160, 300 - 44 * 4 - 7), 10, 40);
        QTRY_VERIFY(table->scroller()->state() == QScroller::Inactive);
        expectRowsLookRight();
    }
    TestUi::saveScreenshot(&screen, QStringLiteral("kit_table_mixed_rows_%1").arg(height));
    ScreenProfile::setHeight(568);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, MixedRowsTest, ::testing::Values(568, 480));

} // namespace
