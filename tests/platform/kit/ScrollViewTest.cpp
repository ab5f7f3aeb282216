#include "platform/kit/ScrollView.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Trackpad.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPushButton>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A form on a phone-wide screen: the view at `frame`, its content `contentHeight` high.
ScrollView* formOn(QWidget& screen, int screenHeight, const QRect& frame, int contentHeight)
{
    screen.resize(320, screenHeight);
    auto* form = new ScrollView(&screen);
    form->setGeometry(frame);
    form->setContentSize(QSize(320, contentHeight));
    return form;
}

// Counts what the view tells its delegate.
class RestCounter : public ScrollViewDelegate
{
public:
    void scrollViewDidEndDecelerating(ScrollView*) override { ++rests; }
    int rests = 0;
};

// Four numbered pages side by side, paged, on a phone-wide window.
class PagedScrollViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.resize(320, 400);
        view = new ScrollView(&page);
        view->setGeometry(0, 0, 320, 400);
        view->setPagingEnabled(true);
        view->setContentSize(QSize(4 * 320, 0));
        view->setScrollDelegate(&counter);
        for (int i = 0; i < 4; ++i) {
            auto* label = new QLabel(QStringLiteral("page %1").arg(i + 1), view->contentView());
            label->setGeometry(320 * i, 0, 320, 400);
        }
        page.show();
    }

    void swipe(int distance, int msPerStep = 5, int restBeforeLifting = 1)
    {
        const QPoint start(160 + distance / 2, 200);
        const QPoint end = start - QPoint(distance, 0);
        Finger::press(view, start);
        for (int i = 1; i <= 4; ++i)
            Finger::moveTo(view, start + (end - start) * i / 4, msPerStep);
        Finger::release(view, end, restBeforeLifting);
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->scroller()->state() == QScroller::Inactive; }, 20000));
    }

    QWidget page;
    ScrollView* view = nullptr;
    RestCounter counter;
};

struct SwipeCase {
    const char* name;
    int distance;     // positive: right to left
    int msPerStep;    // four steps
    int restBeforeLifting;
    qreal restingX;   // from the second page
};

class PagedSwipeTest : public PagedScrollViewTest, public ::testing::WithParamInterface<SwipeCase>
{
};

TEST_P(PagedSwipeTest, ReleasedDragGlidesToAWholePage)
{
    view->setContentOffset(QPointF(320, 0));
    swipe(GetParam().distance, GetParam().msPerStep, GetParam().restBeforeLifting);
    EXPECT_EQ(view->contentOffset(), QPointF(GetParam().restingX, 0));
    EXPECT_EQ(counter.rests, 1) << "the delegate hears once that the pages came to rest";
}

