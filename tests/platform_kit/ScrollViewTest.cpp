#include "platform/kit/ScrollView.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPushButton>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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

    void swipe(int distance)
    {
        const QPoint start(160 + distance / 2, 200);
        Finger::drag(view, start, start - QPoint(distance, 0), 4);
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->scroller()->state() == QScroller::Inactive; }, 3000));
    }

    QWidget page;
    ScrollView* view = nullptr;
    RestCounter counter;
};

struct SwipeCase {
    const char* name;
    int distance;     // positive: right to left
    qreal restingX;   // from the second page
};

class PagedSwipeTest : public PagedScrollViewTest, public ::testing::WithParamInterface<SwipeCase>
{
};

TEST_P(PagedSwipeTest, ReleasedDragGlidesToAWholePage)
{
    view->setContentOffset(QPointF(320, 0));
    swipe(GetParam().distance);
    EXPECT_EQ(view->contentOffset(), QPointF(GetParam().restingX, 0));
    EXPECT_EQ(counter.rests, 1) << "the delegate hears once that the pages came to rest";
}

INSTANTIATE_TEST_SUITE_P(Swipes, PagedSwipeTest,
                         ::testing::Values(SwipeCase{"NextPage", 200, 640}, SwipeCase{"PreviousPage", -200, 0},
                                           SwipeCase{"TooShortStays", 40, 320},
                                           SwipeCase{"TooShortBackwardsStays", -40, 320}),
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return counter.rests == 1; }, 3000));
    EXPECT_EQ(view->contentOffset().x(), 320);
}

// A form that slides its fields above the keyboard: the inset below the content is room the
// offset may rest in, and nothing else goes past the content.
TEST(ScrollViewInsetTest, OffsetRestsInTheInsetAndIsClampedBeyondIt)
{
    QWidget page;
    page.resize(320, 400);
    auto* form = new ScrollView(&page);
    form->setGeometry(0, 0, 320, 400);
    form->setContentSize(QSize(320, 400));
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

TEST(ScrollViewTapTest, TapOnTheBareContentIsReportedAndAButtonKeepsItsOwnTap)
{
    QWidget page;
    page.resize(320, 400);
    auto* form = new ScrollView(&page);
    form->setGeometry(0, 0, 320, 400);
    form->setContentSize(QSize(320, 800));
    auto* button = new QPushButton(QStringLiteral("OK"), form->contentView());
    button->setGeometry(100, 100, 120, 40);
    page.show();
    QSignalSpy tapped(form, &ScrollView::tapped);
    QSignalSpy clicked(button, &QPushButton::clicked);

    Finger::tapAt(form, QPoint(160, 300));
    EXPECT_EQ(tapped.count(), 1);
    Finger::tapAt(form, QPoint(160, 120));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(tapped.count(), 1);

    TestUi::drag(form, QPoint(160, 120), QPoint(160, 20), 10, 16);
    EXPECT_EQ(clicked.count(), 1) << "a drag that starts on the button scrolls and does not click";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->contentOffset().y() > 50; }, 2000));
}

} // namespace
