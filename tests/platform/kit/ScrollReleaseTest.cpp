// What a scroll view does when the finger lifts (the velocity it reports, where the content will
// rest, paging by flick speed) and what it shows while the content moves (fading indicators over
// an opaque content view).
#include "platform/kit/ScrollIndicators.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/VelocityTracker.h"

#include "support/Finger.h"
#include "support/PaintCounter.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(VelocityTrackerTest, TheVelocityIsTheFingersRecentMove)
{
    struct Sample {
        qreal x;
        qint64 ms;
    };
    struct Case {
        const char* what;
        QList<Sample> samples;
        qreal expected;  // points per second
    };
    const Case cases[] = {
        {"steady", {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}}, 1000},
        {"rested before the last sample", {{0, 0}, {10, 10}, {20, 20}, {20, 320}}, 0},
        {"turned back at the end", {{0, 0}, {100, 20}, {200, 40}, {150, 60}, {100, 80}}, -2500},
        {"one sample", {{30, 5}}, 0},
        {"events of another source (time went back) start afresh", {{0, 500}, {90, 510}, {200, 20}, {210, 30}}, 1000},
        {"quicker than the span: from the first", {{0, 0}, {20, 5}, {40, 10}}, 4000},
    };
    for (const Case& c : cases) {
        VelocityTracker tracker;
        for (const Sample& s : c.samples)
            tracker.addSample(QPointF(s.x, 2 * s.x), s.ms);
        EXPECT_EQ(tracker.velocity(), QPointF(c.expected, 2 * c.expected)) << c.what;
    }
}

TEST(ScrollViewPagingRuleTest, APageTurnsForALongDragOrAFlick)
{
    struct Case {
        const char* what;
        qreal start, offset, velocity, expected;
    };
    const Case cases[] = {
        {"short and slow: back", 672, 630, -100, 672},
        {"a fifth of a page: turns", 672, 600, -100, 336},
        {"short but fast: turns", 672, 660, -900, 336},
        {"fast the other way at the end: stays", 672, 672, 900, 672},
        {"fast against the move: stays", 672, 650, 900, 672},
        {"long to the next page, clamped to the last", 336, 500, 200, 672},
        {"past the start", 0, 0, -1000, 0},
        {"two pages in one drag", 0, 700, 0, 672},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollView::pageRestingOffset(c.start, c.offset, c.velocity, 336, 672), c.expected) << c.what;
}

// Records what the view says when the finger lifts, and may choose another resting place.
class ReleaseRecorder : public ScrollViewDelegate
{
public:
    void scrollViewWillEndDragging(ScrollView* view, const QPointF& v, QPointF* target) override
    {
        velocity = v;
        proposed = *target;
        offsetAtRelease = view->contentOffset();
        if (chosen)
            *target = *chosen;
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { ++rests; }

    std::optional<QPointF> chosen;
    QPointF velocity;
    QPointF proposed;
    QPointF offsetAtRelease;
    int rests = 0;
};

// A long list of labelled rows in a scroll view on a phone-wide window.
class LongContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.resize(320, 480);
        view = new ScrollView(&screen);
        view->setGeometry(0, 0, 320, 400);
        view->setContentSize(QSize(320, 4000));
        view->setScrollDelegate(&recorder);
        for (int i = 0; i < 100; ++i)
            (new QLabel(QStringLiteral("line %1").arg(i), view->contentView()))->setGeometry(10, 40 * i, 300, 40);
        screen.show();
        TestUi::settle();
    }

    void waitForRest()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->scroller()->state() == QScroller::Inactive; }, 5000));
    }

    QWidget screen;
    ScrollView* view = nullptr;
    ReleaseRecorder recorder;
};

TEST_F(LongContentTest, AFlickReportsItsVelocityAndComesToRestWhereItSaid)
{
    Finger::drag(view, QPoint(160, 350), QPoint(160, 150), 8, 8);
    EXPECT_GT(recorder.velocity.y(), 2000) << "the finger went up 200 points in 64 ms: the content goes down the list";
    EXPECT_EQ(recorder.velocity.x(), 0) << "a vertical drag has no sideways speed";
    EXPECT_GT(recorder.proposed.y(), recorder.offsetAtRelease.y() + 100) << "a flick glides on";
    EXPECT_TRUE(view->isDecelerating());
    waitForRest();
    EXPECT_NEAR(view->contentOffset().y(), recorder.proposed.y(), 1.0);
    EXPECT_EQ(recorder.rests, 1);
}

TEST_F(LongContentTest, AShortDragHeldStillBeforeLiftingIsNoFlick)
{
    Finger::press(view, QPoint(160, 300));
    for (int y : {280, 260, 240})
        Finger::moveTo(view, QPoint(160, y), 5);
    const bool followed = QTest::qWaitFor([&] { return view->contentOffset().y() == 60; }, 20000);
    Finger::release(view, QPoint(160, 240), 300);
    ASSERT_TRUE(followed) << "the content follows the finger";
    const QPointF left(0, 60);
    EXPECT_EQ(recorder.velocity, QPointF(0, 0));
    EXPECT_EQ(recorder.proposed, left);
    EXPECT_FALSE(view->isDecelerating()) << "the content stays where the finger left it";
    EXPECT_EQ(view->contentOffset(), left);
}

