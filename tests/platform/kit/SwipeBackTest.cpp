// Going back by swiping from the left edge of a pushed screen, as a finger does it: on a screen
// filled by a table, the page follows the finger and goes back or stays by how far and how fast
// the finger went.
#include "RecordingController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A pushed screen that is all table, forty rows of the default height.
class TableScreen : public RecordingController, public TableViewDataSource, public TableViewDelegate
{
public:
    TableScreen(QStringList* log) : RecordingController(QStringLiteral("table"), log)
    {
        table = new TableView(TableView::Style::Plain, this);
        table->setDataSource(this);
        table->setDelegate(this);
    }
    int numberOfRows(TableView*, int) override { return 40; }
    TableViewCell* cellForRow(TableView* view, const IndexPath& row) override
    {
        TableViewCell* cell = view->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("row %1").arg(row.row));
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& row) override { selected << row.row; }

    TableView* table;
    QList<int> selected;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        RecordingController::resizeEvent(event);
        table->setGeometry(rect());
    }
};

class SwipeBackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new Window;
        root = new RecordingController(QStringLiteral("root"), &log);
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        window->show();
        screen = new TableScreen(&log);
        nav->pushViewController(screen, false);
        TestUi::settle();
        frame = screen->geometry();
        log.clear();
    }

    // A point on the pushed screen, in the stack's coordinates: x from the left edge, on row 3.
    QPoint at(int x) const { return QPoint(x, frame.top() + 3 * 44 + 20); }

    QStringList log;
    Window* window = nullptr;
    RecordingController* root = nullptr;
    NavigationController* nav = nullptr;
    QPointer<TableScreen> screen;
    QRect frame;
};

TEST_F(SwipeBackTest, TheTableScreenFollowsTheFingerAndStaysWhenLetGoEarly)
{
    Finger::press(nav, at(6));
    Finger::moveTo(nav, at(40), 40);
    Finger::moveTo(nav, at(96), 40);
    EXPECT_EQ(screen->x(), 90) << "the page is where the finger took it";
    EXPECT_EQ(screen->y(), frame.y()) << "and only sideways";
    EXPECT_TRUE(root->isVisible()) << "the screen beneath shows through as the page moves";
    EXPECT_EQ(root->x(), -ScreenProfile::width / 3 + 30) << "coming in from a third of the way out";
    EXPECT_TRUE(root->geometry().bottom() > frame.top());
    EXPECT_TRUE(log.isEmpty()) << "nothing appears or disappears while the finger decides: " << log.join(", ").toStdString();
    EXPECT_EQ(screen->table->contentOffset(), QPointF(0, 0)) << "the table under the finger does not scroll";

    Finger::moveTo(nav, at(120), 40);
    Finger::release(nav, at(120), 200);  // rested before lifting: no flick
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isSwipingBack(); }, 20000));
    EXPECT_EQ(nav->topViewController(), screen.data()) << "a third of the way, slowly, is not enough";
    EXPECT_EQ(screen->geometry(), frame) << "the page is back in place";
    EXPECT_FALSE(root->isVisible());
    EXPECT_TRUE(screen->selected.isEmpty()) << "the row the swipe started on was not tapped";
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(SwipeBackTest, ReleaseGoesBackByDistanceAndSpeed)
{
    struct Case {
        const char* what;
        QList<int> path;  // finger x after the press at 6, one move each
        int msPerMove;
        int restBeforeLifting;
        bool back;
    };
    const Case cases[] = {
        {"past half way, slowly", {60, 120, 180, 230}, 40, 200, true},
        {"a short flick to the right", {20, 40, 70}, 5, 1, true},
        {"a third of the way, slowly", {30, 50, 70, 90, 110}, 80, 1, false},
        {"a flick to the right that rested before lifting", {20, 40, 70}, 5, 300, false},
        {"past half way, then flung back to the left", {100, 200, 240, 180}, 20, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (nav->count() == 1) {
            screen = new TableScreen(&log);
            nav->pushViewController(screen, false);
            TestUi::settle();
        }
        Finger::press(nav, at(6));
        for (int x : c.path)
            Finger::moveTo(nav, at(x), c.msPerMove);
        Finger::release(nav, at(c.path.last()), c.restBeforeLifting);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isSwipingBack(); }, 20000));
        TestUi::settle();
        if (c.back) {
            EXPECT_EQ(nav->count(), 1);
            EXPECT_TRUE(screen.isNull()) << "the page that was swiped away is gone";
            EXPECT_TRUE(root->isAppeared());
            EXPECT_EQ(root->geometry(), frame);
        } else {
            EXPECT_EQ(nav->count(), 2);
            EXPECT_EQ(screen->geometry(), frame);
            EXPECT_FALSE(root->isVisible());
        }
    }
}

