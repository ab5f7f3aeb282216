// The device pages that hide the bar, slid in over pages that show it (animations on, as on the
// phone): each fills the window once the slide ends, nothing of it cut off at the bottom.
#include "DeviceScreenFixture.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "scale/MyDeviceViewController.h"

#include <QLabel>

namespace {

class SlidingInDeviceScreensTest : public DeviceScreenFixture
{
protected:
    void SetUp() override
    {
        DeviceScreenFixture::SetUp();
        Transition::setAnimationsEnabled(true);
    }

    void TearDown() override
    {
        Transition::setAnimationsEnabled(false);
        DeviceScreenFixture::TearDown();
        ScreenProfile::setHeight(568);
    }

    // A phone of that height with a page that shows the bar, as registration and my devices do.
    void showOpenerOn(int height)
    {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        showOpener();
    }

    bool slideEnded() const { return !TestUi::findWidget(navigation, QStringLiteral("transitionPicture")); }

    QRect wholeWindow() const { return QRect(0, 0, ScreenProfile::width, ScreenProfile::height()); }

    // Where the widget is seen in the window.
    QRect inWindow(QWidget* widget) const { return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()); }
};

TEST_F(SlidingInDeviceScreensTest, TheBindPageAfterAPageWithTheBarFillsTheWindow)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        showOpenerOn(height);
        ASSERT_FALSE(navigation->isNavigationBarHidden()) << "the page before shows the bar, as registration does";
        auto* page = new BindDeviceViewController;
        page->setFromControllerType(1);
        navigation->pushViewController(page, true);
        ASSERT_TRUE(waitUntil([&] { return slideEnded(); }));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), QStringLiteral("bind_page_slid_in_%1").arg(height));

        EXPECT_TRUE(navigation->isNavigationBarHidden());
        EXPECT_EQ(page->geometry(), wholeWindow()) << "no band above it, nothing cut below";
        auto* note = TestUi::find<QLabel>(page, "noteLabel");
        ASSERT_NE(note, nullptr);
        // Its frame is taller than its text: two lines ten points apart, which must all be in the window.
        const int textBottom = inWindow(note).top() + 2 * note->fontMetrics().height() + 10;
        EXPECT_LE(textBottom, ScreenProfile::height()) << "the note is seen whole";
        EXPECT_TRUE(TestUi::isTappable(TestUi::findWidget(page, QStringLiteral("notBindButton"))));
    }
}

TEST_F(SlidingInDeviceScreensTest, HelpFromMyDevicesShowsItsPageDotsOnScreen)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        showOpenerOn(height);
        auto* devices = new MyDeviceViewController;
        navigation->pushViewController(devices, true);
        ASSERT_TRUE(waitUntil([&] { return slideEnded(); }));
        EXPECT_EQ(devices->geometry().top(), ScreenProfile::navigationBarHeight);

        auto* help = qobject_cast<Button*>(devices->navigationItem()->rightBarButtonItem()->customView());
        ASSERT_TRUE(TestUi::tap(help));
        auto* page = qobject_cast<BindDeviceExplainViewController*>(topScreen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitUntil([&] { return slideEnded(); }));
        TestUi::settle();
        TestUi::saveScreenshot(window.get(), QStringLiteral("bind_explain_slid_in_%1").arg(height));

        EXPECT_EQ(page->geometry(), wholeWindow()) << "not pushed down by the bar the page before had";
        auto* dots = TestUi::find<PageControl>(page, "pageController");
        ASSERT_NE(dots, nullptr);
        EXPECT_TRUE(dots->isVisible());
        EXPECT_TRUE(wholeWindow().contains(inWindow(dots))) << "the page dots are on screen";
        EXPECT_TRUE(TestUi::isTappable(TestUi::findWidget(page, QStringLiteral("backButton"))));
    }
}

} // namespace