TEST_F(LongContentTest, TheDelegateMayChooseWhereTheContentRests)
{
    recorder.chosen = QPointF(0, 1200);
    Finger::drag(view, QPoint(160, 350), QPoint(160, 150), 8, 8);
    waitForRest();
    EXPECT_EQ(view->contentOffset(), QPointF(0, 1200));

    recorder.chosen = QPointF(0, 99999);
    Finger::drag(view, QPoint(160, 350), QPoint(160, 150), 8, 8);
    waitForRest();
    EXPECT_EQ(view->contentOffset(), view->maximumContentOffset()) << "never past the end";
}

// How dark a point of the view looks: a bar is dark over light content.
int darkness(ScrollView* view, const QPoint& point)
{
    return 255 - qGray(view->grab().toImage().pixel(point));
}

TEST_F(LongContentTest, IndicatorsShowWhileTheContentMovesAndFadeAtRest)
{
    auto* indicators = view->findChild<ScrollIndicators*>();
    ASSERT_NE(indicators, nullptr);
    EXPECT_FALSE(indicators->isVisible()) << "nothing shows before the content moves";
    const QPoint besideTheText(316, 30);
    const int bare = darkness(view, besideTheText);

    Finger::press(view, QPoint(160, 300));
    Finger::moveTo(view, QPoint(160, 250), 20);
    Finger::moveTo(view, QPoint(160, 200), 20);
    const bool followed = QTest::qWaitFor([&] { return view->contentOffset().y() == 100; }, 20000);
    const bool shown = indicators->isVisible();
    TestUi::saveScreenshot(&screen, QStringLiteral("kit_scroll_indicator"));
    Finger::release(view, QPoint(160, 200), 300);
    ASSERT_TRUE(followed);
    ASSERT_TRUE(shown);
    const QRect bar = indicators->verticalBar();
    EXPECT_EQ(bar.right(), 320 - 1 - ScrollIndicators::edgeGap) << "along the right edge";
    EXPECT_NEAR(bar.height(), 396 * 400 / 4000, 1) << "as long as the share of the content in view";
    EXPECT_TRUE(indicators->horizontalBar().isEmpty()) << "no bar along an axis that does not move";
    ASSERT_TRUE(bar.contains(besideTheText));
    EXPECT_GT(darkness(view, besideTheText), bare + 60) << "the bar is seen";

    view->setContentOffset(QPointF(0, 3600));
    EXPECT_EQ(indicators->verticalBar().bottom(), 400 - 1 - ScrollIndicators::edgeGap) << "at the end of the list, at the bottom";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicators->isVisible(); }, 20000)) << "and gone once the content rests";
    EXPECT_EQ(darkness(view, indicators->verticalBar().center()), bare);
}

TEST_F(LongContentTest, NoIndicatorWhereTheScreenTurnedItOffOrNothingMoves)
{
    auto* indicators = view->findChild<ScrollIndicators*>();
    view->setShowsVerticalScrollIndicator(false);
    view->setContentOffset(QPointF(0, 800));
    EXPECT_FALSE(indicators->isVisible());

    view->setShowsVerticalScrollIndicator(true);
    view->setContentSize(QSize(320, 300));
    view->setAlwaysBounceVertical(true);
    Finger::press(view, QPoint(160, 100));
    Finger::moveTo(view, QPoint(160, 150), 20);
    Finger::moveTo(view, QPoint(160, 200), 20);
    const bool pulled = QTest::qWaitFor([&] { return view->contentOffset().y() < -20; }, 20000);
    const bool barless = indicators->verticalBar().isEmpty() && !indicators->isVisible();
    Finger::release(view, QPoint(160, 200), 300);
    EXPECT_TRUE(pulled) << "the short content is pulled down all the same";
    EXPECT_TRUE(barless) << "content shorter than the view has no bar to show";
}

class WhiteRows : public TableViewDataSource
{
public:
    int numberOfRows(TableView*, int) override { return 200; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& row) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("r"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("r"));
        cell->textLabel()->setText(QString::number(row.row));
        return cell;
    }
};

TEST(OpaqueContentTest, AScrollingTableNeverRepaintsWhatLiesBeneathItsContent)
{
    QWidget screen;
    screen.resize(320, 480);
    WhiteRows rows;
    auto* table = new TableView(TableView::Style::Plain, &screen);
    table->setGeometry(0, 0, 320, 480);
    table->setDataSource(&rows);
    screen.show();
    TestUi::settle();
    PaintCounter beneath;
    table->installEventFilter(&beneath);
    screen.installEventFilter(&beneath);
    for (int y = 40; y <= 400; y += 40) {
        table->setContentOffset(QPointF(0, y));
        TestUi::settle();
    }
    EXPECT_EQ(beneath.paints, 0) << "the content view covers the table and the screen behind it";
    EXPECT_EQ(table->grab().toImage().pixelColor(200, 470), QColor(Qt::white)) << "its background is still the table's white";
}

TEST(OpaqueContentTest, AViewWithAStyleSheetOfItsOwnShowsThatBackground)
{
    QWidget screen;
    screen.resize(320, 480);
    auto* table = new TableView(TableView::Style::Plain, &screen);
    table->setGeometry(0, 0, 320, 480);
    table->setStyleSheet(QStringLiteral("TableView { background: rgb(250, 250, 250); }"));
    auto* grouped = new TableView(TableView::Style::Grouped, &screen);
    grouped->setGeometry(0, 0, 320, 480);
    grouped->hide();
    screen.show();
    TestUi::settle();
    EXPECT_EQ(table->grab().toImage().pixelColor(200, 300), QColor(250, 250, 250));
    EXPECT_EQ(grouped->grab().toImage().pixelColor(200, 300), QColor(0xef, 0xef, 0xf4));
}

} // namespace