TEST_F(SwipeBackTest, GoingBackRunsTheLifeCycleOnceAsTheBackButtonWould)
{
    Finger::drag(nav, at(6), at(260), 5, 40);
    TestUi::settle();
    EXPECT_EQ(log, (QStringList{"table.willDisappear", "root.willAppear", "table.didDisappear", "root.didAppear"}));
}

TEST_F(SwipeBackTest, OnlyAPressAtTheEdgeOfAStackThatMayGoBackStartsIt)
{
    // A tap at the edge is still a tap on the row.
    Finger::tapAt(nav, at(8));
    EXPECT_EQ(screen->selected, QList<int>{3});

    // A press a little in from the edge is the table's: a sideways drag there moves no page.
    Finger::drag(nav, at(40), at(260), 5, 40);
    EXPECT_EQ(nav->count(), 2);
    EXPECT_EQ(screen->geometry(), frame);

    nav->interactivePopGestureRecognizer()->setEnabled(false);
    Finger::drag(nav, at(6), at(260), 5, 40);
    EXPECT_EQ(nav->count(), 2) << "switched off by the screen";
    EXPECT_EQ(screen->geometry(), frame);
    nav->interactivePopGestureRecognizer()->setEnabled(true);

    nav->popViewController(false);
    TestUi::settle();
    Finger::drag(nav, at(6), at(260), 5, 40);
    EXPECT_EQ(nav->count(), 1) << "the root has nothing to go back to";
    EXPECT_EQ(root->geometry(), frame);
}

TEST_F(SwipeBackTest, WithAnimationsTheRestOfTheWayGlidesAndEndsInPlace)
{
    Transition::setAnimationsEnabled(true);
    Finger::press(nav, at(6));
    Finger::moveTo(nav, at(60), 40);
    Finger::moveTo(nav, at(110), 40);
    Finger::release(nav, at(110), 200);
    EXPECT_TRUE(nav->isSwipingBack()) << "the page glides back rather than jumping";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isSwipingBack(); }, 20000));
    EXPECT_EQ(screen->geometry(), frame);
    EXPECT_FALSE(root->isVisible());

    Finger::press(nav, at(6));
    Finger::moveTo(nav, at(120), 40);
    Finger::moveTo(nav, at(240), 40);
    TestUi::savePictureInMotion(window, QStringLiteral("kit_swipe_back_half_way"));
    Finger::release(nav, at(240), 200);
    EXPECT_TRUE(nav->isSwipingBack()) << "the page glides the rest of the way off";
    EXPECT_GE(screen->x(), 234);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isSwipingBack(); }, 20000));
    EXPECT_EQ(nav->count(), 1);
    EXPECT_TRUE(root->isAppeared());
    EXPECT_EQ(root->geometry(), frame);
    EXPECT_EQ(log, (QStringList{"table.willDisappear", "root.willAppear", "table.didDisappear", "root.didAppear"}));
}

TEST_F(SwipeBackTest, TheBackButtonDuringTheGlideLeavesTheStackInPlace)
{
    Transition::setAnimationsEnabled(true);
    Finger::press(nav, at(6));
    Finger::moveTo(nav, at(60), 40);
    Finger::moveTo(nav, at(110), 40);
    Finger::release(nav, at(110), 200);
    ASSERT_TRUE(nav->isSwipingBack());
    nav->popViewController(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::findWidget(nav, QStringLiteral("transitionPicture")) == nullptr; }, 20000));
    TestUi::settle();
    EXPECT_FALSE(nav->isSwipingBack());
    EXPECT_EQ(nav->count(), 1);
    EXPECT_EQ(root->geometry(), frame) << "the screen beneath is where it belongs, not where the glide was taking it";
    EXPECT_TRUE(root->isVisible());
}

} // namespace
