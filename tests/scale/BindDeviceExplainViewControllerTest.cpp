#include "platform/kit/ImageView.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "scale/BindDeviceExplainViewController.h"
#include "ui/ImageLibrary.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class BindDeviceExplainTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
        StatusBar::setHidden(false);
    }

    void open(int screenHeight)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        below = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(below);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        page = new BindDeviceExplainViewController;
        navigation->pushViewController(page, false);
        TestUi::settle();
    }

    // A finger on the pictures: down, along, and (unless it stays) up again.
    void drag(qreal fromX, qreal toX, bool release = true)
    {
        send(QEvent::MouseButtonPress, fromX, Qt::LeftButton);
        send(QEvent::MouseMove, (fromX + toX) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, toX, Qt::LeftButton);
        if (release)
            lift(toX);
    }
    void lift(qreal x) { send(QEvent::MouseButtonRelease, x, Qt::NoButton); }
    void send(QEvent::Type type, qreal x, Qt::MouseButtons buttons)
    {
        ScrollView* view = page->scrollView();
        QMouseEvent event(type, QPointF(x, 300), view->mapToGlobal(QPointF(x, 300)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<QuenvarBaseViewController> below;
    QPointer<BindDeviceExplainViewController> page;
};

TEST_F(BindDeviceExplainTest, FiveFullScreenPicturesForEachScreenHeight)
{
    for (const int height : {568, 480}) {
        open(height);
        ScrollView* scroll = page->scrollView();
        EXPECT_EQ(scroll->geometry(), QRect(0, 0, 320, height)) << height;
        EXPECT_EQ(scroll->contentSize().width(), 1600) << height;
        EXPECT_TRUE(scroll->isPagingEnabled());
        EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());

        const QList<ImageView*> pictures = scroll->contentView()->findChildren<ImageView*>();
        ASSERT_EQ(pictures.size(), 5) << height;
        for (int i = 0; i < 5; ++i) {
            ImageView* picture = TestUi::find<ImageView>(scroll, QStringLiteral("explainPage%1").arg(i));
            ASSERT_NE(picture, nullptr) << i;
            EXPECT_EQ(picture->geometry(), QRect(320 * i, 0, 320, height)) << height << " page " << i;
            EXPECT_FALSE(ImageLibrary::isPlaceholder(picture->image())) << height << " page " << i;
            EXPECT_EQ(ImageLibrary::pointSize(picture->image()), QSizeF(320, height)) << "the picture for the screen";
        }
        PageControl* dots = page->pageController();
        EXPECT_EQ(dots->numberOfPages(), 5);
        EXPECT_EQ(dots->currentPage(), 0);
        EXPECT_FALSE(dots->isUserInteractionEnabled());
        EXPECT_EQ(dots->currentPageIndicatorTintColor(), QColor(Qt::black));
        EXPECT_EQ(QRectF(dots->geometry()).center().x(), 160);
        EXPECT_NEAR(QRectF(dots->geometry()).center().y(), 0.96 * height, 1);
        EXPECT_EQ(TestUi::find(page, "backButton")->geometry(), QRect(0, height == 568 ? 25 : 10, 30, 40));
    }
}

// The lines of dark strokes in the band between 75 % and 90 % of the picture's height: each
// is a run of rows holding ink, counted with the ink pixels it holds.
QList<int> inkLines(const QImage& picture)
{
    QList<int> lines;
    bool inLine = false;
    for (int y = int(picture.height() * 0.75); y < int(picture.height() * 0.90); ++y) {
        int ink = 0;
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 140 ? 1 : 0;
        if (ink > 0 && !inLine)
            lines.append(0);
        if (ink > 0)
            lines.last() += ink;
        inLine = ink > 0;
    }
    return lines;
}

TEST_F(BindDeviceExplainTest, EachPictureSaysItsStepInTwoLinesOfWords)
{
    for (const int height : {568, 480}) {
        open(height);
        QList<QImage> captions;
        for (int i = 0; i < 5; ++i) {
            const QImage picture =
                TestUi::find<ImageView>(page, QStringLiteral("explainPage%1").arg(i))->image().convertToFormat(
                    QImage::Format_RGB32);
            const QList<int> lines = inkLines(picture);
            ASSERT_EQ(lines.size(), 2) << height << " page " << i << ": a step and its detail, not grey bars";
            for (int ink : lines)
                EXPECT_GT(ink, 1500) << height << " page " << i << ": strokes of a line of characters";
            captions.append(picture.copy(0, int(picture.height() * 0.75), picture.width(),
                                         int(picture.height() * 0.15)));
        }
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                EXPECT_NE(captions.at(i), captions.at(j)) << height << ": pages " << i << " and " << j
                                                          << " say different things";
        window.reset();
        TestUi::settle();
    }
}

TEST_F(BindDeviceExplainTest, TheDotsMoveOnlyWhenTheScrollingComesToRest)
{
    open(568);

    drag(250, 150, false);
    EXPECT_EQ(page->scrollView()->contentOffset().x(), 100);
    EXPECT_EQ(page->pageController()->currentPage(), 0) << "not while a finger drags";

    lift(150);
    EXPECT_EQ(page->pageController()->currentPage(), 0) << "nor while the pictures glide";
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->pageController()->currentPage() == 1; }, 20000));
    EXPECT_EQ(page->scrollView()->contentOffset().x(), 320);

    for (int i = 0; i < 5; ++i) {
        drag(250, 100);
        (void)QTest::qWaitFor([&] { return !page->scrollView()->isDecelerating(); }, 20000);
    }
    EXPECT_EQ(page->scrollView()->contentOffset().x(), 1280) << "no page after the fifth";
    EXPECT_EQ(page->pageController()->currentPage(), 4);
}

TEST_F(BindDeviceExplainTest, BarsStayHiddenAfterThePageCloses)
{
    StatusBar::setHidden(false);
    open(568);
    EXPECT_TRUE(StatusBar::isHidden());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
    TestUi::saveScreenshot(window.get(), "bind_device_help");

    TestUi::tap(TestUi::find(page, "backButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 20000));

    EXPECT_EQ(navigation->topViewController(), below.data());
    EXPECT_TRUE(StatusBar::isHidden());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
}

} // namespace
