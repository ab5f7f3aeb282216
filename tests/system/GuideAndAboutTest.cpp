#include "system/AboutViewController.h"
#include "system/GuideViewController.h"

#include "app/AppDelegate.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class PageTest : public ::testing::Test
{
protected:
    void SetUp() override { AppDelegate::sharedAppDelegate()->setNavigationTheme(); }
    void TearDown() override
    {
        ScreenProfile::setHeight(568);
        Application::setUrlOpener(nullptr);
    }
    void small()
    {
        ScreenProfile::setHeight(480);
        window.resize(320, 480);
    }
    template <typename Page>
    Page* open()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        auto* page = new Page;
        stack->pushViewController(page, false);
        TestUi::settle();
        return page;
    }

    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
};

using GuideTest = PageTest;

TEST_F(GuideTest, TwentyQuestionsStartClosed)
{
    GuideViewController* guide = open<GuideViewController>();
    ASSERT_EQ(guide->dataSource().size(), 20);
    EXPECT_EQ(guide->items().size(), 20);
    EXPECT_EQ(guide->backScrollView()->contentSize(), QSize(320, 1200));
    EXPECT_EQ(guide->row(1019)->y(), 19 * 60);
    for (int tag = 1000; tag < 1020; ++tag) {
        EXPECT_FALSE(guide->row(tag)->haveTaped());
        EXPECT_NE(Localizable::text(QStringLiteral("GuideViewController_tag%1").arg(tag)),
                  QStringLiteral("GuideViewController_tag%1").arg(tag))
            << "every answer has its text";
    }
    TestUi::saveScreenshot(&window, "guide_568");
}

TEST_F(GuideTest, OpeningTheLongAnswerMovesEverythingBelowIt)
{
    GuideViewController* guide = open<GuideViewController>();
    TestUi::tap(guide->row(1005));
    TestUi::settle();
    EXPECT_EQ(guide->backScrollView()->contentSize().height(), 1450);
    EXPECT_EQ(guide->row(1006)->y(), 6 * 60 + 250);
    EXPECT_EQ(guide->row(1004)->y(), 4 * 60);
    EXPECT_TRUE(guide->row(1005)->haveTaped());
    EXPECT_EQ(guide->row(1005)->expandImageView()->image(), ImageLibrary::imageNamed("guide_expand.png"));
    TestUi::saveScreenshot(&window, "guide_open_568");
}

TEST_F(GuideTest, AnswersOpenAndCloseIndependently)
{
    GuideViewController* guide = open<GuideViewController>();
    TestUi::tap(guide->row(1000));
    TestUi::settle();
    TestUi::tap(guide->row(1001));
    TestUi::settle();
    EXPECT_EQ(guide->backScrollView()->contentSize().height(), 1370);
    QLabel* second = guide->findChild<QLabel*>("explain1001");
    ASSERT_NE(second, nullptr);
    const int rowBefore = guide->row(1001)->y();
    const int answerBefore = second->y();

    // Closing the first moves the second row and its open answer up by 50.
    TestUi::tap(guide->row(1000));
    TestUi::settle();
    EXPECT_EQ(guide->row(1001)->y(), rowBefore - 50);
    EXPECT_EQ(second->y(), answerBefore - 50);
    EXPECT_TRUE(guide->row(1001)->haveTaped()) << "the other answer stays open";
    EXPECT_EQ(guide->backScrollView()->contentSize().height(), 1320);
    EXPECT_EQ(guide->findChild<QLabel*>("explain1000"), nullptr);
}

TEST_F(GuideTest, AnswersExistForTwentyTagsOnly)
{
    EXPECT_EQ(GuideViewController::answerFor(1000)->height, 50);
    EXPECT_EQ(GuideViewController::answerFor(1019)->height, 50);
    EXPECT_FALSE(GuideViewController::answerFor(1020));
    EXPECT_FALSE(GuideViewController::answerFor(999));
}

// Each answer stands in a block of a fixed height: at the app's pixel sizes every one is whole.
TEST_F(GuideTest, EveryAnswerFitsItsBlock)
{
    GuideViewController* guide = open<GuideViewController>();
    for (int tag = 1000; tag < 1020; ++tag) {
        GuideView* row = guide->row(tag);
        guide->backScrollView()->scrollRectToVisible(row->geometry());
        TestUi::settle();
        TestUi::tap(row);
        auto* answer = TestUi::find<QLabel>(guide, QStringLiteral("explain%1").arg(tag));
        ASSERT_NE(answer, nullptr) << tag;
        const QRectF room = QRectF(answer->rect()).adjusted(-1, -1, 1, 1);
        EXPECT_TRUE(room.contains(TestUi::LayoutCheck::textInk(answer)))
            << tag << ": \"" << answer->text().right(12).toStdString() << "\" is cut at the block's foot";
        EXPECT_TRUE(QRectF(row->titleLabel()->rect()).adjusted(-1, -1, 1, 1).contains(TestUi::LayoutCheck::textInk(row->titleLabel())))
            << tag << ": the question";
        TestUi::tap(row);
    }
    TestUi::saveScreenshot(&window, "guide_answers_closed_568");
}

