#include "platform/kit/ChildPageSwitcher.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "RecordingController.h"
#include "support/Ui.h"

#include <gtest/gtest.h>

namespace {

class CountingScreen : public ViewController
{
public:
    int loads = 0;
    void viewDidLoad() override { ++loads; }
};

// A screen holding others as tabs: they reach its navigation stack, stay hidden until shown and
// go with it.
TEST(ChildScreensTest, ChildrenReachTheStackAndGoWithTheirHolder)
{
    Window window;
    auto* holder = new ViewController;
    auto* stack = new NavigationController(new ViewController);
    window.setRootViewController(stack);
    window.show();
    stack->pushViewController(holder, false);
    TestUi::settle();

    auto* first = new CountingScreen;
    auto* second = new CountingScreen;
    holder->addChild(first);
    holder->addChild(second);
    EXPECT_EQ(holder->childScreens(), (QList<ViewController*>{first, second}));
    EXPECT_EQ(first->navigationController(), stack);
    EXPECT_EQ(first->parentViewController(), holder);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->loads, 0) << "built when first shown";
    first->show();
    EXPECT_EQ(first->loads, 1);

    QPointer<CountingScreen> gone(second);
    stack->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(gone.isNull());
}

// A page with tabs under a 40-point bar.
class TabbedScreen : public ViewController
{
public:
    ChildPageSwitcher pages{this, 40};

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return pages.shownList(); }
};

QStringList take(QStringList& log)
{
    QStringList taken;
    taken.swap(log);
    return taken;
}

TEST(ChildScreensTest, TabsAreMadeOnceAndTheShownOneHearsOfAppearing)
{
    QStringList log;
    Window window;
    auto* stack = new NavigationController(new ViewController);
    window.setRootViewController(stack);
    window.show();
    auto* screen = new TabbedScreen;
    auto* first = new RecordingController(QStringLiteral("first"), &log);
    auto* second = new RecordingController(QStringLiteral("second"), &log);
    screen->pages.add(first);
    screen->pages.add(second);
    EXPECT_TRUE(screen->pages.show(0));
    EXPECT_EQ(take(log), QStringList{"first.didLoad"}) << "off screen: built, not appearing";

    stack->pushViewController(screen, false);
    TestUi::settle();
    EXPECT_EQ(take(log), (QStringList{"first.willAppear", "first.didAppear"}));
    EXPECT_EQ(first->geometry(), QRect(0, 40, screen->width(), screen->height() - 40));

    EXPECT_TRUE(screen->pages.show(1));
    EXPECT_EQ(take(log), (QStringList{"first.willDisappear", "first.didDisappear", "second.didLoad",
                                      "second.willAppear", "second.didAppear"}));
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(screen->pages.show(1)) << "the shown tab again";
    EXPECT_FALSE(screen->pages.show(2)) << "no such tab";
    EXPECT_TRUE(take(log).isEmpty());

    EXPECT_TRUE(screen->pages.show(0));
    EXPECT_EQ(take(log), (QStringList{"second.willDisappear", "second.didDisappear", "first.willAppear",
                                      "first.didAppear"}))
        << "built once: coming back is an appearance only";

    screen->pages.showAgain();
    EXPECT_EQ(take(log), (QStringList{"first.willDisappear", "first.didDisappear", "first.willAppear",
                                      "first.didAppear"}));

    stack->pushViewController(new ViewController, false);
    TestUi::settle();
    EXPECT_EQ(take(log), (QStringList{"first.willDisappear", "first.didDisappear"})) << "the hidden tab hears nothing";
    stack->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(take(log), (QStringList{"first.willAppear", "first.didAppear"}));

    screen->setGeometry(0, 64, 320, 300);
    EXPECT_EQ(first->geometry(), QRect(0, 40, 320, 260)) << "the shown tab follows the page's size";
}

TEST(ChildScreensTest, AReplacedTabGoesAndItsSuccessorTakesItsPlace)
{
    QStringList log;
    Window window;
    auto* screen = new TabbedScreen;
    auto* stack = new NavigationController(screen);
    window.setRootViewController(stack);
    window.show();
    TestUi::settle();
    QPointer<ViewController> form = new RecordingController(QStringLiteral("form"), &log);
    auto* other = new RecordingController(QStringLiteral("other"), &log);
    screen->pages.add(form);
    screen->pages.add(other);
    screen->pages.show(0);
    take(log);

    auto* progress = new RecordingController(QStringLiteral("progress"), &log);
    screen->pages.replace(0, progress);
    EXPECT_EQ(take(log), (QStringList{"form.willDisappear", "form.didDisappear", "progress.didLoad",
                                      "progress.willAppear", "progress.didAppear"}));
    EXPECT_EQ(screen->pages.at(0), progress);
    EXPECT_EQ(screen->pages.shownIndex(), 0);
    TestUi::settle();
    EXPECT_TRUE(form.isNull());

    // A tab replaced while another shows waits, unbuilt, for its turn.
    auto* otherProgress = new RecordingController(QStringLiteral("otherProgress"), &log);
    screen->pages.replace(1, otherProgress);
    EXPECT_TRUE(take(log).isEmpty());
    EXPECT_FALSE(otherProgress->isVisible());
    EXPECT_EQ(screen->pages.shown(), progress);
}

} // namespace