INSTANTIATE_TEST_SUITE_P(Swipes, PagedSwipeTest,
                         ::testing::Values(SwipeCase{"NextPage", 200, 40, 1, 640},
                                           SwipeCase{"PreviousPage", -200, 40, 1, 0},
                                           SwipeCase{"TooShortAndSlowStays", 40, 40, 1, 320},
                                           SwipeCase{"TooShortAndSlowBackwardsStays", -40, 40, 1, 320},
                                           SwipeCase{"ShortFlickTurns", 40, 5, 1, 640},
                                           SwipeCase{"ShortFlickBackwardsTurns", -40, 5, 1, 0},
                                           SwipeCase{"ShortFlickHeldStillBeforeLiftingStays", 40, 5, 300, 320},
                                           SwipeCase{"LongDragHeldStillStillTurns", 200, 5, 300, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedScrollViewTest, NoPageBeyondTheLastAndNoVerticalDrift)
{
    view->setContentOffset(QPointF(960, 0));
    swipe(200);
    EXPECT_EQ(view->contentOffset(), QPointF(960, 0));
    Finger::drag(view, QPoint(160, 300), QPoint(160, 100), 4);
    EXPECT_EQ(view->contentOffset().y(), 0) << "content no higher than the view does not move up and down";
}

TEST_F(PagedScrollViewTest, DragFollowsTheFingerUntilReleased)
{
    Finger::press(view, QPoint(250, 200));
    Finger::moveTo(view, QPoint(200, 200));
    Finger::moveTo(view, QPoint(150, 200));
    EXPECT_EQ(view->contentOffset().x(), 100);
    EXPECT_TRUE(view->isDragging());
    Finger::release(view, QPoint(150, 200));
    EXPECT_FALSE(view->isDragging());
    ASSERT_TRUE(QTest::qWaitFor([this] { return counter.rests == 1; }, 20000));
    EXPECT_EQ(view->contentOffset().x(), 320);
}

// A form that slides its fields above the keyboard: the inset below the content is room the
// offset may rest in, and nothing else goes past the content.
TEST(ScrollViewInsetTest, OffsetRestsInTheInsetAndIsClampedBeyondIt)
{
    QWidget page;
    ScrollView* form = formOn(page, 400, QRect(0, 0, 320, 400), 400);
    form->setContentOffset(QPointF(0, 120));
    EXPECT_EQ(form->contentOffset(), QPointF(0, 0)) << "no room without an inset";

    form->setContentInset(QMargins(0, 0, 0, 150));
    form->setContentOffset(QPointF(0, 120));
    EXPECT_EQ(form->contentOffset(), QPointF(0, 120));
    EXPECT_EQ(form->contentView()->pos(), QPoint(0, -120)) << "the content moved up with the offset";
    form->setContentOffset(QPointF(0, 500));
    EXPECT_EQ(form->contentOffset(), QPointF(0, 150));
    form->setContentOffset(QPointF(0, -40));
    EXPECT_EQ(form->contentOffset(), QPointF(0, 0));
}

struct TapCounter : ScrollViewDelegate
{
    int taps = 0;
    void scrollViewTapped(ScrollView*) override { ++taps; }
};

TEST(ScrollViewTapTest, TapOnTheBareContentIsReportedAndAButtonKeepsItsOwnTap)
{
    QWidget page;
    ScrollView* form = formOn(page, 400, QRect(0, 0, 320, 400), 800);
    auto* button = new QPushButton(QStringLiteral("OK"), form->contentView());
    button->setGeometry(100, 100, 120, 40);
    page.show();
    TapCounter tapped;
    form->setScrollDelegate(&tapped);
    QSignalSpy clicked(button, &QPushButton::clicked);

    Finger::tapAt(form, QPoint(160, 300));
    EXPECT_EQ(tapped.taps, 1);
    Finger::tapAt(form, QPoint(160, 120));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(tapped.taps, 1);

    TestUi::drag(form, QPoint(160, 120), QPoint(160, 20), 10, 16);
    EXPECT_EQ(clicked.count(), 1) << "a drag that starts on the button scrolls and does not click";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->contentOffset().y() > 50; }, 20000));
}

} // namespace