TEST_F(GuideTest, TheSmallScreenGetsTheShorterArea)
{
    small();
    GuideViewController* guide = open<GuideViewController>();
    EXPECT_EQ(guide->backScrollView()->height(), 416);
    TestUi::saveScreenshot(&window, "guide_480");
}

using AboutTest = PageTest;

TEST_F(AboutTest, LogosStandByTheScreenHeight)
{
    struct Case {
        int height;
        qreal aboutLogo;
        qreal secondLogo;
        QRectF picture;
    };
    const Case cases[] = {
        {568, 56.8, 28.4, QRectF(25, 0.3 * 568, 270, 205)},
        {480, 48, 24, QRectF(21.25, 0.3 * 480, 277.5, 157.5)},
    };
    for (const Case& c : cases) {
        ScreenProfile::setHeight(c.height);
        window.resize(320, c.height);
        AboutViewController* about = open<AboutViewController>();
        EXPECT_EQ(about->logo()->y(), qRound(c.aboutLogo)) << c.height;
        EXPECT_EQ(TestUi::text(about->versionLabel()), "V3.1.1");
        TestUi::saveScreenshot(&window, QStringLiteral("about_%1").arg(c.height));
        TestUi::tap(about->tableView()->cellForRow({0, 1}));
        TestUi::settle();
        auto* second = qobject_cast<AboutTelvoriaViewController*>(stack->topViewController());
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->logo()->y(), qRound(c.secondLogo));
        EXPECT_EQ(second->aboutImageView()->geometry(), c.picture.toRect());
        TestUi::saveScreenshot(&window, QStringLiteral("about_telvoria_%1").arg(c.height));
    }
}

TEST_F(AboutTest, TheStoreAndTheWebSiteOpenInTheSystem)
{
    QList<QUrl> opened;
    Application::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    AboutViewController* about = open<AboutViewController>();
    TestUi::tap(about->tableView()->cellForRow({0, 0}));
    TestUi::settle();
    EXPECT_EQ(opened, QList<QUrl>{AboutViewController::storeUrl()});
    EXPECT_EQ(stack->topViewController(), about) << "the page stays";
    TestUi::tap(about->tableView()->cellForRow({0, 1}));
    TestUi::settle();
    auto* second = qobject_cast<AboutTelvoriaViewController*>(stack->topViewController());
    ASSERT_NE(second, nullptr);
    TestUi::tap(second->websiteButton());
    EXPECT_EQ(opened.last(), AboutViewController::websiteUrl());
}

// Without a browser or store app nothing takes the address: the user is told and may copy it.
TEST_F(AboutTest, ALinkNothingCanOpenIsToldAndCanBeCopied)
{
    Application::setUrlOpener([](const QUrl&) { return false; });
    AboutViewController* about = open<AboutViewController>();
    TestUi::tap(about->tableView()->cellForRow({0, 0}));
    TestUi::settle();
    AlertView* alert = AlertView::topAlert();
    ASSERT_NE(alert, nullptr) << "去评分 says why nothing opened";
    EXPECT_EQ(alert->title(), QStringLiteral("无法打开链接"));
    EXPECT_TRUE(alert->message().contains(AboutViewController::storeUrl().toString()));
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "复制链接"}));
    TestUi::saveScreenshot(&window, QStringLiteral("about_link_not_opened_568"));
    Pasteboard::setString(QString());
    ASSERT_TRUE(TestUi::answerAlert(1));
    EXPECT_EQ(Pasteboard::string(), AboutViewController::storeUrl().toString());
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("链接已复制"));
    TestUi::answerAlert(0);

    TestUi::tap(about->tableView()->cellForRow({0, 1}));
    TestUi::settle();
    auto* second = qobject_cast<AboutTelvoriaViewController*>(stack->topViewController());
    ASSERT_NE(second, nullptr);
    TestUi::tap(second->websiteButton());
    ASSERT_NE(AlertView::topAlert(), nullptr) << "官方网站 says so too";
    EXPECT_TRUE(AlertView::topAlert()->message().contains(AboutViewController::websiteUrl().toString()));
    ASSERT_TRUE(TestUi::answerAlert(0));
    EXPECT_EQ(AlertView::topAlert(), nullptr) << "cancel copies nothing and asks no more";

    small();
    about = open<AboutViewController>();
    TestUi::tap(about->tableView()->cellForRow({0, 0}));
    TestUi::settle();
    ASSERT_NE(AlertView::topAlert(), nullptr);
    TestUi::saveScreenshot(&window, QStringLiteral("about_link_not_opened_480"));
}

} // namespace
