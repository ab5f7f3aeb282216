#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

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

} // namespace