namespace {

// A form whose screen grows when the navigation bar hides (a picker overlay opens) while an
// animated move of its content is still under way; whatever happened, the next drag scrolls.
struct AnimatedMoveCase {
    const char* name;
    bool screenGrows;        // part way through the move the view gets taller and its content is set again
    bool dragDuringTheMove;  // else the finger comes once the move is over
};

class ScrollViewAnimatedMoveTest : public ::testing::TestWithParam<AnimatedMoveCase>
{
};

TEST_P(ScrollViewAnimatedMoveTest, NextDragsFollowTheFinger)
{
    QWidget screen;
    ScrollView* form = formOn(screen, 568, QRect(0, 64, 320, 416), 600);
    screen.show();
    form->setContentOffset(QPointF(0, 184));

    form->setContentOffset(QPointF(0, 0), true);
    if (GetParam().screenGrows) {
        // Part way: the content still lies below the taller view's range and is still moving.
        QTest::qWait(100);
        form->setGeometry(0, 0, 320, 504);
        form->setContentSize(QSize(320, 600));
    }
    if (!GetParam().dragDuringTheMove) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->scroller()->state() == QScroller::Inactive; }, 20000));
    }

    // A finger held on the form moves 40 points the way there is more room: the content must
    // follow it point for point, and rest within range when the finger lifts.
    const auto followsTheFinger = [&] {
        const auto roomAbove = [&] { return form->contentOffset().y() - form->minimumContentOffset().y(); };
        const auto roomBelow = [&] { return form->maximumContentOffset().y() - form->contentOffset().y(); };
        // The content follows the finger at the screen's frame rate: wait until it stands still.
        const auto followed = [&] {
            qreal last;
            int still = 0;
            for (int i = 0; i < 40 && still < 3; ++i) {
                last = form->contentOffset().y();
                QTest::qWait(20);
                still = form->contentOffset().y() == last ? still + 1 : 0;
            }
        };
        // The finger takes over at its first move, wherever a move under way has brought the
        // content by then (on a busy machine, near its end): should that first move pull it past
        // an edge, the finger brings it back in before the measured travel.
        int fingerY = 200;
        const int first = roomAbove() >= roomBelow() ? 1 : -1;
        Finger::press(form, QPoint(160, fingerY));
        fingerY += 10 * first;
        Finger::moveTo(form, QPoint(160, fingerY));
        followed();
        for (int i = 0; i < 30 && (roomAbove() < 0 || roomBelow() < 0); ++i) {
            fingerY += roomAbove() < 0 ? -2 : 2;
            Finger::moveTo(form, QPoint(160, fingerY));
            followed();
        }
        const int step = roomAbove() >= roomBelow() ? 1 : -1;  // finger down when the content can come down
        const int travel = 40 * step;
        const qreal start = form->contentOffset().y();
        fingerY += travel;
        Finger::moveTo(form, QPoint(160, fingerY));
        // A busy machine delays the frames the content moves on: wait for it to catch up, then
        // for it to stand still, so that an overshoot shows too.
        QTest::qWaitFor([&] { return qAbs(start - form->contentOffset().y() - travel) <= 4; }, 20000);
        followed();
        const bool dragging = form->isDragging();
        const qreal moved = start - form->contentOffset().y();
        Finger::release(form, QPoint(160, fingerY));
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->scroller()->state() == QScroller::Inactive; }, 20000));
        EXPECT_TRUE(dragging);
        EXPECT_NEAR(moved, travel, 4) << "the content moved " << moved << " under a finger that moved " << travel;
        EXPECT_GE(form->contentOffset().y(), form->minimumContentOffset().y());
        EXPECT_LE(form->contentOffset().y(), form->maximumContentOffset().y());
    };
    followsTheFinger();
    followsTheFinger();
    followsTheFinger();
}

INSTANTIATE_TEST_SUITE_P(Moves, ScrollViewAnimatedMoveTest,
                         ::testing::Values(AnimatedMoveCase{"ScreenGrowsThenFingerAfterTheMove", true, false},
                                           AnimatedMoveCase{"ScreenGrowsThenFingerDuringTheMove", true, true},
                                           AnimatedMoveCase{"FingerDuringTheMove", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct WheelCase {
    const char* name;
    QPoint pixels;  // per event; a trackpad's
    QPoint angle;   // per event, in eighths of a degree; a wheel's
    int events;
    QPointF offset;
};

class ScrollViewWheelTest : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(ScrollViewWheelTest, EveryEventMovesTheContentByItsShare)
{
    QWidget page;
    ScrollView* view = formOn(page, 400, QRect(0, 0, 320, 400), 2000);
    view->setContentSize(QSize(640, 2000));
    auto* text = new QLabel(QStringLiteral("体重记录"), view->contentView());
    text->setGeometry(0, 0, 640, 2000);
    page.show();
    view->setContentOffset(QPointF(100, 100));

    for (int i = 0; i < GetParam().events; ++i)
        Trackpad::scrollAt(&page, QPoint(160, 200), GetParam().pixels, GetParam().angle);
    EXPECT_EQ(view->contentOffset(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ScrollViewWheelTest,
    ::testing::Values(WheelCase{"TrackpadSmallSteps", QPoint(0, -3), QPoint(0, -15), 16, QPointF(100, 148)},
                      WheelCase{"TrackpadSideways", QPoint(-5, 0), QPoint(-25, 0), 10, QPointF(150, 100)},
                      WheelCase{"FineWheelFractionsOfANotch", QPoint(), QPoint(0, -15), 16, QPointF(100, 180)},
                      WheelCase{"WheelNotchesUp", QPoint(), QPoint(0, 120), 2, QPointF(100, 20)},
                      WheelCase{"WheelPastTheTopStopsThere", QPoint(), QPoint(0, 120), 5, QPointF(100, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
