#include "app/AppDelegate.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(LoadAnimationViewTest, StartedTwiceAndStoppedOnceLeavesNothing)
{
    QWidget host;
    host.resize(320, 416);
    LoadAnimationView* view = LoadAnimationView::createLoadAnimationViewOnView(&host);
    view->startAnimating();
    view->startAnimating();
    EXPECT_EQ(view->findChildren<ProgressHUD*>().size(), 1) << "a second start shows no second overlay";
    EXPECT_TRUE(view->isAnimating());

    view->stopAnimating();
    TestUi::settle();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(ProgressHUD::HUDForView(view), nullptr);
    EXPECT_TRUE(view->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(view->parentWidget(), nullptr) << "off screen";

    // Shown again by adding it first, as screens do.
    LoadAnimationView::createLoadAnimationViewOnView(&host, view);
    view->startAnimating();
    EXPECT_EQ(view->parentWidget(), &host);
    EXPECT_NE(ProgressHUD::HUDForView(view), nullptr);
}

TEST(LoadAnimationViewTest, StoppingANeverStartedViewIsHarmless)
{
    QWidget host;
    auto* view = new LoadAnimationView(QRectF(120, 150, 60, 60), &host);
    view->stopAnimating();
    EXPECT_EQ(view->parentWidget(), nullptr);
    delete view;
}

TEST(LoadAnimationViewTest, ColourFollowsTheStates)
{
    AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(209, 70, 131));
    QWidget host;
    auto* view = new LoadAnimationView(QRectF(120, 150, 60, 60), &host);
    EXPECT_EQ(view->color(), QColor(0, 0, 255));
    view->startAnimating();
    EXPECT_EQ(view->color(), QColor(209, 70, 131));
    view->stopAnimating();
    EXPECT_EQ(view->color(), QColor(Qt::transparent));
    delete view;
}

TEST(LoadAnimationViewTest, NewFrameWhileAnimatingRestartsDetached)
{
    QWidget host;
    auto* view = new LoadAnimationView(QRectF(120, 150, 60, 60), &host);
    view->startAnimating();
    view->setFrame(QRectF(10, 10, 60, 60));
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_NE(ProgressHUD::HUDForView(view), nullptr);
    delete view;
}

// Off its view the loading square is never a window of its own, however it is shown; started on
// a page again at a new frame while it still runs, it lands on the page, running, at that frame.
TEST(LoadAnimationViewTest, NeverAWindowOfItsOwn)
{
    Window window;
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    window.show();
    const auto strayWindows = [&window] {
        QStringList stray;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &window)
                stray << TestUi::describeWidget(top);
        return stray;
    };

    LoadAnimationView* view = LoadAnimationView::startOnPage(page, nullptr, QRectF(130, 150, 60, 60));
    view->setFrame(QRectF(130, 100, 60, 60));
    ASSERT_EQ(view->parentWidget(), nullptr) << "a new frame while running takes it off its view";
    view->show();
    TestUi::settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(strayWindows().isEmpty()) << strayWindows().join(", ").toStdString();

    EXPECT_EQ(LoadAnimationView::startOnPage(page, view, QRectF(130, 200, 60, 60)), view);
    TestUi::settle();
    EXPECT_EQ(view->parentWidget(), page);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->geometry(), QRect(130, 200, 60, 60));
    EXPECT_NE(ProgressHUD::HUDForView(view), nullptr);
    EXPECT_TRUE(strayWindows().isEmpty()) << strayWindows().join(", ").toStdString();
    view->stopAnimating();
    delete view;
}

TEST(LoadAnimationViewTest, CentredOnTheHostsCentrePoint)
{
    QWidget parent;
    auto* host = new QWidget(&parent);
    host->setGeometry(0, 0, 320, 416);
    LoadAnimationView* view = LoadAnimationView::createLoadAnimationViewOnView(host);
    EXPECT_EQ(view->geometry(), QRect(130, 178, 60, 60));
    EXPECT_EQ(view->parentWidget(), host);
    EXPECT_FALSE(view->isAnimating());
}

class BackViewTest : public ::testing::TestWithParam<int>
{
};

TEST_P(BackViewTest, DimsThePageBelowTheBarAndFadesAway)
{
    ScreenProfile::setHeight(GetParam());
    Window window;
    window.show();
    LoadAnimationView* view = LoadAnimationView::createLoadAnimationViewOnBackView();
    QPointer<QWidget> back = view->parentWidget();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->parentWidget(), &window);
    EXPECT_EQ(back->geometry(), QRect(0, 64, 320, GetParam() - 64));
    EXPECT_EQ(ViewAnimation::alpha(back), 0.0);
    // The back view's centre point taken inside it: 64 points below its middle.
    EXPECT_EQ(QRectF(view->geometry()).center(), QPointF(160, 64 + (GetParam() - 64) / 2));

    view->startAnimatingOnBackView();
    // The fade runs on the event loop; a loaded machine may need longer than its duration.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ViewAnimation::alpha(back) == 1.0; }, 5000));
    EXPECT_TRUE(view->isAnimating());

    view->stopAnimatingOnBackView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !back || back->isHidden(); }, 5000));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isHidden());
    EXPECT_EQ(ViewAnimation::alpha(back), 0.0);
    EXPECT_EQ(view->parentWidget(), nullptr);
    ScreenProfile::setHeight(568);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackViewTest, ::testing::Values(480, 568));

TEST(LoadAnimationViewTest, BackViewStaysAboveAScreenShownWhileItWaits)
{
    Window window;
    window.setRootViewController(new QuenvarBaseViewController);
    window.show();
    LoadAnimationView* view = LoadAnimationView::createLoadAnimationViewOnBackView();
    QPointer<QWidget> back = view->parentWidget();
    view->startAnimatingOnBackView();
    window.rootViewController()->presentViewController(new QuenvarBaseViewController);
    window.setRootViewController(new QuenvarBaseViewController);
    TestUi::settle();

    ASSERT_TRUE(back);
    QWidget* hit = window.childAt(back->geometry().center());
    EXPECT_TRUE(hit == back || back->isAncestorOf(hit)) << "taps on the page still meet the dimmed back view";
}

class SampleScreen : public QuenvarBaseViewController
{
public:
    void viewDidLoad() override
    {
        QuenvarBaseViewController::viewDidLoad();
        setTitle(QStringLiteral("历史数据"));
        CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 504), QColor(250, 250, 250), this);
        for (int i = 0; i < 6; ++i)
            CommonHelp::createLabelWithFrame(QRectF(20, 20 + i * 44, 280, 30),
                                             QStringLiteral("2024-05-0%1   体重 %2 kg").arg(i + 1).arg(61.5 - i * 0.3),
                                             QColor(77, 77, 77), AppFont::font(16), this);
    }
};

TEST(LoadAnimationViewTest, ScreenshotOverAScreen)
{
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    Window window;
    window.setRootViewController(new QuenvarBaseUINavigationController(new SampleScreen));
    window.show();
    TestUi::settle();
    LoadAnimationView* view = LoadAnimationView::createLoadAnimationViewOnBackView();
    view->startAnimatingOnBackView();
    // The spinner starts once the back view has faded in.
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->isAnimating(); }, 5000));
    TestUi::saveScreenshot(&window, QStringLiteral("loading_overlay"));
}

} // namespace
