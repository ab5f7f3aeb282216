#include "platform/kit/NavigationBar.h"
#include "platform/kit/Window.h"
#include "platform/sdk/UsageAnalytics.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class DetectionScreen : public QuenvarBaseViewController
{
};
class DetailScreen : public QuenvarBaseViewController
{
};

class TabStackDelegate : public NavigationControllerDelegate
{
};

QStringList pageLog()
{
    QStringList log;
    for (const auto& e : UsageAnalytics::recentPageEvents())
        log << (e.kind == UsageAnalytics::PageEvent::Kind::Begin ? "begin " : "end ") + e.page;
    return log;
}

// A finger from the left edge across most of the screen, slowly.
void swipeFromLeftEdge(QWidget* screen)
{
    // In the window's points: the screen itself moves away under the finger.
    QWidget* window = screen->window();
    Finger::drag(window, screen->mapTo(window, QPoint(5, 200)), screen->mapTo(window, QPoint(250, 200)), 5, 40);
    TestUi::settle();
}

class BaseScreenTest : public ::testing::Test
{
protected:
    void show(bool withDelegate)
    {
        root = new DetectionScreen;
        nav = new QuenvarBaseUINavigationController(root);
        if (withDelegate)
            nav->setDelegate(&delegate);
        window.setRootViewController(nav);
        window.show();
        TestUi::settle();
        UsageAnalytics::clearRecentPageEvents();
    }

    Window window;
    TabStackDelegate delegate;
    DetectionScreen* root = nullptr;
    QuenvarBaseUINavigationController* nav = nullptr;
};

TEST_F(BaseScreenTest, TabStackTurnsSwipeBackOnOnlyAboveTheRoot)
{
    show(true);
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled()) << "off on the root before any push";
    EXPECT_EQ(nav->interactivePopGestureRecognizer()->delegate(), nav);

    QPointer<DetailScreen> detail = new DetailScreen;
    nav->pushViewController(detail);
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());

    swipeFromLeftEdge(detail);
    EXPECT_TRUE(detail.isNull()) << "the swipe popped the pushed screen";
    EXPECT_EQ(nav->count(), 1);

    // The pop leaves the gesture on; a swipe on the root must still do nothing.
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());
    swipeFromLeftEdge(root);
    EXPECT_EQ(nav->count(), 1);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(BaseScreenTest, StackWithoutDelegateCannotBeSwipedBackButBackButtonWorks)
{
    show(false);
    QPointer<DetailScreen> detail = new DetailScreen;
    nav->pushViewController(detail);
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());

    swipeFromLeftEdge(detail);
    EXPECT_FALSE(detail.isNull());
    EXPECT_EQ(nav->count(), 2);

    TestUi::tap(nav->navigationBar()->backButton());
    TestUi::settle();
    EXPECT_TRUE(detail.isNull());
}

TEST_F(BaseScreenTest, PagesBeginAndEndUnderTheirOwnClassNames)
{
    show(true);
    nav->pushViewController(new DetailScreen);
    nav->popViewController();
    window.setRootViewController(new QuenvarBaseViewController);
    TestUi::settle();

    EXPECT_EQ(pageLog(), (QStringList{"end DetectionScreen", "begin DetailScreen", "end DetailScreen",
                                      "begin DetectionScreen", "end DetectionScreen",
                                      "begin QuenvarBaseViewController"}));
}

TEST_F(BaseScreenTest, CoveredScreenReportsBeginEndBegin)
{
    UsageAnalytics::clearRecentPageEvents();
    root = new DetectionScreen;
    nav = new QuenvarBaseUINavigationController(root);
    window.setRootViewController(nav);
    window.show();
    TestUi::settle();
    nav->pushViewController(new DetailScreen);
    nav->popViewController();

    QStringList rootEvents;
    for (const QString& line : pageLog())
        if (line.endsWith("DetectionScreen"))
            rootEvents << line.section(' ', 0, 0);
    EXPECT_EQ(rootEvents, (QStringList{"begin", "end", "begin"}));
}

} // namespace
